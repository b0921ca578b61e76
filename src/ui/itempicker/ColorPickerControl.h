#pragma once

#include "core/util/Color32.h"
#include "ui/itempicker/PicturedItemPickerControl.h"

namespace vocarix {

// Picks one of a list of colours, shown as the label's background colour.
class ColorPickerControl : public PicturedItemPickerControl<Color32> {
public:
    ColorPickerControl(ItemPicker& itemPicker, std::vector<Color32> colors);

    void UpdateImageElement(const Color32& color) override;
    // Colours have no picture.
    QPixmap GetBackgroundImageValue(const Color32& color) override { return {}; }
};

}  // namespace vocarix
