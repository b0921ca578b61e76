/*
 * Produces a screen's widget tree on first request, from a layout file or from a tree handed over
 * in code, styles it and puts it into the main window's layout. Awake and GetRootElement both lead
 * to Load, which runs while rootElement is null. Ownership passes from a unique_ptr to rootElement
 * with its ownsRootElement flag, and on to the window if there is one.
 */
#include "engine/ui/LayoutDocument.h"

#include <QFile>
#include <QLayout>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/ui/CustomElements.h"

namespace vocarix {

LayoutDocument::LayoutDocument(std::string layoutPath, std::string styleSheetPath)
    : LayoutDocument(std::move(layoutPath),
                     styleSheetPath.empty() ? std::vector<std::string>{} : std::vector<std::string>{styleSheetPath}) {}

LayoutDocument::LayoutDocument(std::string layoutPath, std::vector<std::string> styleSheetPaths)
    : layoutPath(std::move(layoutPath)), styleSheetPaths(std::move(styleSheetPaths)) {}

LayoutDocument::LayoutDocument(std::unique_ptr<QWidget> builtRootElement, std::vector<std::string> styleSheetPaths)
    : styleSheetPaths(std::move(styleSheetPaths)), builtRootElement(std::move(builtRootElement)) {}

LayoutDocument::~LayoutDocument() {
    // The flag must be tested first: a root given to the window may already have been deleted with
    // it, and rootElement is a plain pointer that would not show this.
    if (ownsRootElement && rootElement != nullptr && rootElement->parent() == nullptr) {
        delete rootElement;
    }
}

void LayoutDocument::Awake() {
    GetRootElement();
}

void LayoutDocument::OnDestroy() {
    if (rootElement != nullptr) {
        // deleteLater leaves the widget alive until control returns to the event loop, so hide
        // takes it off the screen at once. Clearing the pointer keeps the destructor from deleting
        // it a second time.
        rootElement->hide();
        rootElement->deleteLater();
        rootElement = nullptr;
    }
}

QWidget& LayoutDocument::GetRootElement() {
    if (rootElement == nullptr) {
        Load();
    }
    return *rootElement;
}

std::string LayoutDocument::ReadTextFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot open '" + path + "': " + file.errorString().toStdString());
    }
    return file.readAll().toStdString();
}

// With a parent, the tree is also the parent's child: the caller must release the returned pointer
// before the parent is deleted, or both would delete it.
std::unique_ptr<QWidget> LayoutDocument::LoadLayout(const std::string& path, QWidget* parent) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot open layout document '" + path + "': " + file.errorString().toStdString());
    }
    QUiLoader loader;
    std::unique_ptr<QWidget> widget(loader.load(&file, parent));
    if (!widget) {
        throw std::runtime_error("Cannot load layout document '" + path + "': " + loader.errorString().toStdString());
    }
    CustomElements::Build(*widget);
    return widget;
}

std::string LayoutDocument::ReadStyleSheets(const std::vector<std::string>& paths) {
    std::string joined;
    for (const std::string& path : paths) {
        joined += ReadTextFile(path);
        // The line break keeps the end of one sheet from running into the first rule of the next.
        joined += "\n";
    }
    return joined;
}

void LayoutDocument::Load() {
    std::unique_ptr<QWidget> loaded = builtRootElement ? std::move(builtRootElement) : LoadLayout(layoutPath);
    // Built once per element: a loaded layout's elements are built already.
    CustomElements::Build(*loaded);
    // Reading a sheet can throw. The tree is still held by the unique_ptr here, so it is destroyed
    // and rootElement stays null.
    if (!styleSheetPaths.empty()) {
        loaded->setStyleSheet(QString::fromStdString(ReadStyleSheets(styleSheetPaths)));
    }
    rootElement = loaded.release();
    // Set before attaching, because AttachToMainWindow clears the flag once the window has taken
    // the root. Without a window it stays true and the destructor deletes the root.
    ownsRootElement = true;
    AttachToMainWindow();
}

void LayoutDocument::AttachToMainWindow() {
    QWidget* window = Engine::GetMainWindow();
    if (window == nullptr) {
        return;
    }
    // The layout is created once; documents attached later are added below the earlier ones in it.
    if (window->layout() == nullptr) {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    window->layout()->addWidget(rootElement);
    ownsRootElement = false;
}

}  // namespace vocarix
