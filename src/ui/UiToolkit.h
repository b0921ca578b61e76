#pragma once

namespace vocarix {

// The screen controls' part of start-up: registers their custom layout elements (item pickers,
// icon labels) and the icon fonts. Call once before the first layout is loaded.
class UiToolkit {
public:
    static void Initialize();
    static constexpr const char* ThemeStyleSheetPath = ":/styles/theme.qss";
};

}  // namespace vocarix
