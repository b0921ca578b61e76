#pragma once

#include "core/reactive/Subscription.h"
#include "engine/i18n/ITranslator.h"
#include "engine/i18n/SceneTranslators.h"
#include "ui/itempicker/LabeledItemPickerControl.h"

namespace vocarix {

// A labelled picker whose texts come from a translation function; an empty translation shows the
// item's usual text. It is a translator: after a change of language the translation manager calls
// UpdateTranslation, which rewrites the label. It stays registered while it lives.
template <class T>
class TranslatedLabeledItemPickerControl : public LabeledItemPickerControl<T>, public ITranslator {
public:
    using TranslationFunction = std::function<std::string(const T&)>;

    TranslatedLabeledItemPickerControl(ItemPicker& itemPicker, std::vector<T> initialItems,
                                       TranslationFunction getTranslationFunction)
        : LabeledItemPickerControl<T>(itemPicker, std::move(initialItems)),
          translatorRegistration(SceneTranslators::Register(*this)) {
        SetTranslationFunction(std::move(getTranslationFunction));
    }
    TranslatedLabeledItemPickerControl(const TranslatedLabeledItemPickerControl&) = delete;
    TranslatedLabeledItemPickerControl& operator=(const TranslatedLabeledItemPickerControl&) = delete;

    void SetTranslationFunction(TranslationFunction getTranslationFunction) {
        this->SetLabelTextFunction([translate = std::move(getTranslationFunction)](const T& item) {
            std::string text = translate ? translate(item) : std::string();
            return text.empty() ? ItemPickerTraits<T>::ToText(item) : text;
        });
    }

    void UpdateTranslation() override { this->UpdateLabelText(); }

private:
    Subscription translatorRegistration;
};

}  // namespace vocarix
