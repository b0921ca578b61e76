#pragma once

#include <QObject>
#include <QPointer>
#include <string_view>

#include "app/R/UssClasses.h"

class QBoxLayout;
class QWidget;

namespace vocarix {

class Injector;

// Fits the main screen to the window: on a window wider than high the microphone view puts the
// recording button beside the name, meter and wave form, and the two view tabs move from the bottom
// bar into the title bar, so a phone held sideways keeps its few hundred pixels of height for the
// views; a short window gets a smaller recording button; on a wide window the content keeps a
// readable width in the middle. A very tall window (a desktop window of a phone's pixel size) gets a
// larger recording button and wave form, and the microphone view with the connection card above it
// sits in the middle of the height instead of at the top above an empty area; the song list takes
// every height. It marks the root with the style classes "landscapeLayout", "compactLayout" and
// "tallLayout" for the style sheet, whenever the root's size changes.
class ScreenLayoutControl : public QObject {
public:
    static constexpr std::string_view LandscapeLayoutStyleClass = R::UssClasses::landscapeLayout;
    static constexpr std::string_view CompactLayoutStyleClass = R::UssClasses::compactLayout;
    static constexpr std::string_view TallLayoutStyleClass = R::UssClasses::tallLayout;
    // Below this height (logical pixels) a portrait window is compact; a landscape one always is.
    static constexpr int CompactHeightInPx = 720;
    // From this height on (logical pixels) a portrait window is tall.
    static constexpr int TallHeightInPx = 1200;
    static constexpr int MaxContentWidthInPx = 720;

    void Inject(Injector& injector);
    void OnInjectionFinished();

    // Applies the layout for the root's current size.
    void Apply();
    bool IsLandscape() const { return isLandscape; }
    bool IsCompact() const { return isCompact; }
    bool IsTall() const { return isTall; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the tab bar into the title bar (landscape) or under the views (portrait).
    void PlaceTabGroup(bool inTitleBar);
    // The page's top and bottom margins that centre the microphone view in a tall window;
    // asked for after the events that may change them, once per turn of the event loop.
    void RequestVerticalCentring();
    void CentreVertically();

    QPointer<QWidget> root;
    QPointer<QWidget> micViewContainer;
    QPointer<QWidget> connectionViewPadding;
    QPointer<QWidget> titleContainer;
    QPointer<QWidget> tabContentContainer;
    QPointer<QWidget> tabGroup;
    QPointer<QWidget> showMenuButton;
    QPointer<QWidget> screenScrollViewport;
    QPointer<QWidget> screenScrollViewContent;
    bool isVerticalCentringRequested = false;
    bool isLandscape = false;
    bool isCompact = false;
    bool isTall = false;
    int appliedSideMargin = -1;
};

}  // namespace vocarix
