/*
 * Drives the loaded main screen from both sides, with connection events as they come from the game
 * and with clicks and keys as they come from a person, and reads the outcome from the widgets, the
 * settings, the recorder and a scripted microphone. Values put into the settings before LoadScreen
 * act as stored ones. Tests that need the recording button or the wave form publish a connection
 * first, because both are hidden without one. Where the screen follows a value that was changed
 * from outside, a frame passes before the result is read.
 */
#include "app/scenes/main/MainSceneControl.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "MainScreenFixture.h"
#include "app/R/Messages.h"
#include "app/scenes/main/ConnectionStatusControl.h"
#include "engine/platform/ScreenSleep.h"
#include "engine/ui/StyleClasses.h"
#include "ui/audio/AudioWaveFormVisualization.h"

using namespace vocarix;
using vocarix::test::MainScreenFixture;

namespace {

using MainSceneControlTest = MainScreenFixture;

}  // namespace

// One long sequence on a single screen: the hint and the error text of one event are still there
// at the next, so the steps cannot be reordered.
TEST_F(MainSceneControlTest, TheConnectionPartShowsEveryRowOfTheConnectionTable) {
    LoadScreen();
    // Before any event: looking for the game, nothing that needs the game.
    EXPECT_EQ(Text("connectionStatusText"), Translation(R::Messages::companionApp_connecting));
    EXPECT_TRUE(Seen("connectingPlaceholder"));
    EXPECT_FALSE(Seen("toggleRecordingButton"));
    EXPECT_FALSE(Seen("audioWaveForm")) << "the wave form needs the game too";
    EXPECT_FALSE(Seen("connectionThroubleshootingText"));
    EXPECT_FALSE(Seen("serverErrorResponseText"));
    EXPECT_TRUE(Seen("clientNameTextField"));

    // Counts 1 to 3 still show the searching picture. The fourth failure swaps it for the hint.
    for (int count = 1; count <= 3; ++count) {
        Publish(Failed(count));
        EXPECT_EQ(Text("connectionStatusText"),
                  TranslationManager::GetTranslation(R::Messages::companionApp_connectingWithFailedAttempts, "count",
                                                     std::to_string(count)));
        EXPECT_FALSE(Seen("connectionThroubleshootingText")) << count;
        EXPECT_TRUE(Seen("connectingPlaceholder")) << count;
    }
    Publish(Failed(4));
    EXPECT_TRUE(Seen("connectionThroubleshootingText"));
    EXPECT_FALSE(Seen("connectingPlaceholder")) << "the hint takes the searching picture's room";
    EXPECT_EQ(Text("connectionThroubleshootingText"), Translation(R::Messages::companionApp_troubleShootingHints));
    EXPECT_EQ(Text("connectionInfoText"), "Not connected");

    // The game refuses: its text is shown as it came, as plain text.
    Publish(Failed(0, "<b>Game is full</b>"));
    // A count of 0 reads as plain connecting even though the event carries an error text.
    EXPECT_EQ(Text("connectionStatusText"), Translation(R::Messages::companionApp_connecting));
    EXPECT_TRUE(Seen("connectionThroubleshootingText")) << "a reconnect keeps the hint";
    ASSERT_TRUE(Seen("serverErrorResponseText"));
    EXPECT_EQ(Text("serverErrorResponseText"), "<b>Game is full</b>");
    // The text comparison alone would not notice a rich text label: text() returns the tags either
    // way, but a label that detects the format itself would draw the words in bold.
    EXPECT_EQ(Element<QLabel>("serverErrorResponseText").textFormat(), Qt::PlainText);
    Publish(Failed(5));
    EXPECT_EQ(Text("serverErrorResponseText"), "<b>Game is full</b>") << "a later failure without text keeps it";

    Publish(Connected());
    EXPECT_EQ(Text("connectionStatusText"),
              TranslationManager::GetTranslation(R::Messages::companionApp_connectedTo, "remote", "127.0.0.1"));
    EXPECT_EQ(Text("connectionInfoText"), "Connected to 127.0.0.1:34567");
    EXPECT_TRUE(Seen("toggleRecordingButton"));
    EXPECT_TRUE(Seen("audioWaveForm"));
    EXPECT_FALSE(Seen("connectingPlaceholder"));
    EXPECT_FALSE(Seen("connectionThroubleshootingText"));
    EXPECT_FALSE(Seen("serverErrorResponseText"));
    EXPECT_EQ(window->focusWidget(), &Element("toggleRecordingButton")) << "the recording button has the focus";

    // A change of language rewrites the status of the current state, not "connecting".
    settings.SetLanguage(SystemLanguage::German);
    // The language is changed in the settings and not through the menu, so a frame passes before
    // the text is read.
    Frame();
    EXPECT_EQ(Text("connectionStatusText"), "Verbunden mit 127.0.0.1");

    Publish(Failed(0));
    EXPECT_FALSE(Seen("toggleRecordingButton"));
    // The picture is back, and not the hint, because the connection in between cleared the hint.
    EXPECT_TRUE(Seen("connectingPlaceholder"));
}

TEST_F(MainSceneControlTest, TheRecordingButtonStartsAndStopsAndTheScreenStaysOnWhileRecording) {
    settings.MicProfile->Name = "Mic A";
    LoadScreen();
    Publish(Connected());
    QWidget& button = Element("toggleRecordingButton");

    Click("toggleRecordingButton");
    ASSERT_TRUE(recorder->IsRecording().Value());
    // The style class is what marks the button as a stop button, so it is checked against the
    // recorder's state after each change.
    EXPECT_TRUE(StyleClasses::Has(button, "stopRecordingButton"));
    EXPECT_EQ(ScreenSleep::GetSleepTimeout(), ESleepTimeout::NeverSleep);

    Click("toggleRecordingButton");
    EXPECT_FALSE(recorder->IsRecording().Value());
    EXPECT_FALSE(StyleClasses::Has(button, "stopRecordingButton"));
    EXPECT_EQ(ScreenSleep::GetSleepTimeout(), ESleepTimeout::SystemSetting);

    // Whoever starts the recording (the game), the button follows.
    recorder->StartRecording();
    // No frame runs between the start and this check, so the button must follow the recorder's
    // state directly.
    EXPECT_TRUE(StyleClasses::Has(button, "stopRecordingButton"));
    QTest::keyClick(&button, Qt::Key_Return);
    EXPECT_FALSE(recorder->IsRecording().Value()) << "Return on the focused button toggles too";
}

TEST_F(MainSceneControlTest, TheClientNameIsStoredAndReconnectsOnSubmitAndOnLeavingTheFieldChanged) {
    LoadScreen();
    // The callback writes into this vector by reference, so it is declared before the subscription
    // and outlives it.
    std::vector<ConnectEvent> events;
    Subscription subscription = connectRequestManager.ConnectEventStream().Subscribe(
        [&](const ConnectEvent& event) { events.push_back(event); });
    auto& field = Element<QLineEdit>("clientNameTextField");
    EXPECT_EQ(field.text(), "Mia");

    field.setFocus();
    // With the old text selected, the typed keys replace "Mia" and are not added to it.
    field.selectAll();
    QTest::keyClicks(&field, "Mia & Tom");
    EXPECT_EQ(settings.ClientName, "Mia") << "typing alone stores nothing";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(settings.ClientName, "Mia & Tom");
    ASSERT_EQ(events.size(), 1u);
    // The event of a reconnect reports the connection as gone; no new connection is made in this
    // test.
    EXPECT_FALSE(events[0].IsSuccess);

    // Leaving the field unchanged keeps the connection (a new connection takes the focus from the
    // field, which must not reconnect again); the window losing the focus does nothing either.
    QFocusEvent leftField(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event directly and returns after it was handled, so the count can be
    // read at once. The field does not really lose the focus.
    QApplication::sendEvent(&field, &leftField);
    EXPECT_EQ(events.size(), 1u);
    // The cursor stands at the end, so the field now holds "Mia & Tom!" while the settings still
    // hold "Mia & Tom".
    QTest::keyClicks(&field, "!");
    QFocusEvent windowDeactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // The text differs from the stored name here, so only the reason of the event keeps the count
    // at 1. The same changed text with the Tab reason raises it to 2 below.
    QApplication::sendEvent(&field, &windowDeactivated);
    EXPECT_EQ(events.size(), 1u);
    // Leaving it changed stores the name and reconnects.
    QApplication::sendEvent(&field, &leftField);
    EXPECT_EQ(settings.ClientName, "Mia & Tom!");
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(MainSceneControlTest, TheWaveFormSwitchHidesTheWaveFormAndIsStored) {
    LoadScreen();
    Publish(Connected());
    ASSERT_TRUE(Seen("audioWaveForm"));
    // The visualization may not exist yet right after connecting, so frames run until it does.
    // Without it the switch would be tried on a screen that is not complete.
    ASSERT_TRUE(FramesUntil([&] { return control->GetAudioWaveFormVisualization() != nullptr; }));

    Element<QCheckBox>("visualizeAudioToggle").click();
    EXPECT_FALSE(Seen("audioWaveForm"));
    EXPECT_FALSE(settings.ShowAudioWaveForm);
    // Losing the connection hides the wave form by itself, so the connect after it is the moment
    // at which a forgotten setting would show it again.
    Publish(Failed(0));
    Publish(Connected());
    EXPECT_FALSE(Seen("audioWaveForm")) << "a later connect keeps it hidden";

    Element<QCheckBox>("visualizeAudioToggle").click();
    EXPECT_TRUE(Seen("audioWaveForm"));
    EXPECT_TRUE(settings.ShowAudioWaveForm);
}

TEST_F(MainSceneControlTest, TheWaveFormSwitchsWholeRowIsOneTouchTarget) {
    LoadScreen();
    Publish(Connected());
    // The setting goes through these states: on at the start, off by the label, on beside the
    // knob, off by the knob, still off after a lone release, on by the space key. Each check
    // depends on the one before it.
    auto& toggle = Element<QCheckBox>("visualizeAudioToggle");
    QWidget& row = Element("visualizeAudioToggleContainer");
    EXPECT_GE(row.height(), 48) << "a finger's width";
    ASSERT_TRUE(settings.ShowAudioWaveForm);

    // GIVEN the switch on, WHEN the label is tapped, THEN the switch, the wave form and the setting follow.
    Click("visualizeAudioLabel");
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_FALSE(Seen("audioWaveForm"));
    EXPECT_FALSE(settings.ShowAudioWaveForm);
    EXPECT_EQ(window->focusWidget(), &toggle) << "as a tap on the switch, the keyboard focus goes to the switch";
    // Beside the switch's knob, still in the switch's box, the row toggles; on the knob the switch
    // toggles itself, once, not once more through the row.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(toggle.width() / 2, toggle.height() - 1));
    EXPECT_TRUE(settings.ShowAudioWaveForm);
    Click("visualizeAudioToggle");
    // If the click had been handled by the switch and by the row, the two changes would cancel out
    // and the setting would still be true.
    EXPECT_FALSE(settings.ShowAudioWaveForm);
    // A press elsewhere that is released on the row is no tap on the row.
    QTest::mouseRelease(&Element("visualizeAudioLabel"), Qt::LeftButton);
    EXPECT_FALSE(settings.ShowAudioWaveForm);
    // The keyboard still works the switch.
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_TRUE(settings.ShowAudioWaveForm);
    EXPECT_TRUE(Seen("audioWaveForm"));
}

TEST_F(MainSceneControlTest, TheWaveFormIsDrawnFromTheRecordersSamplesOnlyWhileItCanBeSeen) {
    settings.MicProfile->Name = "Mic B";
    LoadScreen();
    Publish(Connected());
    ASSERT_TRUE(FramesUntil([&] { return control->GetAudioWaveFormVisualization() != nullptr; }));
    DynamicTexture& texture = control->GetAudioWaveFormVisualization()->GetTexture();
    // The texture is sized in screen pixels of its element, which differ from the widget's own
    // size on a scaled display.
    EXPECT_EQ(QSize(texture.TextureWidth(), texture.TextureHeight()),
              DynamicTexture::ScreenPixelSize(Element("audioWaveForm")));

    recorder->StartRecording();
    // The samples alternate between 0.9 and -0.9, so any two neighbours span nearly the full
    // height. Whichever stretch falls on the middle column, the wave there is tall.
    std::vector<float> loud(44100);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        loud[i] = i % 2 == 0 ? 0.9f : -0.9f;
    }
    microphone.Push("Mic B", loud);
    // Reads the opacity of the centre pixel: loud samples cover it, cleared ones leave it
    // transparent.
    auto middleColumnDrawn = [&] {
        return texture.GetPixel(texture.TextureWidth() / 2, texture.TextureHeight() / 2).a > 0.5f;
    };
    ASSERT_TRUE(FramesUntil(middleColumnDrawn));

    // Once the recording stops, its cleared samples are drawn once; idle frames then leave the
    // picture as it is (a mark made in it stays).
    recorder->StopRecording();
    // A single frame has to be enough here: it draws the cleared samples, and the frames after it
    // have nothing new to draw.
    Frame();
    EXPECT_FALSE(middleColumnDrawn());
    texture.DrawColumn(texture.TextureWidth() / 2, 0, texture.TextureHeight(), FloatColor{1, 1, 1, 1});
    Frame();
    EXPECT_TRUE(middleColumnDrawn());
    recorder->StartRecording();
    microphone.Push("Mic B", loud);
    ASSERT_TRUE(FramesUntil(middleColumnDrawn));

    // In the song view the wave form is hidden: nothing is drawn, the texture keeps its last picture.
    Click("showSongViewButton");
    texture.ClearTexture();
    Frame();
    EXPECT_FALSE(middleColumnDrawn());
}

TEST_F(MainSceneControlTest, TheDeviceLineAndColourMarkFollowTheProfileWhichTheRecorderGetsOnlyForADeviceOrRate) {
    // GIVEN a stored profile of a device that is gone
    settings.MicProfile->Name = "Gone";
    settings.MicProfile->DelayInMillis = 250;
    settings.MicProfile->Color = Color32{0, 128, 255, 255};
    LoadScreen();
    // The missing device gives way to the first one while the screen loads. The delay and the
    // colour of the stored profile are kept, as the next lines show.
    EXPECT_EQ(settings.MicProfile->Name, "Mic A");
    // Both sides are pointers, so this asks for the very same object and not merely for equal
    // values.
    ASSERT_EQ(recorder->GetMicProfile(), settings.MicProfile);
    EXPECT_EQ(Text("recordingDeviceInfo"), "Sample Rate:48000Hz, Delay: 250ms, Amp: 0, Supp: 5");
    // The colour's alpha of 255 becomes 1 in the style sheet, while the other channels keep their
    // range of 0 to 255.
    EXPECT_TRUE(Element("recordingDeviceColorIndicator").styleSheet().contains("rgba(0, 128, 255, 1)"));
    recorder->StartRecording();
    ASSERT_TRUE(recorder->IsRecording().Value());

    // WHEN only values the analysis reads change THEN the line follows and the recording runs on
    auto replace = [&](const std::function<void(MicProfile&)>& change) {
        auto replaced = std::make_shared<MicProfile>(*settings.MicProfile);
        change(*replaced);
        settings.MicProfile = replaced;
        Frame();
    };
    replace([](MicProfile& profile) {
        profile.DelayInMillis = 120;
        profile.Amplification = 6;
        profile.NoiseSuppression = 20;
        profile.Color = Color32{255, 0, 0, 128};
    });
    // The recording already runs at 48000, so naming that rate in the profile changes nothing for
    // it, and the number of start calls stays at 1.
    replace([](MicProfile& profile) { profile.SampleRate = 48000; });
    EXPECT_EQ(microphone.GetStartCalls().size(), 1u);
    EXPECT_EQ(Text("recordingDeviceInfo"), "Sample Rate:48000Hz, Delay: 120ms, Amp: 6, Supp: 20");
    // An alpha of 128 is 128 / 255 = 0.50196, so only the leading digits are compared and the
    // rounding is left open.
    EXPECT_TRUE(Element("recordingDeviceColorIndicator").styleSheet().contains("rgba(255, 0, 0, 0.50"));

    // WHEN the rate or the device changes THEN the recording moves to it
    replace([](MicProfile& profile) { profile.SampleRate = 22050; });
    // The size is asserted before the index is used. The count goes from 1 to 2 for the rate and
    // to 3 for the device.
    ASSERT_EQ(microphone.GetStartCalls().size(), 2u);
    EXPECT_EQ(microphone.GetStartCalls()[1].sampleRateInHz, 22050);
    EXPECT_EQ(Text("recordingDeviceInfo"), "Sample Rate:22050Hz, Delay: 120ms, Amp: 6, Supp: 20");
    settings.SetMicProfileName("Mic B");
    Frame();
    ASSERT_EQ(microphone.GetStartCalls().size(), 3u);
    EXPECT_EQ(microphone.GetStartCalls()[2].deviceName, "Mic B");
}

TEST_F(MainSceneControlTest, AStoredDeviceThatIsGoneGivesWayToTheFirstOne) {
    // A missing storedName is a profile that never had a name. The last field tells whether a new
    // profile object must take the old one's place.
    struct Row {
        std::optional<std::string> storedName;
        bool withDevices;
        std::string expectedName;
        bool replaced;
    };
    // "Mic B" is present, so its profile stays the same object although another device comes
    // first. "Gone" without any device ends with an empty name, and that too comes in a new
    // object.
    const std::vector<Row> rows = {
        {std::nullopt, true, "Mic A", true}, {"", true, "Mic A", true}, {"Gone", true, "Mic A", true},
        {"Mic B", true, "Mic B", false},     {"Gone", false, "", true},
    };
    for (const Row& row : rows) {
        Settings rowSettings;
        rowSettings.MicProfile->Name = row.storedName;
        rowSettings.MicProfile->DelayInMillis = 123;
        // Only the address is kept, to be compared later. It is never dereferenced, since the old
        // profile may be gone after the call.
        const MicProfile* before = rowSettings.MicProfile.get();
        ScriptedMicrophone rowMicrophone;
        if (row.withDevices) {
            rowMicrophone.AddDevice("Mic A");
            rowMicrophone.AddDevice("Mic B");
        }
        // The function is static and works on what it is given, so no screen is loaded. Each row
        // has its own settings and microphone, and no row can influence the next.
        MainSceneControl::SelectDefaultRecordingDevice(rowSettings, rowMicrophone);
        EXPECT_EQ(rowSettings.MicProfile->Name, row.expectedName) << row.storedName.value_or("(none)");
        EXPECT_EQ(rowSettings.MicProfile.get() != before, row.replaced) << row.storedName.value_or("(none)");
        // The delay survives in every row, so a replaced profile has to be a copy with another
        // name and not a fresh one.
        EXPECT_EQ(rowSettings.MicProfile->DelayInMillis, 123);
    }
    Settings withoutProfile;
    // Settings without any profile are valid input: a profile is created and gets the first device
    // of the fixture's microphone.
    withoutProfile.MicProfile = nullptr;
    MainSceneControl::SelectDefaultRecordingDevice(withoutProfile, microphone);
    ASSERT_NE(withoutProfile.MicProfile, nullptr);
    EXPECT_EQ(withoutProfile.MicProfile->Name, "Mic A");
}

TEST_F(MainSceneControlTest, WithoutAnyDeviceTheButtonStaysInItsRestingState) {
    microphone.RemoveDevice("Mic A");
    microphone.RemoveDevice("Mic B");
    LoadScreen();
    Publish(Connected());
    // The empty name was stored while loading, so the click below meets a profile that names no
    // device.
    EXPECT_EQ(settings.MicProfile->Name, "");
    Click("toggleRecordingButton");
    EXPECT_FALSE(recorder->IsRecording().Value());
    // The button's look follows the recorder and not the click, so a start that fails leaves it as
    // it was.
    EXPECT_FALSE(StyleClasses::Has(Element("toggleRecordingButton"), "stopRecordingButton"));
}

TEST_F(MainSceneControlTest, TheViewsSwitchAndTheSongViewStopsTheRecording) {
    settings.MicProfile->Name = "Mic A";
    LoadScreen();
    Publish(Connected());
    EXPECT_TRUE(Seen("micViewContainer"));
    EXPECT_FALSE(Seen("songViewContainer"));
    EXPECT_FALSE(Seen("songSearchTextField"));

    // The recording is started first, because otherwise the later check would hold without the
    // song view stopping anything.
    recorder->StartRecording();
    Click("showSongViewButton");
    EXPECT_FALSE(Seen("micViewContainer"));
    EXPECT_TRUE(Seen("songViewContainer"));
    EXPECT_FALSE(recorder->IsRecording().Value());

    Click("showMicViewButton");
    EXPECT_TRUE(Seen("micViewContainer"));
    EXPECT_FALSE(Seen("songViewContainer"));
    EXPECT_FALSE(recorder->IsRecording().Value()) << "the microphone view does not start it again";
}

TEST_F(MainSceneControlTest, OffersTheScreensObjectsToTheWiringInOrder) {
    LoadScreen();
    const std::vector<Binding> bindings = control->GetBindings();
    // Asserted before the entries are read by index, so a shorter list ends the test instead of
    // reading past its end.
    ASSERT_EQ(bindings.size(), 4u);
    EXPECT_EQ(bindings[0].key, std::type_index(typeid(MainSceneControl)));
    EXPECT_EQ(bindings[1].key, std::type_index(typeid(SceneObject)));
    // Compared by instance and not by key: the binding must hand out the recorder the fixture
    // already uses, not a second one.
    EXPECT_EQ(bindings[2].instance, recorder);
    EXPECT_EQ(bindings[3].key, std::type_index(typeid(ClientSideMicDataSender)));
}

TEST_F(MainSceneControlTest, AVeryTallWindowCentresTheMicrophoneViewAndTheSongListTakesTheHeight) {
    LoadScreen();
    Publish(Connected());
    Frame();
    QWidget& root = document->GetRootElement();
    // Positions are taken relative to the root, so elements with different parents can be
    // compared.
    auto top = [&](const char* name) { return Element(name).mapTo(&root, QPoint(0, 0)).y(); };
    auto bottom = [&](const char* name) { return top(name) + Element(name).height(); };
    // The block reaches from the connection part down to the wave form. It is centred when the
    // space up to the title equals the space down to the tabs.
    auto gapAbove = [&] { return top("connectionViewContainer") - bottom("titleContainer"); };
    auto gapBelow = [&] { return top("tabGroup") - bottom("audioWaveForm"); };
    // Width and gap at the usual size are kept as the measure for the larger button below and for
    // the way back at the end.
    const int usualButtonWidth = Element("toggleRecordingButton").width();
    // A phone's window keeps the content at the top.
    const int usualGapAbove = gapAbove();
    EXPECT_LT(usualGapAbove, 20);

    // GIVEN a desktop window of a phone's pixel size, THEN a larger button, the block in the middle.
    window->resize(1080, 2400);
    root.resize(1080, 2400);
    // The layout may take more than one frame to settle, so frames run until the gap has grown.
    // The value is printed if it never does.
    ASSERT_TRUE(FramesUntil([&] { return gapAbove() > 400; })) << gapAbove();
    // The two gaps may differ by up to 30 pixels.
    EXPECT_NEAR(gapAbove(), gapBelow(), 30);
    EXPECT_GT(Element("toggleRecordingButton").width(), usualButtonWidth);

    // The song list takes every height; back in the microphone view, the block is in the middle again.
    Click("showSongViewButton");
    // In the song view the gap above falls below 20 again, so the list can use the height that the
    // centring took.
    ASSERT_TRUE(FramesUntil([&] { return gapAbove() < 20; })) << gapAbove();
    EXPECT_GT(Element("songListView").height(), 1500);
    Click("showMicViewButton");
    ASSERT_TRUE(FramesUntil([&] { return gapAbove() > 400; }));
    EXPECT_NEAR(gapAbove(), gapBelow(), 30);

    // Shorter content (the wave form switched off) stays in the middle too.
    Click("visualizeAudioLabel");
    // With the wave form hidden, the row of the switch is the lowest part of the block, so the
    // lower gap is measured from there.
    const auto gapBelowTheSwitch = [&] { return top("tabGroup") - bottom("visualizeAudioToggleContainer"); };
    ASSERT_TRUE(FramesUntil([&] { return std::abs(gapAbove() - gapBelowTheSwitch()) <= 30; }))
        << gapAbove() << " " << gapBelowTheSwitch();

    // Back to a phone's size: the top again.
    window->resize(400, 800);
    root.resize(400, 800);
    // Switches the wave form on again, so the content matches the start of the test and the gap
    // can be compared exactly with the one measured then.
    Click("visualizeAudioLabel");
    ASSERT_TRUE(FramesUntil([&] { return gapAbove() == usualGapAbove; })) << gapAbove();
}
