#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class QWidget;

namespace vocarix {

class Injector;

// The control gallery: one screen that shows every control of src/ui, for trying them by hand and
// for screenshots. Not part of the app.
class GalleryScreen : public Component {
public:
    struct Options {
        // Opens a dialog, the context menu or the tooltip at start: "message", "textInput",
        // "pathInput", "contextMenu", "tooltip" or empty.
        std::string show;
        // Saves a screenshot of the window here after a few frames and ends.
        std::string screenshotPath;
    };

    explicit GalleryScreen(Options options);
    ~GalleryScreen() override;

    static std::vector<std::unique_ptr<SceneObject>> Create(const Options& options);
    static std::unique_ptr<QWidget> BuildLayout();

    void Start() override;
    // The controls end before the layout document that they use.
    void OnDestroy() override;

private:
    struct Controls;
    void Show(const std::string& what);
    void OpenMessageDialog();
    void OpenTextInputDialog(bool pathInput);

    Options options;
    std::shared_ptr<Injector> injector;
    std::unique_ptr<Controls> controls;
};

}  // namespace vocarix
