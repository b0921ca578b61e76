#pragma once

#include <QLabel>
#include <functional>
#include <string>

#include "engine/ui/StyleClasses.h"
#include "ui/itempicker/ListedItemPickerControl.h"

namespace vocarix {

// Shows the selected item as text. A text longer than 28 characters, or one with a line break,
// puts the style class "smallFont" on the picker element.
template <class T>
class LabeledItemPickerControl : public ListedItemPickerControl<T> {
public:
    using LabelTextFunction = std::function<std::string(const T&)>;

    static constexpr const char* SmallFontStyleClass = "smallFont";
    static constexpr int MaxCharactersWithoutSmallFont = 28;

    LabeledItemPickerControl(ItemPicker& itemPicker, std::vector<T> initialItems)
        : ListedItemPickerControl<T>(itemPicker),
          getLabelTextFunction([](const T& item) { return ItemPickerTraits<T>::ToText(item); }) {
        this->subscriptions.Add(this->selection.Subscribe([this](const T& item) { UpdateLabelText(item); }));
        this->SetItems(std::move(initialItems));
    }

    const LabelTextFunction& GetLabelTextFunction() const { return getLabelTextFunction; }
    // Rewrites the label for the current selection at once.
    void SetLabelTextFunction(LabelTextFunction function) {
        getLabelTextFunction = std::move(function);
        UpdateLabelText();
    }

    // After a change of language.
    void UpdateLabelText() { UpdateLabelText(this->SelectedItem()); }

    void UpdateLabelText(const T& item) {
        QLabel* label = this->itemPicker.ItemLabel();
        if (label == nullptr) {
            return;
        }
        label->setText(QString::fromStdString(getLabelTextFunction ? getLabelTextFunction(item) : std::string()));
        const QString shown = label->text();
        const bool isShort = shown.toUcs4().size() <= MaxCharactersWithoutSmallFont && !shown.contains('\n');
        StyleClasses::Set(this->itemPicker.GetElement(), SmallFontStyleClass, !isShort);
    }

private:
    LabelTextFunction getLabelTextFunction;
};

}  // namespace vocarix
