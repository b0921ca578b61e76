#pragma once

#include "ui/itempicker/TranslatedLabeledItemPickerControl.h"

namespace vocarix {

// Picks false or true, shown as the translations of "no" and "yes"; the label follows a change of
// language.
class BoolPickerControl : public TranslatedLabeledItemPickerControl<bool> {
public:
    static constexpr const char* YesKey = "yes";
    static constexpr const char* NoKey = "no";

    explicit BoolPickerControl(ItemPicker& itemPicker);
};

}  // namespace vocarix
