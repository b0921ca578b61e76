#pragma once

#include <functional>

namespace vocarix {

// Turns SIGTERM and SIGINT into a call on the main thread, so the app ends through its normal
// end-of-run steps. The signal handler only writes to a pipe; a socket notifier reads it.
class QuitSignals {
public:
    static void Install(std::function<void()> onQuitRequested);
};

}  // namespace vocarix
