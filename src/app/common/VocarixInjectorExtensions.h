#pragma once

#include <memory>

#include "engine/inject/Injector.h"

namespace vocarix {

// Child injectors with one more binding; the parent is unchanged.
class VocarixInjectorExtensions {
public:
    static std::shared_ptr<Injector> WithBinding(Injector& injector, const Binding& binding) {
        std::shared_ptr<Injector> child = injector.CreateChildInjector();
        child->AddBinding(binding);
        return child;
    }
    // The instance under its own class.
    template <class T>
    static std::shared_ptr<Injector> WithBindingForInstance(Injector& injector, T* existingInstance) {
        return WithBinding(injector, Binding::Of(existingInstance));
    }
};

}  // namespace vocarix
