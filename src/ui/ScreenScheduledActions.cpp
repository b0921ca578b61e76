/*
 * Looks up the host on the document's scene object and, if there is none, adds one and registers
 * it with the scene manager, so later calls find the same host.
 */
#include "ui/ScreenScheduledActions.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutDocument.h"

namespace vocarix {

ScheduledActionHost& GetScreenScheduledActionHost(LayoutDocument& document) {
    SceneObject& object = document.GetSceneObject();
    if (auto* existing = object.GetComponent<ScheduledActionHost>()) {
        return *existing;
    }
    auto& added = object.AddComponent<ScheduledActionHost>();
    SceneManager::Instance().RegisterAddedComponent(added);
    return added;
}

}  // namespace vocarix
