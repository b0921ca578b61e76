/*
 * Checks how Android storage folders are turned into root paths, relative paths and names for
 * display, using a fake storage in place of the device. The fake is installed through a static
 * setter, and both AndroidUtils and the path replacement in ApplicationUtils draw on it. Further
 * tests cover the hooks for opening folders and quitting, and the rules for names of zip entries.
 * Installed storage and hooks outlive a test unless they are taken out again.
 */
#include "core/platform/AndroidUtils.h"

#include "core/platform/ApplicationUtils.h"
#include "core/platform/IAndroidStorage.h"
#include "core/platform/ZipEntryNames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vocarix;

namespace {

class FakeAndroidStorage : public IAndroidStorage {
public:
    // Answers with the current value of folders, so a test can change them after the storage is
    // installed. An entry may be nullopt, and code that reads the list has to skip it.
    std::vector<std::optional<AppSpecificFolder>> GetExternalFilesDirs() override { return folders; }
    bool IsAvailable() const override { return true; }
    std::vector<std::optional<AppSpecificFolder>> folders;
};

class AndroidUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { AndroidUtils::SetStorage(storage); }
    // Both setters change static state, which would otherwise leak into the next test.
    void TearDown() override {
        AndroidUtils::SetStorage(nullptr);
        ApplicationUtils::SetDisplayNameTranslator(nullptr);
    }
    std::shared_ptr<FakeAndroidStorage> storage = std::make_shared<FakeAndroidStorage>();
};

}  // namespace

// The two flags are removable and emulated, in that order. A memory card must be removable and not
// emulated; for internal storage the first fitting folder wins, so emulated/0 is taken before
// emulated/1. The path is split in front of "Android": the root has no trailing slash and the
// relative part no leading one.
TEST_F(AndroidUtilsTest, AppSpecificFoldersOfInternalStorageAndMemoryCard) {
    storage->folders = {std::nullopt, AppSpecificFolder{"/storage/1234-5678/Android/data/x/files", true, false},
                        AppSpecificFolder{"/storage/emulated/0/Android/data/x/files", false, true},
                        AppSpecificFolder{"/storage/emulated/1/Android/data/x/files", false, true}};
    EXPECT_EQ(AndroidUtils::GetAppSpecificStorageAbsolutePath(false), "/storage/emulated/0/Android/data/x/files");
    EXPECT_EQ(AndroidUtils::GetStorageRootPath(false), "/storage/emulated/0");
    EXPECT_EQ(AndroidUtils::GetAppSpecificStorageRelativePath(false), "Android/data/x/files");
    EXPECT_EQ(AndroidUtils::GetAppSpecificStorageAbsolutePath(true), "/storage/1234-5678/Android/data/x/files");
    EXPECT_EQ(AndroidUtils::GetStorageRootPath(true), "/storage/1234-5678");

    // The search for the Android folder is case-sensitive, so a lower-case "android" gives no
    // root.
    EXPECT_EQ(AndroidUtils::GetStorageRootPathOf("/no/android/folder"), "");
    EXPECT_EQ(AndroidUtils::GetAppSpecificStorageRelativePathOf("/storage/x/Android/"), "Android/");
    EXPECT_EQ(AndroidUtils::GetAppSpecificStorageRelativePathOf(""), "");

    // A removable but emulated storage is no memory card.
    storage->folders = {AppSpecificFolder{"/storage/emulated/0/Android/data/x/files", true, true}};
    EXPECT_EQ(AndroidUtils::GetAppSpecificStorageAbsolutePath(true), "");
}

TEST_F(AndroidUtilsTest, DisplayNamesOfStoragePaths) {
    storage->folders = {AppSpecificFolder{"/storage/emulated/0/Android/data/x/files", false, true},
                        AppSpecificFolder{"/storage/CARD/Android/data/x/files", true, false}};
    const std::string text = "/storage/emulated/0/Songs and /storage/CARD/Songs";
    // The root is replaced by a name that ends in a slash while the slash of the path stays, hence
    // the double one.
    EXPECT_EQ(ApplicationUtils::ReplacePathsWithDisplayString(text), "Internal Storage//Songs and SD Card//Songs");

    // Translations where they are available (the main thread), fixed names elsewhere.
    const std::thread::id mainThread = std::this_thread::get_id();
    // Returning nullopt makes the caller fall back to the fixed English name. The thread id is
    // captured by value, since the lambda also runs on another thread.
    ApplicationUtils::SetDisplayNameTranslator([mainThread](std::string_view key) -> std::optional<std::string> {
        if (std::this_thread::get_id() != mainThread) {
            return std::nullopt;
        }
        return key == "androidInternalStorage" ? "Interner Speicher" : "SD-Karte";
    });
    EXPECT_EQ(ApplicationUtils::ReplacePathsWithDisplayString(text), "Interner Speicher//Songs and SD-Karte//Songs");
    std::string offMainThread;
    // The join comes before the result is read, so the string is not accessed by two threads at
    // once.
    std::thread([&] { offMainThread = ApplicationUtils::ReplacePathsWithDisplayString(text); }).join();
    EXPECT_EQ(offMainThread, "Internal Storage//Songs and SD Card//Songs");
}

TEST_F(AndroidUtilsTest, DesktopsHaveNoAndroidStorage) {
    AndroidUtils::SetStorage(nullptr);
    // GetStorage() still returns an object after a null was set, so callers can ask IsAvailable()
    // without a null check.
    EXPECT_FALSE(AndroidUtils::GetStorage()->IsAvailable());
    EXPECT_EQ(AndroidUtils::GetAppSpecificStorageAbsolutePath(false), "");
    EXPECT_EQ(AndroidUtils::GetStorageRootPath(true), "");
    EXPECT_EQ(ApplicationUtils::ReplacePathsWithDisplayString("/storage/x"), "/storage/x");
}

TEST_F(AndroidUtilsTest, PlatformActionsGoThroughTheInstalledHooks) {
    std::vector<std::string> opened;
    // The hooks hold references to locals of this test and TearDown() does not remove them, so
    // they are reset at the end.
    ApplicationUtils::SetUriOpener([&](const std::string& uri) { opened.push_back(uri); });
    ApplicationUtils::OpenDirectory("/songs/A");
    EXPECT_EQ(opened, std::vector<std::string>{"file:///songs/A"});
    int quits = 0;
    ApplicationUtils::SetQuitAction([&] { ++quits; });
    ApplicationUtils::QuitOrStopPlayMode();
    EXPECT_EQ(quits, 1);
    ApplicationUtils::SetUriOpener(nullptr);
    ApplicationUtils::SetQuitAction(nullptr);
}

// A ".." counts only as a whole path segment: "..a" and "a.." are ordinary names, and "." is
// accepted. "assets/.." is refused even though it would not leave the base folder. Absolute paths,
// drive letters and empty names are refused too.
TEST(ZipEntryNamesTest, NamesThatLeaveTheFolderAreRefused) {
    struct Row {
        const char* name;
        bool refused;
    };
    const Row rows[] = {
        {"assets/a.txt", false},  {"assets/sub/dir/b", false}, {"assets/..a/b", false},
        {"assets/a../b", false},  {"assets/./a", false},       {"../a", true},
        {"assets/../../a", true}, {"assets/..", true},         {"/etc/passwd", true},
        {"C:/Windows/x", true},   {"assets\\..\\x", true},     {"", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZipEntryNames::FindReasonToRefuse(row.name).has_value(), row.refused) << row.name;
    }
    // The explicit length of 3 keeps the zero byte and the b in the view; built from the plain
    // literal, it would end after the a.
    EXPECT_TRUE(ZipEntryNames::FindReasonToRefuse(std::string_view("a\0b", 3)).has_value());
}
