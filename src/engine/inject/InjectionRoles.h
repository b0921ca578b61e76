#pragma once

#include <vector>

#include "engine/inject/Binding.h"

namespace vocarix {

class Injector;

// An object whose fields the wiring fills. C++ has no field reflection: Inject takes what the
// object needs from the injector (bindings by type, elements by name or style class).
class INeedInjection {
public:
    virtual ~INeedInjection() = default;
    virtual void Inject(Injector& injector) = 0;
};

// Offers existing instances for the wiring of a screen.
class IBinder {
public:
    virtual ~IBinder() = default;
    virtual std::vector<Binding> GetBindings() = 0;
};

// Called once, right after this object's fields were filled.
class IInjectionFinishedListener {
public:
    virtual ~IInjectionFinishedListener() = default;
    virtual void OnInjectionFinished() = 0;
};

// Called once, after every object of the screen was wired.
class ISceneInjectionFinishedListener {
public:
    virtual ~ISceneInjectionFinishedListener() = default;
    virtual void OnSceneInjectionFinished() = 0;
};

}  // namespace vocarix
