/*
 * Moves a number up or down within the picker's limits and keeps the label in step with it. Both
 * step methods compute a candidate, clamp it and pass it to SelectItem; the subscription made in
 * the constructor then rewrites the label. The percent variant replaces just the label function.
 */
#include "ui/itempicker/NumberPickerControl.h"

#include <QLabel>
#include <QLocale>
#include <charconv>

#include "engine/input/InputUtils.h"

namespace vocarix {

std::string NumberPickerControl::FormatInvariant(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string text(buffer, result.ptr);
    // std::to_chars writes a small exponent letter, so 1e+30 becomes "1E+30".
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

NumberPickerControl::NumberPickerControl(ItemPicker& itemPicker, double initialValue)
    : ComputedItemPickerControl<double>(itemPicker, initialValue), getLabelTextFunction(&FormatInvariant) {
    subscriptions.Add(selection.Subscribe([this](const double& value) { UpdateLabelText(value); }));
}

bool NumberPickerControl::WrapAround() const {
    return itemPicker.WrapAround || itemPicker.GetNoPreviousButton() || itemPicker.GetNoNextButton();
}

void NumberPickerControl::SetLabelTextFunction(LabelTextFunction function) {
    getLabelTextFunction = std::move(function);
    UpdateLabelText();
}

void NumberPickerControl::UpdateLabelText(double newValue) {
    if (QLabel* label = itemPicker.ItemLabel()) {
        label->setText(QString::fromStdString(getLabelTextFunction ? getLabelTextFunction(newValue) : std::string()));
    }
}

void NumberPickerControl::SelectNextItem() {
    const double value = SelectedItem();
    // Wrapping happens only from the limit itself. With a range of 0 to 10 and step 3, 9 goes to
    // 10 first, and the following step wraps to 0.
    if (value >= MaxValue()) {
        if (WrapAround()) {
            SelectItem(MinValue());
        }
        return;
    }
    double next = value + GetModifiedStepValue();
    if (next > MaxValue()) {
        next = MaxValue();
    }
    // A step too small to change a very large double, or a step of zero, selects nothing.
    if (next != value) {
        SelectItem(next);
    }
}

void NumberPickerControl::SelectPreviousItem() {
    const double value = SelectedItem();
    if (value <= MinValue()) {
        if (WrapAround()) {
            SelectItem(MaxValue());
        }
        return;
    }
    // With minimum 0 and step 1, 0.5 gives -0.5, which is raised to 0.
    double previous = value - GetModifiedStepValue();
    if (previous < MinValue()) {
        previous = MinValue();
    }
    if (previous != value) {
        SelectItem(previous);
    }
}

double NumberPickerControl::GetModifiedStepValue() const {
    return InputUtils::IsKeyboardShiftPressed() ? StepValue() * 10.0 : StepValue();
}

PercentNumberPickerControl::PercentNumberPickerControl(ItemPicker& itemPicker, double initialValue)
    : NumberPickerControl(itemPicker, initialValue) {
    // Setting the function also rewrites the label, replacing text in the base class's format.
    SetLabelTextFunction([](double value) {
        return QLocale().toString(value, 'g', QLocale::FloatingPointShortest).toStdString() + " %";
    });
}

}  // namespace vocarix
