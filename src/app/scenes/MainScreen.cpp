#include "app/scenes/MainScreen.h"

#include "app/AppInfo.h"
#include "app/audio/AudioOutputSourceComponent.h"
#include "app/audio/MicPitchTrackerComponent.h"
#include "app/audio/MicSampleRecorder.h"
#include "app/audio/MicrophoneBinder.h"
#include "app/common/ApplicationManager.h"
#include "app/common/CommonSceneObjectsBinder.h"
#include "app/common/DontDestroyOnLoadManager.h"
#include "app/common/VocarixSceneInjectionManager.h"
#include "app/i18n/ApplyTranslationsOnSceneInjectionFinished.h"
#include "app/i18n/VocarixTranslationManager.h"
#include "app/network/ClientSideConnectRequestManager.h"
#include "app/network/ClientSideMicDataSender.h"
#include "app/network/SongListRequestor.h"
#include "app/scenes/main/MainSceneControl.h"
#include "app/scenes/MicProfileFollower.h"
#include "app/scenes/SettingsLoadProblemNotice.h"
#include "app/settings/SettingsManager.h"
#include "engine/audio/QtMicrophone.h"
#include "engine/ui/LayoutDocument.h"
#include "ui/UiToolkit.h"
#include "ui/fps/ShowFpsControl.h"

namespace vocarix {

std::vector<std::unique_ptr<SceneObject>> MainScreen::Create() {
    return Compose(true);
}

std::vector<std::unique_ptr<SceneObject>> MainScreen::CreateHeadless() {
    return Compose(false);
}

std::vector<std::unique_ptr<SceneObject>> MainScreen::Compose(bool withScreen) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    auto add = [&](const char* name, const char* tag) -> SceneObject& {
        roots.push_back(std::make_unique<SceneObject>(name, tag));
        return *roots.back();
    };

    // Kept across screens, with everything below it.
    SceneObject& kept = add("DontDestroyOnLoadManager", DontDestroyOnLoadManager::Tag);
    kept.AddComponent<DontDestroyOnLoadManager>();
    kept.AddChild("ClientSideConnectRequestManager").AddComponent<ClientSideConnectRequestManager>();
    kept.AddChild("TranslationManager").AddComponent<VocarixTranslationManager>();

    add("ApplicationManager", ApplicationManager::Tag).AddComponent<ApplicationManager>();
    add("SettingsManager", SettingsManager::Tag).AddComponent<SettingsManager>();

    // What lives in the window. Without it the binder binds no layout document and the wiring has
    // no root element; every object below works without one.
    if (withScreen) {
        SceneObject& layout = add("UIDocument", CommonSceneObjectsBinder::LayoutDocumentTag);
        layout.AddComponent<LayoutDocument>(LayoutPath,
                                            std::vector<std::string>{UiToolkit::ThemeStyleSheetPath, StyleSheetPath});
        layout.AddComponent<SettingsLoadProblemNotice>();
    }

    // The microphone: its capture, the recorder with its monitoring output and continuous pitch
    // tracking.
    SceneObject& recording = add("MicSampleRecorder", "");
    recording.AddComponent<MicrophoneBinder>(std::make_unique<QtMicrophone>());
    recording.AddComponent<AudioOutputSourceComponent>();
    MicSampleRecorder& micSampleRecorder = recording.AddComponent<MicSampleRecorder>();
    MicPitchTrackerComponent& micPitchTracker = recording.AddComponent<MicPitchTrackerComponent>();

    // The game's microphone: the recorder's samples as pitch messages per beat of the game's song.
    ClientSideMicDataSender& clientSideMicDataSender =
        add("ClientSideMicrophoneDataSender", ClientSideMicDataSender::Tag)
            .AddComponent<ClientSideMicDataSender>(&micSampleRecorder);

    if (withScreen) {
        // The screen's controller with the song list it shows (it hands the settings' mic profile to
        // the recorder), and the frame rate in developer mode.
        SceneObject& mainScene = add("MainSceneControl", "");
        SongListRequestor& songListRequestor = mainScene.AddComponent<SongListRequestor>();
        mainScene.AddComponent<MainSceneControl>(micSampleRecorder, clientSideMicDataSender, songListRequestor,
                                                 micPitchTracker, AppInfo::VersionPropertiesResourcePath);
        mainScene.AddComponent<ShowFpsControl>();
    } else {
        recording.AddComponent<MicProfileFollower>(micSampleRecorder);
    }

    // Last, so that every duplicate is gone and every kept object adopted before the wiring runs.
    SceneObject& injection = add("SceneInjectionManager", VocarixSceneInjectionManager::Tag);
    injection.AddComponent<CommonSceneObjectsBinder>();
    injection.AddComponent<ApplyTranslationsOnSceneInjectionFinished>();
    injection.AddComponent<VocarixSceneInjectionManager>();
    return roots;
}

}  // namespace vocarix
