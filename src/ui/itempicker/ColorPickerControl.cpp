#include "ui/itempicker/ColorPickerControl.h"

#include <QLabel>

namespace vocarix {

ColorPickerControl::ColorPickerControl(ItemPicker& itemPicker, std::vector<Color32> colors)
    : PicturedItemPickerControl<Color32>(itemPicker, std::move(colors)) {
    StartImageUpdates();
}

void ColorPickerControl::UpdateImageElement(const Color32& color) {
    QLabel* label = itemPicker.ItemLabel();
    if (label == nullptr) {
        return;
    }
    label->setText(QString());
    label->setPixmap(QPixmap());
    // The colour is the item's data, so it is an inline style of this label, not part of the theme.
    label->setStyleSheet(QStringLiteral("background-color: rgba(%1, %2, %3, %4);")
                             .arg(color.r)
                             .arg(color.g)
                             .arg(color.b)
                             .arg(color.a / 255.0));
    label->setProperty("backgroundColor", QColor(color.r, color.g, color.b, color.a));
}

}  // namespace vocarix
