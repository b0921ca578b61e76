/*
 * Resolves the bindings, layout elements and child injectors behind the templates of the header. A
 * binding lookup walks from this injector up the parent chain and ends at the nearest one that
 * holds the key, while an element search stays below this injector's own root. A child shares
 * ownership of its parent, so the chain stays alive as long as its lowest injector does.
 */
#include "engine/inject/Injector.h"

#include "core/logging/Console.h"
#include "engine/ui/StyleClasses.h"

namespace vocarix {

std::shared_ptr<Injector> Injector::Create(QWidget* rootElement) {
    return std::shared_ptr<Injector>(new Injector(rootElement, nullptr));
}

Injector::Injector(QWidget* rootElement, std::shared_ptr<Injector> parent)
    : rootElement(rootElement), parent(std::move(parent)) {}

void Injector::AddBinding(const Binding& binding) {
    auto existing = bindings.find(binding.key);
    if (existing != bindings.end()) {
        Console::LogWarning("Replacing existing binding for key '" + binding.keyName + "'");
        existing->second = binding;
        return;
    }
    bindings.emplace(binding.key, binding);
}

bool Injector::HasBinding(std::type_index key) const {
    for (const Injector* injector = this; injector != nullptr; injector = injector->parent.get()) {
        if (injector->bindings.count(key) > 0) {
            return true;
        }
    }
    return false;
}

// A key bound to null still ends the walk: it hides the parent's instance, so Lookup gives nullptr
// although HasBinding says true.
void* Injector::Lookup(std::type_index key) const {
    for (const Injector* injector = this; injector != nullptr; injector = injector->parent.get()) {
        auto it = injector->bindings.find(key);
        if (it != injector->bindings.end()) {
            return it->second.instance;
        }
    }
    return nullptr;
}

QWidget* Injector::FindElement(std::string_view name) const {
    if (rootElement == nullptr) {
        return nullptr;
    }
    const QString qName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // findChild searches descendants only, so the root has to be compared separately.
    if (rootElement->objectName() == qName) {
        return rootElement;
    }
    return rootElement->findChild<QWidget*>(qName, Qt::FindChildrenRecursively);
}

std::vector<QWidget*> Injector::FindElementsByClass(std::string_view styleClass) const {
    std::vector<QWidget*> found;
    if (rootElement == nullptr) {
        return found;
    }
    if (StyleClasses::Has(*rootElement, styleClass)) {
        found.push_back(rootElement);
    }
    for (QWidget* element : rootElement->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively)) {
        if (StyleClasses::Has(*element, styleClass)) {
            found.push_back(element);
        }
    }
    return found;
}

std::string Injector::RootName() const {
    return rootElement != nullptr ? rootElement->objectName().toStdString() : std::string("(no root element)");
}

// shared_from_this needs this injector to be owned by a shared_ptr already, which Create and this
// method see to.
std::shared_ptr<Injector> Injector::CreateChildInjector(QWidget* newRootElement) {
    return std::shared_ptr<Injector>(
        new Injector(newRootElement != nullptr ? newRootElement : rootElement, shared_from_this()));
}

// The listener comes second because it may rely on the fields that Inject fills.
void Injector::InjectObject(void*, INeedInjection* needsInjection, IInjectionFinishedListener* listener) {
    if (needsInjection != nullptr) {
        needsInjection->Inject(*this);
    }
    if (listener != nullptr) {
        listener->OnInjectionFinished();
    }
}

}  // namespace vocarix
