#include "engine/ui/LayoutDocument.h"

#include <QFile>
#include <QLayout>
#include <QUiLoader>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace vocarix {

LayoutDocument::LayoutDocument(std::string layoutPath, std::string styleSheetPath)
    : layoutPath(std::move(layoutPath)), styleSheetPath(std::move(styleSheetPath)) {}

LayoutDocument::~LayoutDocument() {
    if (ownsRootElement && rootElement != nullptr && rootElement->parent() == nullptr) {
        delete rootElement;
    }
}

void LayoutDocument::Awake() {
    GetRootElement();
}

void LayoutDocument::OnDestroy() {
    if (rootElement != nullptr) {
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
    return widget;
}

void LayoutDocument::Load() {
    std::unique_ptr<QWidget> loaded = LoadLayout(layoutPath);
    if (!styleSheetPath.empty()) {
        loaded->setStyleSheet(QString::fromStdString(ReadTextFile(styleSheetPath)));
    }
    rootElement = loaded.release();
    ownsRootElement = true;
    AttachToMainWindow();
}

void LayoutDocument::AttachToMainWindow() {
    QWidget* window = Engine::GetMainWindow();
    if (window == nullptr) {
        return;
    }
    if (window->layout() == nullptr) {
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    window->layout()->addWidget(rootElement);
    ownsRootElement = false;
}

}  // namespace vocarix
