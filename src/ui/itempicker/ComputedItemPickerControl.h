#pragma once

#include "ui/itempicker/AbstractItemPickerControl.h"

namespace vocarix {

// A picker whose items are computed from the current one (no list).
template <class T>
class ComputedItemPickerControl : public AbstractItemPickerControl<T> {
public:
    ComputedItemPickerControl(ItemPicker& itemPicker, T initialValue) : AbstractItemPickerControl<T>(itemPicker) {
        this->SelectItem(initialValue);
    }
};

}  // namespace vocarix
