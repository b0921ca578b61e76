// The menu of the loaded main screen: where the overlay sits when hidden and shown at different
// window sizes, the ways to close it, what its pickers list and store, and the version lines.
#include <QAbstractButton>
#include <QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MainScreenFixture.h"
#include "app/scenes/main/MainMenuControl.h"
#include "engine/core/Engine.h"
#include "ui/itempicker/ItemPicker.h"

using namespace vocarix;
using vocarix::test::MainScreenFixture;

namespace {

// Adds helpers that measure widgets in window coordinates. The overlay is hidden by its place and
// stays visible to Qt, so the tests compare rectangles where isVisible() would tell nothing.
class MainMenuTest : public MainScreenFixture {
protected:
    // The root element and the window both get the size, and a frame runs before anything is
    // measured.
    void Resize(int width, int height) {
        document->GetRootElement().resize(width, height);
        window->resize(width, height);
        Frame();
    }
    // mapTo needs the element to be a descendant of the window. The result may lie partly or
    // wholly outside WindowRect(), which is how a hidden overlay is recognised.
    QRect InWindow(const QWidget& element) const {
        return QRect(element.mapTo(window.get(), QPoint(0, 0)), element.size());
    }
    QRect WindowRect() const { return QRect(QPoint(0, 0), window->size()); }

    // The pointer is dereferenced without a check, so the name must be that of an element with a
    // picker.
    ItemPicker& Picker(const char* name) const { return *ItemPicker::Of(Element(name)); }
    std::string Shown(const char* pickerName) const { return Picker(pickerName).ItemLabel()->text().toStdString(); }
    // One press on the picker's next button, as a person steps through the items.
    void StepOn(const char* pickerName) { QTest::mouseClick(Picker(pickerName).NextItemButton(), Qt::LeftButton); }
};

// The text a person reads: the commit line carries invisible break opportunities.
std::string WithoutZeroWidthSpaces(std::string text) {
    // The character takes three bytes in UTF-8, so its whole length is erased and not a single
    // char.
    const std::string zeroWidthSpace = "\u200B";
    // Each pass shortens the text by one occurrence, so the loop ends once find reports npos. A
    // text without the character comes back unchanged.
    for (auto at = text.find(zeroWidthSpace); at != std::string::npos; at = text.find(zeroWidthSpace)) {
        text.erase(at, zeroWidthSpace.size());
    }
    return text;
}

}  // namespace

TEST_F(MainMenuTest, StaysBesideTheWindowUntilOpenedThenCoversItAndEveryWayBackHidesItAgain) {
    LoadScreen();
    QWidget& overlay = Element("menuOverlay");
    QWidget& content = Element("menuOverlayContent");
    QWidget& closeArea = Element("hiddenCloseMenuButton");
    const MainMenuControl& menu = control->GetMainMenuControl();

    struct Size {
        int width;
        int height;
        int menuWidth;  // a phone's width at most, leaving a strip beside it to tap
    };
    // In the 360 wide window the menu gets 360 - 56 = 304 and leaves a strip of 56 to tap. In the
    // 900 wide one it stops at 440, which leaves 460.
    const std::vector<Size> sizes = {{360, 640, 360 - 56}, {900, 1000, 440}};
    struct WayBack {
        const char* name;
        std::function<void()> press;
    };
    // The presses run later, from inside the loop. Escape is sent to the widget that has the focus
    // at that moment, so it closes the menu only if the focus is inside it by then.
    const std::vector<WayBack> waysBack = {
        {"Escape", [&] { QTest::keyClick(window->focusWidget(), Qt::Key_Escape); }},
        {"Back button", [&] { Click("closeMenuButton"); }},
        {"close area", [&] { Click("hiddenCloseMenuButton"); }},
    };
    // A failed ASSERT in this lambda returns from the lambda only, and the test goes on after the
    // call. That form of ASSERT also requires the lambda to return void.
    auto expectOpen = [&](const Size& size) {
        EXPECT_EQ(menu.GetLeftOffsetInPercent(), 0);
        EXPECT_EQ(InWindow(overlay), WindowRect());
        EXPECT_TRUE(WindowRect().contains(InWindow(content)));
        EXPECT_EQ(content.width(), size.menuWidth);
        // QRect::right() is the last column inside the rectangle, one less than left plus width.
        // Both sides are read the same way, so the comparison is exact.
        EXPECT_EQ(InWindow(content).right(), WindowRect().right()) << "the menu stands at the right edge";
        EXPECT_GE(InWindow(closeArea).width(), 56) << "the close area beside it is wide enough to tap";
        EXPECT_TRUE(closeArea.isVisible());
        // Round the whole focus chain both ways: the keyboard stays among the menu's choices and
        // never reaches the screen the menu covers.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(window->focusWidget(), key);
                ASSERT_TRUE(overlay.isAncestorOf(window->focusWidget()))
                    << window->focusWidget()->objectName().toStdString();
            }
        }
        // The rounds leave the focus on whichever choice they end at. It is put on a known one
        // here, because the caller may press Escape next and that goes to the focused widget.
        Element("closeMenuButton").setFocus();
    };
    auto expectHidden = [&] {
        EXPECT_EQ(menu.GetLeftOffsetInPercent(), 100);
        EXPECT_TRUE(overlay.isVisible()) << "always displayed; only its place hides it";
        // Rectangles that merely touch do not intersect: a window 360 wide covers x 0 to 359, so
        // an overlay starting at 360 shares no pixel with it.
        EXPECT_FALSE(WindowRect().intersects(InWindow(overlay)));
        // Round the whole focus chain: the keyboard never reaches a choice nobody can see.
        for (int i = 0; i < 40 && window->focusWidget() != nullptr; ++i) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            ASSERT_FALSE(overlay.isAncestorOf(window->focusWidget()))
                << window->focusWidget()->objectName().toStdString();
        }
    };

    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Resize(size.width, size.height);
        // For the second size this runs on a menu that was closed at the first one, so a resize
        // must not bring the hidden overlay into view.
        expectHidden();
        for (const WayBack& wayBack : waysBack) {
            SCOPED_TRACE(wayBack.name);
            Click("showMenuButton");
            Frame();
            expectOpen(size);
            EXPECT_EQ(window->focusWidget(), &Element("closeMenuButton")) << "the keyboard is in the menu";
            wayBack.press();
            Frame();
            // The focus must be checked before expectHidden, which moves it on with 40 presses of
            // Tab.
            EXPECT_EQ(window->focusWidget(), &Element("showMenuButton"));
            expectHidden();
        }
    }

    // Turning the device while the menu is open keeps it in view at the new size.
    Click("showMenuButton");
    // The loop ended at 900x1000, so this is a real change to 360x640, with the menu expected to
    // go from 440 to 304 wide.
    Resize(sizes[0].width, sizes[0].height);
    expectOpen(sizes[0]);
}

TEST_F(MainMenuTest, TheRecordingDevicePickerListsTheDevicesAndStoresTheChoiceInACopyOfTheProfile) {
    settings.MicProfile->Name = "Mic A";
    settings.MicProfile->DelayInMillis = 250;
    LoadScreen();
    Publish(Connected());
    Click("showMenuButton");
    EXPECT_EQ(control->GetMainMenuControl().GetRecordingDevicePickerControl()->GetItems(),
              (std::vector<std::string>{"Mic A", "Mic B"}));
    EXPECT_EQ(Shown("recordingDevicePicker"), "Mic A");
    // The recording has to run already, since a change of device shows up as a further start call
    // of the microphone.
    recorder->StartRecording();
    ASSERT_TRUE(recorder->IsRecording().Value());

    // The picker starts at "Mic A", so the first step leads to "Mic B" and the second wraps round
    // to "Mic A".
    for (const std::string deviceName : {"Mic B", "Mic A"}) {
        SCOPED_TRACE(deviceName);
        // Holding the old profile keeps it alive, so a new one cannot get the same address and
        // pass for the old. Its name is copied as well, because only a separate copy can show that
        // the old object was edited in place.
        const std::shared_ptr<MicProfile> before = settings.MicProfile;
        const std::string nameBefore = before->Name.value_or("");
        StepOn("recordingDevicePicker");
        EXPECT_EQ(Shown("recordingDevicePicker"), deviceName);
        ASSERT_NE(settings.MicProfile, before) << "a new profile object, the old one untouched";
        EXPECT_EQ(before->Name, nameBefore);
        EXPECT_EQ(settings.MicProfile->Name, deviceName);
        EXPECT_EQ(settings.MicProfile->DelayInMillis, 250);
        // The settings change within the click, while the recorder is expected to have the new
        // profile after a frame.
        Frame();
        EXPECT_EQ(recorder->GetMicProfile(), settings.MicProfile);
        // Guards the next line: back() on an empty vector is undefined.
        ASSERT_FALSE(microphone.GetStartCalls().empty());
        EXPECT_EQ(microphone.GetStartCalls().back().deviceName, deviceName) << "the recording moves to it";
    }
}

TEST_F(MainMenuTest, WithoutAnyDeviceTheRecordingDevicePickerShowsTheEmptyNameAndStepsNowhere) {
    // The devices go before the screen loads, so the picker is filled from an empty list.
    microphone.RemoveDevice("Mic A");
    microphone.RemoveDevice("Mic B");
    LoadScreen();
    Click("showMenuButton");
    EXPECT_TRUE(control->GetMainMenuControl().GetRecordingDevicePickerControl()->GetItems().empty());
    StepOn("recordingDevicePicker");
    Frame();
    EXPECT_EQ(Shown("recordingDevicePicker"), "");
    // Name is an optional, and an unset one would not equal an empty text, so an empty name must
    // really be stored.
    EXPECT_EQ(settings.MicProfile->Name, "");
}

TEST_F(MainMenuTest, TheLanguagePickerSwitchesEveryTextAtOnceAndIsStored) {
    LoadScreen();
    Click("showMenuButton");

    // Texts of the menu, of its boolean picker and of the screen behind it.
    struct Texts {
        SystemLanguage language;
        std::string languageItem;  // the language's own name, never translated
        std::string recordingDeviceLabel;
        std::string languageLabel;
        std::string devModeLabel;
        std::string closeMenuButton;
        std::string devModeItem;
        std::string visualizeAudioLabel;
    };
    const Texts english = {
        SystemLanguage::English, "English", "Recording device", "Language", "Developer mode", "Back", "No",
        "Show microphone signal"};
    const Texts german = {SystemLanguage::German, "German", "Aufnahmegerät", "Sprache",
                          "Entwicklermodus",      "Zurück", "Nein",          "Mikrofonsignal anzeigen"};
    auto expectTexts = [&](const Texts& texts) {
        EXPECT_EQ(Shown("languagePicker"), texts.languageItem);
        EXPECT_EQ(Text("recordingDeviceLabel"), texts.recordingDeviceLabel);
        EXPECT_EQ(Text("languageLabel"), texts.languageLabel);
        EXPECT_EQ(Text("devModeLabel"), texts.devModeLabel);
        EXPECT_EQ(Text("closeMenuButton"), texts.closeMenuButton);
        EXPECT_EQ(Shown("devModePicker"), texts.devModeItem);
        EXPECT_EQ(Text("visualizeAudioLabel"), texts.visualizeAudioLabel);
    };
    // The order of the two languages is left open. It does not matter below, since with two items
    // a step from either one leads to the other.
    EXPECT_THAT(control->GetMainMenuControl().GetLanguagePickerControl()->GetItems(),
                ::testing::UnorderedElementsAre(SystemLanguage::German, SystemLanguage::English));
    expectTexts(english);

    // The screen starts in English, so the first step gives German and the second returns to
    // English.
    for (const Texts& texts : {german, english}) {
        SCOPED_TRACE(texts.languageItem);
        StepOn("languagePicker");
        EXPECT_EQ(settings.GetLanguage(), texts.language);
        // The setting is stored at once, but the texts are read after a frame.
        Frame();
        expectTexts(texts);
    }
}

TEST_F(MainMenuTest, TheDevModePickerShowsAndHidesTheDeveloperInformationAndIsStored) {
    LoadScreen();
    Publish(Connected());
    Click("showMenuButton");
    // The loop below expects its first step to switch the mode on, so the test cannot go on from
    // an enabled start.
    ASSERT_FALSE(settings.IsDevModeEnabled);
    // Takes the frame rate label as the measure and requires the two information lines to agree
    // with it, so the three appear and vanish together. A label that does not exist counts as not
    // seen.
    auto developerInformationSeen = [&] {
        const bool fpsSeen = fpsControl->GetFpsLabel() != nullptr && fpsControl->GetFpsLabel()->isVisible();
        EXPECT_EQ(Seen("recordingDeviceInfo"), fpsSeen);
        EXPECT_EQ(Seen("connectionInfoText"), fpsSeen);
        return fpsSeen;
    };
    EXPECT_EQ(Shown("devModePicker"), "No");
    EXPECT_FALSE(developerInformationSeen());

    for (const bool isEnabled : {true, false}) {
        SCOPED_TRACE(isEnabled);
        StepOn("devModePicker");
        EXPECT_EQ(Shown("devModePicker"), isEnabled ? "Yes" : "No");
        EXPECT_EQ(settings.IsDevModeEnabled, isEnabled);
        Frame();
        EXPECT_EQ(developerInformationSeen(), isEnabled);
    }
}

TEST_F(MainMenuTest, TheVersionLinesComeFromTheVersionProperties) {
    LoadScreen();
    EXPECT_EQ(Text("semanticVersionText"), "Version 1.2.3");
    // The invisible breaks are removed before the comparison, so the test does not fix where in
    // the hash they stand.
    EXPECT_EQ(WithoutZeroWidthSpaces(Text("commitHashText")), "Commit 0123456789abcdef0123456789abcdef01234567");
    // The build time is for developers: a release build leaves the line empty.
    EXPECT_EQ(Text("buildTimeStampText"), Engine::IsDevelopmentBuild() ? "Built 2026-01-02 03:04:05 UTC" : "");
}
