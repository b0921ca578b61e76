#pragma once

#include <memory>
#include <vector>

#include "engine/inject/Injector.h"
#include "engine/scene/Component.h"

namespace vocarix {

class SceneObject;

// Wires a screen once per load, in its creation step: collects the bindings of every binder
// among the screen's objects, makes the screen's injector (bound by type itself; its root element
// is the bound layout document's root), fills every object that needs injection, calling each
// OnInjectionFinished right after its own fields, and finally every OnSceneInjectionFinished.
// Anything that needs the wiring earlier may call InjectScene itself; later calls do nothing.
class SceneInjectionManager : public Component {
public:
    void Awake() override;

    void InjectScene();
    bool IsSceneInjectionFinished() const { return sceneInjectionFinished; }
    // The screen's injector; null before the wiring.
    std::shared_ptr<Injector> GetSceneInjector() const { return sceneInjector; }

protected:
    // The root objects whose hierarchies take part in the wiring.
    virtual std::vector<SceneObject*> GetSceneRootObjects();

private:
    std::shared_ptr<Injector> sceneInjector;
    bool sceneInjectionStarted = false;
    bool sceneInjectionFinished = false;
};

}  // namespace vocarix
