/*
 * Pins how doubles become ints, by truncation and by rounding, and how ints are clamped. The
 * tables center on values an int cannot hold, since a plain cast of those is undefined in C++.
 */
#include "core/util/NumberUtils.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vocarix;

namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(NumberUtilsTest, TruncateToInt) {
    struct Row {
        double value;
        int expected;
    };
    // Finite values beyond the range saturate at the nearer limit, so 3e9 gives IntMax. Both
    // infinities give IntMin, even the positive one, and NaN gives 0.
    const Row rows[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {2205.0, 2205},
        {-0.5, 0},
        {2147483647.9, IntMax},
        {3e9, IntMax},
        {-2147483648.9, IntMin},
        {-3e9, IntMin},
        {Infinity, IntMin},
        {-Infinity, IntMin},
        {NaN, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NumberUtils::TruncateToInt(row.value), row.expected) << row.value;
    }
    EXPECT_EQ(NumberUtils::TruncateToInt(static_cast<double>(std::numeric_limits<float>::infinity())), IntMin);
}

TEST(NumberUtilsTest, RoundToIntHalvesToEven) {
    struct Row {
        double value;
        int expected;
    };
    // Halves go to the even neighbor: 1.5 and 2.5 both give 2. Unlike in TruncateToInt, positive
    // infinity gives IntMax here.
    const Row rows[] = {
        {0.5, 0},    {1.5, 2},   {2.5, 2},      {-0.5, 0},      {-1.5, -2},         {-2.5, -2},          {100.227, 100},
        {1.4999, 1}, {-1.6, -2}, {3e9, IntMax}, {-3e9, IntMin}, {Infinity, IntMax}, {-Infinity, IntMin}, {NaN, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NumberUtils::RoundToInt(row.value), row.expected) << row.value;
    }
}

TEST(NumberUtilsTest, Clamp) {
    EXPECT_EQ(NumberUtils::Clamp(-5, 0, 10), 0);
    EXPECT_EQ(NumberUtils::Clamp(15, 0, 10), 10);
    EXPECT_EQ(NumberUtils::Clamp(7, 0, 10), 7);
}
