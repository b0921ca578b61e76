#pragma once

#include <string>

namespace vocarix {

// Names the app's own threads, so debuggers, `top -H` and the tests can tell them apart.
class ThreadNames {
public:
    // The prefix of every name the app gives.
    static constexpr const char* Prefix = "vocarix-";
    // Names the calling thread Prefix + name (the system keeps at most 15 characters).
    static void SetCurrentThreadName(const std::string& name);
};

}  // namespace vocarix
