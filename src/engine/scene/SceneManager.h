#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace vocarix {

class Component;

// Owns the loaded screen and the objects kept across screens, and drives the lifecycle steps of
// their components. One instance per run (Instance()); all calls on the main thread.
class SceneManager {
public:
    static SceneManager& Instance();

    // Loads a screen made of the given root objects. The previous screen's objects, except those
    // kept across screens, are destroyed first. Then every component of the new objects runs its
    // creation and enable steps, object by object and component by component; when all of them
    // have, the start steps run. So everything the creation steps set up (the wiring) is complete
    // before any start step.
    void LoadScreen(std::vector<std::unique_ptr<SceneObject>> rootObjects);

    // One frame: start steps of components added since, frame updates, then pending destruction.
    void Update();
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    // The end of the run: disable steps, then destruction steps, of every object, kept ones included.
    void Shutdown();

    // The first active object carrying the tag: the screen's objects in order, then the kept ones.
    SceneObject* FindWithTag(std::string_view tag) const;
    // The root objects of the loaded screen (without the kept ones).
    std::vector<SceneObject*> GetScreenRootObjects() const;
    std::vector<SceneObject*> GetKeptRootObjects() const;

    // Destroys the object (its components and children) at the end of the current frame or step.
    void Destroy(SceneObject& object);
    // Detaches the object from its parent and keeps it when another screen is loaded.
    void SetTopLevelAndKeepAcrossScreens(SceneObject& object);
    // Whether the object still exists (is part of the screen or the kept objects, not destroyed).
    bool Exists(const SceneObject* object) const;
    bool Exists(const Component* component) const;

    // Adds a component at run time: it runs its creation and enable steps at once and starts
    // before the next frame update.
    void RegisterAddedComponent(Component& component);

    // Frees everything without lifecycle calls (tests start from a clean manager).
    void ResetForTests();

private:
    SceneManager() = default;
    void AwakeAndEnable(SceneObject& object);
    void AwakeAndEnable(Component& component);
    void RunPendingStarts();
    void ProcessDestroyQueue();
    void DisableAndDestroy(SceneObject& object);
    void RunDisableAndDestroySteps(const std::vector<Component*>& components);
    std::vector<Component*> CollectComponents(bool includeKept) const;
    std::unique_ptr<SceneObject> TakeOwnership(SceneObject& object);

    std::vector<std::unique_ptr<SceneObject>> screenRoots;
    std::vector<std::unique_ptr<SceneObject>> keptRoots;
    std::vector<Component*> pendingStarts;
    std::vector<SceneObject*> destroyQueue;
    bool paused = false;
};

}  // namespace vocarix
