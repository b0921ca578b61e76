#pragma once

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/main/ConnectionStatusView.h"
#include "core/reactive/Subscription.h"
#include "engine/i18n/ITranslator.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace vocarix {

class AudioWaveFormVisualization;
class ClientSideConnectRequestManager;
class ClientSideMicDataSender;
class ConnectionStatusControl;
class IMicrophone;
class MicProfile;
class MainMenuControl;
class MicInputMonitorControl;
class MicPitchTrackerComponent;
class MicSampleRecorder;
class ScreenLayoutControl;
class Settings;
class SongListControl;
class SongListRequestor;
class TabGroupControl;
class ToggleRowControl;
class TranslationManager;
struct ConnectEvent;

// The controller of the app's one screen. It wires the screen when the object wiring has finished
// and then keeps it a function of the app's state: the connection to the game (ConnectionStatusControl),
// recording with its button, the screen-sleep rule, the recording device's line and colour mark and
// the level meter (MicInputMonitorControl), the client name, the wave form, the switch between the
// microphone view and the song view (SongListControl), the menu (MainMenuControl) and the fit to
// the window (ScreenLayoutControl). It offers the screen's objects to the wiring of other controls.
class MainSceneControl : public Component,
                         public INeedInjection,
                         public ITranslator,
                         public IInjectionFinishedListener,
                         public IBinder {
public:
    static constexpr int ConnectRequestCountShowTroubleshootingHintThreshold =
        ConnectionStatusView::ConnectRequestCountShowTroubleshootingHintThreshold;
    static constexpr const char* StopRecordingButtonStyleClass = "stopRecordingButton";

    // The recorder, the pitch sender, the song list requestor, the continuous pitch tracker and the
    // version text resource are set up with the screen.
    MainSceneControl(MicSampleRecorder& micSampleRecorder, ClientSideMicDataSender& clientSideMicDataSender,
                     SongListRequestor& songListRequestor, MicPitchTrackerComponent& micPitchTracker,
                     std::string versionPropertiesResourcePath);
    ~MainSceneControl() override;

    void UpdateTranslation() override;
    void OnInjectionFinished() override;
    // This controller, its scene object, the recorder and the pitch sender, in this order.
    std::vector<Binding> GetBindings() override;
    void Inject(Injector& injector) override;
    void Update() override;
    void OnDestroy() override;

    void UpdateConnectionStatus(const ConnectEvent& connectEvent);
    void ToggleRecording();
    void OnRecordingStateChanged(bool isRecording);
    // Stores the field's text as the client name and reconnects, whether the name changed or not. A
    // name too long for a connect request is refused: not stored, the field marked and the reason
    // shown under it.
    void OnClientNameTextFieldSubmit();
    // Leaving the field submits a changed name.
    void OnClientNameTextFieldLeft();
    void OnMicProfileChanged();
    void UpdateRecordingDeviceInfo();
    void OnDevModeEnabledChanged(bool isEnabled);
    void InitTabGroup();

    // Song view and menu.
    void ShowSongList();
    void ShowMenu();
    void HideMenu();

    // The settings' profile gets the first device's name when its name is empty or not listed; with
    // no device at all the name becomes empty.
    static void SelectDefaultRecordingDevice(Settings& settings, const IMicrophone& microphone);
    // Hands the profile to the recorder unless the recorder already records its device at the rate
    // it would give: a profile that differs only in gain, noise suppression, delay or colour does
    // not disturb a running recording. Returns whether the recorder got the profile.
    static bool HandOverMicProfile(const std::shared_ptr<MicProfile>& profile, MicSampleRecorder& micSampleRecorder,
                                   const IMicrophone& microphone);

    ConnectionStatusControl& GetConnectionStatusControl() const { return *connectionStatusControl; }
    SongListControl& GetSongListControl() const { return *songListControl; }
    MainMenuControl& GetMainMenuControl() const { return *mainMenuControl; }
    MicInputMonitorControl& GetMicInputMonitorControl() const { return *micInputMonitorControl; }
    ScreenLayoutControl& GetScreenLayoutControl() const { return *screenLayoutControl; }
    AudioWaveFormVisualization* GetAudioWaveFormVisualization() const { return audioWaveFormVisualization.get(); }

private:
    void OnAudioWaveFormGeometryChanged();
    void ShowClientNameProblem(bool isRefused);

    MicSampleRecorder& micSampleRecorder;
    ClientSideMicDataSender& clientSideMicDataSender;
    SongListRequestor& songListRequestor;
    MicPitchTrackerComponent& micPitchTracker;
    std::string versionPropertiesResourcePath;

    Settings* settings = nullptr;
    ClientSideConnectRequestManager* clientSideConnectRequestManager = nullptr;
    TranslationManager* translationManager = nullptr;
    IMicrophone* microphone = nullptr;
    Injector* injector = nullptr;
    bool isInjected = false;

    QPointer<QLabel> sceneTitle;
    QPointer<QAbstractButton> toggleRecordingButton;
    QPointer<QLabel> recordingDeviceInfo;
    QPointer<QWidget> recordingDeviceColorIndicator;
    QPointer<QLabel> connectionInfoText;
    QPointer<QLineEdit> clientNameTextField;
    QPointer<QLabel> clientNameProblemText;
    bool isClientNameRefused = false;
    QPointer<QLabel> visualizeAudioLabel;
    QPointer<QCheckBox> visualizeAudioToggle;
    QPointer<QWidget> visualizeAudioToggleContainer;
    QPointer<QWidget> audioWaveForm;
    QPointer<QAbstractButton> showMicViewButton;
    QPointer<QWidget> micViewContainer;
    QPointer<QAbstractButton> showSongViewButton;
    QPointer<QWidget> songViewContainer;
    QPointer<QWidget> menuOverlay;

    std::unique_ptr<ConnectionStatusControl> connectionStatusControl;
    std::unique_ptr<SongListControl> songListControl;
    std::unique_ptr<MainMenuControl> mainMenuControl;
    std::unique_ptr<MicInputMonitorControl> micInputMonitorControl;
    std::unique_ptr<ScreenLayoutControl> screenLayoutControl;
    std::unique_ptr<TabGroupControl> tabGroupControl;
    std::unique_ptr<AudioWaveFormVisualization> audioWaveFormVisualization;
    // The recorder's samples change only while it records, and once more when it stops (they are
    // cleared): otherwise the last picture stands and no frame redraws it.
    bool isWaveFormOutdated = true;
    std::unique_ptr<QObject> clientNameBlurFilter;
    std::unique_ptr<ToggleRowControl> visualizeAudioToggleRow;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
