/*
 * Covers small numeric, enum, null-handling and swap helpers together with MD5 hashing. The cases
 * concentrate on input where plain C++ operators or containers would give another result or
 * undefined behavior, such as a zero divisor or an empty list.
 */
#include "core/util/NumberUtils.h"

#include "core/song/ENoteType.h"
#include "core/song/ESongIssueSeverity.h"
#include "core/util/EnumUtils.h"
#include "core/util/Hashing.h"
#include "core/util/NumberExtensions.h"
#include "core/util/ObjectExtensions.h"
#include "core/util/ObjectUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <vector>

using namespace vocarix;
using ::testing::ElementsAre;

TEST(NumberHelpersTest, LimitAndMod) {
    EXPECT_EQ(NumberUtils::Limit(5, 0, 3), 3);
    EXPECT_EQ(NumberUtils::Limit(-1, 0, 3), 0);
    EXPECT_EQ(NumberUtils::Limit(2, 0, 3), 2);
    // With swapped bounds the lower one is tested first: 2 is below 5 and gives 5, while 7 is not
    // below 5 but above 1 and gives 1.
    EXPECT_EQ(NumberUtils::Limit(2, 5, 1), 5);
    EXPECT_EQ(NumberUtils::Limit(7, 5, 1), 1);
    EXPECT_EQ(NumberUtils::Limit(-1.5f, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(NumberUtils::Limit(7.0, 0.0, 6.5), 6.5);

    struct Row {
        int a;
        int n;
        int expected;
    };
    // The result takes the sign of the divisor, unlike the built-in %: 7 mod -3 is -2, where %
    // gives 1. A zero divisor returns the first operand. INT_MIN with -1 needs its own care,
    // because INT_MIN % -1 overflows and is undefined.
    const Row rows[] = {{-1, 5, 4}, {7, -3, -2}, {6, 3, 0}, {4, 0, 4}, {-7, -3, -1}, {INT_MIN, -1, 0}, {INT_MIN, 3, 1}};
    for (const Row& row : rows) {
        EXPECT_EQ(NumberUtils::Mod(row.a, row.n), row.expected) << row.a << " mod " << row.n;
    }
}

TEST(NumberHelpersTest, MedianTakesTheUpperMiddleItem) {
    // The item at index size / 2 of the sorted values is taken: index 2 of four items gives 3. An
    // empty list gives 0.
    EXPECT_EQ(NumberUtils::Median(std::vector<int>{1, 2, 3, 4}), 3);
    EXPECT_EQ(NumberUtils::Median(std::vector<int>{5, 1, 3}), 3);
    EXPECT_EQ(NumberUtils::Median(std::vector<int>{}), 0);
    EXPECT_EQ(NumberUtils::Median(std::vector<double>{0.5, -1.0}), 0.5);
}

TEST(NumberHelpersTest, NearlyEqualsEnumValuesAndObjects) {
    EXPECT_TRUE(NumberExtensions::NearlyEquals(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(NumberExtensions::NearlyEquals(1.0, 1.2, 0.1));
    EXPECT_THAT(EnumUtils::GetValuesAsList<ESongIssueSeverity>(),
                ElementsAre(ESongIssueSeverity::Warning, ESongIssueSeverity::Error));

    std::shared_ptr<int> present = std::make_shared<int>(3);
    std::shared_ptr<int> absent;
    // The second callback would add 100, so a total of 3 proves that only the present pointer was
    // visited.
    int calls = 0;
    ObjectExtensions::IfNotNull(present, [&](const auto& value) { calls += *value; });
    ObjectExtensions::IfNotNull(absent, [&](const auto&) { calls += 100; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ObjectExtensions::OrIfNull(absent, present), present);
    EXPECT_EQ(ObjectExtensions::OrIfNull(std::optional<int>(), std::optional<int>(4)), 4);

    std::string a = "a";
    std::string b = "b";
    ObjectUtils::Swap(a, b);
    EXPECT_EQ(a + b, "ba");
}

TEST(NumberHelpersTest, Md5AsLowerCaseHex) {
    EXPECT_EQ(Hashing::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hashing::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The literal is split before the "e" because a hex escape takes every hex digit that follows,
    // and "\x9Fe" would be read as one escape. The check also needs the source literal to be
    // compiled as UTF-8.
    EXPECT_EQ(Hashing::Md5("Grüße"), Hashing::Md5(std::string("Gr\xC3\xBC\xC3\x9F"
                                                              "e")));
    Md5Digest digest;
    // Feeding the text in pieces must give the same digest as hashing it at once.
    digest.Update("a");
    digest.Update("bc");
    EXPECT_EQ(digest.FinishAsHex(), Hashing::Md5("abc"));
}
