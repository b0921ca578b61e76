#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QPointer>

namespace vocarix {

// Marks the controls that drive an item picker.
class IItemPickerControl {
public:
    virtual ~IItemPickerControl() = default;
};

// A compact chooser: a label (or a picture) between a previous and a next button. Declared in
// layouts as a container with the dynamic property "elementType" = "ItemPicker" and the range
// attributes "wrap-around", "min-value", "max-value", "step-value", "no-previous-button" and
// "no-next-button"; its content comes from the layout resources/ui/ItemPicker.ui. The picker lives
// as a child object of its element. One control (ListedItemPickerControl, NumberPickerControl, ...)
// owns the selection and its rules.
class ItemPicker : public QObject {
public:
    static constexpr const char* ElementType = "ItemPicker";
    static constexpr const char* LayoutPath = ":/ui/ItemPicker.ui";

    // Builds the picker in the element (once; later calls return the same picker).
    static ItemPicker& Attach(QWidget& element, const char* layoutPath = LayoutPath);
    // The picker built in the element, or null.
    static ItemPicker* Of(const QWidget& element);

    // Attaches the control; a second control raises std::logic_error "Already initialized".
    virtual void InitControl(IItemPickerControl& control);
    bool HasControl() const { return control != nullptr; }

    bool WrapAround = false;
    double MinValue = -1.7976931348623157e308;
    double MaxValue = 1.7976931348623157e308;
    double StepValue = 1.0;

    bool GetNoPreviousButton() const;
    void SetNoPreviousButton(bool noButton);
    bool GetNoNextButton() const;
    void SetNoNextButton(bool noButton);

    QWidget& GetElement() const { return element; }
    // Null when the picker's layout could not be loaded.
    QAbstractButton* PreviousItemButton() const { return previousItemButton; }
    QAbstractButton* NextItemButton() const { return nextItemButton; }
    QLabel* ItemLabel() const { return itemLabel; }
    QLabel* ItemImage() const { return itemImage; }

private:
    ItemPicker(QWidget& element, const char* layoutPath);
    void ReadAttributes();

    QWidget& element;
    QPointer<QAbstractButton> previousItemButton;
    QPointer<QAbstractButton> nextItemButton;
    QPointer<QLabel> itemLabel;
    QPointer<QLabel> itemImage;
    IItemPickerControl* control = nullptr;
};

}  // namespace vocarix
