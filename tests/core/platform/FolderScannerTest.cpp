/*
 * Scans real temporary folders for files that match a pattern and checks what is found, left out
 * or reported as an error. A scanner is built from a pattern, which is checked at once, and can
 * then scan several folders. Hidden folders, link cycles and unreadable folders each have their
 * own rule.
 */
#include "core/platform/FolderScanner.h"

#include "core/platform/FolderScanException.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

using namespace vocarix;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Makes results comparable: paths lose the temporary folder, and sorting removes the listing
// order, which depends on the file system. The path is computed from the text alone, so links are
// not resolved.
std::vector<std::string> Relative(std::vector<std::string> files, const std::filesystem::path& folder) {
    for (std::string& file : files) {
        file = std::filesystem::path(file).lexically_relative(folder).string();
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Matching is case-sensitive, so song.TXT is left out. The second argument of GetFiles() limits
// the scan to the folder itself.
TEST(FolderScannerTest, FindsSongFilesAndLeavesOutHiddenFilesAndLicenses) {
    test::TemporaryFolder folder;
    for (const char* file : {"song.txt", ".hidden.txt", "License.txt", "cover.jpg", "song.TXT", "A/duet.txt",
                             "A/B/deep.txt", ".git/config.txt", "A/.cache/x.txt"}) {
        folder.WriteFile(file, "x");
    }
    const FolderScanner scanner("*.txt");
    EXPECT_THAT(Relative(scanner.GetFiles(folder.path.string()), folder.path),
                ElementsAre("A/B/deep.txt", "A/duet.txt", "song.txt"));
    EXPECT_THAT(Relative(scanner.GetFiles(folder.path.string(), false), folder.path), ElementsAre("song.txt"));
    // The folder's own files come before those of its subfolders.
    EXPECT_EQ(std::filesystem::path(scanner.GetFiles(folder.path.string()).front()).filename(), "song.txt");

    // This flag opens hidden folders only; .hidden.txt and License.txt stay out.
    const FolderScanner withHidden("*.txt", true);
    EXPECT_THAT(Relative(withHidden.GetFiles(folder.path.string()), folder.path),
                ElementsAre(".git/config.txt", "A/.cache/x.txt", "A/B/deep.txt", "A/duet.txt", "song.txt"));
    // A hidden start folder gives nothing, just like a missing folder or an empty path, and none
    // of them throws.
    EXPECT_THAT(scanner.GetFiles((folder.path / ".git").string()), IsEmpty());
    EXPECT_THAT(scanner.GetFiles((folder.path / "missing").string()), IsEmpty());
    EXPECT_THAT(scanner.GetFiles(""), IsEmpty());
}

TEST(FolderScannerTest, LinkCyclesAreScannedOnce) {
    test::TemporaryFolder folder;
    folder.WriteFile("A/song.txt", "x");
    // The link leads back to the top. If it were followed without a check, song.txt would turn up
    // again as A/loop/A/song.txt.
    std::filesystem::create_directory_symlink(folder.path, folder.path / "A" / "loop");
    EXPECT_THAT(Relative(FolderScanner("*.txt").GetFiles(folder.path.string()), folder.path),
                ElementsAre("A/song.txt"));
}

TEST(FolderScannerTest, PatternsAndTheirChecks) {
    EXPECT_THROW(FolderScanner("*"), std::invalid_argument);
    // Blanks, the asterisk and the dot do not count as an extension, so nothing is left to search
    // for.
    EXPECT_THROW(FolderScanner(" *. "), std::invalid_argument);
    try {
        FolderScanner("");
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Can not scan for songs. Invalid file extension specified!");
    }
    EXPECT_TRUE(FolderScanner::MatchesPattern("a.txt", "*.txt"));
    // The asterisk may stand for no characters at all. Hidden files are left out by the scan, not
    // by the pattern.
    EXPECT_TRUE(FolderScanner::MatchesPattern(".txt", "*.txt"));
    EXPECT_FALSE(FolderScanner::MatchesPattern("a.txt.bak", "*.txt"));
    // Here ? stands for the 1 and * for the x. The pattern has to cover the whole name, which is
    // why a.txt.bak fails above.
    EXPECT_TRUE(FolderScanner::MatchesPattern("song1.txt", "song?.t*t"));
    EXPECT_FALSE(FolderScanner::MatchesPattern("A.TXT", "*.txt"));
    EXPECT_TRUE(FolderScanner::IsHiddenFolder("/x/.git"));
    EXPECT_TRUE(FolderScanner::IsHiddenFolder("/x/.git/"));
    EXPECT_FALSE(FolderScanner::IsHiddenFolder("/x/songs"));
}

TEST(FolderScannerTest, ListingFailuresAreScanErrorsWithTheirCause) {
    // Root ignores folder permissions, so the scan would succeed and the test would fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    test::TemporaryFolder folder;
    folder.WriteFile("locked/song.txt", "x");
    std::filesystem::permissions(folder.path / "locked", std::filesystem::perms::none);
    try {
        FolderScanner("*.txt").GetFiles(folder.path.string());
        ADD_FAILURE();
    } catch (const FolderScanException& error) {
        EXPECT_STREQ(error.what(), "Scanning of a folder failed.");
        // The original error travels nested in the scan error. With nothing nested,
        // rethrow_if_nested() returns normally and this check fails.
        EXPECT_THROW(std::rethrow_if_nested(error), std::filesystem::filesystem_error);
    }
    // Gives access back so that the locked folder can be listed and emptied during cleanup.
    std::filesystem::permissions(folder.path / "locked", std::filesystem::perms::owner_all);
}
