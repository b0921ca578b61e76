#pragma once

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vocarix {

// Reusable objects: each one is either free or in use, never both. Optional actions run when an
// object is handed out or given back (for layout elements: show and hide).
template <class T, class Hash = std::hash<T>>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action onFreeObject = nullptr, Action onUseObject = nullptr)
        : onFreeObject(std::move(onFreeObject)), onUseObject(std::move(onUseObject)) {}

    // Hands out any free object (it becomes used); false when none is free.
    bool TryGetFreeObject(T& object) {
        if (freeObjects.empty()) {
            return false;
        }
        auto it = freeObjects.begin();
        T taken = *it;
        freeObjects.erase(it);
        usedObjects.insert(taken);
        if (onUseObject) {
            onUseObject(taken);
        }
        object = std::move(taken);
        return true;
    }

    void AddFreeObject(T object, bool runOnFreeObject) {
        if (freeObjects.count(object) > 0) {
            return;
        }
        usedObjects.erase(object);
        freeObjects.insert(object);
        if (runOnFreeObject && onFreeObject) {
            onFreeObject(object);
        }
    }

    void AddUsedObject(T object, bool runOnUsedObject) {
        if (usedObjects.count(object) > 0) {
            return;
        }
        freeObjects.erase(object);
        usedObjects.insert(object);
        if (runOnUsedObject && onUseObject) {
            onUseObject(object);
        }
    }

    void FreeAllObjects() {
        const std::vector<T> used(usedObjects.begin(), usedObjects.end());
        for (const T& object : used) {
            AddFreeObject(object, true);
        }
    }

    std::size_t FreeObjectsCount() const { return freeObjects.size(); }
    std::size_t UsedObjectsCount() const { return usedObjects.size(); }
    std::size_t Count() const { return freeObjects.size() + usedObjects.size(); }

private:
    std::unordered_set<T, Hash> usedObjects;
    std::unordered_set<T, Hash> freeObjects;
    Action onFreeObject;
    Action onUseObject;
};

}  // namespace vocarix
