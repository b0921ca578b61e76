#pragma once

namespace vocarix {

// The icon fonts embedded with the controls, registered with Qt's font database once per run.
// Style sheets select them by family ("Material Icons") for the icons' style classes.
class IconFonts {
public:
    static constexpr const char* MaterialIconsFontPath = ":/fonts/MaterialIcons-Regular.ttf";

    // Registers the fonts on the first call; a font that cannot be loaded is logged once.
    static void EnsureLoaded();
};

}  // namespace vocarix
