/*
 * Pins the JSON text of the messages exchanged with the companion app, in both directions. Objects
 * are serialized and compared character by character, including member order, then the type
 * registry is asked about the same classes, and finally responses and lists are parsed back. Since
 * the text is compared exactly, renaming or reordering a member breaks these tests just as it
 * changes what the other side receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/MicProfile.h"
#include "core/json/JsonConverter.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/json/JsonTypeRegistry.h"
#include "core/network/dto/BeatPitchEventsDto.h"
#include "core/network/dto/ConnectRequestDto.h"
#include "core/network/dto/ConnectResponseDto.h"
#include "core/network/dto/EndpointListDto.h"
#include "core/network/dto/ErrorMessageDto.h"
#include "core/network/dto/LoadedSongsDto.h"
#include "core/network/dto/MessageDto.h"
#include "core/network/dto/MicProfileMessageDto.h"
#include "core/network/dto/PositionInSongDto.h"
#include "core/network/dto/StartRecordingMessageDto.h"
#include "core/network/dto/StillAliveCheckDto.h"
#include "core/network/dto/StopRecordingMessageDto.h"

using namespace vocarix;

namespace {

TEST(CompanionAppMessagesTest, MessagesHaveTheirExactWireForm) {
    struct Row {
        std::string json;
        std::string expected;
    };
    // Values differ from one another so that two swapped members would show up in the expected
    // text.
    MicProfile profile("Game Mic", {});
    profile.Color = Color32{0xAB, 0xCD, 0xEF, 0x80};
    profile.Amplification = 6;
    profile.NoiseSuppression = 10;
    profile.DelayInMillis = 250;
    profile.SampleRate = 48000;
    ConnectRequestDto connectRequest;
    connectRequest.ClientName = "Jos\xc3\xa9's \xf0\x9f\x8e\xa4";
    connectRequest.ClientId = "1b4e28ba-2fa1-41d2-883f-0016d3cca427";
    // The BeatPitchEventDto constructor takes the note first, but Beat is written first: (69, 12)
    // becomes "Beat":12,"MidiNote":69. Whole floating point numbers keep a decimal, so a tempo of
    // 120 is written as 120.0. The last two rows go through JsonConverter directly and carry no
    // $type, unlike those from JsonSerializableExtensions. A default ConnectResponseDto writes its
    // unset ErrorMessage as null and leaves ServerIpEndPoint out.
    const Row rows[] = {
        {JsonSerializableExtensions::ToJson(StillAliveCheckDto()),
         R"({"MessageType":"StillAliveCheck","$type":"StillAliveCheckDto"})"},
        {JsonSerializableExtensions::ToJson(BeatPitchEventsDto({BeatPitchEventDto(69, 12), BeatPitchEventDto(-1, 13)})),
         R"({"BeatPitchEvents":[{"Beat":12,"MidiNote":69},{"Beat":13,"MidiNote":-1}],)"
         R"("MessageType":"BeatPitchEvents","$type":"BeatPitchEventsDto"})"},
        {JsonSerializableExtensions::ToJson(BeatPitchEventsDto(BeatPitchEventDto(60, -1))),
         R"({"BeatPitchEvents":[{"Beat":-1,"MidiNote":60}],"MessageType":"BeatPitchEvents","$type":"BeatPitchEventsDto"})"},
        {JsonSerializableExtensions::ToJson(PositionInSongDto(120, 1500.5f, 12345.25)),
         R"({"SongBpm":120.0,"SongGap":1500.5,"PositionInSongInMillis":12345.25,"MessageType":"PositionInSong",)"
         R"("$type":"PositionInSongDto"})"},
        {JsonSerializableExtensions::ToJson(StartRecordingMessageDto()),
         R"({"MessageType":"StartRecording","$type":"StartRecordingMessageDto"})"},
        {JsonSerializableExtensions::ToJson(StopRecordingMessageDto()),
         R"({"MessageType":"StopRecording","$type":"StopRecordingMessageDto"})"},
        // the colour goes as six digits even when the profile's alpha is not 255
        {JsonSerializableExtensions::ToJson(MicProfileMessageDto(profile)),
         R"({"Name":"Game Mic","HexColor":"ABCDEF","Amplification":6,"NoiseSuppression":10,"DelayInMillis":250,)"
         R"("SampleRate":48000,"MessageType":"MicProfile","$type":"MicProfileMessageDto"})"},
        {JsonSerializableExtensions::ToJson(connectRequest),
         R"({"ProtocolVersion":4,"ClientName":"Jos\u00e9's \ud83c\udfa4",)"
         R"("ClientId":"1b4e28ba-2fa1-41d2-883f-0016d3cca427","$type":"ConnectRequestDto"})"},
        {JsonSerializableExtensions::ToJson(ConnectResponseDto()),
         R"({"ClientName":"","ClientId":"","ErrorMessage":null,"MessagingPort":0,"HttpServerPort":0,)"
         R"("$type":"ConnectResponseDto"})"},
        {JsonConverter::ToJson(ErrorMessageDto("bad")), R"({"ErrorMessage":"bad"})"},
        {JsonConverter::ToJson(MessageDto("ok")), R"({"Message":"ok"})"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.json, row.expected);
    }
}

TEST(CompanionAppMessagesTest, EveryMessageIsRegisteredUnderItsClassName) {
    // Names are looked up as text because $type in a received message is text too; a class missing
    // from the registry could not be resolved from it.
    for (const char* name : {"CompanionAppMessageDto", "StillAliveCheckDto", "BeatPitchEventsDto", "BeatPitchEventDto",
                             "PositionInSongDto", "StartRecordingMessageDto", "StopRecordingMessageDto",
                             "MicProfileMessageDto", "ConnectRequestDto", "ConnectResponseDto", "LoadedSongsDto",
                             "SongDto", "EndpointListDto", "EndpointDto", "ErrorMessageDto", "MessageDto"}) {
        EXPECT_TRUE(JsonTypeRegistry::IsRegistered(name)) << name;
    }
    // The first name is the candidate and the second the expected base. ConnectRequestDto is
    // registered, yet it does not derive from the message base, so being known is not enough to be
    // accepted.
    EXPECT_EQ(JsonTypeRegistry::Match("PositionInSongDto", "CompanionAppMessageDto"), EJsonTypeMatch::Derived);
    EXPECT_EQ(JsonTypeRegistry::Match("ConnectRequestDto", "CompanionAppMessageDto"), EJsonTypeMatch::NotCompatible);
}

TEST(CompanionAppMessagesTest, ConnectResponseIsReadWithoutItsEndPoint) {
    // The end point is present in the JSON on purpose: it must be skipped without an error, and
    // the field must keep its default value, so a sender cannot set it through the message.
    auto response = JsonConverter::FromJson<ConnectResponseDto>(
        R"({"ClientName":"Phone","ClientId":"id","ErrorMessage":null,"MessagingPort":34569,"HttpServerPort":6789,)"
        R"("ServerIpEndPoint":{"Address":"10.0.0.1","Port":1},"$type":"ConnectResponseDto"})");
    EXPECT_EQ(response.ClientName, "Phone");
    EXPECT_EQ(response.ClientId, "id");
    EXPECT_EQ(response.ErrorMessage, std::nullopt);
    EXPECT_EQ(response.MessagingPort, 34569);
    EXPECT_EQ(response.HttpServerPort, 6789);
    EXPECT_EQ(response.ServerIpEndPoint, IpEndPoint{});

    // Members absent from the JSON keep their defaults, so a refusal may consist of the error text
    // alone and the port stays 0.
    auto refused = JsonConverter::FromJson<ConnectResponseDto>(R"({"ErrorMessage":"Protocol version mismatch"})");
    // An optional equals a string only when it holds a value, so this also proves that the error
    // is set.
    EXPECT_EQ(refused.ErrorMessage, "Protocol version mismatch");
    EXPECT_EQ(refused.HttpServerPort, 0);
}

TEST(CompanionAppMessagesTest, SongListRoundTrips) {
    LoadedSongsDto songs;
    songs.IsSongScanFinished = true;
    songs.SongCount = 2;
    SongDto first;
    first.Artist = "Ärzte";
    first.Title = "Schrei nach \"Liebe\"";
    first.Hash = "abc";
    // The second song is left at its defaults to show that empty members are written as "" and not
    // dropped.
    songs.SongList = {first, SongDto()};
    std::string json = JsonConverter::ToJson(songs);
    EXPECT_EQ(json, R"({"IsSongScanFinished":true,"SongCount":2,"SongList":[{"Artist":"\u00c4rzte",)"
                    R"("Title":"Schrei nach \"Liebe\"","Hash":"abc"},{"Artist":"","Title":"","Hash":""}]})");
    LoadedSongsDto readBack = JsonConverter::FromJson<LoadedSongsDto>(json);
    // Fatal, because the lines below index into the list and would read past its end if it came
    // back empty.
    ASSERT_EQ(readBack.SongList.size(), 2u);
    EXPECT_EQ(readBack.SongList[0].Title, first.Title);
    EXPECT_EQ(readBack.SongList[0].Artist, first.Artist);

    EndpointListDto endpoints = JsonConverter::FromJson<EndpointListDto>(
        R"({"Endpoints":[{"HttpMethod":"GET","UrlPattern":"/api/rest/songs","Description":"songs"}]})");
    ASSERT_EQ(endpoints.Endpoints.size(), 1u);
    EXPECT_EQ(endpoints.Endpoints[0].UrlPattern, "/api/rest/songs");
}

}  // namespace
