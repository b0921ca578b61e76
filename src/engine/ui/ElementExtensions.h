#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <QColor>

#include "core/reactive/Subscription.h"

class QAbstractButton;
class QWidget;

namespace vocarix {

// Shared operations on layout elements.
//
// Display and visibility: an element hidden by display takes no space (Qt: hidden); one hidden by
// visibility keeps its space (Qt: hidden with retainSizeWhenHidden). Both are the element's own
// state: an element inside a hidden parent still counts as visible by display.
class ElementExtensions {
public:
    static void ShowByDisplay(QWidget& element);
    static void HideByDisplay(QWidget& element);
    static bool IsVisibleByDisplay(const QWidget& element);
    static void SetVisibleByDisplay(QWidget& element, bool isVisible);
    static void ToggleVisibleByDisplay(QWidget& element);

    static void ShowByVisibility(QWidget& element);
    static void HideByVisibility(QWidget& element);
    static bool IsVisibleByVisibility(const QWidget& element);
    static void SetVisibleByVisibility(QWidget& element, bool isVisible);
    static void ToggleVisibleByVisibility(QWidget& element);

    // The button is triggered by a click (pointer, touch, or the space key while it has the focus)
    // or by a navigation submit (Return or Enter while it has the focus); both run the callback.
    // The handlers end with the subscription or with the button.
    [[nodiscard]] static Subscription RegisterCallbackButtonTriggered(QAbstractButton& button,
                                                                      std::function<void()> callback);

    // Adds each class that the element did not carry when the call began.
    static void AddToClassListIfNew(QWidget& element, std::initializer_list<std::string_view> styleClasses);
    static void SetInClassList(QWidget& element, std::string_view styleClass, bool shouldBePresent);

    // The tint of an element's background image, as the elements that draw images read it
    // (the dynamic property "backgroundImageTint"; opaque white when unset).
    static QColor GetBackgroundImageTint(const QWidget& element);
    static void SetBackgroundImageAlpha(QWidget& element, float newAlpha);
    static void MultiplyBackgroundImageColor(QWidget& element, float factor, bool includeAlpha);

    // Every scroll view among the element's ancestors scrolls so that the element (or the ancestor
    // inside it) is visible, innermost first.
    static void ScrollToSelf(QWidget* element);
    // Appends the element as the last child of the container (into its layout, if it has one) and
    // shows it.
    static void AppendChild(QWidget& container, QWidget& element);

    // From the direct parent up to the top; empty for no element.
    static std::vector<QWidget*> GetAncestors(const QWidget* element);
};

}  // namespace vocarix
