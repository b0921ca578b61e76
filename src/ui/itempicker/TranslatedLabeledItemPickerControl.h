#pragma once

#include "ui/itempicker/LabeledItemPickerControl.h"

namespace vocarix {

// A labelled picker whose texts come from a translation function; an empty translation shows the
// item's usual text. UpdateTranslation rewrites the label after a change of language.
template <class T>
class TranslatedLabeledItemPickerControl : public LabeledItemPickerControl<T> {
public:
    using TranslationFunction = std::function<std::string(const T&)>;

    TranslatedLabeledItemPickerControl(ItemPicker& itemPicker, std::vector<T> initialItems,
                                       TranslationFunction getTranslationFunction)
        : LabeledItemPickerControl<T>(itemPicker, std::move(initialItems)) {
        SetTranslationFunction(std::move(getTranslationFunction));
    }

    void SetTranslationFunction(TranslationFunction getTranslationFunction) {
        this->SetLabelTextFunction([translate = std::move(getTranslationFunction)](const T& item) {
            std::string text = translate ? translate(item) : std::string();
            return text.empty() ? ItemPickerTraits<T>::ToText(item) : text;
        });
    }

    virtual void UpdateTranslation() { this->UpdateLabelText(); }
};

}  // namespace vocarix
