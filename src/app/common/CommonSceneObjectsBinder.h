#pragma once

#include <vector>

#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class LayoutDocument;

// Offers the shared objects of every screen for the wiring.
class CommonSceneObjectsBinder : public Component, public IBinder {
public:
    static constexpr const char* LayoutDocumentTag = "UIDocument";

    std::vector<Binding> GetBindings() override;
    // The layout document on the object found by its tag; nothing when there is none.
    static LayoutDocument* GetLayoutDocument();
};

}  // namespace vocarix
