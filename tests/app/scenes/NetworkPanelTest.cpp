// The network panel of the menu and the client-name field on the loaded main screen: what a typed
// text stores, and what the screen says about a text it refuses.
#include <QFocusEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MainScreenFixture.h"
#include "app/R/Messages.h"
#include "app/R/UssClasses.h"
#include "app/scenes/main/MainMenuControl.h"
#include "engine/ui/StyleClasses.h"
#include "ui/network/NetworkConfigControl.h"

using namespace vocarix;
using vocarix::test::MainScreenFixture;

namespace {

// Adds typing, submitting and reading back problems to the loaded screen. Typing and submitting
// are separate steps because the port fields store while typing, whereas the game address is
// stored on submit.
class NetworkPanelTest : public MainScreenFixture {
protected:
    // Replaces the field's text by typing, as a person would.
    void Type(const char* fieldName, const std::string& text) {
        // With the whole text selected, the first key replaces it. Empty text sends no key that
        // could do so, hence the Backspace. Keys arrive one by one, so the field also passes
        // through every prefix: "34000" is seen as 3, 34, 340, 3400 and 34000.
        auto& field = Element<QLineEdit>(fieldName);
        field.setFocus();
        field.selectAll();
        if (text.empty()) {
            QTest::keyClick(&field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(&field, QString::fromStdString(text));
        }
    }
    // Submits either with the Return key or by leaving the field. The focus event is sent straight
    // to the field, so no other widget has to take the focus.
    void Submit(const char* fieldName, bool byLeaving) {
        auto& field = Element<QLineEdit>(fieldName);
        if (byLeaving) {
            QFocusEvent leftField(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(&field, &leftField);
        } else {
            QTest::keyClick(&field, Qt::Key_Return);
        }
    }
    // The text under the field when it is shown, else nothing; and whether the field is marked.
    std::optional<std::string> Problem(const char* problemTextName) const {
        // A hidden text gives nullopt, which differs from a text that is shown but empty.
        return Seen(problemTextName) ? std::optional<std::string>(Text(problemTextName)) : std::nullopt;
    }
    // Read separately from the problem text, because a problem can be shown without the field
    // being marked, as for an address that is well formed but not found.
    bool Marked(const char* fieldName) const { return StyleClasses::Has(Element(fieldName), R::UssClasses::error); }
    NetworkConfigControl& Panel() const { return *control->GetMainMenuControl().GetNetworkConfigControl(); }
};

// Looks the key up in the language current at the time of the call. No key stays nullopt, so the
// result compares directly with Problem, where nullopt means that nothing is shown.
std::optional<std::string> TranslationOf(std::optional<std::string_view> key) {
    return key ? std::optional<std::string>(TranslationManager::GetTranslation(*key)) : std::nullopt;
}

}  // namespace

TEST_F(NetworkPanelTest, PortFieldsStoreEachTextThatIsAPortAndSayWhatAPortIs) {
    LoadScreen();
    Click("showMenuButton");
    EXPECT_EQ(Text("udpPortOnServerTextField"), "34567") << "plain digits, no group separator";

    struct Case {
        const char* field;
        std::string typed;
        int stored;  // each keystroke that gives a port stores it
        bool refused;
    };
    // The stored value is that of the last prefix that was a port. "12a" stores 1, then 12, and is
    // refused at the letter. "65536" stores 6, 65, 655 and 6553, and the last digit takes it past
    // 65535. "-5" and "0" never form a port, so the default stays. Blanks around 9000 are ignored.
    const std::vector<Case> cases = {
        {"udpPortOnServerTextField", "40000", 40000, false}, {"udpPortOnServerTextField", "12a", 12, true},
        {"udpPortOnServerTextField", "65536", 6553, true},   {"udpPortOnServerTextField", "-5", 34567, true},
        {"udpPortOnClientTextField", "0", 34568, true},      {"udpPortOnClientTextField", " 9000 ", 9000, false},
        {"udpPortOnClientTextField", "", 34568, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
        const bool isServer = std::string(c.field) == "udpPortOnServerTextField";
        // The previous case ended by typing 34000, which was stored. Restoring the defaults lets a
        // refused text show that it left the setting alone.
        settings.UdpPortOnServer = Settings::DefaultUdpPortOnServer;
        settings.UdpPortOnClient = Settings::DefaultUdpPortOnClient;
        Type(c.field, c.typed);
        EXPECT_EQ(isServer ? settings.UdpPortOnServer : settings.UdpPortOnClient, c.stored);
        const char* problemText = isServer ? "udpPortOnServerProblemText" : "udpPortOnClientProblemText";
        EXPECT_EQ(Problem(problemText),
                  TranslationOf(c.refused ? std::optional(R::Messages::options_port_error_invalid) : std::nullopt));
        EXPECT_EQ(Marked(c.field), c.refused);
        // Typing a port again takes the problem away.
        Type(c.field, "34000");
        // Every prefix of 34000 is itself a port, so the problem does not come back along the way.
        EXPECT_EQ(Problem(problemText), std::nullopt);
    }
}

TEST_F(NetworkPanelTest, TheGameAddressIsCheckedOnSubmitStoredWhenWellFormedAndClearedWhenEmpty) {
    LoadScreen();
    Click("showMenuButton");
    EXPECT_EQ(Text("gameAddressTextField"), "");
    EXPECT_EQ(Problem("gameAddressProblemText"), std::nullopt);

    namespace M = R::Messages;
    // An empty stored value means that the setting is cleared, and an empty problem means that the
    // address is accepted.
    struct Case {
        std::string typed;
        bool submitByLeaving;
        std::optional<std::string> stored;  // what the setting holds afterwards (it held "before.local")
        std::optional<std::string_view> problem;
    };
    const std::vector<Case> cases = {
        {"192.168.1.20", false, "192.168.1.20", {}},
        {"  karaoke-pc.local ", true, "karaoke-pc.local", {}},
        {"fe80::1", false, "fe80::1", {}},
        {"", false, std::nullopt, {}},
        {"192.168.1.300", false, "before.local", M::options_gameAddress_error_invalidIpv4Address},
        {"karaoke pc", true, "before.local", M::options_gameAddress_error_invalidCharacter},
        {"-pc.local", false, "before.local", M::options_gameAddress_error_invalidHostNameLabel},
        {"192.168.1.20:34567", false, "before.local", M::options_gameAddress_error_hasPort},
        {"fe80::1::2", false, "before.local", M::options_gameAddress_error_invalidIpv6Address},
        {std::string(254, 'a'), false, "before.local", M::options_gameAddress_error_tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        // A known value before each case tells three outcomes apart: kept after a refusal,
        // replaced by a good address, or cleared by an empty one.
        settings.GameAddress = "before.local";
        Type("gameAddressTextField", c.typed);
        EXPECT_EQ(settings.GameAddress, "before.local") << "typing alone stores nothing";
        Submit("gameAddressTextField", c.submitByLeaving);
        EXPECT_EQ(settings.GameAddress, c.stored);
        EXPECT_EQ(Problem("gameAddressProblemText"), TranslationOf(c.problem));
        EXPECT_EQ(Marked("gameAddressTextField"), c.problem.has_value());
        if (!c.problem) {
            // The field is rewritten from the setting, so "  karaoke-pc.local " reads
            // "karaoke-pc.local" after the submit.
            EXPECT_EQ(Text("gameAddressTextField"), c.stored.value_or("")) << "shown as stored";
        } else {
            // Typing on takes the refusal away until the next submit.
            QTest::keyClicks(&Element<QLineEdit>("gameAddressTextField"), "x");
            EXPECT_EQ(Problem("gameAddressProblemText"), std::nullopt);
        }
    }
}

TEST_F(NetworkPanelTest, ThePanelSpeaksTheLanguageAndSaysWhenTheStoredAddressIsMalformedOrNotFound) {
    // Both values are set before the screen loads, so the problems below must come from checking
    // the stored settings, without any typing or submit. The underscore is not allowed in the
    // address, and 70000 is above the highest port, 65535.
    settings.GameAddress = "karaoke_pc";  // written into the settings file by hand
    settings.UdpPortOnClient = 70000;
    LoadScreen();
    EXPECT_EQ(Text("gameAddressTextField"), "karaoke_pc");
    EXPECT_EQ(Problem("gameAddressProblemText"), Translation(R::Messages::options_gameAddress_error_invalidCharacter));
    EXPECT_EQ(Problem("udpPortOnClientProblemText"), Translation(R::Messages::options_port_error_invalid));
    EXPECT_EQ(Text("gameAddressLabel"), "Game address");
    EXPECT_EQ(Element<QLineEdit>("gameAddressTextField").placeholderText().toStdString(),
              Translation(R::Messages::options_gameAddress_hint));

    // One frame after the change is enough for the labels and the visible problem to be in the new
    // language.
    settings.SetLanguage(SystemLanguage::German);
    Frame();
    EXPECT_EQ(Text("gameAddressLabel"), "Spieladresse");
    EXPECT_EQ(Text("udpPortOnServerLabel"), "UDP-Port des Spiels");
    EXPECT_EQ(Problem("gameAddressProblemText"), Translation(R::Messages::options_gameAddress_error_invalidCharacter))
        << "the problem shown follows the language";
    // The comparison above would also hold if both sides had stayed English, so this looks for a
    // German word in the translation itself.
    EXPECT_NE(Translation(R::Messages::options_gameAddress_error_invalidCharacter).find("Buchstaben"),
              std::string::npos);

    // A well-formed name that the connect manager cannot resolve: said, without marking the field.
    Click("showMenuButton");
    Type("gameAddressTextField", "karaoke-pc");
    Submit("gameAddressTextField", false);
    // Called directly, in the place of the connect manager. The address must be submitted first,
    // because the panel reports only on the address that is stored.
    Panel().SetUnreachableGameAddress("karaoke-pc");
    EXPECT_EQ(
        Problem("gameAddressProblemText"),
        TranslationManager::GetTranslation(R::Messages::options_gameAddress_error_notFound, "address", "karaoke-pc"));
    // The text itself is well formed, so there is nothing in the field to correct.
    EXPECT_FALSE(Marked("gameAddressTextField"));
    // An IP address of the other family than the app's socket: found, but not to be sent to. Said as
    // what it is, with the way out.
    for (const auto& [gameAddress, ownHost, family, ownFamily] :
         std::vector<std::tuple<std::string, std::optional<std::string>, std::string, std::string>>{
             {"fe80::1", std::nullopt, "IPv6", "IPv4"}, {"10.0.0.7", "::1", "IPv4", "IPv6"}}) {
        SCOPED_TRACE(gameAddress);
        // The app's own address family follows from this setting: without a value it is IPv4, with
        // "::1" it is IPv6. Each row pairs it with a game address of the other family, so fe80::1
        // is reported as IPv6 against the app's IPv4.
        settings.OwnHost = ownHost;
        Type("gameAddressTextField", gameAddress);
        Submit("gameAddressTextField", false);
        Panel().SetUnreachableGameAddress(gameAddress);
        EXPECT_EQ(Problem("gameAddressProblemText"),
                  TranslationManager::GetTranslation(
                      R::Messages::options_gameAddress_error_otherFamily,
                      {{"address", gameAddress}, {"family", family}, {"ownFamily", ownFamily}}));
        EXPECT_FALSE(Marked("gameAddressTextField"));
    }
    settings.OwnHost = std::nullopt;
    // Only about the address that is stored now.
    Type("gameAddressTextField", "192.168.1.20");
    Submit("gameAddressTextField", false);
    EXPECT_EQ(Problem("gameAddressProblemText"), std::nullopt);
}

TEST_F(NetworkPanelTest, AClientNameTooLongForAConnectRequestIsRefusedWithItsReason) {
    // From the settings file: no request can carry it, which the screen says at once.
    settings.ClientName = std::string(70000, 'a');
    LoadScreen();
    EXPECT_EQ(Problem("clientNameProblemText"), Translation(R::Messages::companionApp_clientName_error_tooLong));
    EXPECT_TRUE(Marked("clientNameTextField"));

    // Each event on this stream stands for a connect attempt, so an empty list shows that a
    // refused name started none. The list is declared before the subscription that writes to it
    // and is therefore destroyed after it.
    std::vector<ConnectEvent> events;
    Subscription subscription = connectRequestManager.ConnectEventStream().Subscribe(
        [&](const ConnectEvent& event) { events.push_back(event); });
    auto& field = Element<QLineEdit>("clientNameTextField");
    // Characters beyond ASCII take six bytes each in the request: 11,000 of them do not fit.
    field.setMaxLength(32767);
    // Set directly because QTest types ASCII only. QLineEdit cuts a text at its maximum length, so
    // that limit is raised first. At six bytes each, 11,000 characters make 66,000 bytes: the
    // encoded size decides, not the number of characters.
    field.setText(QString(11000, QChar(0x00E4)));
    Submit("clientNameTextField", false);
    EXPECT_EQ(settings.ClientName, std::string(70000, 'a')) << "refused, not stored";
    EXPECT_TRUE(events.empty()) << "a refused name does not reconnect";
    EXPECT_TRUE(Problem("clientNameProblemText").has_value());
    Submit("clientNameTextField", true);
    EXPECT_TRUE(events.empty()) << "nor does leaving the field";

    Type("clientNameTextField", "Mia");
    Submit("clientNameTextField", false);
    EXPECT_EQ(settings.ClientName, "Mia");
    // Exactly one event: the accepted name reconnects once, and the refused attempts before it
    // added nothing.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Problem("clientNameProblemText"), std::nullopt);
    EXPECT_FALSE(Marked("clientNameTextField"));
}
