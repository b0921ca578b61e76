/*
 * Derives the flags landscape, compact and tall from the root's size, and from them the style
 * classes, the microphone view's direction, the tab bar's place and the margins. A resize of the
 * root runs Apply at once, while the vertical centring waits for the event loop and is also
 * requested by changes inside the page. Inject must come first; OnInjectionFinished then installs
 * the event filters and applies the first layout. Without the optional scroll view the centring
 * does nothing.
 */
#include "app/scenes/main/ScreenLayoutControl.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>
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

// Keeps the top and bottom margins, which PlaceTabGroup sets for the tab bar. A null container is
// skipped because connectionViewPadding is optional.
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
    if (auto* scrollView = injector.TryGetElement<QScrollArea>("screenScrollView")) {
        screenScrollViewport = scrollView->viewport();
        screenScrollViewContent = scrollView->widget();
    }
}

void ScreenLayoutControl::OnInjectionFinished() {
    root->installEventFilter(this);
    // These three filters serve only the centring, so they are installed only if the page has a
    // layout that can take its margins.
    if (screenScrollViewport && screenScrollViewContent && screenScrollViewContent->layout() != nullptr) {
        screenScrollViewport->installEventFilter(this);
        screenScrollViewContent->installEventFilter(this);
        micViewContainer->installEventFilter(this);
    }
    Apply();
}

bool ScreenLayoutControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == root && event->type() == QEvent::Resize) {
        Apply();
    } else if ((watched == screenScrollViewport && event->type() == QEvent::Resize) ||
               (watched == screenScrollViewContent && event->type() == QEvent::LayoutRequest) ||
               (watched == micViewContainer && (event->type() == QEvent::Show || event->type() == QEvent::Hide))) {
        // The window's height, the content's needs (a hint or an error shown) or the view changed.
        RequestVerticalCentring();
    }
    // The events are only observed: returning true would keep them from the widgets, which then
    // could not react to their own resize or layout request.
    return false;
}

void ScreenLayoutControl::RequestVerticalCentring() {
    if (isVerticalCentringRequested) {
        return;
    }
    // The flag merges all requests made before the timer fires into one pass. It is cleared before
    // CentreVertically runs, so a layout request caused by the new margins can ask for another
    // pass. The timer has this object as its context and is dropped if the object is destroyed
    // first.
    isVerticalCentringRequested = true;
    QTimer::singleShot(0, this, [this] {
        isVerticalCentringRequested = false;
        CentreVertically();
    });
}

void ScreenLayoutControl::CentreVertically() {
    if (!screenScrollViewport || !screenScrollViewContent || screenScrollViewContent->layout() == nullptr) {
        return;
    }
    QLayout& layout = *screenScrollViewContent->layout();
    QMargins margins = layout.contentsMargins();
    int spareHeight = 0;
    // Visibility is asked relative to the page, so the answer is right even while the window
    // itself is not shown yet. In any other case the spare height stays 0 and earlier centring
    // margins are removed.
    if (isTall && micViewContainer->isVisibleTo(screenScrollViewContent)) {
        // What the content needs without the margins set here (the style sheet gives a tall window's
        // wave form a fixed height); whatever the window has beyond that goes above and below.
        const int blockHeight = layout.sizeHint().height() - margins.top() - margins.bottom();
        // The block height leaves out the margins of the previous pass; counted as content, they
        // would reduce the spare height on the next one. Content higher than the viewport gives 0
        // and simply scrolls.
        spareHeight = std::max(0, screenScrollViewport->height() - blockHeight);
    }
    // An odd pixel goes below: 301 spare pixels become 150 above and 151 below. Leaving when
    // nothing changes also ends the cycle in which new margins cause a layout request and that
    // request another pass.
    if (margins.top() == spareHeight / 2 && margins.bottom() == spareHeight - spareHeight / 2) {
        return;
    }
    margins.setTop(spareHeight / 2);
    margins.setBottom(spareHeight - spareHeight / 2);
    layout.setContentsMargins(margins);
}

void ScreenLayoutControl::Apply() {
    // A square window counts as portrait. 1000 x 600 is landscape and compact, 600 x 700 is
    // compact, 600 x 900 is neither and 600 x 1200 is tall, so compact and tall never hold
    // together.
    const bool landscape = root->width() > root->height();
    const bool compact = landscape || root->height() < CompactHeightInPx;
    const bool tall = !landscape && root->height() >= TallHeightInPx;
    // The negative margin marks the first pass, which must run this branch even if all three flags
    // equal their initial false.
    if (landscape != isLandscape || compact != isCompact || tall != isTall || appliedSideMargin < 0) {
        isLandscape = landscape;
        isCompact = compact;
        isTall = tall;
        StyleClasses::Set(*root, LandscapeLayoutStyleClass, landscape);
        StyleClasses::Set(*root, CompactLayoutStyleClass, compact);
        StyleClasses::Set(*root, TallLayoutStyleClass, tall);
        if (auto* micViewLayout = qobject_cast<QBoxLayout*>(micViewContainer->layout())) {
            micViewLayout->setDirection(landscape ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        }
        PlaceTabGroup(landscape);
        // Forces the side margins to be set again below, because the tab bar's margin depends on
        // the orientation and not just on the computed value.
        appliedSideMargin = -1;
    }
    // Half the width beyond the maximum goes to each side: 1000 pixels give 16 + 140 = 156, and
    // 720 or less give 16.
    const int sideMargin = BaseSideMarginInPx + std::max(0, (root->width() - MaxContentWidthInPx) / 2);
    if (sideMargin != appliedSideMargin) {
        appliedSideMargin = sideMargin;
        SetSideMargins(titleContainer, sideMargin);
        SetSideMargins(connectionViewPadding, sideMargin);
        SetSideMargins(tabContentContainer, sideMargin);
        // Inside the title bar the tabs need no side margins, as the title container has its own.
        // Under the views a width of 1000 gives 156 - 16 + 12 = 152.
        SetSideMargins(tabGroup, isLandscape ? 0 : sideMargin - BaseSideMarginInPx + 12);
    }
    RequestVerticalCentring();
}

void ScreenLayoutControl::PlaceTabGroup(bool inTitleBar) {
    auto* rootLayout = qobject_cast<QBoxLayout*>(root->layout());
    auto* titleLayout = qobject_cast<QBoxLayout*>(titleContainer->layout());
    if (rootLayout == nullptr || titleLayout == nullptr) {
        return;
    }
    QBoxLayout* target = inTitleBar ? titleLayout : rootLayout;
    // The tab bar is already in the right place, so a change of only compact or tall does not move
    // it.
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
    // Only the vertical margins are set here; the side margins follow in Apply, which calls this
    // method before it computes them.
    QMargins margins = tabGroup->layout()->contentsMargins();
    margins.setTop(inTitleBar ? 0 : TabBarVerticalMarginsInPx.first);
    margins.setBottom(inTitleBar ? 0 : TabBarVerticalMarginsInPx.second);
    tabGroup->layout()->setContentsMargins(margins);
}

}  // namespace vocarix
