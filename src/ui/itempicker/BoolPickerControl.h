#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/itempicker/LabeledItemPickerControl.h"

namespace vocarix {

// Picks false or true, shown as the translations of "no" and "yes".
class BoolPickerControl : public LabeledItemPickerControl<bool> {
public:
    // Looks up the text of a translation key.
    using TranslateFunction = std::function<std::string(std::string_view key)>;

    static constexpr const char* YesKey = "yes";
    static constexpr const char* NoKey = "no";

    BoolPickerControl(ItemPicker& itemPicker, TranslateFunction translate);
};

}  // namespace vocarix
