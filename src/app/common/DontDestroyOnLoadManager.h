#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "app/common/AbstractSingletonBehaviour.h"
#include "app/common/VocarixException.h"

namespace vocarix {

// The object that, with everything below it, survives the loading of another screen. Components
// below it (the connect-request manager) are found through FindComponentOrThrow.
class DontDestroyOnLoadManager : public AbstractSingletonBehaviour {
public:
    static constexpr const char* Tag = "DontDestroyOnLoadManager";

    static DontDestroyOnLoadManager* Instance();
    Component* GetInstance() override { return Instance(); }

    // The component of class T on this object or its active descendants; cached per class.
    template <class T>
    T& FindComponentOrThrow() {
        auto cached = typeToComponentCache.find(typeid(T));
        if (cached != typeToComponentCache.end()) {
            if (T* typed = dynamic_cast<T*>(cached->second)) {
                return *typed;
            }
            throw VocarixException("Cached component for '" + std::string(typeid(T).name()) + "' has another type");
        }
        T* found = GetSceneObject().GetComponentInChildren<T>(false);
        if (found == nullptr) {
            throw VocarixException("Did not find Component '" + std::string(typeid(T).name()) + "' in " +
                                   "DontDestroyOnLoadManager");
        }
        typeToComponentCache.emplace(typeid(T), found);
        return *found;
    }

    std::size_t CachedComponentCount() const { return typeToComponentCache.size(); }

    // Forgets the adopted instance (tests start from a clean run).
    static void ResetForTests();

private:
    static DontDestroyOnLoadManager* instance;
    std::unordered_map<std::type_index, Component*> typeToComponentCache;
};

}  // namespace vocarix
