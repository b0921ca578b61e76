#pragma once

#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <memory>

#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class DragToMoveControl;
class ISettings;
class Injector;
class LayoutDocument;

// Shows the frame rate ("FPS: 30") as a small label on top of the screen while the settings ask for
// it (ShowFps). The label can be dragged anywhere; its last place is kept for the rest of the run,
// across screens. The rate is counted over half-second periods.
class ShowFpsControl : public Component, public INeedInjection, public IInjectionFinishedListener {
public:
    static constexpr const char* FpsLabelStyleClass = "fpsLabel";
    static constexpr const char* FpsLabelName = "fpsLabel";
    static constexpr double MeasuringPeriodInSeconds = 0.5;
    // Where the label sits before it was ever dragged: below the screen's title.
    static constexpr double DefaultLeftInPx = 12;
    static constexpr double DefaultTopInPx = 64;

    ShowFpsControl();
    ~ShowFpsControl() override;

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateFpsLabelInstance();
    void RemoveFpsLabel();
    void CreateFpsLabel();

    // Counts one frame that lasted deltaTimeInSeconds (the frame update does this with the engine's
    // frame time).
    void CountFrame(double deltaTimeInSeconds);

    int GetFps() const { return fps; }
    QLabel* GetFpsLabel() const { return fpsLabel; }
    DragToMoveControl* GetDragToMoveControl() const { return dragToMoveControl.get(); }

    static QPointF GetLastFpsLabelPosition() { return lastFpsLabelPositionInPx; }
    static void SetLastFpsLabelPosition(QPointF positionInPx) { lastFpsLabelPositionInPx = positionInPx; }

private:
    ISettings* settings = nullptr;
    Injector* injector = nullptr;
    LayoutDocument* document = nullptr;
    int fps = 0;
    double deltaTime = 0;
    int frameCount = 0;
    QPointer<QLabel> fpsLabel;
    std::shared_ptr<Injector> labelInjector;
    std::unique_ptr<DragToMoveControl> dragToMoveControl;
    Subscription movedSubscription;
    Subscription showFpsSubscription;

    static QPointF lastFpsLabelPositionInPx;
};

}  // namespace vocarix
