// Entry names of zip archives: every name the check lets through lands inside the folder it is
// extracted to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/platform/ZipEntryNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    if (vocarix::ZipEntryNames::FindReasonToRefuse(name)) {
        return 0;
    }
    const std::filesystem::path folder = "/extraction/folder";
    const std::string target = (folder / std::filesystem::path(std::string(name))).lexically_normal().string();
    if (!target.starts_with(folder.string() + "/")) {
        std::abort();
    }
    return 0;
}
