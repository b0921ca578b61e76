#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "core/logging/Console.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace vocarix {

// Helpers for scene objects and components.
class SceneObjectUtils {
public:
    // The component of class T on the object found by tag; nothing without a message when no object
    // carries the tag; an error in the log and nothing when the object lacks the component.
    template <class T>
    static T* FindComponentWithTag(std::string_view tag) {
        SceneObject* object = SceneManager::Instance().FindWithTag(tag);
        if (object == nullptr) {
            return nullptr;
        }
        T* component = object->GetComponent<T>();
        if (component == nullptr) {
            Console::LogError("Did not find component '" + std::string(typeid(T).name()) +
                              "' on the scene object with tag '" + std::string(tag) + "'");
        }
        return component;
    }

    // The first component of class T in the screen's root objects and their descendants.
    template <class T>
    static T* FindObjectOfType(bool includeInactive) {
        for (SceneObject* root : SceneManager::Instance().GetScreenRootObjects()) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    static T& GetOrAddComponent(SceneObject& object) {
        if (T* existing = object.GetComponent<T>()) {
            return *existing;
        }
        T& added = object.AddComponent<T>();
        SceneManager::Instance().RegisterAddedComponent(added);
        return added;
    }

    // Destroys the object at the end of the frame.
    static void Destroy(SceneObject& object) { SceneManager::Instance().Destroy(object); }
    static void DestroyAllDirectChildren(SceneObject& parent) {
        for (const auto& child : parent.GetChildren()) {
            Destroy(*child);
        }
    }
    static void SetTopLevelAndKeepAcrossScreens(SceneObject& object) {
        SceneManager::Instance().SetTopLevelAndKeepAcrossScreens(object);
    }

    // Adopt-or-reject rule of objects kept across screens: the first instance is adopted (kept
    // across screens, made a root object); a later one has its scene object destroyed.
    template <class T>
    static void TryInitSingleInstanceKeptAcrossScreens(T*& staticInstance, T* selfInstance, bool onlyInPlayMode);
};

}  // namespace vocarix

#include "engine/core/Engine.h"

namespace vocarix {

template <class T>
void SceneObjectUtils::TryInitSingleInstanceKeptAcrossScreens(T*& staticInstance, T* selfInstance,
                                                              bool onlyInPlayMode) {
    if (onlyInPlayMode && !Engine::IsPlaying()) {
        return;
    }
    if (staticInstance != nullptr && staticInstance != selfInstance) {
        Destroy(selfInstance->GetSceneObject());
        return;
    }
    staticInstance = selfInstance;
    SetTopLevelAndKeepAcrossScreens(selfInstance->GetSceneObject());
}

}  // namespace vocarix
