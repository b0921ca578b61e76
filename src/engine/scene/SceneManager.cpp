/*
 * Owns the scene objects in two lists of roots and walks them to run the lifecycle steps of their
 * components. New components are woken and enabled at once, then wait in pendingStarts for the
 * next start round. Destroy only marks and queues; ProcessDestroyQueue later runs the final steps
 * and frees the memory. Both queues hold plain pointers, so an object's entries must be gone
 * before it is freed. Flags on each component keep a step from running twice.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "core/logging/Console.h"
#include "engine/scene/Component.h"

namespace vocarix {

namespace {

// The visit cannot be stopped early, so the test for nullptr keeps the first match from being
// overwritten by later ones.
SceneObject* FindWithTagIn(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view tag) {
    SceneObject* found = nullptr;
    for (const auto& root : roots) {
        root->VisitHierarchy([&](SceneObject& object) {
            if (found == nullptr && object.GetTag() == tag && object.IsActiveInHierarchy() &&
                !object.IsPendingDestroy()) {
                found = &object;
            }
        });
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// An exception derived from std::exception is logged and the remaining components still get their
// step; anything else thrown passes through. Callers set a component's flag before the step, so a
// step that throws is not tried again.
template <class Step>
void RunGuarded(const char* stepName, Step&& step) {
    try {
        step();
    } catch (const std::exception& exception) {
        Console::LogError(std::string("Exception in ") + stepName);
        Console::LogException(exception);
    }
}

}  // namespace

SceneManager& SceneManager::Instance() {
    static SceneManager instance;
    return instance;
}

void SceneManager::LoadScreen(std::vector<std::unique_ptr<SceneObject>> rootObjects) {
    // Destroy only queues here, so screenRoots does not change during this loop. The old objects
    // are gone before the first new one wakes.
    for (auto& root : screenRoots) {
        Destroy(*root);
    }
    ProcessDestroyQueue();
    screenRoots.clear();

    // Creation steps may move a root to the kept objects or load another screen, which changes
    // screenRoots. The loop therefore runs over its own list and asks Exists before using each
    // pointer.
    std::vector<SceneObject*> loaded;
    for (auto& root : rootObjects) {
        loaded.push_back(root.get());
        screenRoots.push_back(std::move(root));
    }
    for (SceneObject* root : loaded) {
        if (Exists(root)) {
            AwakeAndEnable(*root);
        }
    }
    // Objects destroyed during the creation steps are freed here, before any start step runs.
    ProcessDestroyQueue();
    RunPendingStarts();
    ProcessDestroyQueue();
}

// Parents come before their children. An inactive object is skipped with its whole subtree, and
// the walk stops as soon as a step has destroyed the object.
void SceneManager::AwakeAndEnable(SceneObject& object) {
    if (!object.IsActiveInHierarchy()) {
        return;
    }
    // Components and children may be added while stepping: iterate by index.
    for (std::size_t i = 0; i < object.GetComponents().size(); ++i) {
        if (object.IsPendingDestroy()) {
            return;
        }
        AwakeAndEnable(*object.GetComponents()[i]);
    }
    for (std::size_t i = 0; i < object.GetChildren().size(); ++i) {
        if (object.IsPendingDestroy()) {
            return;
        }
        AwakeAndEnable(*object.GetChildren()[i]);
    }
}

// Can be called again for the same component: one added during its object's own walk may be met
// twice, and the flags then prevent a second Awake or OnEnable. It may be queued twice for
// starting, which RunPendingStarts tolerates by checking started.
void SceneManager::AwakeAndEnable(Component& component) {
    if (!component.awoken) {
        component.awoken = true;
        RunGuarded("Awake", [&] { component.Awake(); });
    }
    if (component.GetSceneObject().IsPendingDestroy()) {
        return;
    }
    if (component.enabled && !component.onEnableCalled) {
        component.onEnableCalled = true;
        RunGuarded("OnEnable", [&] { component.OnEnable(); });
    }
    if (!component.started) {
        pendingStarts.push_back(&component);
    }
}

void SceneManager::RegisterAddedComponent(Component& component) {
    AwakeAndEnable(component);
}

void SceneManager::RunPendingStarts() {
    // A start step may add components, which land in pendingStarts and get their turn in the next
    // round. If A's Start adds B, the first round holds A and the second holds B, so B has started
    // before this method returns.
    while (!pendingStarts.empty()) {
        std::vector<Component*> starting = std::move(pendingStarts);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        pendingStarts.clear();
        for (Component* component : starting) {
            if (component->started || component->GetSceneObject().IsPendingDestroy() ||
                !component->GetSceneObject().IsActiveInHierarchy()) {
                continue;
            }
            component->started = true;
            RunGuarded("Start", [&] { component->Start(); });
        }
    }
}

void SceneManager::Update() {
    RunPendingStarts();
    // Components are freed only when the destroy queue is processed, so the snapshot stays valid.
    for (Component* component : CollectComponents(true)) {
        // Checked for each component right before its turn, since an earlier Update in the same
        // frame may have destroyed or deactivated its object. A component added during this loop
        // is not in the snapshot and gets its first Update in the next frame.
        if (!component->started || !component->enabled || component->GetSceneObject().IsPendingDestroy() ||
            !component->GetSceneObject().IsActiveInHierarchy()) {
            continue;
        }
        RunGuarded("Update", [&] { component->Update(); });
    }
    ProcessDestroyQueue();
}

void SceneManager::SetPaused(bool pause) {
    if (paused == pause) {
        return;
    }
    // Set before the steps run, so IsPaused already gives the new value inside OnApplicationPause.
    // Update does not look at this flag.
    paused = pause;
    for (Component* component : CollectComponents(true)) {
        if (component->awoken && !component->GetSceneObject().IsPendingDestroy()) {
            RunGuarded("OnApplicationPause", [&] { component->OnApplicationPause(pause); });
        }
    }
}

void SceneManager::Shutdown() {
    // Objects already queued get their final steps and are freed first, so the collection below
    // holds only the remaining ones.
    ProcessDestroyQueue();
    RunDisableAndDestroySteps(CollectComponents(true));
    // Objects queued by the final steps need no processing of their own, as all roots are freed
    // next.
    pendingStarts.clear();
    destroyQueue.clear();
    screenRoots.clear();
    keptRoots.clear();
}

// Two passes, so that every OnDisable comes before the first OnDestroy: for A and B the order is A
// disable, B disable, A destroy, B destroy. A component that was never enabled or woken skips the
// matching step.
void SceneManager::RunDisableAndDestroySteps(const std::vector<Component*>& components) {
    for (Component* component : components) {
        if (component->onEnableCalled) {
            component->onEnableCalled = false;
            RunGuarded("OnDisable", [&] { component->OnDisable(); });
        }
    }
    for (Component* component : components) {
        if (component->awoken) {
            component->awoken = false;
            RunGuarded("OnDestroy", [&] { component->OnDestroy(); });
        }
    }
}

SceneObject* SceneManager::FindWithTag(std::string_view tag) const {
    if (SceneObject* found = FindWithTagIn(screenRoots, tag)) {
        return found;
    }
    return FindWithTagIn(keptRoots, tag);
}

std::vector<SceneObject*> SceneManager::GetScreenRootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& root : screenRoots) {
        roots.push_back(root.get());
    }
    return roots;
}

std::vector<SceneObject*> SceneManager::GetKeptRootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& root : keptRoots) {
        roots.push_back(root.get());
    }
    return roots;
}

void SceneManager::Destroy(SceneObject& object) {
    if (object.pendingDestroy) {
        return;
    }
    // The whole subtree is marked but only its top is queued, because freeing the top frees the
    // rest. A later Destroy on a marked member does nothing.
    object.VisitHierarchy([](SceneObject& member) { member.pendingDestroy = true; });
    destroyQueue.push_back(&object);
}

void SceneManager::ProcessDestroyQueue() {
    // Final steps may destroy further objects; these are queued anew and handled in the next
    // round, so the queue is empty on return.
    while (!destroyQueue.empty()) {
        std::vector<SceneObject*> destroying = std::move(destroyQueue);
        destroyQueue.clear();
        for (SceneObject* object : destroying) {
            // An object may already have been freed during this batch, so its pointer is looked up
            // before it is used.
            if (!Exists(object)) {
                continue;
            }
            // The final steps run while the object is still in the hierarchy; only then is it
            // taken out.
            DisableAndDestroy(*object);
            std::unique_ptr<SceneObject> owned = TakeOwnership(*object);
            std::erase_if(pendingStarts, [&](Component* component) { return &component->GetSceneObject() == object; });
            // owned goes out of scope here: the object, its components and children are freed.
        }
    }
}

void SceneManager::DisableAndDestroy(SceneObject& object) {
    // Collected before any step runs, because steps may change the hierarchy while it would be
    // visited.
    std::vector<Component*> components;
    object.VisitHierarchy([&](SceneObject& member) {
        for (const auto& component : member.GetComponents()) {
            components.push_back(component.get());
        }
    });
    RunDisableAndDestroySteps(components);
    // Covers the components of the children too, which are freed together with the object.
    std::erase_if(pendingStarts, [&](Component* component) {
        return std::find(components.begin(), components.end(), component) != components.end();
    });
}

void SceneManager::SetTopLevelAndKeepAcrossScreens(SceneObject& object) {
    // A kept object that has become a child again does not stop here: it is detached and made a
    // root once more.
    if (object.keptAcrossScreens && object.parent == nullptr) {
        return;
    }
    std::unique_ptr<SceneObject> owned = TakeOwnership(object);
    object.keptAcrossScreens = true;
    // An object that has neither a parent nor a place among the roots is only flagged, not added
    // to the kept ones.
    if (owned) {
        keptRoots.push_back(std::move(owned));
    }
}

// Takes the object out of its parent or root list and gives the caller sole ownership; dropping
// the result frees the object. Returns nullptr when no owner is found.
std::unique_ptr<SceneObject> SceneManager::TakeOwnership(SceneObject& object) {
    if (object.parent != nullptr) {
        return object.parent->DetachChild(object);
    }
    for (auto* roots : {&screenRoots, &keptRoots}) {
        auto it = std::find_if(roots->begin(), roots->end(), [&](const auto& root) { return root.get() == &object; });
        if (it != roots->end()) {
            // Moved out before the erase, which would otherwise free the object along with its
            // entry.
            std::unique_ptr<SceneObject> owned = std::move(*it);
            roots->erase(it);
            return owned;
        }
    }
    return nullptr;
}

// Only compares addresses and never reads through the given pointer, so it can be asked about an
// object that has already been freed.
bool SceneManager::Exists(const SceneObject* object) const {
    if (object == nullptr) {
        return false;
    }
    bool found = false;
    for (auto* roots : {&screenRoots, &keptRoots}) {
        for (const auto& root : *roots) {
            root->VisitHierarchy([&](SceneObject& member) { found = found || &member == object; });
            if (found) {
                return true;
            }
        }
    }
    return false;
}

bool SceneManager::Exists(const Component* component) const {
    if (component == nullptr) {
        return false;
    }
    for (Component* existing : CollectComponents(true)) {
        if (existing == component) {
            return true;
        }
    }
    return false;
}

// Returns a snapshot in hierarchy order, screen objects before kept ones. Callers can run steps
// that add components without disturbing their loop, but the pointers last only until their
// objects are freed.
std::vector<Component*> SceneManager::CollectComponents(bool includeKept) const {
    std::vector<Component*> components;
    auto collect = [&](const std::vector<std::unique_ptr<SceneObject>>& roots) {
        for (const auto& root : roots) {
            root->VisitHierarchy([&](SceneObject& member) {
                for (const auto& component : member.GetComponents()) {
                    components.push_back(component.get());
                }
            });
        }
    };
    collect(screenRoots);
    if (includeKept) {
        collect(keptRoots);
    }
    return components;
}

void SceneManager::ResetForTests() {
    pendingStarts.clear();
    destroyQueue.clear();
    screenRoots.clear();
    keptRoots.clear();
    paused = false;
}

}  // namespace vocarix
