#pragma once

#include <QLabel>
#include <QPixmap>

#include "ui/itempicker/ListedItemPickerControl.h"

namespace vocarix {

// Shows the selected item as a picture in the picker's label. The most derived class calls
// StartImageUpdates at the end of its constructor: C++ cannot call its overrides before.
template <class T>
class PicturedItemPickerControl : public ListedItemPickerControl<T> {
public:
    PicturedItemPickerControl(ItemPicker& itemPicker, std::vector<T> initialItems)
        : ListedItemPickerControl<T>(itemPicker) {
        this->subscriptions.Add(this->selection.Subscribe([this](const T& item) {
            if (imageUpdatesStarted) {
                UpdateImageElement(item);
            }
        }));
        this->SetItems(std::move(initialItems));
    }

    // The label's text becomes empty and its picture the item's.
    virtual void UpdateImageElement(const T& item) {
        if (QLabel* label = this->itemPicker.ItemLabel()) {
            label->setText(QString());
            label->setPixmap(GetBackgroundImageValue(item));
        }
    }
    virtual QPixmap GetBackgroundImageValue(const T& item) = 0;

protected:
    void StartImageUpdates() {
        imageUpdatesStarted = true;
        UpdateImageElement(this->SelectedItem());
    }

private:
    bool imageUpdatesStarted = false;
};

}  // namespace vocarix
