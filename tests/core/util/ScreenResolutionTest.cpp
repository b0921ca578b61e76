/*
 * Checks the display text of a screen mode and that equality and hash agree, so that modes can
 * serve as keys in hashed containers.
 */
#include "core/util/ScreenResolution.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace vocarix;

namespace {

TEST(ScreenResolutionTest, TextEqualityAndHash) {
    ScreenResolution fullHd(1920, 1080, 60);
    EXPECT_EQ(fullHd.ToString(), "1920 x 1080 @ 60 Hz");
    EXPECT_EQ(fullHd, ScreenResolution(1920, 1080, 60));
    EXPECT_NE(fullHd, ScreenResolution(1920, 1080, 59));
    EXPECT_NE(fullHd, ScreenResolution(1080, 1920, 60));
    // Four modes go in, one of them a repeat of fullHd, so three remain.
    std::unordered_set<ScreenResolution> modes{fullHd, ScreenResolution(1920, 1080, 60),
                                               ScreenResolution(1080, 1920, 60), ScreenResolution(1920, 1080, 144)};
    EXPECT_EQ(modes.size(), 3u);
    EXPECT_EQ(std::hash<ScreenResolution>{}(fullHd), ScreenResolution(1920, 1080, 60).GetHashCode());
}

}  // namespace
