/*
 * Checks the small helpers for walking, joining, searching and filling containers. Most of the
 * cases lie at the edges: empty input, an element that is not there, duplicates and ties. The last
 * test fills one shared bag from several threads.
 */
#include "core/util/CollectionExtensions.h"

#include "core/util/CircularBuffer.h"
#include "core/util/ConcurrentBagExtensions.h"
#include "core/util/MapExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace vocarix;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

TEST(CollectionExtensionsTest, ForEachWalksInEnumerationOrder) {
    std::vector<int> seen;
    int array[] = {1, 2, 3};
    CollectionExtensions::ForEach(array, [&](int item) { seen.push_back(item); });
    CircularBuffer<int> ring(2);
    ring.PushBack(4);
    ring.PushBack(5);
    // The ring holds two elements, so 6 pushes out 4, and the walk sees 5 and 6.
    ring.PushBack(6);
    CollectionExtensions::ForEach(ring, [&](int item) { seen.push_back(item); });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 5, 6));
}

TEST(CollectionExtensionsTest, JoinWithAndToCsv) {
    const std::vector<int> numbers = {1, 2, 3};
    EXPECT_EQ(CollectionExtensions::ToCsv(numbers), "[1,2,3]");
    EXPECT_EQ(CollectionExtensions::ToCsv(std::vector<int>{}), "[]");
    EXPECT_EQ(CollectionExtensions::JoinWith(numbers, ", "), "1, 2, 3");
    EXPECT_EQ(CollectionExtensions::JoinWith(std::vector<std::string>{"a", "b"}, "|", "<", ">"), "<a|b>");
    // Numbers are written as a default output stream writes them, with six significant digits, so
    // 1000000 turns into 1e+06.
    EXPECT_EQ(CollectionExtensions::ToCsv(std::vector<double>{1.5, 1000000}), "[1.5,1e+06]");
}

TEST(CollectionExtensionsTest, ElementBeforeAndAfter) {
    const std::vector<std::string> list = {"a", "b", "c"};
    struct Row {
        const char* element;
        bool wrapAround;
        std::optional<std::string> after;
        std::optional<std::string> before;
    };
    // An element that is not in the list behaves as if it stood just before the first one. The
    // element after "x" is therefore "a" with or without wrapping, while the one before it exists
    // only with wrapping and is then the last, "c".
    const Row rows[] = {
        {"a", false, "b", std::nullopt}, {"a", true, "b", "c"}, {"b", false, "c", "a"},
        {"c", false, std::nullopt, "b"}, {"c", true, "a", "b"}, {"x", false, "a", std::nullopt},
        {"x", true, "a", "c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.element) + (row.wrapAround ? " wrapping" : ""));
        EXPECT_EQ(CollectionExtensions::GetElementAfter(list, std::string(row.element), row.wrapAround), row.after);
        EXPECT_EQ(CollectionExtensions::GetElementBefore(list, std::string(row.element), row.wrapAround), row.before);
    }
    // Wrapping around an empty list finds nothing to return.
    EXPECT_EQ(CollectionExtensions::GetElementAfter(std::vector<int>{}, 1, true), std::nullopt);
    EXPECT_EQ(CollectionExtensions::GetElementBefore(std::vector<int>{}, 1, true), std::nullopt);
}

TEST(CollectionExtensionsTest, LookupsAndMatches) {
    const std::vector<int> items = {4, 7, 9, 7};
    // 7 stands at 1 and at 3, and the first position wins.
    EXPECT_EQ(CollectionExtensions::IndexOf(items, 7), 1);
    EXPECT_EQ(CollectionExtensions::IndexOf(items, 5), -1);
    const std::vector<std::shared_ptr<int>> pointers = {std::make_shared<int>(1), nullptr};
    // A null pointer can be searched for like any other value.
    EXPECT_EQ(CollectionExtensions::IndexOf(pointers, std::shared_ptr<int>()), 1);
    EXPECT_THAT(CollectionExtensions::GetElementsBefore(items, 9, false), ElementsAre(4, 7));
    EXPECT_THAT(CollectionExtensions::GetElementsBefore(items, 9, true), ElementsAre(4, 7, 9));
    // With an element that is missing the result is empty, not the whole list, even when the
    // element itself is asked for.
    EXPECT_THAT(CollectionExtensions::GetElementsBefore(items, 5, true), ElementsAre());

    int visited = 0;
    EXPECT_FALSE(CollectionExtensions::AllMatch(items, [&](int item) {
        ++visited;
        return item < 5;
    }));
    // The walk ends at the first item that decides the answer: 4 passes, 7 fails, and 9 is not
    // looked at. AnyMatch below stops at 7 as well, because 7 is its first match.
    EXPECT_EQ(visited, 2);
    // The predicate would refuse any item, but an empty list has none to refuse, so the answer is
    // true.
    EXPECT_TRUE(CollectionExtensions::AllMatch(std::vector<int>{}, [](int) { return false; }));
    visited = 0;
    EXPECT_TRUE(CollectionExtensions::AnyMatch(items, [&](int item) {
        ++visited;
        return item > 5;
    }));
    EXPECT_EQ(visited, 2);
    EXPECT_FALSE(CollectionExtensions::AnyMatch(std::vector<int>{}, [](int) { return true; }));

    std::vector<int> empty;
    // The cast gives the null pointer a container type, which a bare nullptr does not have.
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(static_cast<std::vector<int>*>(nullptr)));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&items));
}

TEST(CollectionExtensionsTest, MinAndMaxElementsTakeTheEarliestOnTies) {
    struct Item {
        const char* name;
        int value;
    };
    const std::vector<Item> items = {{"a", 3}, {"b", 5}, {"c", 5}, {"d", 3}};
    auto value = [](const Item& item) { return item.value; };
    // b and c share the largest value and a and d the smallest, so taking the later one of a tie
    // would show up in both checks.
    EXPECT_STREQ(CollectionExtensions::FindMaxElement(items, value)->name, "b");
    EXPECT_STREQ(CollectionExtensions::FindMinElement(items, value)->name, "a");
    EXPECT_FALSE(CollectionExtensions::FindMaxElement(std::vector<Item>{}, value).has_value());
}

TEST(CollectionExtensionsTest, SetsAndDictionaries) {
    std::vector<int> list = {1, 2};
    CollectionExtensions::AddIfNotContains(list, 2);
    CollectionExtensions::AddIfNotContains(list, 3);
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
    std::set<int> set = {1};
    CollectionExtensions::AddIfNotContains(set, 1);
    CollectionExtensions::AddRange(set, std::vector<int>{2, 3, 2});
    EXPECT_THAT(set, ElementsAre(1, 2, 3));

    const std::vector<std::pair<std::string, int>> source = {{"a", 1}, {"b", 2}, {"c", 1}};
    // Both "a" and "c" have the value 1, and the later pair wins when values become keys.
    EXPECT_EQ(CollectionExtensions::ToInvertedDictionary(source), (std::map<int, std::string>{{1, "c"}, {2, "b"}}));

    std::map<std::string, std::vector<int>> lists;
    // The key does not exist yet, so the first call has to create its list and the second has to
    // append to it.
    MapExtensions::AddInsideList(lists, "x", 1);
    MapExtensions::AddInsideList(lists, "x", 2);
    EXPECT_THAT(lists["x"], ElementsAre(1, 2));
    std::unordered_map<int, std::vector<int>> dictionary;
    // The call returns a reference to the stored list. Were it a copy, the pushed 1 would be lost
    // before the next call.
    MapExtensions::GetOrInitialize(dictionary, 5).push_back(1);
    EXPECT_THAT(MapExtensions::GetOrInitialize(dictionary, 5), ElementsAre(1));
}

TEST(CollectionExtensionsTest, ConcurrentBagTakesItemsFromSeveralThreads) {
    ConcurrentBag<int> bag;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The bag is shared by reference, but t is copied, because the loop goes on changing it
        // while the threads run.
        threads.emplace_back([&bag, t] {
            std::vector<int> items(250, t);
            ConcurrentBagExtensions::AddRange(bag, items);
        });
    }
    for (std::thread& thread : threads) {
        // Each thread must be joined before the count is read. A thread that is still joinable
        // when the vector is destroyed would end the program.
        thread.join();
    }
    // Four threads add 250 items each, so any item lost between threads leaves the count below
    // 1000.
    EXPECT_EQ(bag.Count(), 1000u);
}
