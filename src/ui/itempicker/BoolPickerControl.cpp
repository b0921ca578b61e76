/*
 * Sets up a picker over false and true, in that order, with each label fetched as a translation.
 */
#include "ui/itempicker/BoolPickerControl.h"

#include "engine/i18n/TranslationManager.h"

namespace vocarix {

BoolPickerControl::BoolPickerControl(ItemPicker& itemPicker)
    : TranslatedLabeledItemPickerControl<bool>(itemPicker, {false, true}, [](const bool& item) {
          return TranslationManager::GetTranslation(item ? YesKey : NoKey);
      }) {}

}  // namespace vocarix
