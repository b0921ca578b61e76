/*
 * Keeps a map from type names to factories and applies it to a widget tree: Build gathers the
 * descendants, then hands the root and each of them to BuildOne, which picks the factory by the
 * widget's property.
 */
#include "engine/ui/CustomElements.h"

#include <QVariant>
#include <QWidget>
#include <map>

namespace vocarix {

namespace {

constexpr const char* BuiltProperty = "vocarixElementBuilt";

std::map<std::string, CustomElements::Factory>& Factories() {
    // Created on first use, so registering during static initialisation finds a constructed map.
    static std::map<std::string, CustomElements::Factory> factories;
    return factories;
}

void BuildOne(QWidget& element) {
    const QVariant type = element.property(CustomElements::ElementTypeProperty);
    if (!type.isValid() || element.property(BuiltProperty).toBool()) {
        return;
    }
    auto it = Factories().find(type.toString().toStdString());
    if (it == Factories().end()) {
        return;
    }
    // Marked before the factory runs, so a factory that calls Build on its own element does not
    // start itself again. An unknown type stays unmarked and can be built later.
    element.setProperty(BuiltProperty, true);
    it->second(element);
}

}  // namespace

void CustomElements::Register(const std::string& elementType, Factory factory) {
    Factories()[elementType] = std::move(factory);
}

void CustomElements::Build(QWidget& root) {
    if (Factories().empty()) {
        return;
    }
    // Collected first: a factory adds children of its own (which it builds itself if it needs to).
    const QList<QWidget*> descendants = root.findChildren<QWidget*>();
    BuildOne(root);
    for (QWidget* element : descendants) {
        BuildOne(*element);
    }
}

}  // namespace vocarix
