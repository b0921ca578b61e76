/*
 * Builds the app's main screen from real scene objects inside the test process and lets a test
 * drive it one frame at a time. SetUp resets the shared scene manager and clock and fills in the
 * settings and microphone. LoadScreen then creates the scene objects, hands them to the scene
 * manager and shows the layout in a window. After that a test clicks, types or publishes connect
 * events, runs frames, and reads the widgets back by name. Settings meant to be there when the
 * screen loads must be changed before LoadScreen; the scene pointers can be used only after it.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioOutputSourceComponent.h"
#include "app/audio/MicPitchTrackerComponent.h"
#include "app/audio/MicSampleRecorder.h"
#include "app/i18n/ApplyTranslationsOnSceneInjectionFinished.h"
#include "app/network/ClientSideConnectRequestManager.h"
#include "app/network/ClientSideMicDataSender.h"
#include "app/network/SongListRequestor.h"
#include "app/scenes/MainScreen.h"
#include "app/scenes/main/MainSceneControl.h"
#include "app/settings/Settings.h"
#include "core/settings/ISettings.h"
#include "core/util/FrameClock.h"
#include "engine/audio/ScriptedMicrophone.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/SceneInjectionManager.h"
#include "engine/network/QtHttpClient.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/LayoutDocument.h"
#include "support/ConsoleLogRecorder.h"
#include "support/LocalHttpServer.h"
#include "ui/UiToolkit.h"
#include "ui/fps/ShowFpsControl.h"

namespace vocarix::test {

// Offers the objects a real run gets from the app's binder: the settings, the connect-request
// manager (never started here: tests publish its connect events), the translations and the
// microphone.
class MainScreenTestBinder : public Component, public IBinder {
public:
    MainScreenTestBinder(Settings& settings, ClientSideConnectRequestManager& manager, IMicrophone& microphone)
        : settings(settings), manager(manager), microphone(microphone) {}
    // The settings are bound twice, as their concrete type and as ISettings, so both kinds of
    // request reach the same object. The value of document is read during this call, so it has to
    // be set by then.
    std::vector<Binding> GetBindings() override {
        return {Binding::Of(&settings),
                Binding::As<ISettings>(&settings),
                Binding::Of(&manager),
                Binding::As<IMicrophone>(&microphone),
                Binding::Of(GetSceneObject().GetComponent<TranslationManager>()),
                Binding::Of(document)};
    }
    // Assigned by LoadScreen once the layout object exists, because the binder is created before
    // it. Not owned here.
    LayoutDocument* document = nullptr;

private:
    // References to members of the fixture, which must outlive the scene that holds this binder.
    Settings& settings;
    ClientSideConnectRequestManager& manager;
    IMicrophone& microphone;
};

// The main screen as the app builds it (the real layout, style sheets, controller and controls),
// with a scripted microphone ("Mic A", "Mic B"), a real local HTTP server as the game's, and frames
// run by the test. The window is shown offscreen at 400 x 800.
class MainScreenFixture : public ::testing::Test {
protected:
    static constexpr const char* SongListPath = "/api/rest/songs";

    void SetUp() override {
        // A function-local static runs its initializer once per process, so the toolkit is set up
        // by the first test and left alone by the later ones. The comma expression only supplies a
        // value to store.
        static const bool toolkit = (UiToolkit::Initialize(), true);
        (void)toolkit;
        // The scene manager and the frame clock are shared by the whole process, so what an
        // earlier test left there is cleared before this one adds its own state.
        SceneManager::Instance().ResetForTests();
        FrameClock::Reset();
        microphone.AddDevice("Mic A", 0, 48000);
        microphone.AddDevice("Mic B", 0, 0);
        microphone.SetSamplesOnStart({0.0f});
        settings.ClientName = "Mia";
        settings.ClientId = "main-screen-test";
    }
    void TearDown() override {
        // The order matters: the scene manager is reset while the window still exists, because Qt
        // deletes a window's child widgets with it and the layout's root element is such a child.
        // Work still queued for the main thread then runs while the fixture's members are alive.
        SceneManager::Instance().ResetForTests();
        MainThreadDispatcher::Drain();
        window.reset();
    }

    // Builds and wires the screen; runs one frame.
    void LoadScreen() {
        window = std::make_unique<QWidget>();
        std::vector<std::unique_ptr<SceneObject>> roots;
        // Returns a reference to the heap object, not to the vector's slot, so it stays valid when
        // the vector grows.
        auto add = [&](const char* name) -> SceneObject& {
            roots.push_back(std::make_unique<SceneObject>(name));
            return *roots.back();
        };
        SceneObject& common = add("Common");
        common.AddComponent<TranslationManager>();
        auto& binder = common.AddComponent<MainScreenTestBinder>(settings, connectRequestManager, microphone);
        document = &add("UIDocument")
                        .AddComponent<LayoutDocument>(
                            MainScreen::LayoutPath,
                            std::vector<std::string>{UiToolkit::ThemeStyleSheetPath, MainScreen::StyleSheetPath});
        binder.document = document;
        SceneObject& recording = add("MicSampleRecorder");
        recording.AddComponent<AudioOutputSourceComponent>();
        // The recorder is created before the sender, and the recorder, sender, requestor and
        // tracker before the main control, since each is passed to the constructor of what uses
        // it.
        recorder = &recording.AddComponent<MicSampleRecorder>();
        MicPitchTrackerComponent& tracker = recording.AddComponent<MicPitchTrackerComponent>();
        ClientSideMicDataSender& sender = add("Sender").AddComponent<ClientSideMicDataSender>(recorder);
        SceneObject& mainScene = add("MainSceneControl");
        requestor = &mainScene.AddComponent<SongListRequestor>(std::make_unique<QtHttpClient>(3000, 8 * 1024 * 1024));
        control = &mainScene.AddComponent<MainSceneControl>(*recorder, sender, *requestor, tracker,
                                                            VOCARIX_SOURCE_DIR "/tests/app/scenes/version.properties");
        fpsControl = &mainScene.AddComponent<ShowFpsControl>();
        SceneObject& injection = add("SceneInjectionManager");
        injection.AddComponent<ApplyTranslationsOnSceneInjectionFinished>();
        injection.AddComponent<SceneInjectionManager>();
        // The scene manager takes over the objects here. Moving the vector moves only the owning
        // pointers, so the addresses kept above still name the same objects.
        SceneManager::Instance().LoadScreen(std::move(roots));
        QWidget& root = document->GetRootElement();
        // Qt hides a widget when its parent changes, which is why the root element gets its own
        // show() below, besides the window's.
        root.setParent(window.get());
        root.resize(400, 800);
        window->resize(400, 800);
        window->show();
        root.show();
        Frame();
    }

    // Advances the clock first, so that everything run afterwards sees the new time: queued
    // main-thread work, value observers, scene updates and finally Qt's events. Time is simulated:
    // 30 calls with the default step add one second, however long they really take.
    void Frame(double deltaTimeInSeconds = 1.0 / 30) {
        frameTime += deltaTimeInSeconds;
        FrameClock::BeginFrame(frameTime, deltaTimeInSeconds);
        MainThreadDispatcher::Drain();
        FrameValueObservers::PollAll();
        SceneManager::Instance().Update();
        QApplication::processEvents();
    }
    // Frames until the condition holds (at most ten seconds).
    bool FramesUntil(const std::function<bool()>& condition) {
        // The condition is tested after a frame, so at least one frame runs even if it already
        // held. The limit is real time, while each pass adds 1/30 second of simulated time.
        // Returns false when the limit is reached.
        return QTest::qWaitFor(
            [&] {
                Frame();
                return condition();
            },
            10000);
    }

    template <class W = QWidget>
    W& Element(const char* name) const {
        // The search goes through all descendants and needs both the name and the type to match,
        // so an element of another type counts as missing. The exception makes the test fail with
        // the name it asked for.
        W* element = document->GetRootElement().findChild<W*>(name);
        if (element == nullptr) {
            throw std::runtime_error(std::string("no element ") + name);
        }
        return *element;
    }
    // Tries a label, then a button, and takes anything else as a line edit, so the named element
    // has to be one of these.
    std::string Text(const char* name) const {
        QWidget& element = Element(name);
        if (auto* label = qobject_cast<QLabel*>(&element)) {
            return label->text().toStdString();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(&element)) {
            return button->text().toStdString();
        }
        return qobject_cast<QLineEdit*>(&element)->text().toStdString();
    }
    // Shown by display and by all its ancestors: what a person can see.
    bool Seen(const char* name) const { return Element(name).isVisible(); }
    void Click(const char* name) { QTest::mouseClick(&Element(name), Qt::LeftButton); }

    void Publish(const ConnectEvent& connectEvent) { connectRequestManager.ConnectEventStream().OnNext(connectEvent); }
    static ConnectEvent Failed(int count, std::string errorMessage = {}) {
        ConnectEvent event;
        event.ConnectRequestCount = count;
        event.ErrorMessage = std::move(errorMessage);
        return event;
    }
    ConnectEvent Connected(int httpServerPort = 0) const {
        ConnectEvent event;
        event.IsSuccess = true;
        event.ServerIpEndPoint = IpEndPoint{"127.0.0.1", 34567};
        event.MessagingPort = 40000;
        // Zero selects the fixture's own server, so that song requests arrive at httpServer; any
        // other port is passed on as given.
        event.HttpServerPort = httpServerPort != 0 ? httpServerPort : httpServer.GetPort();
        return event;
    }
    static std::string Translation(std::string_view key) { return TranslationManager::GetTranslation(key); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ConsoleLogRecorder log;
    ScriptedMicrophone microphone;
    Settings settings;
    ClientSideConnectRequestManager connectRequestManager;
    LocalHttpServer httpServer;
    std::unique_ptr<QWidget> window;
    // These pointers are null until LoadScreen sets them. The scene objects own what they point
    // to, so they must not be used once TearDown has reset the scene.
    LayoutDocument* document = nullptr;
    MicSampleRecorder* recorder = nullptr;
    SongListRequestor* requestor = nullptr;
    MainSceneControl* control = nullptr;
    ShowFpsControl* fpsControl = nullptr;
    // Sum of all steps passed to Frame. It starts at zero with each test, as GoogleTest creates a
    // new fixture object every time.
    double frameTime = 0;
};

}  // namespace vocarix::test
