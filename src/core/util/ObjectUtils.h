#pragma once

#include <utility>

namespace vocarix {

class ObjectUtils {
public:
    // Exchanges the contents of the two variables.
    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }
};

}  // namespace vocarix
