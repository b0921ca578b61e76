#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace vocarix {

// One entry of a binding list: a key (a class or interface) and an existing instance, which the
// binding does not own. The instance pointer is stored as a pointer to the key type.
struct Binding {
    std::type_index key = typeid(void);
    std::string keyName;
    void* instance = nullptr;

    // The instance under the class or interface Key.
    template <class Key, class T>
    static Binding As(T* instance) {
        return Binding{typeid(Key), typeid(Key).name(), static_cast<void*>(static_cast<Key*>(instance))};
    }
    // The instance under its own class.
    template <class T>
    static Binding Of(T* instance) {
        return As<T, T>(instance);
    }
};

}  // namespace vocarix
