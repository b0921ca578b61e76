#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace vocarix {

// Raised when a required argument is absent (a null reference or a missing value).
class ArgumentMissingException : public std::invalid_argument {
public:
    // The message names the parameter: "Value cannot be null. (Parameter 'name')".
    explicit ArgumentMissingException(const std::string& parameterName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + parameterName + "')"),
          parameterName(parameterName) {}
    ArgumentMissingException(std::string parameterName, const std::string& message)
        : std::invalid_argument(message), parameterName(std::move(parameterName)) {}

    const std::string& ParameterName() const { return parameterName; }

private:
    std::string parameterName;
};

}  // namespace vocarix
