#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vocarix {

// Entry names of zip archives are outside input: an entry must land inside the folder it is
// extracted to.
class ZipEntryNames {
public:
    // Why the entry name would land outside the folder it is extracted to (an absolute name, a ".."
    // part, a backslash, which is a separator on some platforms, a drive letter or a zero byte), or
    // none for a name that stays inside.
    static std::optional<std::string> FindReasonToRefuse(std::string_view entryName);
};

}  // namespace vocarix
