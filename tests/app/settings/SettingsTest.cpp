/*
 * Checks the settings data object and its JSON form without a settings file or a screen. Settings
 * are filled directly or through the ISettings interface, turned into text by JsonConverter and
 * read back or filled from text. Two rules recur: absent members keep their present value, and a
 * changed microphone profile is a new object, so holders of the old shared pointer never see it
 * change.
 */
#include "app/settings/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>

#include "core/json/JsonConverter.h"
#include "core/json/JsonException.h"

using namespace vocarix;

namespace {

TEST(SettingsTest, FirstStartFileHasEveryMemberInOrder) {
    Settings settings;
    // A fixed id in place of a random one, so that the whole text can be compared.
    settings.ClientId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Comparing the complete text pins the order of the members, the indentation, null for unset
    // members and enums written by name. Adding or moving a member has to be reflected here.
    EXPECT_EQ(JsonConverter::ToJson(settings, true),
              "{\n"
              "    \"ClientName\":\"MyCompanionApp\",\n"
              "    \"ClientId\":\"0f8fad5b-d9cb-469f-a165-70867728950e\",\n"
              "    \"MicProfile\":{\n"
              "        \"Name\":null,\n"
              "        \"Color\":\"#DC143C\",\n"
              "        \"Amplification\":0,\n"
              "        \"NoiseSuppression\":5,\n"
              "        \"IsEnabled\":false,\n"
              "        \"DelayInMillis\":300,\n"
              "        \"SampleRate\":0,\n"
              "        \"ConnectedClientId\":null\n"
              "    },\n"
              "    \"TargetFps\":30,\n"
              "    \"ShowAudioWaveForm\":true,\n"
              "    \"GameSettings\":{\n"
              "        \"language\":\"English\"\n"
              "    },\n"
              "    \"AudioSettings\":{\n"
              "        \"pitchDetectionAlgorithm\":\"Dywa\"\n"
              "    },\n"
              "    \"IsDevModeEnabled\":false,\n"
              "    \"UdpPortOnServer\":34567,\n"
              "    \"UdpPortOnClient\":34568,\n"
              "    \"OwnHost\":null,\n"
              "    \"GameAddress\":null\n"
              "}");
}

TEST(SettingsTest, SaveAndReloadKeepsEveryValue) {
    Settings settings;
    settings.ClientName = "Stage {left}, [2] \"quoted\" K\xc3\xa4se";
    settings.CreateAndSetClientId();
    auto profile = std::make_shared<MicProfile>("USB Mic", std::nullopt);
    // Each channel becomes two hex digits, so 1, 2, 3, 4 gives #01020304. The alpha of 4 adds the
    // last pair, which the six-digit default colour does not have.
    profile->Color = Color32{1, 2, 3, 4};
    profile->Amplification = -3;
    profile->IsEnabled = true;
    settings.MicProfile = profile;
    // The values from here on differ from the defaults (30 frames, waveform shown, English, Dywa),
    // so a member lost on the way would come back as its default and be noticed.
    settings.TargetFps = -1;
    settings.ShowAudioWaveForm = false;
    settings.SetLanguage(SystemLanguage::German);
    settings.SetPitchDetectionAlgorithm(EPitchDetectionAlgorithm::Camd);
    settings.IsDevModeEnabled = true;
    // 1 and 65535 are the lowest and highest usable port numbers.
    settings.UdpPortOnServer = 1;
    settings.UdpPortOnClient = 65535;
    settings.OwnHost = "127.0.0.1";
    settings.GameAddress = "karaoke-pc.local";

    std::string json = JsonConverter::ToJson(settings, true);
    EXPECT_NE(json.find(R"("ClientName":"Stage {left}, [2] \"quoted\" K\u00e4se",)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("Color":"#01020304",)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("language":"German")"), std::string::npos) << json;

    Settings readBack = JsonConverter::FromJson<Settings>(json);
    EXPECT_EQ(readBack.ClientName, settings.ClientName);
    EXPECT_EQ(readBack.ClientId, settings.ClientId);
    ASSERT_NE(readBack.MicProfile, nullptr);
    // Compares the contents, since reading builds a profile object of its own.
    EXPECT_EQ(*readBack.MicProfile, *profile);
    EXPECT_EQ(readBack.TargetFps, -1);
    EXPECT_FALSE(readBack.ShowAudioWaveForm);
    EXPECT_EQ(readBack.GetLanguage(), SystemLanguage::German);
    EXPECT_EQ(readBack.GetPitchDetectionAlgorithm(), EPitchDetectionAlgorithm::Camd);
    EXPECT_TRUE(readBack.IsDevModeEnabled);
    EXPECT_EQ(readBack.UdpPortOnServer, 1);
    EXPECT_EQ(readBack.UdpPortOnClient, 65535);
    EXPECT_EQ(readBack.OwnHost, "127.0.0.1");
    EXPECT_EQ(readBack.GameAddress, "karaoke-pc.local");
}

TEST(SettingsTest, ReadingKeepsDefaultsForAbsentMembersAndIgnoresUnknownOnes) {
    Settings settings = JsonConverter::FromJson<Settings>(
        R"({"ClientId":"","Extra":{"a":[1]},"GameSettings":{"language":14},"MicProfile":{"Name":"Mic"}})");
    EXPECT_EQ(settings.ClientName, "MyCompanionApp");
    // Reading keeps an empty id as it is. Replacing it is left to the settings manager.
    EXPECT_EQ(settings.ClientId, "");
    EXPECT_EQ(settings.UdpPortOnServer, 34567);
    // A file from before the game address existed leaves it unset.
    EXPECT_FALSE(settings.GameAddress.has_value());
    // The text gives the language as the number 14, so enums can be read by number as well as by
    // the name that is written.
    EXPECT_EQ(settings.GetLanguage(), SystemLanguage::French);
    EXPECT_EQ(settings.MicProfile->Name, "Mic");
    EXPECT_EQ(settings.MicProfile->DelayInMillis, 300);
    EXPECT_THROW(JsonConverter::FromJson<Settings>(R"({"MicProfile":{"Color":"#XYZ"}})"), JsonException);
    // A number in quotes is not converted. The wrong kind of value raises an exception.
    EXPECT_THROW(JsonConverter::FromJson<Settings>(R"({"UdpPortOnServer":"34567"})"), JsonException);
}

TEST(SettingsTest, OverwriteFillsOnlyTheGivenMembersAndReplacesTheProfile) {
    Settings settings;
    settings.ClientName = "Phone";
    settings.SetMicProfileName("Mic");
    // Two different copies: the shared pointer keeps the old object alive and identifies it, while
    // the snapshot keeps its values for comparison at the end.
    auto profileBefore = settings.MicProfile;
    auto profileSnapshot = *profileBefore;

    JsonConverter::FillFromJson(R"({"IsDevModeEnabled":true,"MicProfile":{"Amplification":6}})", settings);

    EXPECT_TRUE(settings.IsDevModeEnabled);
    // Showing the frame rate follows the developer mode, which the overwrite has just switched on.
    EXPECT_TRUE(settings.GetShowFps());
    EXPECT_EQ(settings.ClientName, "Phone");
    // The nested object is merged into a copy: amplification comes from the text, name and delay
    // from the old profile, and the old object itself stays as it was.
    EXPECT_NE(settings.MicProfile, profileBefore);
    EXPECT_EQ(settings.MicProfile->Amplification, 6);
    EXPECT_EQ(settings.MicProfile->Name, "Mic");
    EXPECT_EQ(settings.MicProfile->DelayInMillis, 300);
    EXPECT_EQ(*profileBefore, profileSnapshot);
}

TEST(SettingsTest, ClientIdIsARandomVersion4Uuid) {
    // The third group must start with 4, the version, and the fourth with 8, 9, a or b, whose top
    // two bits are the variant 10.
    const std::regex uuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        Settings settings;
        settings.CreateAndSetClientId();
        ASSERT_TRUE(settings.ClientId.has_value());
        EXPECT_EQ(settings.ClientId->size(), 36u);
        EXPECT_TRUE(std::regex_match(*settings.ClientId, uuidV4)) << *settings.ClientId;
        ids.insert(*settings.ClientId);
    }
    // A set drops duplicates, so 50 entries mean 50 different ids. With 122 random bits an
    // accidental repeat is practically impossible.
    EXPECT_EQ(ids.size(), 50u);
}

TEST(SettingsTest, SetMicProfileNameReplacesTheProfileByARenamedCopy) {
    Settings settings;
    auto original = std::make_shared<MicProfile>("Old", std::nullopt);
    original->DelayInMillis = 111;
    original->Color = Color32{9, 8, 7, 255};
    settings.MicProfile = original;

    settings.SetMicProfileName("New");

    // The pointer must change even though only the name differs. Whoever still holds the original
    // keeps a profile named Old.
    ASSERT_NE(settings.MicProfile, original);
    EXPECT_EQ(settings.MicProfile->Name, "New");
    EXPECT_EQ(settings.MicProfile->DelayInMillis, 111);
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // several macro arguments.
    EXPECT_EQ(settings.MicProfile->Color, (Color32{9, 8, 7, 255}));
    EXPECT_EQ(original->Name, "Old");
}

TEST(SettingsTest, InterfaceReachesTheStoredMembers) {
    Settings settings;
    // Setters called through the interface must land in the public members that are written to the
    // file, not in separate storage.
    ISettings& view = settings;
    view.SetUdpPortOnServer(40000);
    view.SetUdpPortOnClient(40001);
    view.SetOwnHost("192.0.2.1");
    view.SetLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(settings.UdpPortOnServer, 40000);
    EXPECT_EQ(settings.UdpPortOnClient, 40001);
    EXPECT_EQ(settings.OwnHost, "192.0.2.1");
    EXPECT_EQ(settings.GameSettings.language, SystemLanguage::Japanese);
    EXPECT_FALSE(view.GetShowFps());
    // computed members are not written
    std::string json = JsonConverter::ToJson(settings);
    // The search is case-sensitive and includes the quotes, so the lower-case language key inside
    // GameSettings does not match.
    EXPECT_EQ(json.find("\"Language\""), std::string::npos);
    EXPECT_EQ(json.find("ShowFps"), std::string::npos);
    EXPECT_EQ(json.find("\"PitchDetectionAlgorithm\""), std::string::npos);
}

}  // namespace
