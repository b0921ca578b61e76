/*
 * Checks the microphone profile as a plain value: its defaults, copying, gain conversion, sort
 * order and JSON form. It also checks how a profile is matched to hardware. A profile with a
 * client id is looked up at the connection manager, one without is searched by name in the list of
 * devices. Two small fakes stand in for the network side, so no connection is needed.
 */
#include "core/audio/MicProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/MicProfileExtensions.h"
#include "core/json/JsonConverter.h"
#include "core/network/IConnectedClientHandler.h"
#include "core/network/IServerSideConnectRequestManager.h"

using namespace vocarix;

namespace {

TEST(MicProfileTest, NewProfileHasTheDefaults) {
    MicProfile profile;
    EXPECT_EQ(profile.Name, std::nullopt);
    EXPECT_EQ(profile.Color, (Color32{220, 20, 60, 255}));
    EXPECT_EQ(profile.Amplification, 0);
    EXPECT_EQ(profile.NoiseSuppression, 5);
    EXPECT_FALSE(profile.IsEnabled);
    EXPECT_EQ(profile.DelayInMillis, 300);
    EXPECT_EQ(profile.SampleRate, 0);
    EXPECT_EQ(profile.ConnectedClientId, std::nullopt);

    // The constructor sets only the name and the client id, and the other members keep their
    // defaults.
    MicProfile named("Mic", "client-1");
    EXPECT_EQ(named.Name, "Mic");
    EXPECT_EQ(named.ConnectedClientId, "client-1");
    EXPECT_EQ(named.DelayInMillis, 300);

    // A value other than the default makes the comparison notice if the copy loses this member.
    named.Amplification = 6;
    MicProfile copy(named);
    EXPECT_EQ(copy, named);
}

TEST(MicProfileTest, AmplificationMultiplierIsTheRoundedGainFactor) {
    // The factor is 10^(gain / 20), rounded to the nearest integer. -6 dB gives 0.501 and so 1, -7
    // dB gives 0.447 and so 0, which silences the input. 3 dB gives 1.41 and stays 1, while 4 dB
    // gives 1.58 and becomes 2.
    const std::map<int, int> expectedByGain = {{-7, 0}, {-6, 1},  {0, 1},    {3, 1},     {4, 2},    {6, 2},
                                               {10, 3}, {20, 10}, {40, 100}, {-1000, 0}, {54, 501}, {60, 1000}};
    for (auto [gain, expected] : expectedByGain) {
        MicProfile profile;
        profile.Amplification = gain;
        EXPECT_EQ(profile.AmplificationMultiplier(), expected) << "gain " << gain;
    }
    // gains from outside beyond 60 dB count as 60 dB: a factor of 1000, never an overflow
    for (int gain : {60, 61, 187, 100000, std::numeric_limits<int>::max()}) {
        MicProfile profile;
        profile.Amplification = gain;
        EXPECT_EQ(profile.AmplificationMultiplier(), 1000) << "gain " << gain;
    }
    MicProfile quiet;
    // The other extreme of the integer range has to end at 0 and must not wrap around to a large
    // gain.
    quiet.Amplification = std::numeric_limits<int>::min();
    EXPECT_EQ(quiet.AmplificationMultiplier(), 0);
}

TEST(MicProfileTest, ConnectedClientIdMakesTheInputRemoteOnlyWhenNotEmpty) {
    MicProfile profile;
    EXPECT_FALSE(profile.IsInputFromConnectedClient());
    profile.ConnectedClientId = "";
    EXPECT_FALSE(profile.IsInputFromConnectedClient());
    profile.ConnectedClientId = "abc";
    EXPECT_TRUE(profile.IsInputFromConnectedClient());
}

TEST(MicProfileTest, CompareByNameOrdersCaseInsensitivelyWithUnnamedFirst) {
    // "Apple" comes before "apple" here but after it in the expected result. The order of names
    // that differ only in case is thus decided by the comparison and not by their position in the
    // input.
    std::vector<MicProfile> profiles = {MicProfile("banana", {}), MicProfile("Apple", {}),  MicProfile({}, {}),
                                        MicProfile("apple", {}),  MicProfile("Cherry", {}), MicProfile("app", {})};
    std::sort(profiles.begin(), profiles.end(), MicProfile::compareByName);
    std::vector<std::optional<std::string>> names;
    for (const MicProfile& profile : profiles) {
        names.push_back(profile.Name);
    }
    EXPECT_EQ(names,
              (std::vector<std::optional<std::string>>{std::nullopt, "app", "apple", "Apple", "banana", "Cherry"}));
    // Only the names are compared, so profiles with different client ids still count as equal in
    // order.
    EXPECT_EQ(MicProfileNameComparer::Compare(MicProfile("x", {}), MicProfile("x", "other")), 0);
}

TEST(MicProfileTest, JsonHasTheEightStoredMembersInOrder) {
    // The two bytes are the UTF-8 form of U+00E4, which the writer escapes so that the JSON stays
    // plain ASCII.
    MicProfile profile("Mic \xc3\xa4", {});
    profile.Color = Color32{220, 20, 60, 128};
    // The color is written as red, green, blue and alpha in hexadecimal: 220, 20, 60, 128 becomes
    // DC, 14, 3C, 80. An unset client id appears as null and is not left out.
    EXPECT_EQ(JsonConverter::ToJson(profile),
              R"({"Name":"Mic \u00e4","Color":"#DC143C80","Amplification":0,"NoiseSuppression":5,"IsEnabled":false,)"
              R"("DelayInMillis":300,"SampleRate":0,"ConnectedClientId":null})");
    // Reading back covers the escaped character, the alpha value and the null in one round trip.
    EXPECT_EQ(JsonConverter::FromJson<MicProfile>(JsonConverter::ToJson(profile)), profile);
}

class FakeClientHandler : public IConnectedClientHandler {
public:
    std::string GetClientId() const override { return "phone"; }
    std::string GetClientName() const override { return "Phone"; }
    void SendMessageToClient(const JsonSerializable&) override {}
    void ReadMessagesFromClient() override {}
    Subject<std::shared_ptr<const JsonSerializable>>& ReceivedMessageStream() override { return stream; }

private:
    Subject<std::shared_ptr<const JsonSerializable>> stream;
};

// Knows exactly one client, "phone". For any other id it returns false and leaves the output
// parameter untouched.
class FakeServerSideManager : public IServerSideConnectRequestManager {
public:
    bool TryGetConnectedClientHandler(const std::string& clientId,
                                      std::shared_ptr<IConnectedClientHandler>& connectedClientHandler) override {
        if (clientId == "phone") {
            connectedClientHandler = handler;
            return true;
        }
        return false;
    }
    void RemoveConnectedClientHandler(IConnectedClientHandler*) override {}

private:
    std::shared_ptr<IConnectedClientHandler> handler = std::make_shared<FakeClientHandler>();
};

TEST(MicProfileExtensionsTest, ConnectedMeansAKnownClientOrAListedDevice) {
    FakeServerSideManager manager;
    const std::vector<std::string> devices = {"Built-in Mic", "USB Mic"};
    struct Row {
        MicProfile profile;
        bool connected;
    };
    // The last two rows show that a client id takes precedence over the device list. "Remote" is
    // connected through the known client although no such device is listed, and "USB Mic" is not
    // connected because its client is unknown, although the device is listed.
    const Row rows[] = {
        {MicProfile("USB Mic", {}), true},     {MicProfile("USB Mic", ""), true},
        {MicProfile("Gone Mic", {}), false},   {MicProfile({}, {}), false},
        {MicProfile("Remote", "phone"), true}, {MicProfile("USB Mic", "other-phone"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(JsonConverter::ToJson(row.profile));
        EXPECT_EQ(MicProfileExtensions::IsConnected(row.profile, manager, devices), row.connected);
        // Works on a copy because the rows are constant. Profiles start disabled, so the first
        // check must be false even for connected rows, and after enabling the result depends on
        // the connection alone.
        MicProfile enabled = row.profile;
        EXPECT_FALSE(MicProfileExtensions::IsEnabledAndConnected(enabled, manager, devices));
        enabled.IsEnabled = true;
        EXPECT_EQ(MicProfileExtensions::IsEnabledAndConnected(enabled, manager, devices), row.connected);
    }
}

}  // namespace
