#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"

class QWidget;

namespace vocarix {

// The layout document of a screen: a Qt Designer .ui file loaded at run time, styled by a .qss
// style sheet, and shown in the engine's main window. Element names are object names; style
// classes are the "class" property. The document is loaded on first use, so the wiring can look
// up its elements whatever the order of the creation steps.
class LayoutDocument : public Component {
public:
    // Paths may be files or Qt resource paths (":/ui/main.ui"). An empty style sheet path means none.
    LayoutDocument(std::string layoutPath, std::string styleSheetPath);
    ~LayoutDocument() override;

    void Awake() override;
    void OnDestroy() override;

    // The root element; loads the document on first use. Throws std::runtime_error when the file
    // cannot be read or is not a layout document.
    QWidget& GetRootElement();
    bool IsLoaded() const { return rootElement != nullptr; }
    const std::string& GetLayoutPath() const { return layoutPath; }

    // Loads a layout file into a new widget tree (also used for templates such as list entries).
    static std::unique_ptr<QWidget> LoadLayout(const std::string& path, QWidget* parent = nullptr);
    static std::string ReadTextFile(const std::string& path);

private:
    void Load();
    void AttachToMainWindow();

    std::string layoutPath;
    std::string styleSheetPath;
    QWidget* rootElement = nullptr;
    bool ownsRootElement = false;
};

}  // namespace vocarix
