#pragma once

#include <memory>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace vocarix {

// The composition of the main screen: one scene object per tag the app looks up, the managers,
// the layout document and the screen's controls. It plays the part of the engine's scene file.
class MainScreen {
public:
    static constexpr const char* LayoutPath = ":/ui/main.ui";
    static constexpr const char* StyleSheetPath = ":/styles/main.qss";

    // The whole screen: the shared objects plus the layout and the controls that live in a window.
    static std::vector<std::unique_ptr<SceneObject>> Create();
    // The same managers, recorder, pitch sender and settings without anything that needs a window
    // (the headless microphone box): no layout document, no controls.
    static std::vector<std::unique_ptr<SceneObject>> CreateHeadless();

private:
    static std::vector<std::unique_ptr<SceneObject>> Compose(bool withScreen);
};

}  // namespace vocarix
