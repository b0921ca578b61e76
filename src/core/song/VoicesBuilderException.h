#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace vocarix {

// A line of a song file whose notes cannot be read. The message names the place: the line's own
// message followed by " (path: '…', line: N, encoding: …)".
class VoicesBuilderException : public std::runtime_error {
public:
    explicit VoicesBuilderException(const std::string& message) : std::runtime_error(message) {}
    VoicesBuilderException(const std::string& message, std::string lineMessage, int lineNumber)
        : std::runtime_error(message), lineMessage(std::move(lineMessage)), lineNumber(lineNumber) {}

    // The message without the place; empty when the error concerns no line.
    const std::string& LineMessage() const { return lineMessage; }
    // The line (from 1), or 0.
    int LineNumber() const { return lineNumber; }

private:
    std::string lineMessage;
    int lineNumber = 0;
};

}  // namespace vocarix
