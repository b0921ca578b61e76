#pragma once

namespace vocarix {

enum class ESleepTimeout {
    // The system's own screen timeout applies.
    SystemSetting,
    // The screen stays on.
    NeverSleep,
};

// The screen-sleep setting of the platform. On Linux desktops "never sleep" holds an inhibition of
// the freedesktop screen saver over D-Bus (org.freedesktop.ScreenSaver.Inhibit) until the setting
// returns to the system's; where no such service answers, a warning is logged and the screen
// follows the system. Main thread only.
class ScreenSleep {
public:
    static void SetSleepTimeout(ESleepTimeout timeout);
    static ESleepTimeout GetSleepTimeout();
};

}  // namespace vocarix
