#include "app/scenes/main/ScreenLayoutControl.h"

#include <QBoxLayout>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "app/R/UxmlNames.h"
#include "engine/inject/Injector.h"
#include "engine/ui/StyleClasses.h"

namespace vocarix {

namespace {

// The side margins a container's layout has at the narrowest width; wider windows add to them.
constexpr int BaseSideMarginInPx = 16;
// The top and bottom margins of the tab bar under the views.
constexpr std::pair<int, int> TabBarVerticalMarginsInPx{8, 10};

void SetSideMargins(QWidget* container, int margin) {
    if (container == nullptr || container->layout() == nullptr) {
        return;
    }
    QMargins margins = container->layout()->contentsMargins();
    margins.setLeft(margin);
    margins.setRight(margin);
    container->layout()->setContentsMargins(margins);
}

}  // namespace

void ScreenLayoutControl::Inject(Injector& injector) {
    namespace N = R::UxmlNames;
    root = injector.GetRootElement();
    micViewContainer = &injector.GetElement<QWidget>(N::micViewContainer);
    connectionViewPadding = injector.TryGetElement<QWidget>("connectionViewPadding");
    titleContainer = &injector.GetElement<QWidget>(N::titleContainer);
    tabContentContainer = &injector.GetElement<QWidget>(N::tabContentContainer);
    tabGroup = &injector.GetElement<QWidget>(N::tabGroup);
    showMenuButton = &injector.GetElement<QWidget>(N::showMenuButton);
}

void ScreenLayoutControl::OnInjectionFinished() {
    root->installEventFilter(this);
    Apply();
}

bool ScreenLayoutControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == root && event->type() == QEvent::Resize) {
        Apply();
    }
    return false;
}

void ScreenLayoutControl::Apply() {
    const bool landscape = root->width() > root->height();
    const bool compact = landscape || root->height() < CompactHeightInPx;
    if (landscape != isLandscape || compact != isCompact || appliedSideMargin < 0) {
        isLandscape = landscape;
        isCompact = compact;
        StyleClasses::Set(*root, LandscapeLayoutStyleClass, landscape);
        StyleClasses::Set(*root, CompactLayoutStyleClass, compact);
        if (auto* micViewLayout = qobject_cast<QBoxLayout*>(micViewContainer->layout())) {
            micViewLayout->setDirection(landscape ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        }
        PlaceTabGroup(landscape);
        appliedSideMargin = -1;
    }
    const int sideMargin = BaseSideMarginInPx + std::max(0, (root->width() - MaxContentWidthInPx) / 2);
    if (sideMargin != appliedSideMargin) {
        appliedSideMargin = sideMargin;
        SetSideMargins(titleContainer, sideMargin);
        SetSideMargins(connectionViewPadding, sideMargin);
        SetSideMargins(tabContentContainer, sideMargin);
        SetSideMargins(tabGroup, isLandscape ? 0 : sideMargin - BaseSideMarginInPx + 12);
    }
}

void ScreenLayoutControl::PlaceTabGroup(bool inTitleBar) {
    auto* rootLayout = qobject_cast<QBoxLayout*>(root->layout());
    auto* titleLayout = qobject_cast<QBoxLayout*>(titleContainer->layout());
    if (rootLayout == nullptr || titleLayout == nullptr) {
        return;
    }
    QBoxLayout* target = inTitleBar ? titleLayout : rootLayout;
    if (target->indexOf(tabGroup) >= 0) {
        return;
    }
    QBoxLayout* source = inTitleBar ? rootLayout : titleLayout;
    source->removeWidget(tabGroup);
    if (inTitleBar) {
        // Between the title's spacer and the menu button.
        titleLayout->insertWidget(titleLayout->indexOf(showMenuButton), tabGroup);
    } else {
        rootLayout->addWidget(tabGroup);
    }
    QMargins margins = tabGroup->layout()->contentsMargins();
    margins.setTop(inTitleBar ? 0 : TabBarVerticalMarginsInPx.first);
    margins.setBottom(inTitleBar ? 0 : TabBarVerticalMarginsInPx.second);
    tabGroup->layout()->setContentsMargins(margins);
}

}  // namespace vocarix
