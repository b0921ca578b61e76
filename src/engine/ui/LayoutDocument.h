#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PanelSettings.h"

class QWidget;

namespace vocarix {

// The layout document of a screen: a Qt Designer .ui file loaded at run time, styled by .qss
// style sheets (the shared theme first, then the screen's own, so the screen's rules win), and
// shown in the engine's main window. Element names are object names; style
// classes are the "class" property. The document is loaded on first use, so the wiring can look
// up its elements whatever the order of the creation steps.
class LayoutDocument : public Component {
public:
    // Paths may be files or Qt resource paths (":/ui/main.ui"). An empty style sheet path means none.
    LayoutDocument(std::string layoutPath, std::string styleSheetPath);
    // Style sheets are joined in this order; later rules of the same weight win.
    LayoutDocument(std::string layoutPath, std::vector<std::string> styleSheetPaths);
    // A layout built in code (a test bench, the control gallery), styled like a loaded one.
    LayoutDocument(std::unique_ptr<QWidget> builtRootElement, std::vector<std::string> styleSheetPaths);
    ~LayoutDocument() override;

    void Awake() override;
    void OnDestroy() override;

    // The root element; loads the document on first use. Throws std::runtime_error when the file
    // cannot be read or is not a layout document.
    QWidget& GetRootElement();
    bool IsLoaded() const { return rootElement != nullptr; }
    const std::string& GetLayoutPath() const { return layoutPath; }
    const PanelSettings& GetPanelSettings() const { return panelSettings; }

    // Loads a layout file into a new widget tree (also used for templates such as list entries);
    // custom elements (CustomElements) in it are built.
    static std::unique_ptr<QWidget> LoadLayout(const std::string& path, QWidget* parent = nullptr);
    static std::string ReadTextFile(const std::string& path);
    // The style sheets' texts joined in order.
    static std::string ReadStyleSheets(const std::vector<std::string>& paths);

private:
    void Load();
    void AttachToMainWindow();

    std::string layoutPath;
    std::vector<std::string> styleSheetPaths;
    PanelSettings panelSettings;
    QWidget* rootElement = nullptr;
    std::unique_ptr<QWidget> builtRootElement;
    bool ownsRootElement = false;
};

}  // namespace vocarix
