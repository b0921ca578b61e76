/*
 * Links scene objects into a tree in which a parent owns its children through unique_ptr and each
 * child points back with a raw parent pointer. Adding and detaching change both directions
 * together, and the active state is worked out on demand by walking up those pointers.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Component.h"

namespace vocarix {

SceneObject::SceneObject(std::string name, std::string tag) : name(std::move(name)), tag(std::move(tag)) {}

SceneObject::~SceneObject() {
    // A destructor body runs before the members are destroyed, so subscription callbacks end while
    // components and children still exist.
    subscriptionsEndingWithObject.Dispose();
}

bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent) {
        if (!object->activeSelf) {
            return false;
        }
    }
    return true;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    child->parent = this;
    children.push_back(std::move(child));
    // The reference is to the heap object, so it stays valid when the vector grows.
    return *children.back();
}

SceneObject& SceneObject::AddChild(std::string childName, std::string childTag) {
    return AddChild(std::make_unique<SceneObject>(std::move(childName), std::move(childTag)));
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& owned) { return owned.get() == &child; });
    if (it == children.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> detached = std::move(*it);
    children.erase(it);
    detached->parent = nullptr;
    return detached;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    component->sceneObject = this;
    components.push_back(std::move(component));
}

}  // namespace vocarix
