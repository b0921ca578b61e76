#pragma once

#include "engine/core/MainThreadDispatcher.h"

namespace vocarix {

class ThreadUtils {
public:
    // True on the engine's main thread (the Qt GUI thread).
    static bool IsMainThread() { return MainThreadDispatcher::IsMainThread(); }
};

}  // namespace vocarix
