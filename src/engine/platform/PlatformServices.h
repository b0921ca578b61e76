#pragma once

namespace vocarix {

// Connects the platform questions of the shared code (ApplicationUtils) to this engine: opening
// addresses with the desktop's file manager or browser, and ending the run.
class PlatformServices {
public:
    static void Install();
    static void Uninstall();
};

}  // namespace vocarix
