/*
 * Builds a picker inside a host widget: it loads a layout, finds the buttons, label and image by
 * object name, and then reads options from the host's dynamic properties. A host keeps the picker
 * it first got from Attach, and that picker accepts one control. A failed load is only logged, so
 * code using the parts has to allow for null.
 */
#include "ui/itempicker/ItemPicker.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <stdexcept>
#include <string>

#include "core/logging/Console.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/LayoutDocument.h"

namespace vocarix {

ItemPicker& ItemPicker::Attach(QWidget& element, const char* layoutPath) {
    // For a host that already has a picker, layoutPath is ignored.
    if (ItemPicker* existing = Of(element)) {
        return *existing;
    }
    return *new ItemPicker(element, layoutPath);
}

ItemPicker* ItemPicker::Of(const QWidget& element) {
    return element.findChild<ItemPicker*>(QString(), Qt::FindDirectChildrenOnly);
}

ItemPicker::ItemPicker(QWidget& element, const char* layoutPath) : QObject(&element), element(element) {
    setObjectName("itemPicker");
    try {
        std::unique_ptr<QWidget> content = LayoutDocument::LoadLayout(layoutPath);
        if (element.layout() == nullptr) {
            auto* layout = new QHBoxLayout(&element);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        // Ownership has to leave the unique_ptr, or the widget would be deleted at the end of the
        // try block.
        QWidget* loaded = content.release();
        ElementExtensions::AppendChild(element, *loaded);
        previousItemButton = element.findChild<QAbstractButton*>("previousItemButton");
        nextItemButton = element.findChild<QAbstractButton*>("nextItemButton");
        itemLabel = element.findChild<QLabel*>("itemLabel");
        itemImage = element.findChild<QLabel*>("itemImage");
    } catch (const std::exception&) {
        Console::LogError(std::string("Could not load ") + layoutPath);
    }
    // Comes after the lookup because the button options act on the buttons found there; it runs
    // after a failed load too.
    ReadAttributes();
}

void ItemPicker::ReadAttributes() {
    auto read = [this](const char* name) { return element.property(name); };
    if (QVariant value = read("wrap-around"); value.isValid()) {
        WrapAround = value.toBool();
    }
    auto readDouble = [&](const char* name, double& target) {
        QVariant value = read(name);
        bool ok = false;
        // An absent property keeps the target's value silently; one that is present but not
        // numeric keeps it with a warning.
        const double parsed = value.isValid() ? value.toDouble(&ok) : 0.0;
        if (ok) {
            target = parsed;
        } else if (value.isValid()) {
            Console::LogWarning("Item picker '" + element.objectName().toStdString() + "': '" + name +
                                "' is not a number: " + value.toString().toStdString());
        }
    };
    readDouble("min-value", MinValue);
    readDouble("max-value", MaxValue);
    readDouble("step-value", StepValue);
    // An absent property converts to false, which shows the button.
    SetNoPreviousButton(read("no-previous-button").toBool());
    SetNoNextButton(read("no-next-button").toBool());
}

void ItemPicker::InitControl(IItemPickerControl& newControl) {
    // Two controls would both step on the same button press, so a second one is refused.
    if (control != nullptr) {
        throw std::logic_error("Already initialized");
    }
    control = &newControl;
}

bool ItemPicker::GetNoPreviousButton() const {
    // The button's visibility is the only state: without a button this is false, even after
    // SetNoPreviousButton(true).
    return previousItemButton != nullptr && !ElementExtensions::IsVisibleByDisplay(*previousItemButton);
}

void ItemPicker::SetNoPreviousButton(bool noButton) {
    if (previousItemButton != nullptr) {
        ElementExtensions::SetVisibleByDisplay(*previousItemButton, !noButton);
    }
}

bool ItemPicker::GetNoNextButton() const {
    return nextItemButton != nullptr && !ElementExtensions::IsVisibleByDisplay(*nextItemButton);
}

void ItemPicker::SetNoNextButton(bool noButton) {
    if (nextItemButton != nullptr) {
        ElementExtensions::SetVisibleByDisplay(*nextItemButton, !noButton);
    }
}

}  // namespace vocarix
