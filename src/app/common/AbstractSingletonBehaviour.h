#pragma once

#include "engine/scene/Component.h"

namespace vocarix {

// Base of every component that exists once per run. In each lifecycle step it asks GetInstance()
// for the one instance and runs its hook only when that is this very object; in the creation step a
// duplicate destroys its whole scene object instead, so a rejected duplicate never runs a hook.
class AbstractSingletonBehaviour : public Component {
public:
    virtual Component* GetInstance() = 0;

    void Awake() final;
    void Start() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    virtual void AwakeSingleton() {}
    virtual void StartSingleton() {}
    virtual void OnEnableSingleton() {}
    virtual void OnDisableSingleton() {}
    virtual void OnDestroySingleton() {}

private:
    bool IsTheInstance() { return GetInstance() == this; }
};

}  // namespace vocarix
