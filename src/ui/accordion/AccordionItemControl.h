#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"

class QLabel;
class QAbstractButton;
class QWidget;

namespace vocarix {

// One collapsible section: a title, a toggle button and a content container whose height switches
// between 0 and the content's measured natural height. Whether it is open is the style class
// "expanded" on the section's root element (the root of its wiring), so style sheets can follow it.
// The layout is resources/ui/AccordionItem.ui.
class AccordionItemControl : public INeedInjection, public IInjectionFinishedListener {
public:
    static constexpr const char* LayoutPath = ":/ui/AccordionItem.ui";
    static constexpr const char* ExpandedStyleClass = "expanded";

    AccordionItemControl() = default;
    ~AccordionItemControl() override = default;

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;

    void ToggleContentVisible();
    virtual void ShowAccordionContent();
    virtual void HideAccordionContent();

    // Appends to the content; with updateTargetHeight the natural height is measured again once the
    // event loop has laid the content out.
    void AddElement(QWidget& element, bool updateTargetHeight = true);
    // Measures once, after the last element.
    void AddElements(const std::vector<QWidget*>& elements);

    std::string GetTitle() const;
    void SetTitle(const std::string& title);
    bool IsContentVisible() const;
    QWidget& GetRootElement() const { return *rootElement; }
    QWidget& GetContentElement() const { return *accordionItemContent; }
    // The last measured natural height; -1 before any measurement.
    float GetTargetContentHeight() const { return targetContentHeight; }

private:
    void MeasureContentHeight();

    QWidget* rootElement = nullptr;
    QLabel* accordionItemTitle = nullptr;
    QAbstractButton* toggleAccordionItemContentButton = nullptr;
    QWidget* accordionItemContent = nullptr;
    float targetContentHeight = -1.0f;
    CompositeSubscription subscriptions;
    // Pending geometry handlers hold it weakly: they do nothing once the control is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace vocarix
