#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// Listing a folder failed; the underlying failure is nested (std::rethrow_if_nested).
class FolderScanException : public std::runtime_error {
public:
    explicit FolderScanException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
