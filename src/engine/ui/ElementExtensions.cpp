/*
 * Gives Qt widgets two separate ways of hiding, by display and by visibility, along with button
 * triggers, style classes, image tint and scrolling. Hidden states and tint are kept as dynamic
 * properties on the widget itself, so the functions hold no state of their own. Each show or hide
 * function changes one style, reads the other and passes both to Apply, which merges them into
 * Qt's single hidden flag.
 */
#include "engine/ui/ElementExtensions.h"

#include <QAbstractButton>
#include <QColor>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "engine/ui/StyleClasses.h"

namespace vocarix {

namespace {

constexpr const char* DisplayNoneProperty = "vocarixDisplayNone";
constexpr const char* VisibilityHiddenProperty = "vocarixVisibilityHidden";
constexpr const char* TintProperty = "backgroundImageTint";

// An invalid QVariant means that the property was never set, which is not the same as a stored
// false.
bool BoolProperty(const QWidget& element, const char* name, bool fallback) {
    const QVariant value = element.property(name);
    return value.isValid() ? value.toBool() : fallback;
}

// Qt has one hidden flag; both styles map onto it, and the size is kept only for visibility.
void Apply(QWidget& element, bool displayNone, bool visibilityHidden) {
    // Both flags are stored on each call. From then on IsVisibleByDisplay reads the property,
    // since Qt's hidden flag no longer tells which style hid the element.
    element.setProperty(DisplayNoneProperty, displayNone);
    element.setProperty(VisibilityHiddenProperty, visibilityHidden);
    QSizePolicy policy = element.sizePolicy();
    // Hidden by visibility alone, the element keeps its space in the layout. If display none is
    // set as well, it wins and the space is given up.
    const bool retain = !displayNone && visibilityHidden;
    if (policy.retainSizeWhenHidden() != retain) {
        policy.setRetainSizeWhenHidden(retain);
        element.setSizePolicy(policy);
    }
    // Both styles must allow it: ShowByDisplay on an element that is hidden by visibility leaves
    // it unseen, but gives its space back.
    element.setVisible(!displayNone && !visibilityHidden);
}

bool IsVisibilityHidden(const QWidget& element) {
    return BoolProperty(element, VisibilityHiddenProperty, false);
}

// Return or Enter on the focused button: Qt's push buttons react to them only inside dialogs.
class SubmitKeyFilter : public QObject {
public:
    SubmitKeyFilter(QObject* parent, std::function<void()> callback) : QObject(parent), callback(std::move(callback)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Auto-repeat is ignored, so holding the key down triggers the callback once.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                auto* button = qobject_cast<QAbstractButton*>(watched);
                if (button != nullptr && button->isEnabled()) {
                    callback();
                    // Consumed, because a button in a dialog could otherwise click itself on the
                    // same key press and run the callback a second time through clicked.
                    return true;
                }
            }
        }
        return false;
    }

private:
    std::function<void()> callback;
};

}  // namespace

void ElementExtensions::ShowByDisplay(QWidget& element) {
    Apply(element, false, IsVisibilityHidden(element));
}

void ElementExtensions::HideByDisplay(QWidget& element) {
    Apply(element, true, IsVisibilityHidden(element));
}

bool ElementExtensions::IsVisibleByDisplay(const QWidget& element) {
    const QVariant displayNone = element.property(DisplayNoneProperty);
    if (displayNone.isValid()) {
        return !displayNone.toBool();
    }
    // Never styled by code: the layout's own hidden flag is a display none.
    return !element.isHidden();
}

void ElementExtensions::SetVisibleByDisplay(QWidget& element, bool isVisible) {
    isVisible ? ShowByDisplay(element) : HideByDisplay(element);
}

void ElementExtensions::ToggleVisibleByDisplay(QWidget& element) {
    SetVisibleByDisplay(element, !IsVisibleByDisplay(element));
}

void ElementExtensions::ShowByVisibility(QWidget& element) {
    // The display state is passed on unchanged, so an element hidden in the layout stays hidden
    // until ShowByDisplay is called.
    Apply(element, !IsVisibleByDisplay(element), false);
}

void ElementExtensions::HideByVisibility(QWidget& element) {
    Apply(element, !IsVisibleByDisplay(element), true);
}

bool ElementExtensions::IsVisibleByVisibility(const QWidget& element) {
    return !IsVisibilityHidden(element);
}

void ElementExtensions::SetVisibleByVisibility(QWidget& element, bool isVisible) {
    isVisible ? ShowByVisibility(element) : HideByVisibility(element);
}

void ElementExtensions::ToggleVisibleByVisibility(QWidget& element) {
    SetVisibleByVisibility(element, !IsVisibleByVisibility(element));
}

Subscription ElementExtensions::RegisterCallbackButtonTriggered(QAbstractButton& button,
                                                                std::function<void()> callback) {
    // The click connection and the key filter share one function object, so any state inside the
    // callback is common to both.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    QMetaObject::Connection clicked =
        QObject::connect(&button, &QAbstractButton::clicked, &button, [shared] { (*shared)(); });
    // The button owns the filter as its parent and deletes it too. The QPointer then turns null,
    // and the delete in the subscription does nothing.
    QPointer<SubmitKeyFilter> filter = new SubmitKeyFilter(&button, [shared] { (*shared)(); });
    button.installEventFilter(filter);
    return Subscription([clicked, filter] {
        QObject::disconnect(clicked);
        delete filter.data();
    });
}

void ElementExtensions::AddToClassListIfNew(QWidget& element, std::initializer_list<std::string_view> styleClasses) {
    std::vector<std::string_view> missing;
    for (std::string_view styleClass : styleClasses) {
        if (!StyleClasses::Has(element, styleClass)) {
            missing.push_back(styleClass);
        }
    }
    for (std::string_view styleClass : missing) {
        StyleClasses::Add(element, styleClass);
    }
}

void ElementExtensions::SetInClassList(QWidget& element, std::string_view styleClass, bool shouldBePresent) {
    StyleClasses::Set(element, styleClass, shouldBePresent);
}

// White stands for no tint: its channels are all 1, so multiplying starts from the plain factor.
QColor ElementExtensions::GetBackgroundImageTint(const QWidget& element) {
    const QVariant tint = element.property(TintProperty);
    return tint.isValid() ? tint.value<QColor>() : QColor(Qt::white);
}

void ElementExtensions::SetBackgroundImageAlpha(QWidget& element, float newAlpha) {
    QColor tint = GetBackgroundImageTint(element);
    tint.setAlphaF(std::clamp(newAlpha, 0.0f, 1.0f));
    element.setProperty(TintProperty, tint);
    // Storing the property does not repaint the widget by itself.
    element.update();
}

void ElementExtensions::MultiplyBackgroundImageColor(QWidget& element, float factor, bool includeAlpha) {
    const QColor tint = GetBackgroundImageTint(element);
    // With a factor of 1.5, a channel of 0.8 gives 1.2 and is cut to 1. The result replaces the
    // stored tint, so repeated calls build up and a clamped channel cannot be restored by the
    // inverse factor.
    auto scaled = [factor](float channel) { return std::clamp(channel * factor, 0.0f, 1.0f); };
    QColor result;
    result.setRgbF(scaled(tint.redF()), scaled(tint.greenF()), scaled(tint.blueF()),
                   includeAlpha ? scaled(tint.alphaF()) : tint.alphaF());
    element.setProperty(TintProperty, result);
    element.update();
}

void ElementExtensions::ScrollToSelf(QWidget* element) {
    if (element == nullptr) {
        return;
    }
    // Ordered from the element outwards, so with nested scroll areas the inner one scrolls first
    // and the outer one then brings the inner part into view.
    std::vector<QWidget*> items{element};
    for (QWidget* ancestor : GetAncestors(element)) {
        items.push_back(ancestor);
    }
    for (QWidget* item : items) {
        // The children of a scroll view sit in its content widget, which sits in its viewport.
        QWidget* content = item->parentWidget();
        QWidget* viewport = content != nullptr ? content->parentWidget() : nullptr;
        auto* scrollArea = viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
        // Only a direct child of the content widget matches. For an element nested deeper, the
        // match is its ancestor at that level, and that ancestor is what gets scrolled into view.
        if (scrollArea != nullptr && scrollArea->widget() == content) {
            scrollArea->ensureWidgetVisible(item, 0, 0);
        }
    }
}

void ElementExtensions::AppendChild(QWidget& container, QWidget& element) {
    if (container.layout() != nullptr) {
        container.layout()->addWidget(&element);
    } else {
        element.setParent(&container);
    }
    // Needed on both paths: setParent hides a widget, and one added to a parent that is already
    // visible stays hidden until shown.
    element.show();
}

// Nearest parent first, without the element itself; null gives an empty list. ScrollToSelf relies
// on this order.
std::vector<QWidget*> ElementExtensions::GetAncestors(const QWidget* element) {
    std::vector<QWidget*> ancestors;
    for (QWidget* parent = element != nullptr ? element->parentWidget() : nullptr; parent != nullptr;
         parent = parent->parentWidget()) {
        ancestors.push_back(parent);
    }
    return ancestors;
}

}  // namespace vocarix
