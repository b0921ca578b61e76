#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// The app's packaged files cannot be made available (no package, an unreadable archive, a refused
// entry, a full disk).
class PackagedAssetsException : public std::runtime_error {
public:
    explicit PackagedAssetsException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
