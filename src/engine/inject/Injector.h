#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <QWidget>

#include "engine/inject/Binding.h"
#include "engine/inject/InjectionException.h"
#include "engine/inject/InjectionRoles.h"

namespace vocarix {

// Dependency injection for screen objects: bindings by type, layout elements by name and by style
// class below a root element, child injectors, creation and wiring of objects. A child injector
// looks up its own bindings first, then its parent's; its root element is the element it was made
// for. Main thread only.
class Injector : public std::enable_shared_from_this<Injector> {
public:
    static std::shared_ptr<Injector> Create(QWidget* rootElement = nullptr);

    // Adds a binding. A key this injector binds already is replaced, with a warning in the log.
    void AddBinding(const Binding& binding);
    template <class T>
    void Bind(T* instance) {
        AddBinding(Binding::Of(instance));
    }
    template <class Key, class T>
    void BindAs(T* instance) {
        AddBinding(Binding::As<Key>(instance));
    }
    bool HasBinding(std::type_index key) const;

    // The instance bound for T; InjectionException naming T when there is none (or it is null).
    template <class T>
    T& Get() const {
        if (T* instance = TryGet<T>()) {
            return *instance;
        }
        throw InjectionException("No binding for type '" + std::string(typeid(T).name()) + "'");
    }
    // The instance bound for T, or nullptr (also when T is bound to nothing).
    template <class T>
    T* TryGet() const {
        return static_cast<T*>(Lookup(typeid(T)));
    }

    QWidget* GetRootElement() const { return rootElement; }
    // The element named `name` below the root element (the root itself included); it must be a W.
    template <class W = QWidget>
    W& GetElement(std::string_view name) const {
        QWidget* element = FindElement(name);
        if (element == nullptr) {
            throw InjectionException("No element named '" + std::string(name) + "' below '" + RootName() + "'");
        }
        W* typed = qobject_cast<W*>(element);
        if (typed == nullptr) {
            throw InjectionException("Element '" + std::string(name) + "' is a " + element->metaObject()->className() +
                                     ", not a " + W::staticMetaObject.className());
        }
        return *typed;
    }
    template <class W = QWidget>
    W* TryGetElement(std::string_view name) const {
        return qobject_cast<W*>(FindElement(name));
    }
    // Every element below the root element that carries the style class.
    template <class W = QWidget>
    std::vector<W*> GetElementsByClass(std::string_view styleClass) const {
        std::vector<W*> typed;
        for (QWidget* element : FindElementsByClass(styleClass)) {
            if (W* match = qobject_cast<W*>(element)) {
                typed.push_back(match);
            }
        }
        return typed;
    }

    // A child whose root element is `newRootElement` (this injector's root when null).
    std::shared_ptr<Injector> CreateChildInjector(QWidget* newRootElement = nullptr);

    // Wires an existing object: fills its fields (INeedInjection), then calls OnInjectionFinished.
    template <class T>
    void Inject(T& object) {
        InjectObject(static_cast<void*>(&object), dynamic_cast<INeedInjection*>(&object),
                     dynamic_cast<IInjectionFinishedListener*>(&object));
    }
    // Creates a T by its parameterless constructor and wires it.
    template <class T>
    std::unique_ptr<T> CreateAndInject() {
        auto object = std::make_unique<T>();
        Inject(*object);
        return object;
    }

    Injector* GetParent() const { return parent.get(); }

private:
    explicit Injector(QWidget* rootElement, std::shared_ptr<Injector> parent);
    void* Lookup(std::type_index key) const;
    QWidget* FindElement(std::string_view name) const;
    std::vector<QWidget*> FindElementsByClass(std::string_view styleClass) const;
    std::string RootName() const;
    void InjectObject(void* object, INeedInjection* needsInjection, IInjectionFinishedListener* listener);

    QWidget* rootElement;
    std::shared_ptr<Injector> parent;
    std::unordered_map<std::type_index, Binding> bindings;
};

}  // namespace vocarix
