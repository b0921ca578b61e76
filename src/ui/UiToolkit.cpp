/*
 * Loads the icon fonts, creates the input manager and registers one callback per custom element
 * type, which attaches the matching control to a widget.
 */
#include "ui/UiToolkit.h"

#include <QLabel>

#include "engine/input/InputManager.h"
#include "engine/ui/CustomElements.h"
#include "ui/icons/BootstrapIcon.h"
#include "ui/icons/IconFonts.h"
#include "ui/icons/MaterialIcon.h"
#include "ui/itempicker/ItemPicker.h"

namespace vocarix {

void UiToolkit::Initialize() {
    IconFonts::EnsureLoaded();
    InputManager::Instance();  // follows the input devices from now on
    CustomElements::Register(ItemPicker::ElementType, [](QWidget& element) { ItemPicker::Attach(element); });
    // The callback gets a plain QWidget but Attach needs a label: an element of another widget
    // class is left unchanged.
    CustomElements::Register(MaterialIcon::ElementType, [](QWidget& element) {
        if (auto* label = qobject_cast<QLabel*>(&element)) {
            MaterialIcon::Attach(*label);
        }
    });
    CustomElements::Register(BootstrapIcon::ElementType, [](QWidget& element) {
        if (auto* label = qobject_cast<QLabel*>(&element)) {
            BootstrapIcon::Attach(*label);
        }
    });
}

}  // namespace vocarix
