/*
 * Checks how path strings are joined, classified, normalized, compared and turned into addresses,
 * with literal inputs and exact expected results. The tests create no files; only the equality
 * test reads the environment, because relative paths are resolved against the current working
 * folder. They share no state and can run in any order. Within the normalization test the order
 * does matter, since the log is counted before the one input that is meant to report an error.
 */
#include "core/platform/PathUtils.h"

#include "core/platform/ApplicationUtils.h"
#include "core/platform/WebRequestUtils.h"
#include "support/ConsoleLogRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vocarix;

TEST(PathUtilsTest, CombinePaths) {
    EXPECT_EQ(PathUtils::CombinePaths("a/", "b"), "a/b");
    EXPECT_EQ(PathUtils::CombinePaths("a", "/b"), "a/b");
    EXPECT_EQ(PathUtils::CombinePaths("a", "b"), "a/b");
    // A separator is inserted only when neither side brings one, and none is removed: two that
    // meet are both kept. A trailing backslash counts as one too, so no slash is added after it.
    EXPECT_EQ(PathUtils::CombinePaths("a/", "/b"), "a//b");
    EXPECT_EQ(PathUtils::CombinePaths("a\\", "b"), "a\\b");
}

TEST(PathUtilsTest, AbsolutePathsOnThePhoneAndOnWindows) {
    // Every path is judged under both syntaxes. A bare drive "C:" counts as absolute for Windows,
    // but "C:x" does not, because it depends on the current folder of that drive.
    struct Row {
        const char* path;
        bool onPosix;
        bool onWindows;
    };
    const Row rows[] = {
        {"/sdcard", true, true},
        {"C:", false, true},
        {"C:\\x", false, true},
        {"c:/x", false, true},
        {"\\\\server\\share", false, true},
        {"music/song.txt", false, false},
        {"", false, false},
        {"C", false, false},
        {"C:x", false, false},
        {"1:\\x", false, false},
        {"//server/share", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(PathUtils::IsAbsolutePath(row.path, PathUtils::Syntax::Posix()), row.onPosix);
        EXPECT_EQ(PathUtils::IsAbsolutePath(row.path, PathUtils::Syntax::Windows()), row.onWindows);
    }
    EXPECT_TRUE(PathUtils::IsDirectorySeparator('/'));
    EXPECT_TRUE(PathUtils::IsDirectorySeparator('\\', PathUtils::Syntax::Windows()));
    EXPECT_TRUE(PathUtils::IsValidDriveChar('z'));
    EXPECT_FALSE(PathUtils::IsValidDriveChar('1'));
}

TEST(PathUtilsTest, NormalizePath) {
    test::ConsoleLogRecorder log;
    EXPECT_EQ(PathUtils::NormalizePath("/a/b/../c/./d"), "/a/c/d");
    // "a/.." cancels out first, then the space in the remaining "b c" is escaped.
    EXPECT_EQ(PathUtils::NormalizePath("a/../b c"), "b%20c");
    // Backslashes become slashes, and the letter Ä is escaped as its two UTF-8 bytes, C3 84.
    EXPECT_EQ(PathUtils::NormalizePath("songs\\Ärzte\\x.txt"), "songs/%C3%84rzte/x.txt");
    EXPECT_EQ(PathUtils::NormalizePath("./a/./b/"), "a/b/");
    // An existing escape must stay as it is; escaping the percent sign again would give "a%2520b".
    EXPECT_EQ(PathUtils::NormalizePath("a%20b"), "a%20b");
    EXPECT_EQ(log.Count(), 0u);
    // Input that cannot be normalized comes back unchanged with an error logged, so callers still
    // get a usable string.
    EXPECT_EQ(PathUtils::NormalizePath("mailto:x"), "mailto:x");
    EXPECT_TRUE(log.Contains(EConsoleLogType::Error, "Could not normalize path 'mailto:x' using URI class"));
}

TEST(PathUtilsTest, EqualityAndComparisonOfFullPaths) {
    const std::string workingFolder = std::filesystem::current_path().string();
    EXPECT_TRUE(PathUtils::AreEqual("/a/b/../c", "/a/c"));
    EXPECT_TRUE(PathUtils::AreEqual("x", workingFolder + "/x"));
    EXPECT_FALSE(PathUtils::AreEqual("/a/C", "/a/c"));
    // Unlike AreEqual, this comparison ignores case, even for non-ASCII letters, and ignores
    // trailing separators.
    EXPECT_EQ(ApplicationUtils::ComparePaths("/Songs/ÄRZTE", "/songs/ärzte\\\\"), 0);
    EXPECT_LT(ApplicationUtils::ComparePaths("/a", "/b"), 0);
    EXPECT_GT(ApplicationUtils::ComparePaths("/b/x", "/B"), 0);
}

TEST(PathUtilsTest, MediaFormats) {
    EXPECT_EQ(ApplicationUtils::NormalizeFileExtension(".MP3"), "mp3");
    EXPECT_EQ(ApplicationUtils::NormalizeFileExtension(""), "");
    EXPECT_TRUE(ApplicationUtils::IsSupportedAudioFormat(".OGG"));
    EXPECT_TRUE(ApplicationUtils::IsSupportedAudioFormat("wav"));
    EXPECT_FALSE(ApplicationUtils::IsSupportedAudioFormat(".flac"));
    for (const char* video : {"avi", "mp4", "mpg", "mpeg", "vp8", "webm", "m4v", "mov", "dv", "afs", "wmf"}) {
        EXPECT_TRUE(ApplicationUtils::IsSupportedVideoFormat(video)) << video;
    }
    EXPECT_FALSE(ApplicationUtils::IsSupportedVideoFormat(".mkv"));
}

TEST(PathUtilsTest, AddressesOfFilePaths) {
    EXPECT_TRUE(WebRequestUtils::IsHttpOrHttpsUri("https://x"));
    EXPECT_TRUE(WebRequestUtils::IsHttpOrHttpsUri("http://x"));
    EXPECT_FALSE(WebRequestUtils::IsHttpOrHttpsUri("ftp://x"));
    EXPECT_FALSE(WebRequestUtils::IsHttpOrHttpsUri(""));
    EXPECT_TRUE(WebRequestUtils::IsNetworkPath("\\\\server\\share"));
    EXPECT_TRUE(WebRequestUtils::IsNetworkPath("//server/share"));
    EXPECT_FALSE(WebRequestUtils::IsNetworkPath("/local"));
    EXPECT_EQ(WebRequestUtils::AbsoluteFilePathToUri("\\\\server\\share"), "file:///\\\\server\\share");
    EXPECT_EQ(WebRequestUtils::AbsoluteFilePathToUri("//server/share"), "file:////server/share");
    EXPECT_EQ(WebRequestUtils::AbsoluteFilePathToUri("/local/a.mp3"), "/local/a.mp3");
}
