#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// A connect response of the game was refused or is malformed.
class ConnectRequestException : public std::runtime_error {
public:
    explicit ConnectRequestException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
