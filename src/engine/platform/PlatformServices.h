#pragma once

namespace vocarix {

// Connects the platform questions of the shared code (ApplicationUtils) to this engine: opening
// addresses with the desktop's file manager or browser, ending the run, and the translated names of
// the phone's storage folders (from the translation manager, on the main thread).
class PlatformServices {
public:
    static void Install();
    static void Uninstall();
};

}  // namespace vocarix
