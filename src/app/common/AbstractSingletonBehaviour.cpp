/*
 * Forwards each lifecycle call to its hook after asking GetInstance() anew.
 */
#include "app/common/AbstractSingletonBehaviour.h"

#include "app/common/SceneObjectUtils.h"

namespace vocarix {

void AbstractSingletonBehaviour::Awake() {
    if (IsTheInstance()) {
        AwakeSingleton();
    } else {
        // The object lives on until the end of the frame, so later lifecycle calls can still reach
        // the duplicate; the same check keeps them from its hooks.
        SceneObjectUtils::Destroy(GetSceneObject());
    }
}

void AbstractSingletonBehaviour::Start() {
    if (IsTheInstance()) {
        StartSingleton();
    }
}

void AbstractSingletonBehaviour::OnEnable() {
    if (IsTheInstance()) {
        OnEnableSingleton();
    }
}

void AbstractSingletonBehaviour::OnDisable() {
    if (IsTheInstance()) {
        OnDisableSingleton();
    }
}

void AbstractSingletonBehaviour::OnDestroy() {
    if (IsTheInstance()) {
        OnDestroySingleton();
    }
}

}  // namespace vocarix
