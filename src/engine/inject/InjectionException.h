#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// A binding or layout element that the wiring needs is missing.
class InjectionException : public std::runtime_error {
public:
    explicit InjectionException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vocarix
