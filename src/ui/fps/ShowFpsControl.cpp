/*
 * Measures the frame rate and shows it in a draggable label while the setting asks for it. Once
 * injection has supplied the services, the setting is watched and each change rebuilds the label
 * from scratch. Moves of the label are written to a static position, from which the next label is
 * placed, even one made by another instance.
 */
#include "ui/fps/ShowFpsControl.h"

#include <QLabel>
#include <cmath>

#include "core/settings/ISettings.h"
#include "core/util/FrameClock.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/inject/Injector.h"
#include "engine/ui/ElementStyle.h"
#include "engine/ui/LayoutDocument.h"
#include "engine/ui/StyleClasses.h"
#include "ui/drag/DragToMoveControl.h"

namespace vocarix {

QPointF ShowFpsControl::lastFpsLabelPositionInPx(0, 0);

ShowFpsControl::ShowFpsControl() = default;

ShowFpsControl::~ShowFpsControl() {
    RemoveFpsLabel();
}

void ShowFpsControl::Inject(Injector& newInjector) {
    settings = &newInjector.Get<ISettings>();
    injector = &newInjector;
    document = &newInjector.Get<LayoutDocument>();
}

void ShowFpsControl::OnInjectionFinished() {
    showFpsSubscription =
        ObserveEveryValueChanged([this] { return settings->GetShowFps(); }, [this](bool) { UpdateFpsLabelInstance(); });
    // Creates the label for the present setting; an existing one is removed first, so repeated
    // calls still leave a single label.
    UpdateFpsLabelInstance();
}

void ShowFpsControl::UpdateFpsLabelInstance() {
    RemoveFpsLabel();
    if (settings->GetShowFps()) {
        CreateFpsLabel();
    }
}

void ShowFpsControl::RemoveFpsLabel() {
    // The subscription and the drag control go before the label they work with. The QPointer is
    // null if Qt has already deleted the label with its parent, and deleting null does nothing, so
    // this can run repeatedly.
    movedSubscription.Dispose();
    dragToMoveControl.reset();
    labelInjector.reset();
    delete fpsLabel.data();
    fpsLabel = nullptr;
}

void ShowFpsControl::CreateFpsLabel() {
    QWidget& root = document->GetRootElement();
    fpsLabel = new QLabel(QString("FPS: %1").arg(fps), &root);
    fpsLabel->setObjectName(FpsLabelName);
    fpsLabel->setTextFormat(Qt::PlainText);
    StyleClasses::Add(*fpsLabel, FpsLabelStyleClass);
    fpsLabel->adjustSize();
    const QPointF remembered = lastFpsLabelPositionInPx;
    // The origin counts as "nothing remembered" and selects the default place; (3, 4), at length
    // 5, would be used.
    if (std::hypot(remembered.x(), remembered.y()) >= 0.00001) {
        ElementStyle::SetLeftTop(*fpsLabel, remembered.x(), remembered.y());
    } else {
        ElementStyle::SetLeftTop(*fpsLabel, DefaultLeftInPx, DefaultTopInPx);
    }
    fpsLabel->show();
    fpsLabel->raise();

    labelInjector = injector->CreateChildInjector(fpsLabel);
    labelInjector->Bind(&GetSceneObject());
    dragToMoveControl = std::make_unique<DragToMoveControl>();
    labelInjector->Inject(*dragToMoveControl);
    // The placement above bypasses the drag control, so the default place is not recorded as a
    // remembered one.
    movedSubscription = dragToMoveControl->MovedEventStream().Subscribe(
        [](const QPointF& position) { lastFpsLabelPositionInPx = position; });
}

void ShowFpsControl::Update() {
    CountFrame(FrameClock::GetDeltaTimeInSeconds());
}

void ShowFpsControl::CountFrame(double deltaTimeInSeconds) {
    frameCount += 1;
    deltaTime += deltaTimeInSeconds;
    if (deltaTime < MeasuringPeriodInSeconds) {
        return;
    }
    // Rounds up: 16 frames of 0.032 s make 0.512 s, and 31.25 is shown as 32.
    fps = static_cast<int>(std::ceil(frameCount / deltaTime));
    frameCount = 0;
    deltaTime -= MeasuringPeriodInSeconds;
    if (fpsLabel != nullptr) {
        fpsLabel->setText(QString("FPS: %1").arg(fps));
        fpsLabel->adjustSize();
    }
}

void ShowFpsControl::OnDestroy() {
    RemoveFpsLabel();
}

}  // namespace vocarix
