#pragma once

#include "engine/inject/SceneInjectionManager.h"

namespace vocarix {

// The screen's injection manager; the object kept across screens (DontDestroyOnLoadManager and
// everything below it) takes part in every screen's wiring.
class VocarixSceneInjectionManager : public SceneInjectionManager {
public:
    static constexpr const char* Tag = "SceneInjectionManager";
    static VocarixSceneInjectionManager* Instance();

protected:
    std::vector<SceneObject*> GetSceneRootObjects() override;
};

}  // namespace vocarix
