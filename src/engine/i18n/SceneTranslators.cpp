/*
 * Updates the texts of the translators on the screen and of those registered by hand. UpdateAll
 * first collects the components from the scene, calls them, and then walks a snapshot of the
 * registrations. Each registration is an entry shared by the registry, its subscription and any
 * snapshot, so ending it is seen even in the middle of an update.
 */
#include "engine/i18n/SceneTranslators.h"

#include <exception>
#include <memory>
#include <vector>

#include "core/logging/Console.h"
#include "engine/i18n/ITranslator.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

namespace vocarix {

namespace {

struct RegisteredTranslator {
    // Not owned: the subscription must end before the translator is destroyed.
    ITranslator* translator;
    bool registered = true;
};

std::vector<std::shared_ptr<RegisteredTranslator>>& Registry() {
    static std::vector<std::shared_ptr<RegisteredTranslator>> registry;
    return registry;
}

void Update(ITranslator& translator) {
    try {
        translator.UpdateTranslation();
    } catch (const std::exception& exception) {
        Console::LogError("Updating the texts of a translator failed");
        Console::LogException(exception);
    }
}

}  // namespace

Subscription SceneTranslators::Register(ITranslator& translator) {
    auto entry = std::make_shared<RegisteredTranslator>(RegisteredTranslator{&translator});
    Registry().push_back(entry);
    return Subscription([entry] {
        entry->registered = false;
        // Removes just this entry. A translator registered twice has two entries and is called
        // twice per update until one ends.
        std::erase(Registry(), entry);
    });
}

int SceneTranslators::UpdateAll() {
    // Collected before any is called, because an update may change the hierarchy that is being
    // visited.
    std::vector<ITranslator*> components;
    for (SceneObject* root : SceneManager::Instance().GetScreenRootObjects()) {
        root->VisitHierarchy([&](SceneObject& object) {
            if (object.IsPendingDestroy()) {
                return;
            }
            for (const auto& component : object.GetComponents()) {
                if (auto* translator = dynamic_cast<ITranslator*>(component.get())) {
                    components.push_back(translator);
                }
            }
        });
    }
    int count = 0;
    for (ITranslator* translator : components) {
        Update(*translator);
        ++count;
    }
    // Updating may register or end registrations: walk a snapshot and skip ended ones.
    const std::vector<std::shared_ptr<RegisteredTranslator>> registered = Registry();
    for (const auto& entry : registered) {
        // If A's update ends B's registration, B is still in the snapshot and only this flag keeps
        // it from being called. A translator registered meanwhile is not in the snapshot and waits
        // for the next UpdateAll.
        if (entry->registered) {
            Update(*entry->translator);
            ++count;
        }
    }
    return count;
}

}  // namespace vocarix
