#pragma once

#include <functional>
#include <string>

#include "ui/itempicker/ComputedItemPickerControl.h"

namespace vocarix {

// Steps a number through the picker's range ("min-value", "max-value", "step-value"), read from
// the picker at each step. Values are not rounded to the step grid: from 0.5 with step 1 up to 3
// the values are 1.5, 2.5, 3. Holding shift steps ten times as far.
class NumberPickerControl : public ComputedItemPickerControl<double> {
public:
    using LabelTextFunction = std::function<std::string(double)>;

    NumberPickerControl(ItemPicker& itemPicker, double initialValue = 0.0);

    double MinValue() const { return itemPicker.MinValue; }
    double MaxValue() const { return itemPicker.MaxValue; }
    double StepValue() const { return itemPicker.StepValue; }
    bool WrapAround() const;

    const LabelTextFunction& GetLabelTextFunction() const { return getLabelTextFunction; }
    void SetLabelTextFunction(LabelTextFunction function);
    void UpdateLabelText() { UpdateLabelText(SelectedItem()); }
    void UpdateLabelText(double newValue);

    void SelectNextItem() override;
    void SelectPreviousItem() override;
    double GetModifiedStepValue() const;

    // The shortest text that reads back as the same number, with a point and no group separators.
    static std::string FormatInvariant(double value);

private:
    LabelTextFunction getLabelTextFunction;
};

// A number picker whose label reads "<number> %" in the device's language.
class PercentNumberPickerControl : public NumberPickerControl {
public:
    PercentNumberPickerControl(ItemPicker& itemPicker, double initialValue = 0.0);
};

}  // namespace vocarix
