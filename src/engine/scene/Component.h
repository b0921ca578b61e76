#pragma once

#include <string>

namespace vocarix {

class SceneObject;

// A behaviour attached to a scene object. The engine calls the lifecycle steps in this order:
// Awake and OnEnable when the screen loads (object by object), Start once before the first frame
// update, Update every frame, OnApplicationPause when the app is paused or resumed, and OnDisable
// and OnDestroy at the end of the run or when the object is destroyed. A component is owned by its
// scene object and lives as long as it.
class Component {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    SceneObject& GetSceneObject() const { return *sceneObject; }
    template <class T>
    T* GetComponent() const;

    bool IsEnabled() const { return enabled; }
    bool HasStarted() const { return started; }

private:
    friend class SceneObject;
    friend class SceneManager;
    SceneObject* sceneObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool onEnableCalled = false;
    bool started = false;
};

}  // namespace vocarix

#include "engine/scene/SceneObject.h"

namespace vocarix {

template <class T>
T* Component::GetComponent() const {
    return sceneObject->GetComponent<T>();
}

}  // namespace vocarix
