#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// An encoding name that names no encoding this platform can decode.
class UnknownEncodingException : public std::invalid_argument {
public:
    explicit UnknownEncodingException(const std::string& encodingName)
        : std::invalid_argument("'" + encodingName + "' is not a supported encoding name."),
          encodingName(encodingName) {}

    const std::string& EncodingName() const { return encodingName; }

private:
    std::string encodingName;
};

}  // namespace vocarix
