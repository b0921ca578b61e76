/*
 * Wires a whole screen in one run. The components are gathered first, then the bindings of the
 * binders among them, and only then is the injector built and handed to the objects, so an object
 * can receive a binding from a component that comes after it in the hierarchy.
 */
#include "engine/inject/SceneInjectionManager.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/LayoutDocument.h"

namespace vocarix {

void SceneInjectionManager::Awake() {
    InjectScene();
}

std::vector<SceneObject*> SceneInjectionManager::GetSceneRootObjects() {
    return SceneManager::Instance().GetScreenRootObjects();
}

void SceneInjectionManager::InjectScene() {
    if (sceneInjectionStarted) {
        return;
    }
    // Set before any work, so a binder or an injected object that calls InjectScene during the run
    // returns at once instead of starting a second one.
    sceneInjectionStarted = true;

    std::vector<Component*> components;
    for (SceneObject* root : GetSceneRootObjects()) {
        root->VisitHierarchy([&](SceneObject& object) {
            if (object.IsPendingDestroy()) {
                return;
            }
            for (const auto& component : object.GetComponents()) {
                components.push_back(component.get());
            }
        });
    }

    std::vector<Binding> bindings;
    for (Component* component : components) {
        if (auto* binder = dynamic_cast<IBinder*>(component)) {
            for (const Binding& binding : binder->GetBindings()) {
                bindings.push_back(binding);
            }
        }
    }

    QWidget* rootElement = nullptr;
    // With several bound layout documents the last one supplies the root element.
    for (const Binding& binding : bindings) {
        if (binding.key == typeid(LayoutDocument) && binding.instance != nullptr) {
            rootElement = &static_cast<LayoutDocument*>(binding.instance)->GetRootElement();
        }
    }
    sceneInjector = Injector::Create(rootElement);
    // Bound first, so a binder that offers its own Injector replaces this entry.
    sceneInjector->Bind(sceneInjector.get());
    for (const Binding& binding : bindings) {
        sceneInjector->AddBinding(binding);
    }

    for (Component* component : components) {
        if (dynamic_cast<INeedInjection*>(component) != nullptr ||
            dynamic_cast<IInjectionFinishedListener*>(component) != nullptr) {
            sceneInjector->Inject(*component);
        }
    }
    for (Component* component : components) {
        if (auto* listener = dynamic_cast<ISceneInjectionFinishedListener*>(component)) {
            listener->OnSceneInjectionFinished();
        }
    }
    sceneInjectionFinished = true;
}

}  // namespace vocarix
