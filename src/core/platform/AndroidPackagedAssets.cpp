/*
 * Unpacks the "assets/" entries of the app package into ordinary files and remembers where they
 * are. Path is the usual way in: it returns the remembered folder or runs Extract, which compares
 * the stored stamp with the package's and, if needed, has ExtractPackage walk the zip and
 * CopyEntry write the files. The paths and the remembered result live in one mutex-guarded
 * Configuration, so Configure has to run before Path or Extract. Failures surface as
 * PackagedAssetsException or as exceptions of the file system library.
 */
#include "core/platform/AndroidPackagedAssets.h"

#include "core/logging/Console.h"
#include "core/logging/DisposableStopwatch.h"
#include "core/platform/PackagedAssetsException.h"
#include "core/platform/ZipEntryNames.h"
#include "core/util/FileUtils.h"

#include <zip.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace vocarix {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CopyBlockSizeInBytes = 4096;
constexpr std::string_view AssetsPrefix = "assets/";

// The mutex guards the three other members; hold it while reading or writing them.
struct Configuration {
    std::mutex mutex;
    std::string packageFilePath;
    std::string persistentDataPath;
    // Unset until Path has succeeded, and again after Configure.
    std::optional<std::string> extractedPath;
};

Configuration& Config() {
    static Configuration configuration;
    return configuration;
}

// zip_discard closes the archive without writing anything back, which suits a package opened
// read-only.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// For entries made on Unix the upper 16 bits of the external attributes hold the file mode:
// 0xA1FF0000 shifted by 16 gives 0xA1FF, whose type bits 0xA000 mean a symbolic link. Entries with
// unreadable attributes or from another system count as no link.
bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t operatingSystem = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &operatingSystem, &attributes) != 0) {
        return false;
    }
    return operatingSystem == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Streams one entry block by block, so its size does not matter for memory: 10000 bytes arrive as
// 4096, 4096 and 1808, then a read of 0 ends the loop. An existing target is overwritten; when an
// exception is thrown, a partly written file can stay behind.
void CopyEntry(zip_t* archive, zip_uint64_t index, const std::string& entryName, const fs::path& target,
               const std::string& packagePath) {
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        throw PackagedAssetsException("Cannot read the entry '" + entryName + "' of the app package '" + packagePath +
                                      "': " + zip_strerror(archive));
    }
    std::ofstream output(target, std::ios::binary | std::ios::trunc);
    if (!output) {
        throw PackagedAssetsException("Cannot write '" + target.string() + "'");
    }
    char block[CopyBlockSizeInBytes];
    zip_int64_t read = 0;
    while ((read = zip_fread(entry.get(), block, sizeof(block))) > 0) {
        output.write(block, read);
        if (!output) {
            throw PackagedAssetsException("Cannot write '" + target.string() + "' (is the disk full?)");
        }
    }
    // The loop ends on 0 (end of the entry) as well as on a negative result (read error), so the
    // two must be told apart here.
    if (read < 0) {
        throw PackagedAssetsException("Cannot read the entry '" + entryName + "' of the app package '" + packagePath +
                                      "': " + zip_file_strerror(entry.get()));
    }
}

void ExtractPackage(const std::string& packagePath, const fs::path& extractionFolder) {
    int errorCode = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(packagePath.c_str(), ZIP_RDONLY, &errorCode));
    if (!archive) {
        // Without an archive there is no handle to ask for the error text, so it is made from the
        // code. The text is copied into a string before zip_error_fini releases the error object.
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw PackagedAssetsException("Cannot open the app package '" + packagePath + "': " + reason);
    }
    // Remembers the folders already made, so that many files in one folder cost a single
    // create_directories call.
    std::set<fs::path> createdFolders;
    const zip_int64_t entryCount = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entryCount; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (name == nullptr) {
            continue;
        }
        const std::string entryName = name;
        // Leaves out folder entries (folders are made from the file paths instead), entries
        // outside "assets/", ".meta" files and everything under "assets/bin/".
        if (entryName.ends_with('/') || !entryName.starts_with(AssetsPrefix) || entryName.ends_with(".meta") ||
            entryName.starts_with("assets/bin/")) {
            continue;
        }
        // Both checks come before the target path is built, and one refused entry aborts the whole
        // extraction instead of being skipped.
        std::optional<std::string> reason = ZipEntryNames::FindReasonToRefuse(entryName);
        if (!reason && IsSymbolicLink(archive.get(), index)) {
            reason = "it is a symbolic link";
        }
        if (reason) {
            throw PackagedAssetsException("Refusing to extract the entry '" + entryName + "' of the app package '" +
                                          packagePath + "': " + *reason + ", so it would land outside the folder '" +
                                          extractionFolder.string() + "'");
        }
        // The entry name keeps its "assets/" prefix: "assets/a/b.txt" lands in "assets/a" below
        // the extraction folder, which is why Path appends "assets".
        const fs::path target = extractionFolder / fs::path(entryName);
        const fs::path folder = target.parent_path();
        if (createdFolders.insert(folder).second) {
            fs::create_directories(folder);
        }
        CopyEntry(archive.get(), index, entryName, target, packagePath);
    }
}

}  // namespace

void AndroidPackagedAssets::Configure(std::string packageFilePath, std::string persistentDataPath) {
    std::lock_guard lock(Config().mutex);
    Config().packageFilePath = std::move(packageFilePath);
    Config().persistentDataPath = std::move(persistentDataPath);
    // The next Path call then goes through Extract again and checks the stamp of the new package.
    Config().extractedPath.reset();
}

std::string AndroidPackagedAssets::Path() {
    // One extraction at a time; the configuration lock is held only briefly (Extract reads it too).
    static std::mutex extractionMutex;
    // A second caller waits here during an extraction and then finds the path already set. This
    // lock is taken before the configuration lock; keep that order.
    std::lock_guard extractionLock(extractionMutex);
    {
        std::lock_guard lock(Config().mutex);
        if (Config().extractedPath) {
            return *Config().extractedPath;
        }
    }
    Extract();
    std::lock_guard lock(Config().mutex);
    // Reached only when Extract did not throw, so after a failure the next call tries again.
    Config().extractedPath = (fs::path(Config().persistentDataPath) / ExtractionFolderName / "assets").string();
    return *Config().extractedPath;
}

void AndroidPackagedAssets::Extract() {
    std::string packagePath;
    std::string persistentDataPath;
    {
        std::lock_guard lock(Config().mutex);
        packagePath = Config().packageFilePath;
        persistentDataPath = Config().persistentDataPath;
    }
    if (packagePath.empty()) {
        throw PackagedAssetsException("There is no app package with packaged files on this platform");
    }
    const fs::path extractionFolder = fs::path(persistentDataPath) / ExtractionFolderName;
    const fs::path assetsFolder = extractionFolder / "assets";
    const std::string hashFilePath = (fs::path(persistentDataPath) / AssetsHashFileName).string();

    const std::string storedHash = GetAssetsHash(hashFilePath);
    const std::string currentHash = ComputeAssetsHash(packagePath);
    // The stamp counts only while the folder exists; if the folder was deleted, the files are
    // extracted even when the stamp matches.
    if (fs::is_directory(assetsFolder)) {
        if (storedHash == currentHash) {
            Console::Log("Packaged files already extracted to " + assetsFolder.string() + " (app package stamp " +
                         currentHash + ")");
            return;
        }
        Console::Log("The app package changed (stamp " + currentHash + ", extracted files from " +
                     (storedHash.empty() ? std::string("an unknown package") : "stamp " + storedHash) +
                     "): extracting its files again");
        // Removes the old files first, so that files the new package no longer has do not linger.
        fs::remove_all(assetsFolder);
    }
    {
        DisposableStopwatch stopwatch("Extracting the packaged files took <millis> ms");
        Console::Log("Extracting the packaged files of " + packagePath + " to " + extractionFolder.string());
        fs::create_directories(extractionFolder);
        ExtractPackage(packagePath, extractionFolder);
    }
    // Written only after every file was copied: an interrupted extraction is repeated next time.
    SetAssetsHash(hashFilePath, currentHash);
    Console::Log("Extracted the packaged files to " + assetsFolder.string());
}

std::string AndroidPackagedAssets::GetAssetsHash(const std::string& hashFilePath) {
    std::error_code error;
    if (!fs::is_regular_file(hashFilePath, error)) {
        return {};
    }
    return FileUtils::ReadAllText(hashFilePath);
}

std::string AndroidPackagedAssets::ComputeAssetsHash(const std::string& assetsFilePath) {
    DisposableStopwatch stopwatch("ComputeAssetsHash for " + assetsFilePath + " took <ms> ms");
    std::error_code error;
    const fs::file_time_type lastWriteTime = fs::last_write_time(assetsFilePath, error);
    if (error) {
        throw PackagedAssetsException("Cannot read the app package '" + assetsFilePath + "': " + error.message());
    }
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it is cut to milliseconds.
    const auto utc =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::file_clock::to_sys(lastWriteTime));
    // Splits the time into midnight and the rest: 90061001 ms after the epoch is day 1 plus
    // 3661001 ms, written as "1970-01-02T01:01:01.001Z".
    const auto days = std::chrono::floor<std::chrono::days>(utc);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss time(utc - days);
    char text[40];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

void AndroidPackagedAssets::SetAssetsHash(const std::string& hashFilePath, const std::string& hash) {
    // With an empty persistent data folder the path is just "AssetsHash.txt", so no stamp is
    // stored.
    if (!fs::path(hashFilePath).has_parent_path()) {
        return;
    }
    FileUtils::WriteAllTextAtomically(hashFilePath, hash);
}

}  // namespace vocarix
