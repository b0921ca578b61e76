#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// A song cannot be written as a song text.
class ChorvexSongFileWriterException : public std::runtime_error {
public:
    explicit ChorvexSongFileWriterException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
