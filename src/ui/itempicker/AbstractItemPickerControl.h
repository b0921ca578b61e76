#pragma once

#include <QAbstractButton>
#include <functional>

#include "core/reactive/Subject.h"
#include "core/reactive/Subscription.h"
#include "engine/ui/ElementExtensions.h"
#include "ui/itempicker/ItemPicker.h"

namespace vocarix {

// Base of every picker control: owns the selection, an observable value that publishes only
// changes, and steps it when a button of the picker is triggered.
template <class T>
class AbstractItemPickerControl : public IItemPickerControl {
public:
    explicit AbstractItemPickerControl(ItemPicker& itemPicker) : itemPicker(itemPicker) {
        itemPicker.InitControl(*this);
        if (QAbstractButton* previous = itemPicker.PreviousItemButton()) {
            subscriptions.Add(
                ElementExtensions::RegisterCallbackButtonTriggered(*previous, [this] { SelectPreviousItem(); }));
        }
        if (QAbstractButton* next = itemPicker.NextItemButton()) {
            subscriptions.Add(ElementExtensions::RegisterCallbackButtonTriggered(*next, [this] { SelectNextItem(); }));
        }
    }
    ~AbstractItemPickerControl() override = default;
    AbstractItemPickerControl(const AbstractItemPickerControl&) = delete;
    AbstractItemPickerControl& operator=(const AbstractItemPickerControl&) = delete;

    ItemPicker& GetItemPicker() const { return itemPicker; }
    ReactiveProperty<T>& Selection() { return selection; }
    const T& SelectedItem() const { return selection.Value(); }

    // No check that a listed control contains the item.
    void SelectItem(const T& item) { selection.SetValue(item); }

    // Shows the getter's value, then calls the setter with it and with every later change.
    void Bind(std::function<T()> getter, std::function<void(const T&)> setter) {
        SelectItem(getter());
        subscriptions.Add(selection.Subscribe(std::move(setter)));
    }

    virtual void SelectPreviousItem() = 0;
    virtual void SelectNextItem() = 0;

protected:
    ItemPicker& itemPicker;
    ReactiveProperty<T> selection;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
