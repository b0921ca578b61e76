/*
 * Opens and closes a section by switching a style class on its root and setting the height of its
 * content. Injection finds the widgets first; the finishing step then wires the button, empties
 * the content and starts closed. Adding elements schedules a measurement, and the height it stores
 * is used the next time the section is shown. The style class is the only record of the open
 * state.
 */
#include "ui/accordion/AccordionItemControl.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "engine/inject/Injector.h"
#include "engine/ui/ElementEvents.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/ElementStyle.h"
#include "engine/ui/StyleClasses.h"

namespace vocarix {

void AccordionItemControl::Inject(Injector& injector) {
    rootElement = injector.GetRootElement();
    if (rootElement == nullptr) {
        throw InjectionException("An accordion item needs the root element of its layout");
    }
    accordionItemTitle = &injector.GetElement<QLabel>("accordionItemTitle");
    toggleAccordionItemContentButton = &injector.GetElement<QAbstractButton>("toggleAccordionItemContentButton");
    accordionItemContent = &injector.GetElement<QWidget>("accordionItemContent");
}

void AccordionItemControl::OnInjectionFinished() {
    subscriptions.Add(ElementExtensions::RegisterCallbackButtonTriggered(*toggleAccordionItemContentButton,
                                                                         [this] { ToggleContentVisible(); }));
    // The layout's sample content is discarded.
    for (QWidget* child : accordionItemContent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    HideAccordionContent();
}

void AccordionItemControl::ToggleContentVisible() {
    if (IsContentVisible()) {
        HideAccordionContent();
    } else {
        ShowAccordionContent();
    }
}

void AccordionItemControl::ShowAccordionContent() {
    StyleClasses::Add(*rootElement, ExpandedStyleClass);
    // Before any measurement this is -1, which the element style takes as auto.
    ElementStyle::SetHeight(*accordionItemContent, targetContentHeight);
}

void AccordionItemControl::HideAccordionContent() {
    StyleClasses::Remove(*rootElement, ExpandedStyleClass);
    // Before the first measurement the height is left alone; the measurement itself folds a closed
    // section to 0.
    if (targetContentHeight >= 0.0f) {
        ElementStyle::SetHeight(*accordionItemContent, 0.0);
    }
}

void AccordionItemControl::AddElement(QWidget& element, bool updateTargetHeight) {
    ElementExtensions::AppendChild(*accordionItemContent, element);
    if (updateTargetHeight) {
        MeasureContentHeight();
    }
}

void AccordionItemControl::AddElements(const std::vector<QWidget*>& elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Only the last element triggers the measurement: with three elements, i = 2 gives 3 >= 3.
        // An empty list measures nothing.
        AddElement(*elements[i], i + 1 >= elements.size());
    }
}

void AccordionItemControl::MeasureContentHeight() {
    // Removes the fixed height, which is 0 in a closed section, so that it does not constrain the
    // layout being measured.
    ElementStyle::SetHeight(*accordionItemContent, std::nullopt);
    // Qt may lay the new content out while it is being added, before any handler could hear of it:
    // the natural height is read from the content's layout once the event loop has run the pending
    // layout requests.
    QPointer<QWidget> content = accordionItemContent;
    // The timer is dropped when the content widget dies, but the control can die first while the
    // widget lives on; the weak pointer covers that case, as the callback uses this.
    std::weak_ptr<bool> controlAlive = alive;
    QTimer::singleShot(0, accordionItemContent, [this, content, controlAlive] {
        if (content.isNull() || controlAlive.expired()) {
            return;
        }
        QLayout* layout = content->layout();
        int natural = content->sizeHint().height();
        // Wrapped text needs more height in a narrow section, which the size hint does not
        // reflect, so the current width is used.
        if (layout != nullptr && layout->hasHeightForWidth()) {
            natural = layout->totalHeightForWidth(content->width());
        }
        targetContentHeight = static_cast<float>(natural);
        // An open section keeps its automatic height here and takes the measured one when it is
        // next shown.
        if (!IsContentVisible()) {
            ElementStyle::SetHeight(*content, 0.0);
        }
    });
}

std::string AccordionItemControl::GetTitle() const {
    return accordionItemTitle->text().toStdString();
}

void AccordionItemControl::SetTitle(const std::string& title) {
    accordionItemTitle->setText(QString::fromStdString(title));
}

bool AccordionItemControl::IsContentVisible() const {
    return StyleClasses::Has(*rootElement, ExpandedStyleClass);
}

}  // namespace vocarix
