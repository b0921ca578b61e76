#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// The notes of a song file cannot be read; the message names the place (path, line, encoding).
class VoicesBuilderException : public std::runtime_error {
public:
    explicit VoicesBuilderException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
