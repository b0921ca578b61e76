/*
 * Builds small app packages as zip files and checks how their assets are unpacked into a data
 * folder. Configure() sets the two paths, and Path() then extracts if needed and returns the
 * assets folder. A stamp file in the data folder, derived from the package's last write time,
 * decides whether a later start extracts again. The tests cover that cycle, entry names and links
 * that would leave the folder, and the errors thrown to the caller.
 */
#include "core/platform/AndroidPackagedAssets.h"

#include "core/platform/ApplicationUtils.h"
#include "core/platform/PackagedAssetsException.h"
#include "core/util/FileUtils.h"
#include "support/ConsoleLogRecorder.h"
#include "support/TemporaryFolder.h"

#include <zip.h>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <vector>

using namespace vocarix;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::string content;
    bool isSymbolicLink = false;
};

// Writes a fresh archive, replacing one already at the path. A name ending in '/' becomes a folder
// entry without content. The ASSERT macros only leave this helper, so a test goes on after a
// failure here.
void WriteZip(const fs::path& path, const std::vector<Entry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        if (entry.name.ends_with('/')) {
            zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The 0 leaves the buffer with the caller and libzip reads it in zip_close(), so entries
        // must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        if (entry.isSymbolicLink) {
            // For Unix entries the file mode sits in the upper 16 bits of the attributes. S_IFLNK
            // there marks a symbolic link, whose content is the target path.
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    // libzip writes the archive to disk here, so errors from reading the sources or writing the
    // file show up at this point.
    ASSERT_EQ(zip_close(archive), 0);
}

class AndroidPackagedAssetsTest : public ::testing::Test {
protected:
    // Neither path exists yet; a test writes its own package before it expects an extraction.
    void SetUp() override {
        package = folder.path / "app.apk";
        data = folder.path / "data";
        AndroidPackagedAssets::Configure(package.string(), data.string());
    }
    // The configured paths are static state, so they are cleared before the temporary folder they
    // point into goes away.
    void TearDown() override { AndroidPackagedAssets::Configure("", ""); }

    test::TemporaryFolder folder;
    test::ConsoleLogRecorder log;
    fs::path package;
    fs::path data;
};

}  // namespace

// Takes one data folder through first start, unchanged restart and update. What lies under assets/
// is unpacked, apart from .meta files and assets/bin; entries outside assets/ are left alone.
TEST_F(AndroidPackagedAssetsTest, ExtractsTheAssetsOnceAndAgainForANewPackage) {
    WriteZip(package, {{"assets/", ""},
                       {"assets/a.txt", "first"},
                       {"assets/sub/b.bin", std::string(10000, 'b')},
                       {"assets/a.txt.meta", "meta"},
                       {"assets/bin/Data/x", "engine data"},
                       {"lib/native.so", "elf"},
                       {"AndroidManifest.xml", "manifest"}});
    const std::string assets = AndroidPackagedAssets::Path();
    EXPECT_EQ(assets, (data / "PackagedAssets" / "assets").string());
    EXPECT_EQ(FileUtils::ReadAllText(assets + "/a.txt"), "first");
    EXPECT_EQ(FileUtils::ReadAllText(assets + "/sub/b.bin"), std::string(10000, 'b'));
    EXPECT_FALSE(fs::exists(assets + "/a.txt.meta"));
    EXPECT_FALSE(fs::exists(assets + "/bin"));
    EXPECT_FALSE(fs::exists(data / "PackagedAssets" / "lib"));
    const std::string stamp = FileUtils::ReadAllText(data / "AssetsHash.txt");
    // Despite the name, the value is a UTC time with milliseconds and no digest of the content, so
    // a changed package with an equal time would count as unchanged.
    EXPECT_EQ(stamp, AndroidPackagedAssets::ComputeAssetsHash(package.string()));
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << stamp;
    EXPECT_EQ(ApplicationUtils::GetPackagedAssetsPath("sub/b.bin"), assets + "/sub/b.bin");

    // A second start of the unchanged app extracts nothing.
    fs::remove(assets + "/a.txt");
    AndroidPackagedAssets::Configure(package.string(), data.string());
    AndroidPackagedAssets::Path();
    EXPECT_FALSE(fs::exists(assets + "/a.txt"));
    EXPECT_FALSE(log.WithPrefix(EConsoleLogType::Log, "Packaged files already extracted").empty());

    // An updated package (another last write time) is extracted afresh.
    WriteZip(package, {{"assets/a.txt", "second"}});
    // Both packages can be written within the same millisecond. Moving the time by 5 seconds makes
    // sure that the stamps differ.
    fs::last_write_time(package, fs::last_write_time(package) + std::chrono::seconds(5));
    AndroidPackagedAssets::Configure(package.string(), data.string());
    AndroidPackagedAssets::Path();
    EXPECT_EQ(FileUtils::ReadAllText(assets + "/a.txt"), "second");
    // The new package has no sub folder, so the old extraction has to be removed and not merely
    // overwritten.
    EXPECT_FALSE(fs::exists(assets + "/sub"));
    EXPECT_FALSE(log.WithPrefix(EConsoleLogType::Log, "The app package changed").empty());
    EXPECT_FALSE(log.WithPrefix(EConsoleLogType::Log, "ComputeAssetsHash for " + package.string() + " took ").empty());
}

TEST_F(AndroidPackagedAssetsTest, EntriesThatWouldLandOutsideAreRefused) {
    // The first two names resolve to evil.txt in the data folder, two levels above assets. The
    // third uses a backslash, which is an ordinary character in Linux file names but is treated as
    // a separator here. The last one has a harmless name and is refused for being a link.
    const std::vector<Entry> refused = {
        {"assets/../../evil.txt", "x"},
        {"assets/sub/../../../evil.txt", "x"},
        {"assets/..\\evil.txt", "x"},
        {"assets/link", "/etc/passwd", true},
    };
    for (const Entry& entry : refused) {
        SCOPED_TRACE(entry.name);
        WriteZip(package, {{"assets/fine.txt", "fine"}, entry});
        AndroidPackagedAssets::Configure(package.string(), data.string());
        try {
            AndroidPackagedAssets::Path();
            ADD_FAILURE() << "extracted";
        } catch (const PackagedAssetsException& error) {
            EXPECT_THAT(error.what(), HasSubstr("Refusing to extract the entry '" + entry.name +
                                                "' of the app package '" + package.string() + "'"));
            EXPECT_THAT(error.what(), HasSubstr("so it would land outside the folder"));
        }
        EXPECT_FALSE(fs::exists(folder.path / "evil.txt"));
        EXPECT_FALSE(fs::exists(data / "evil.txt"));
        // Nothing is stamped, so the next start tries again.
        EXPECT_FALSE(fs::exists(data / "AssetsHash.txt"));
        // Clears what may have been unpacked before the refusal, such as fine.txt, so that the
        // next entry starts from an empty state.
        fs::remove_all(data);
    }
}

TEST_F(AndroidPackagedAssetsTest, FailuresReachTheCaller) {
    EXPECT_THROW(AndroidPackagedAssets::Path(), PackagedAssetsException);  // no package file
    FileUtils::WriteAllTextAtomically(package, "not a zip");
    try {
        // No new Configure() call is needed: a failed Path() is not remembered, and this one gets
        // as far as opening the file.
        AndroidPackagedAssets::Path();
        ADD_FAILURE();
    } catch (const PackagedAssetsException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Cannot open the app package '" + package.string() + "'"));
    }
    AndroidPackagedAssets::Configure("", "");
    EXPECT_THROW(AndroidPackagedAssets::Path(), PackagedAssetsException);
}

// A missing stamp file reads as an empty string, which never equals a real stamp. Writing creates
// the missing parent folder.
TEST_F(AndroidPackagedAssetsTest, StampFile) {
    const std::string stampFile = (folder.path / "new" / "AssetsHash.txt").string();
    EXPECT_EQ(AndroidPackagedAssets::GetAssetsHash(stampFile), "");
    AndroidPackagedAssets::SetAssetsHash(stampFile, "2024-01-02T03:04:05.678Z");
    EXPECT_EQ(AndroidPackagedAssets::GetAssetsHash(stampFile), "2024-01-02T03:04:05.678Z");
    // A path without a folder part is ignored without an error.
    AndroidPackagedAssets::SetAssetsHash("no-folder.txt", "x");
    EXPECT_FALSE(fs::exists("no-folder.txt"));
}
