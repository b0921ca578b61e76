#include "app/scenes/main/MainSceneControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

#include "app/R/Messages.h"
#include "app/R/UssClasses.h"
#include "app/R/UxmlNames.h"
#include "app/audio/MicPitchTrackerComponent.h"
#include "app/audio/MicSampleRecorder.h"
#include "app/network/ClientSideConnectRequestManager.h"
#include "app/network/ClientSideMicDataSender.h"
#include "app/network/SongListRequestor.h"
#include "app/scenes/main/ConnectionStatusControl.h"
#include "app/scenes/main/MainMenuControl.h"
#include "app/scenes/main/MicInputMonitorControl.h"
#include "app/scenes/main/ScreenLayoutControl.h"
#include "app/scenes/main/SongListControl.h"
#include "app/settings/Settings.h"
#include "core/logging/Console.h"
#include "core/network/ConnectRequestUtils.h"
#include "core/util/FrameClock.h"
#include "engine/audio/IMicrophone.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/Injector.h"
#include "engine/platform/ScreenSleep.h"
#include "engine/ui/ElementEvents.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/StyleClasses.h"
#include "ui/audio/AudioWaveFormVisualization.h"
#include "ui/tabs/TabGroupControl.h"
#include "ui/texture/DynamicTexture.h"
#include "ui/toggle/ToggleRowControl.h"

namespace vocarix {

namespace {

// The client name is submitted when the field loses the focus to another part of the screen; the
// window losing the focus (the user switching apps) is no such blur.
class BlurFilter : public QObject {
public:
    explicit BlurFilter(std::function<void()> onBlur) : onBlur(std::move(onBlur)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                onBlur();
            }
        }
        return false;
    }

private:
    std::function<void()> onBlur;
};

QString Translated(std::string_view key) {
    return QString::fromStdString(TranslationManager::GetTranslation(key));
}

}  // namespace

MainSceneControl::MainSceneControl(MicSampleRecorder& micSampleRecorder,
                                   ClientSideMicDataSender& clientSideMicDataSender,
                                   SongListRequestor& songListRequestor, MicPitchTrackerComponent& micPitchTracker,
                                   std::string versionPropertiesResourcePath)
    : micSampleRecorder(micSampleRecorder),
      clientSideMicDataSender(clientSideMicDataSender),
      songListRequestor(songListRequestor),
      micPitchTracker(micPitchTracker),
      versionPropertiesResourcePath(std::move(versionPropertiesResourcePath)),
      connectionStatusControl(std::make_unique<ConnectionStatusControl>()),
      songListControl(std::make_unique<SongListControl>(songListRequestor)),
      mainMenuControl(std::make_unique<MainMenuControl>()),
      micInputMonitorControl(std::make_unique<MicInputMonitorControl>(micSampleRecorder, micPitchTracker)),
      screenLayoutControl(std::make_unique<ScreenLayoutControl>()),
      tabGroupControl(std::make_unique<TabGroupControl>()) {}

MainSceneControl::~MainSceneControl() {
    subscriptions.Dispose();
}

std::vector<Binding> MainSceneControl::GetBindings() {
    return {Binding::Of(this), Binding::Of(&GetSceneObject()), Binding::Of(&micSampleRecorder),
            Binding::Of(&clientSideMicDataSender)};
}

void MainSceneControl::Inject(Injector& newInjector) {
    namespace N = R::UxmlNames;
    injector = &newInjector;
    settings = &newInjector.Get<Settings>();
    clientSideConnectRequestManager = &newInjector.Get<ClientSideConnectRequestManager>();
    translationManager = &newInjector.Get<TranslationManager>();
    microphone = &newInjector.Get<IMicrophone>();
    sceneTitle = &newInjector.GetElement<QLabel>(N::sceneTitle);
    toggleRecordingButton = &newInjector.GetElement<QAbstractButton>(N::toggleRecordingButton);
    recordingDeviceInfo = &newInjector.GetElement<QLabel>(N::recordingDeviceInfo);
    recordingDeviceColorIndicator = &newInjector.GetElement<QWidget>(N::recordingDeviceColorIndicator);
    connectionInfoText = &newInjector.GetElement<QLabel>(N::connectionInfoText);
    clientNameTextField = &newInjector.GetElement<QLineEdit>(N::clientNameTextField);
    clientNameProblemText = &newInjector.GetElement<QLabel>(N::clientNameProblemText);
    visualizeAudioLabel = &newInjector.GetElement<QLabel>(N::visualizeAudioLabel);
    visualizeAudioToggle = &newInjector.GetElement<QCheckBox>(N::visualizeAudioToggle);
    visualizeAudioToggleContainer = &newInjector.GetElement<QWidget>(N::visualizeAudioToggleContainer);
    audioWaveForm = &newInjector.GetElement<QWidget>(N::audioWaveForm);
    showMicViewButton = &newInjector.GetElement<QAbstractButton>(N::showMicViewButton);
    micViewContainer = &newInjector.GetElement<QWidget>(N::micViewContainer);
    showSongViewButton = &newInjector.GetElement<QAbstractButton>(N::showSongViewButton);
    songViewContainer = &newInjector.GetElement<QWidget>(N::songViewContainer);
    menuOverlay = &newInjector.GetElement<QWidget>(N::menuOverlay);
    connectionStatusControl->Inject(newInjector);
    songListControl->Inject(newInjector);
    mainMenuControl->Inject(newInjector);
    micInputMonitorControl->Inject(newInjector);
    screenLayoutControl->Inject(newInjector);
    isInjected = true;
}

void MainSceneControl::OnInjectionFinished() {
    // 1. A stored device that is gone gives way to the first one.
    SelectDefaultRecordingDevice(*settings, *microphone);
    // 2. The menu is always displayed; its position shows or hides it.
    ElementExtensions::ShowByDisplay(*menuOverlay);
    // 3. The settings' profile, compared by identity once per frame. The observation holds the last
    // profile it saw, so no later profile can take its address and pass for the same one.
    subscriptions.Add(
        ObserveEveryValueChanged([this] { return std::shared_ptr<const MicProfile>(settings->MicProfile); },
                                 [this](const std::shared_ptr<const MicProfile>&) { OnMicProfileChanged(); }));
    // 4. and 5. The recorder's state and rate.
    subscriptions.Add(
        micSampleRecorder.IsRecording().Subscribe([this](bool isRecording) { OnRecordingStateChanged(isRecording); }));
    subscriptions.Add(micSampleRecorder.FinalSampleRate().Subscribe([this](int) { UpdateRecordingDeviceInfo(); }));
    // 6. and 7. Not connected yet.
    connectionStatusControl->ShowInitialState();
    // 8. The recording button.
    subscriptions.Add(
        ElementExtensions::RegisterCallbackButtonTriggered(*toggleRecordingButton, [this] { ToggleRecording(); }));
    // 9. The client name: submitted with Return and when the field is left.
    clientNameTextField->setText(QString::fromStdString(settings->ClientName));
    QObject::connect(clientNameTextField, &QLineEdit::returnPressed, clientNameTextField,
                     [this] { OnClientNameTextFieldSubmit(); });
    clientNameBlurFilter = std::make_unique<BlurFilter>([this] { OnClientNameTextFieldLeft(); });
    clientNameTextField->installEventFilter(clientNameBlurFilter.get());
    // A name from the settings file that no request can carry is said at once.
    ShowClientNameProblem(!ConnectRequestUtils::ClientNameFitsInConnectRequest(settings->ClientName));
    // 10. The wave form and its switch.
    // The wave form belongs to the elements shown only while connected: before the first connection
    // its setting does not show it (an empty box while the game is being looked for).
    visualizeAudioToggle->setChecked(settings->ShowAudioWaveForm);
    ElementExtensions::SetVisibleByDisplay(
        *audioWaveForm, settings->ShowAudioWaveForm && connectionStatusControl->GetView().IsConnected);
    QObject::connect(visualizeAudioToggle, &QCheckBox::toggled, visualizeAudioToggle, [this](bool isChecked) {
        ElementExtensions::SetVisibleByDisplay(*audioWaveForm, isChecked);
        settings->ShowAudioWaveForm = isChecked;
    });
    // The switch alone is too small to hit: its label and the rest of the row toggle it too.
    visualizeAudioToggleRow = std::make_unique<ToggleRowControl>(*visualizeAudioToggleContainer, *visualizeAudioToggle);
    // 11. The connection.
    subscriptions.Add(clientSideConnectRequestManager->ConnectEventStream().Subscribe(
        [this](const ConnectEvent& connectEvent) { UpdateConnectionStatus(connectEvent); }));
    // 12. and 15. The song list and its search field.
    songListControl->OnInjectionFinished();
    // 14. The wave form's texture, once the element has a size (and anew when its size changes).
    subscriptions.Add(
        ElementEvents::RegisterGeometryChangedCallback(*audioWaveForm, [this] { OnAudioWaveFormGeometryChanged(); }));
    // 16. The two views.
    InitTabGroup();
    // 13. and 17. The menu with the version information.
    mainMenuControl->InitMenu(versionPropertiesResourcePath,
                              [this](bool isEnabled) { OnDevModeEnabledChanged(isEnabled); });
    micInputMonitorControl->OnInjectionFinished();
    screenLayoutControl->OnInjectionFinished();
}

void MainSceneControl::SelectDefaultRecordingDevice(Settings& settings, const IMicrophone& microphone) {
    const std::vector<std::string> devices = microphone.GetDevices();
    const std::string name = settings.MicProfile && settings.MicProfile->Name ? *settings.MicProfile->Name : "";
    if (name.empty() || std::find(devices.begin(), devices.end(), name) == devices.end()) {
        settings.SetMicProfileName(devices.empty() ? std::string() : devices.front());
    }
}

void MainSceneControl::UpdateTranslation() {
    if (!isInjected) {
        return;
    }
    sceneTitle->setText(Translated(R::Messages::companionApp_title));
    // The status line shows the current state in the new language.
    connectionStatusControl->UpdateTranslation();
    visualizeAudioLabel->setText(Translated(R::Messages::companionApp_visualizeMicInput));
    // The switch has no text of its own; a screen reader names it by its label.
    visualizeAudioToggle->setAccessibleName(visualizeAudioLabel->text());
    showMicViewButton->setText(Translated(R::Messages::companionApp_button_showMicrophone));
    showSongViewButton->setText(Translated(R::Messages::companionApp_button_showSongs));
    ShowClientNameProblem(isClientNameRefused);
    mainMenuControl->UpdateTranslation();
    songListControl->UpdateTranslation();
}

void MainSceneControl::UpdateConnectionStatus(const ConnectEvent& connectEvent) {
    connectionStatusControl->ApplyConnectEvent(connectEvent);
    if (connectEvent.IsSuccess) {
        // The connected group includes the wave form, which follows its own setting.
        ElementExtensions::SetVisibleByDisplay(*audioWaveForm, settings->ShowAudioWaveForm);
        toggleRecordingButton->setFocus(Qt::OtherFocusReason);
    }
}

void MainSceneControl::ToggleRecording() {
    if (micSampleRecorder.IsRecording().Value()) {
        micSampleRecorder.StopRecording();
    } else {
        micSampleRecorder.StartRecording();
    }
}

void MainSceneControl::OnRecordingStateChanged(bool isRecording) {
    isWaveFormOutdated = true;
    StyleClasses::Set(*toggleRecordingButton, StopRecordingButtonStyleClass, isRecording);
    if (isRecording) {
        Console::Log("Screen sleep timeout set to never sleep while recording");
        ScreenSleep::SetSleepTimeout(ESleepTimeout::NeverSleep);
    } else {
        Console::Log("Screen sleep timeout set to the system setting");
        ScreenSleep::SetSleepTimeout(ESleepTimeout::SystemSetting);
    }
}

void MainSceneControl::OnClientNameTextFieldSubmit() {
    const std::string clientName = clientNameTextField->text().toStdString();
    // A name the connect request cannot carry would leave the app looking for the game for ever.
    if (!ConnectRequestUtils::ClientNameFitsInConnectRequest(clientName)) {
        ShowClientNameProblem(true);
        return;
    }
    ShowClientNameProblem(false);
    settings->ClientName = clientName;
    clientSideConnectRequestManager->CloseConnectionAndReconnect();
}

void MainSceneControl::ShowClientNameProblem(bool isRefused) {
    isClientNameRefused = isRefused;
    clientNameProblemText->setText(isRefused ? Translated(R::Messages::companionApp_clientName_error_tooLong)
                                             : QString());
    ElementExtensions::SetVisibleByDisplay(*clientNameProblemText, isRefused);
    StyleClasses::Set(*clientNameTextField, R::UssClasses::error, isRefused);
}

void MainSceneControl::OnClientNameTextFieldLeft() {
    // A new connection moves the focus to the record button, so the field loses it: an unchanged
    // name must not end that connection again (it would reconnect for ever).
    if (clientNameTextField->text().toStdString() != settings->ClientName) {
        OnClientNameTextFieldSubmit();
    }
}

void MainSceneControl::OnMicProfileChanged() {
    HandOverMicProfile(settings->MicProfile, micSampleRecorder, *microphone);
    UpdateRecordingDeviceInfo();
}

bool MainSceneControl::HandOverMicProfile(const std::shared_ptr<MicProfile>& profile,
                                          MicSampleRecorder& micSampleRecorder, const IMicrophone& microphone) {
    const std::shared_ptr<const MicProfile>& recorderProfile = micSampleRecorder.GetMicProfile();
    if (profile && recorderProfile && recorderProfile->Name == profile->Name) {
        const int sampleRate =
            MicSampleRecorder::GetFinalSampleRate(microphone, profile->Name.value_or(""), profile->SampleRate);
        if (sampleRate == micSampleRecorder.FinalSampleRate().Value()) {
            return false;
        }
    }
    micSampleRecorder.SetMicProfile(profile);
    return true;
}

void MainSceneControl::UpdateRecordingDeviceInfo() {
    const std::shared_ptr<MicProfile>& profile = settings->MicProfile;
    if (!profile) {
        return;
    }
    recordingDeviceInfo->setText(QString("Sample Rate:%1Hz, Delay: %2ms, Amp: %3, Supp: %4")
                                     .arg(micSampleRecorder.FinalSampleRate().Value())
                                     .arg(profile->DelayInMillis)
                                     .arg(profile->Amplification)
                                     .arg(profile->NoiseSuppression));
    // The colour is data, not look: only the background comes from here, the rest from the style sheet.
    const Color32 color = profile->Color;
    recordingDeviceColorIndicator->setStyleSheet(QString("#%1 { background-color: rgba(%2, %3, %4, %5); }")
                                                     .arg(recordingDeviceColorIndicator->objectName())
                                                     .arg(color.r)
                                                     .arg(color.g)
                                                     .arg(color.b)
                                                     .arg(color.a / 255.0));
}

void MainSceneControl::OnDevModeEnabledChanged(bool isEnabled) {
    ElementExtensions::SetVisibleByDisplay(*recordingDeviceInfo, isEnabled);
    ElementExtensions::SetVisibleByDisplay(*connectionInfoText, isEnabled);
}

void MainSceneControl::InitTabGroup() {
    tabGroupControl->SetAllowNoContainerVisible(false);
    tabGroupControl->AddTabGroupButton(*showMicViewButton, *micViewContainer);
    tabGroupControl->AddTabGroupButton(*showSongViewButton, *songViewContainer);
    tabGroupControl->ShowContainer(micViewContainer);
    showMicViewButton->setChecked(true);
    subscriptions.Add(ElementExtensions::RegisterCallbackButtonTriggered(*showSongViewButton, [this] {
        micSampleRecorder.StopRecording();
        songListControl->ClearSearchText();
        ShowSongList();
    }));
}

void MainSceneControl::ShowSongList() {
    songListControl->ShowSongList();
}

void MainSceneControl::ShowMenu() {
    mainMenuControl->ShowMenu();
}

void MainSceneControl::HideMenu() {
    mainMenuControl->HideMenu();
}

void MainSceneControl::OnAudioWaveFormGeometryChanged() {
    const QSize size = DynamicTexture::ScreenPixelSize(*audioWaveForm);
    if (size.width() <= 0 || size.height() <= 0) {
        return;
    }
    isWaveFormOutdated = true;
    if (!audioWaveFormVisualization) {
        audioWaveFormVisualization = std::make_unique<AudioWaveFormVisualization>(*audioWaveForm);
        // The bars take the element's text colour from the style sheet.
        const QColor color = audioWaveForm->palette().color(QPalette::WindowText);
        audioWaveFormVisualization->WaveformColor =
            FloatColor{static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                       static_cast<float>(color.blueF()), static_cast<float>(color.alphaF())};
    } else if (audioWaveFormVisualization->GetTexture().TextureWidth() != size.width() ||
               audioWaveFormVisualization->GetTexture().TextureHeight() != size.height()) {
        audioWaveFormVisualization->Resize(size.width(), size.height());
    }
}

void MainSceneControl::Update() {
    if (!isInjected) {
        return;
    }
    // Nothing is drawn while the wave form cannot be seen (hidden, or its view is), nor when the
    // samples have not changed since the last picture.
    if (audioWaveFormVisualization && audioWaveForm->isVisible() &&
        (isWaveFormOutdated || micSampleRecorder.IsRecording().Value())) {
        audioWaveFormVisualization->DrawWaveFormMinAndMaxValues(micSampleRecorder.MicSamples());
        isWaveFormOutdated = false;
    }
    micInputMonitorControl->Update(FrameClock::GetDeltaTimeInSeconds());
}

void MainSceneControl::OnDestroy() {
    subscriptions.Dispose();
    audioWaveFormVisualization.reset();
}

}  // namespace vocarix
