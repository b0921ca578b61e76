#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// A microphone capture that cannot be started: unknown device, unusable rate or format, or a
// backend that refuses to open the device. The message says which and why, in English.
class MicrophoneException : public std::runtime_error {
public:
    explicit MicrophoneException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
