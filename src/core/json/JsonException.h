#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// A JSON text could not be read or written; the message is the reader's (or writer's) own.
class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
