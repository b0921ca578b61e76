#pragma once

#include <algorithm>
#include <vector>

#include "ui/itempicker/AbstractItemPickerControl.h"
#include "ui/itempicker/ItemPickerTraits.h"

namespace vocarix {

// A picker over a list of items. Without wrap-around the ends stay put; with it (or with either
// button hidden, so a single button always cycles) stepping past one end continues at the other.
template <class T>
class ListedItemPickerControl : public AbstractItemPickerControl<T> {
public:
    explicit ListedItemPickerControl(ItemPicker& itemPicker) : AbstractItemPickerControl<T>(itemPicker) {}

    // A copy of the list.
    std::vector<T> GetItems() const { return items; }
    // Stores a copy; a selected item that the new list lacks is cleared (set to T's default value).
    void SetItems(std::vector<T> newItems) {
        items = std::move(newItems);
        if (HasSelectedItem() && std::find(items.begin(), items.end(), this->SelectedItem()) == items.end()) {
            this->SelectItem(T{});
        }
    }

    // For types without an empty value always true; else true when the selection is not empty.
    virtual bool HasSelectedItem() const { return !ItemPickerTraits<T>::IsEmpty(this->SelectedItem()); }

    // -1 when the selected item is not in the list.
    int SelectedItemIndex() const {
        auto it = std::find(items.begin(), items.end(), this->SelectedItem());
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }

    bool WrapAround() const {
        return this->itemPicker.WrapAround || this->itemPicker.GetNoPreviousButton() ||
               this->itemPicker.GetNoNextButton();
    }

    // Selects the item if the list holds it; otherwise, with the fallback, the first item. True only
    // when the item itself was selected.
    bool TrySelectItem(const T& item, bool selectFirstItemAsFallback = true) {
        if (items.empty()) {
            return false;
        }
        auto it = std::find(items.begin(), items.end(), item);
        if (it != items.end()) {
            this->SelectItem(*it);
            return true;
        }
        if (selectFirstItemAsFallback) {
            this->SelectItem(items.front());
        }
        return false;
    }

    void SelectNextItem() override {
        if (items.empty()) {
            return;
        }
        if (!HasSelectedItem()) {
            this->SelectItem(items.front());
            return;
        }
        const int index = SelectedItemIndex();
        const int count = static_cast<int>(items.size());
        if (!WrapAround() && index >= count - 1) {
            return;
        }
        const int next = index + 1;
        this->SelectItem(next >= 0 && next < count ? items[next] : items.front());
    }

    void SelectPreviousItem() override {
        if (items.empty()) {
            return;
        }
        if (!HasSelectedItem()) {
            this->SelectItem(items.front());
            return;
        }
        const int index = SelectedItemIndex();
        if (!WrapAround() && index <= 0) {
            return;
        }
        this->SelectItem(index > 0 ? items[index - 1] : items.back());
    }

protected:
    std::vector<T> items;
};

}  // namespace vocarix
