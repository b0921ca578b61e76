/*
 * Adds the object that outlives the screens to the root objects the base class wires, and finds
 * the screen's manager by its tag.
 */
#include "app/common/VocarixSceneInjectionManager.h"

#include <algorithm>

#include "app/common/DontDestroyOnLoadManager.h"
#include "app/common/SceneObjectUtils.h"

namespace vocarix {

VocarixSceneInjectionManager* VocarixSceneInjectionManager::Instance() {
    return SceneObjectUtils::FindComponentWithTag<VocarixSceneInjectionManager>(Tag);
}

std::vector<SceneObject*> VocarixSceneInjectionManager::GetSceneRootObjects() {
    std::vector<SceneObject*> roots = SceneInjectionManager::GetSceneRootObjects();
    if (DontDestroyOnLoadManager* keptManager = DontDestroyOnLoadManager::Instance()) {
        SceneObject* keptObject = &keptManager->GetSceneObject();
        // The base class may have listed the kept object already; the search keeps it from
        // appearing twice.
        if (std::find(roots.begin(), roots.end(), keptObject) == roots.end()) {
            roots.push_back(keptObject);
        }
    }
    return roots;
}

}  // namespace vocarix
