/*
 * Checks a buffer of fixed capacity that can grow and shrink at both ends. A push onto a full
 * buffer drops the element at the opposite end, and index 0 is the front wherever the elements lie
 * in storage.
 */
#include "core/util/CircularBuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vocarix;

namespace {

// Copies through begin and end, so each comparison also tests the iterators.
template <class T>
std::vector<T> ToVector(const CircularBuffer<T>& buffer) {
    return std::vector<T>(buffer.begin(), buffer.end());
}

}  // namespace

TEST(CircularBufferTest, PushBackDropsTheOldestWhenFull) {
    CircularBuffer<int> buffer(3);
    for (int i = 1; i <= 5; ++i) {
        buffer.PushBack(i);
    }
    EXPECT_EQ(buffer.Count(), 3u);
    EXPECT_EQ(ToVector(buffer), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer.Front(), 3);
    EXPECT_EQ(buffer.Back(), 5);
}

TEST(CircularBufferTest, PushFrontDropsTheBackWhenFull) {
    CircularBuffer<int> buffer(2);
    buffer.PushFront(1);
    EXPECT_EQ(ToVector(buffer), (std::vector<int>{1}));
    buffer.PushFront(2);
    // The buffer holds 2, 1 and is full, so 3 at the front pushes out 1 at the back.
    buffer.PushFront(3);
    EXPECT_EQ(ToVector(buffer), (std::vector<int>{3, 2}));
}

TEST(CircularBufferTest, MixedPushesKeepFrontToBackOrderAcrossTheWrap) {
    // A long mixed sequence against a plain vector model catches slot arithmetic errors at the wrap.
    CircularBuffer<int> buffer(4);
    // Trimmed to the buffer's capacity of 4 after each push, at the end opposite to the push. For
    // example, step 4 turns 3, 0, 1, 2 into 0, 1, 2, 4.
    std::vector<int> model;
    for (int i = 0; i < 50; ++i) {
        if (i % 3 == 0) {
            buffer.PushFront(i);
            model.insert(model.begin(), i);
            if (model.size() > 4) {
                model.pop_back();
            }
        } else {
            buffer.PushBack(i);
            model.push_back(i);
            if (model.size() > 4) {
                model.erase(model.begin());
            }
        }
        // Stops at the first difference, since the later steps would only repeat it.
        ASSERT_EQ(ToVector(buffer), model) << "after step " << i;
    }
}

TEST(CircularBufferTest, PopsAndClear) {
    CircularBuffer<std::string> buffer(3);
    buffer.PushBack("a");
    buffer.PushBack("b");
    buffer.PushBack("c");
    // The fourth push drops "a", so the first pop gives "b".
    buffer.PushBack("d");
    EXPECT_EQ(buffer.PopFront(), "b");
    EXPECT_EQ(buffer.PopBack(), "d");
    EXPECT_EQ(ToVector(buffer), (std::vector<std::string>{"c"}));
    buffer.Clear();
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.begin(), buffer.end());
    buffer.PushBack("e");
    EXPECT_EQ(ToVector(buffer), (std::vector<std::string>{"e"}));
}

TEST(CircularBufferTest, RejectsMisuse) {
    EXPECT_THROW(CircularBuffer<int>(0), std::invalid_argument);
    CircularBuffer<int> buffer(2);
    EXPECT_THROW(buffer.PopFront(), std::out_of_range);
    EXPECT_THROW(buffer.Front(), std::out_of_range);
    buffer.PushBack(1);
    EXPECT_EQ(buffer.At(0), 1);
    // The limit is the number of elements, here 1, not the capacity of 2.
    EXPECT_THROW(buffer.At(1), std::out_of_range);
}
