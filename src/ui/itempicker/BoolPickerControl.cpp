#include "ui/itempicker/BoolPickerControl.h"

namespace vocarix {

BoolPickerControl::BoolPickerControl(ItemPicker& itemPicker, TranslateFunction translate)
    : LabeledItemPickerControl<bool>(itemPicker, {false, true}) {
    SetLabelTextFunction([translate = std::move(translate)](const bool& item) {
        return translate ? translate(item ? YesKey : NoKey) : ItemPickerTraits<bool>::ToText(item);
    });
}

}  // namespace vocarix
