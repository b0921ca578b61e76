#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace vocarix {

// Holds the three layouts of context menus: the popup, one item and one separator. Bound for the
// wiring by the screen; without one the controls' own layouts are used.
class ContextMenuPopupManager : public Component {
public:
    static constexpr const char* Tag = "ContextMenuPopupManager";

    std::string contextMenuUi = ":/ui/ContextMenu.ui";
    std::string contextMenuItemUi = ":/ui/ContextMenuItem.ui";
    std::string contextMenuSeparatorUi = ":/ui/ContextMenuSeparator.ui";
};

}  // namespace vocarix
