#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace vocarix {

// The header of a song file cannot be read. The cause, when there is one, is nested
// (std::rethrow_if_nested).
class SongMetaBuilderException : public std::runtime_error {
public:
    explicit SongMetaBuilderException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
