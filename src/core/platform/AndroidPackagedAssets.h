#pragma once

#include <string>
#include <string_view>

namespace vocarix {

// The read-only files inside the installed app package (a zip archive; its entries under "assets/")
// made available as ordinary files: extracted once into "PackagedAssets" under the persistent data
// folder, whose subfolder "assets" is the packaged-assets path. "AssetsHash.txt" in the persistent
// data folder holds the stamp of the package they came from (its last write time); a package with
// another stamp is extracted again. On a desktop the package is a zip file the caller names.
class AndroidPackagedAssets {
public:
    static constexpr std::string_view AssetsHashFileName = "AssetsHash.txt";
    static constexpr std::string_view ExtractionFolderName = "PackagedAssets";

    // The app package and the persistent data folder; forgets an earlier packaged-assets path.
    static void Configure(std::string packageFilePath, std::string persistentDataPath);

    // The packaged-assets path; extracts the files on first use. Throws PackagedAssetsException
    // when no package is configured or the files cannot be extracted.
    static std::string Path();
    // Extracts the files unless the extracted folder exists with the package's stamp.
    static void Extract();

    // The text of the file, or the empty text when it does not exist.
    static std::string GetAssetsHash(const std::string& hashFilePath);
    // The package file's last write time in UTC, "yyyy-MM-ddTHH:mm:ss.fffZ".
    static std::string ComputeAssetsHash(const std::string& assetsFilePath);
    // Creates the file's folder and writes the text; nothing for a path without a folder part.
    static void SetAssetsHash(const std::string& hashFilePath, const std::string& hash);
};

}  // namespace vocarix
