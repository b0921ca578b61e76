/*
 * Finds the instance by its tag when first needed and keeps it in a static pointer until its scene
 * object is gone or marked for destruction.
 */
#include "app/common/DontDestroyOnLoadManager.h"

#include "app/common/SceneObjectUtils.h"

namespace vocarix {

DontDestroyOnLoadManager* DontDestroyOnLoadManager::instance = nullptr;

DontDestroyOnLoadManager* DontDestroyOnLoadManager::Instance() {
    if (instance != nullptr && SceneManager::Instance().Exists(&instance->GetSceneObject()) &&
        !instance->GetSceneObject().IsPendingDestroy()) {
        return instance;
    }
    instance = nullptr;
    DontDestroyOnLoadManager* found = SceneObjectUtils::FindComponentWithTag<DontDestroyOnLoadManager>(Tag);
    if (found != nullptr) {
        // Adoption happens only in play mode; otherwise the pointer stays null and the next call
        // searches again.
        SceneObjectUtils::TryInitSingleInstanceKeptAcrossScreens(instance, found, true);
    }
    return instance;
}

void DontDestroyOnLoadManager::ResetForTests() {
    instance = nullptr;
}

}  // namespace vocarix
