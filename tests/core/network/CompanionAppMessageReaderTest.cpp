/*
 * Feeds single text lines to CompanionAppMessageReader::ReadLine and checks how each is classified
 * and what the result carries. A table of lines covers the possible kinds, a second group reads
 * member values out of the concrete records, and a last test sends thousands of damaged lines to
 * show that bad input comes back as a result and not as an exception. The reader is called
 * statically, so the cases share no state and can run in any order.
 */
#include "core/network/CompanionAppMessageReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/network/dto/MicProfileMessageDto.h"
#include "core/network/dto/PositionInSongDto.h"
#include "core/network/dto/StartRecordingMessageDto.h"
#include "core/network/dto/StopRecordingMessageDto.h"

using namespace vocarix;

namespace {

using Kind = ECompanionAppMessageReadKind;

// One row of the table. The meaning of detail depends on kind, so a new row has to fill it with
// what the matching switch branch below compares.
struct LineCase {
    const char* title;
    std::string line;
    Kind kind;
    std::string detail;  // the message type for messages and unknown types, a part of the error otherwise
};

class CompanionAppMessageReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(CompanionAppMessageReaderTest, TellsTheLineApart) {
    const LineCase& row = GetParam();
    CompanionAppMessageReadResult result = CompanionAppMessageReader::ReadLine(row.line);
    // Fatal on purpose: the branches below look at fields that only make sense for the expected
    // kind, and the reader's own error text is printed on a mismatch.
    ASSERT_EQ(result.Kind, row.kind) << result.ErrorMessage;
    switch (row.kind) {
        case Kind::Message:
            ASSERT_NE(result.Message, nullptr);
            // Compares the type name of the object that was really created, so a line naming its
            // type only by number, such as 3, still has to yield StopRecordingMessageDto.
            EXPECT_EQ(result.Message->GetJsonTypeName(), row.detail);
            break;
        case Kind::UnknownMessageType:
            EXPECT_EQ(result.MessageTypeText, row.detail);
            EXPECT_EQ(result.Message, nullptr);
            break;
        case Kind::EnvelopeReadError:
        case Kind::MessageReadError:
            // Only a fragment is searched for, which leaves the rest of the wording free to
            // change. The underlying error must be kept as well, and no half-read message may be
            // handed out.
            EXPECT_NE(result.ErrorMessage.find(row.detail), std::string::npos) << result.ErrorMessage;
            EXPECT_NE(result.Error, nullptr);
            EXPECT_EQ(result.Message, nullptr);
            break;
        case Kind::NotAMessage:
        case Kind::Ignored:
            // Text is the line without the whitespace around it: "HTTP/1.1 200 OK\r" is reported
            // without the carriage return, and a blank line gives an empty text.
            EXPECT_EQ(result.Text, row.detail);
            EXPECT_EQ(result.Message, nullptr);
            break;
    }
}

// A line counts as JSON only with a brace at both ends, so an array or a line cut off before its
// closing brace is NotAMessage, while "{not json}" gets as far as the parser and fails there. Two
// rows with a wrong $type differ in where they fail: ConnectRequestDto is no companion message and
// is refused with the envelope, whereas StillAliveCheckDto passes the envelope and is refused only
// when the record for type 2 is read.
INSTANTIATE_TEST_SUITE_P(
    Lines, CompanionAppMessageReaderTest,
    testing::Values(
        LineCase{"empty", "", Kind::Ignored, ""}, LineCase{"blank", " \t\r\n", Kind::Ignored, ""},
        LineCase{"still alive", R"({"MessageType":"StillAliveCheck","$type":"StillAliveCheckDto"})", Kind::Ignored,
                 R"({"MessageType":"StillAliveCheck","$type":"StillAliveCheckDto"})"},
        LineCase{"still alive by number", R"({"MessageType":0})", Kind::Ignored, R"({"MessageType":0})"},
        LineCase{"http status line", "HTTP/1.1 200 OK\r", Kind::NotAMessage, "HTTP/1.1 200 OK"},
        LineCase{"json array", "[1,2]", Kind::NotAMessage, "[1,2]"},
        LineCase{"only an opening brace", "{\"MessageType\":2", Kind::NotAMessage, "{\"MessageType\":2"},
        LineCase{"position by name",
                 R"({"SongBpm":300.5,"SongGap":1000,"PositionInSongInMillis":5000,"MessageType":"PositionInSong"})",
                 Kind::Message, "PositionInSongDto"},
        LineCase{"position by number, spaces around, windows line break",
                 "  {\"SongBpm\":300,\"MessageType\":2,\"$type\":\"PositionInSongDto\"}  \r\n", Kind::Message,
                 "PositionInSongDto"},
        LineCase{"start", R"({"MessageType":"StartRecording","$type":"StartRecordingMessageDto"})", Kind::Message,
                 "StartRecordingMessageDto"},
        LineCase{"stop", R"({"MessageType":3})", Kind::Message, "StopRecordingMessageDto"},
        LineCase{"mic profile", R"({"Name":"x","HexColor":"00FF00","DelayInMillis":120,"MessageType":"MicProfile"})",
                 Kind::Message, "MicProfileMessageDto"},
        LineCase{"pitch message from the game",
                 R"({"BeatPitchEvents":[],"MessageType":"BeatPitchEvents","$type":"BeatPitchEventsDto"})",
                 Kind::UnknownMessageType, "BeatPitchEvents"},
        LineCase{"number without member", R"({"MessageType":9})", Kind::UnknownMessageType, "9"},
        LineCase{"negative number", R"({"MessageType":-1})", Kind::UnknownMessageType, "-1"},
        LineCase{"no message type", R"({"Other":1})", Kind::Ignored, R"({"Other":1})"},
        LineCase{"braces but no JSON", "{not json}", Kind::EnvelopeReadError, "parse error"},
        LineCase{"unknown type name", R"({"MessageType":"Dance"})", Kind::EnvelopeReadError, "'MessageType'"},
        LineCase{"type of another record", R"({"MessageType":2,"$type":"ConnectRequestDto"})", Kind::EnvelopeReadError,
                 "not compatible"},
        LineCase{"unknown $type", R"({"MessageType":2,"$type":"EvilDto"})", Kind::EnvelopeReadError, "not known"},
        LineCase{"position with a text tempo", R"({"SongBpm":"fast","MessageType":"PositionInSong"})",
                 Kind::MessageReadError, "'SongBpm'"},
        LineCase{"position whose $type is another message", R"({"MessageType":2,"$type":"StillAliveCheckDto"})",
                 Kind::MessageReadError, "not compatible"}),
    [](const testing::TestParamInfo<LineCase>& info) {
        std::string name;
        for (char c : std::string(info.param.title)) {
            // GoogleTest accepts only letters, digits and underscores in these names, and they
            // must be unique, so two titles may not differ in punctuation alone. The cast matters
            // because isalnum is undefined for negative char values.
            name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
        }
        return name;
    });

TEST(CompanionAppMessageReaderValuesTest, ReadsTheMembersOfTheSelectedRecord) {
    auto position = CompanionAppMessageReader::ReadLine(
        R"({"SongBpm":300.5,"SongGap":1000,"PositionInSongInMillis":5000.25,"MessageType":2})");
    ASSERT_EQ(position.Kind, Kind::Message);
    // The result holds a base class pointer; the cast proves that the concrete record was built
    // before its members are read.
    auto* dto = dynamic_cast<PositionInSongDto*>(position.Message.get());
    ASSERT_NE(dto, nullptr);
    EXPECT_EQ(dto->SongBpm, 300.5f);
    EXPECT_EQ(dto->SongGap, 1000.0f);
    // 5000.25 and the 300.5 above have exact binary forms, so plain equality works without a
    // tolerance.
    EXPECT_EQ(dto->PositionInSongInMillis, 5000.25);
    EXPECT_EQ(dto->MessageType, CompanionAppMessageType::PositionInSong);

    auto profile = CompanionAppMessageReader::ReadLine(
        R"({"Name":"Mic \u00e4","HexColor":"00FF00","Amplification":3,"NoiseSuppression":7,"DelayInMillis":120,)"
        R"("SampleRate":22050,"MessageType":"MicProfile"})");
    ASSERT_EQ(profile.Kind, Kind::Message);
    auto* profileDto = dynamic_cast<MicProfileMessageDto*>(profile.Message.get());
    ASSERT_NE(profileDto, nullptr);
    EXPECT_EQ(profileDto->Name, "Mic \xc3\xa4");
    EXPECT_EQ(profileDto->HexColor, "00FF00");
    EXPECT_EQ(profileDto->Amplification, 3);
    EXPECT_EQ(profileDto->NoiseSuppression, 7);
    EXPECT_EQ(profileDto->DelayInMillis, 120);
    EXPECT_EQ(profileDto->SampleRate, 22050);
}

TEST(CompanionAppMessageReaderValuesTest, MangledLinesNeverThrowOrCrash) {
    // Deterministic mutations of real messages: bytes replaced, inserted and removed.
    const std::string seeds[] = {
        R"({"SongBpm":300.5,"SongGap":1000,"PositionInSongInMillis":5000.25,"MessageType":"PositionInSong"})",
        R"({"Name":"Mic \u00e4","HexColor":"00FF00","Amplification":3,"MessageType":5,"$type":"MicProfileMessageDto"})",
        R"({"BeatPitchEvents":[{"Beat":1,"MidiNote":60}],"MessageType":"BeatPitchEvents"})",
    };
    const char alphabet[] = "{}[]\",:0123456789-+.eE\\ntruefalsnul$type\x01\x7f\xc3\xa4\xff";
    // The standard fixes the output of mt19937 for a given seed. Using % instead of a distribution
    // class, whose results differ between libraries, keeps the damaged lines identical on each
    // platform.
    std::mt19937 random(12345);
    int messages = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string line = seeds[i % std::size(seeds)];
        int edits = 1 + static_cast<int>(random() % 4);
        // Up to three removals never empty these seeds, but the check also keeps the modulo below
        // from dividing by zero should a short seed be added.
        for (int e = 0; e < edits && !line.empty(); ++e) {
            std::size_t position = random() % line.size();
            // The minus one leaves out the terminating zero of the literal.
            char c = alphabet[random() % (sizeof(alphabet) - 1)];
            switch (random() % 3) {
                case 0:
                    line[position] = c;
                    break;
                case 1:
                    line.insert(line.begin() + static_cast<std::ptrdiff_t>(position), c);
                    break;
                default:
                    line.erase(position, 1);
                    break;
            }
        }
        // Declared outside the macro because ASSERT_NO_THROW puts its statement in a block of its
        // own, and the result is needed afterwards.
        CompanionAppMessageReadResult result;
        ASSERT_NO_THROW(result = CompanionAppMessageReader::ReadLine(line)) << line;
        if (result.Kind == Kind::Message) {
            ASSERT_NE(result.Message, nullptr) << line;
            ++messages;
        }
    }
    // Guards against an empty success: if no damaged line were still readable, the pointer check
    // in the loop would never have run.
    EXPECT_GT(messages, 0);
}

}  // namespace
