#pragma once

#include <stdexcept>
#include <string>

namespace vocarix {

// The app's general error for a required object that cannot be found.
class VocarixException : public std::runtime_error {
public:
    explicit VocarixException(const std::string& message) : std::runtime_error(message) {}
    // The inner exception is kept as the nested exception (std::rethrow_if_nested reaches it).
    VocarixException(const std::string& message, std::exception_ptr innerException)
        : std::runtime_error(message), innerException(std::move(innerException)) {}

    const std::exception_ptr& InnerException() const { return innerException; }

private:
    std::exception_ptr innerException;
};

}  // namespace vocarix
