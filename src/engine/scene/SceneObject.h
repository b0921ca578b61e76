#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/reactive/Subscription.h"

namespace vocarix {

class Component;

// A node of a screen: a name, an optional tag, an active flag, owned components and owned children.
// Objects marked "kept across screens" survive the loading of another screen.
class SceneObject {
public:
    explicit SceneObject(std::string name, std::string tag = {});
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& GetName() const { return name; }
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }

    // Active in the hierarchy: this object and all its parents are active.
    bool IsActiveInHierarchy() const;
    bool IsActiveSelf() const { return activeSelf; }
    void SetActive(bool active) { activeSelf = active; }

    bool IsKeptAcrossScreens() const { return keptAcrossScreens; }
    bool IsPendingDestroy() const { return pendingDestroy; }

    // Components, in the order they were added.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& reference = *component;
        AttachComponent(std::move(component));
        return reference;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    // The first component of class T on this object or its descendants (depth first, in order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return components; }

    // Children, owned. AddChild returns the added object.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    SceneObject& AddChild(std::string childName, std::string childTag = {});
    const std::vector<std::unique_ptr<SceneObject>>& GetChildren() const { return children; }
    SceneObject* GetParent() const { return parent; }
    // Removes the child from this object and hands over its ownership.
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

    // Ends the subscription when this object is destroyed (before its components are).
    void AddSubscriptionEndingWithObject(Subscription subscription) {
        subscriptionsEndingWithObject.Add(std::move(subscription));
    }

    // Visits this object and every descendant, depth first, parents before children.
    template <class Visitor>
    void VisitHierarchy(Visitor&& visitor) {
        visitor(*this);
        for (std::size_t i = 0; i < children.size(); ++i) {
            children[i]->VisitHierarchy(visitor);
        }
    }

private:
    friend class SceneManager;
    void AttachComponent(std::unique_ptr<Component> component);

    std::string name;
    std::string tag;
    bool activeSelf = true;
    bool keptAcrossScreens = false;
    bool pendingDestroy = false;
    SceneObject* parent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<SceneObject>> children;
    CompositeSubscription subscriptionsEndingWithObject;
};

}  // namespace vocarix
