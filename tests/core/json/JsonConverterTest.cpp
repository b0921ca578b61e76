/*
 * Pins down how records are turned into JSON text and back, using the shared test records as
 * samples. Most tests write a record and compare the exact text, or read a small document and
 * compare the resulting members. Failures go through one helper that turns the exception into its
 * message, so tests can check which member is named. Further tests cover filling an existing
 * instance, where absent members must survive, the indenting of finished text and the limit on
 * nesting depth.
 */
#include "core/json/JsonConverter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "core/json/JsonException.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/logging/Console.h"
#include "core/json/JsonTestRecords.h"

using namespace vocarix;
using namespace vocarix::json_test;

namespace {

// The message of the JsonException that reading `json` into T throws, or "" when it reads.
template <class T>
std::string ReadError(const std::string& json) {
    // Only JsonException is caught; another exception type would escape and fail the test, so each
    // use also checks the kind of error thrown.
    try {
        JsonConverter::FromJson<T>(json);
    } catch (const JsonException& error) {
        return error.what();
    }
    return {};
}

// The stderr echo is a static switch of Console, shared beyond this fixture, so it is turned back
// on after the test. Used where refused values also write to the log.
class QuietConsole : public testing::Test {
protected:
    void SetUp() override { Console::SetEchoToStderr(false); }
    void TearDown() override { Console::SetEchoToStderr(true); }
};

TEST(JsonConverterTest, WritesEveryKindInDeclarationOrder) {
    AllKinds record;
    record.Inners = {Inner{"x", 1, false}};
    // An unset optional is written as null instead of being left out, the enumeration by its name,
    // and the opaque colour without alpha digits. A plain record gets no "$type".
    EXPECT_EQ(JsonConverter::ToJson(record),
              R"({"Text":"text","OptionalText":null,"Flag":false,"Int32":-5,"Int64":1234567890123,"Single":0.25,)"
              R"("Double":0.3333333333333333,"Shape":"Square","Color":"#DC143C",)"
              R"("Nested":{"Text":"inner","Number":7,"Flag":true},"Shared":{"Text":"inner","Number":7,"Flag":true},)"
              R"("Numbers":[1,2],"Inners":[{"Text":"x","Number":1,"Flag":false}],"Texts":["a"]})");
}

TEST(JsonConverterTest, RoundTripsEveryKind) {
    AllKinds record;
    // Quotes, braces, a backslash, a raw line break and a two-byte character: the pretty form must
    // not break or indent inside this string.
    record.Text = "{\"quoted\", [braces], \\ \n \xc3\xa4}";
    record.OptionalText = "";
    record.Flag = true;
    // The smallest integers have no positive counterpart in their type, so a reader that parses
    // the digits first and negates afterwards would overflow here.
    record.Int32 = std::numeric_limits<int>::min();
    record.Int64 = std::numeric_limits<std::int64_t>::min();
    record.Single = 1.0f / 7.0f;
    record.Double = -1e-300;
    record.Shape = ETestShape::Triangle;
    record.Color = Color32{1, 2, 3, 4};
    record.Nested = Inner{"n", -1, false};
    record.Shared = nullptr;
    record.Numbers = {};
    record.Inners = {Inner{"a", 1, true}, Inner{"b", 2, false}};
    record.Texts = {"", "\0\a"};
    // Both layouts have to read back to the same record, as indentation is only whitespace between
    // tokens.
    for (bool pretty : {false, true}) {
        std::string json = JsonConverter::ToJson(record, pretty);
        AllKinds readBack = JsonConverter::FromJson<AllKinds>(json);
        readBack.Shared = nullptr;  // null leaves the default pointer in place
        EXPECT_TRUE(readBack == record) << json;
    }
}

TEST(JsonConverterTest, TypeMemberIsAppendedOnlyThroughADeclaredBase) {
    TestPing ping;
    ping.Id = 3;
    ping.Payload = "p";
    // The declared type is already TestPing, so a reader needs no hint and "$type" is left out.
    // The next line passes the same object as a TestMessage, and the name of its real type is
    // added at the end.
    EXPECT_EQ(JsonConverter::ToJson(ping), R"({"Payload":"p","Id":3})");
    EXPECT_EQ(JsonConverter::ToJson<TestMessage>(ping), R"({"Payload":"p","Id":3,"$type":"TestPing"})");
    EXPECT_EQ(JsonSerializableExtensions::ToJson(ping), R"({"Payload":"p","Id":3,"$type":"TestPing"})");
    EXPECT_EQ(JsonSerializableExtensions::ToJson(TestMessage{}), R"({"Id":0,"$type":"TestMessage"})");
    // A shared pointer to the base counts as a declared base too, so the pointee's real type is
    // named.
    EXPECT_EQ(JsonConverter::ToJson(std::shared_ptr<TestMessage>(std::make_shared<TestPong>())),
              R"({"Id":0,"$type":"TestPong"})");
}

TEST(JsonConverterTest, TypeMemberMustNameTheExpectedRecordOrADerivedOne) {
    EXPECT_EQ(JsonConverter::FromJson<TestMessage>(R"({"Id":4,"$type":"TestPing"})").Id, 4);
    // "$type" may stand before or after the other members.
    EXPECT_EQ(JsonConverter::FromJson<TestMessage>(R"({"$type":"TestMessage","Id":5})").Id, 5);
    EXPECT_EQ(JsonConverter::FromJson<TestPing>(R"({"Payload":"x","$type":"TestPing"})").Payload, "x");

    EXPECT_EQ(ReadError<TestMessage>(R"({"$type":"NoSuchDto"})"),
              "Error reading '$type': type 'NoSuchDto' is not known");
    // Compatibility runs one way: a derived record may stand in for its base, but a base cannot be
    // read as the derived record. Siblings such as TestPong for TestPing are refused as well.
    EXPECT_EQ(ReadError<TestPing>(R"({"$type":"TestMessage"})"),
              "Error reading '$type': type 'TestMessage' is not compatible with 'TestPing'");
    EXPECT_NE(ReadError<TestPing>(R"({"$type":"TestPong"})"), "");
    EXPECT_NE(ReadError<TestMessage>(R"({"$type":"TestOther"})"), "");
    EXPECT_NE(ReadError<TestMessage>(R"({"$type":3})"), "");
    // plain records check the name too
    EXPECT_NE(ReadError<Inner>(R"({"$type":"AllKinds"})"), "");
    EXPECT_EQ(ReadError<Inner>(R"({"$type":"Inner"})"), "");
}

TEST(JsonConverterTest, EnumerationsAreReadByNameOrNumber) {
    // The value is pasted in as raw JSON, so a name must bring its own quotes while a number comes
    // without them.
    auto shapeOf = [](const std::string& value) {
        return JsonConverter::FromJson<AllKinds>(R"({"Shape":)" + value + "}").Shape;
    };
    EXPECT_EQ(shapeOf(R"("Circle")"), ETestShape::Circle);
    EXPECT_EQ(shapeOf("5"), ETestShape::Triangle);
    // A number with a fraction part of zero counts as an integer, so 1.0 selects Square.
    EXPECT_EQ(shapeOf("1.0"), ETestShape::Square);
    // a number that names no member is kept and written back as that number
    AllKinds unnamed = JsonConverter::FromJson<AllKinds>(R"({"Shape":9})");
    EXPECT_EQ(static_cast<int>(unnamed.Shape), 9);
    EXPECT_NE(JsonConverter::ToJson(unnamed).find(R"("Shape":9,)"), std::string::npos);

    // Names are matched with their exact case.
    EXPECT_EQ(ReadError<AllKinds>(R"({"Shape":"circle"})"),
              "Error reading 'Shape': 'circle' is not a member of ETestShape");
    EXPECT_NE(ReadError<AllKinds>(R"({"Shape":true})").find("'Shape'"), std::string::npos);
    // 4294967296 is 2^32; cut to 32 bits it would become 0 and pass as Circle, so the range must
    // be checked before the conversion.
    EXPECT_NE(ReadError<AllKinds>(R"({"Shape":4294967296})").find("'Shape'"), std::string::npos);
}

TEST(JsonConverterTest, FillKeepsAbsentMembersAndNestedMembers) {
    AllKinds record;
    record.Int32 = 42;
    record.Nested.Text = "kept";
    // The second pointer keeps the first Inner alive, so that it can be inspected after the fill
    // has replaced it in the record.
    std::shared_ptr<Inner> oldShared = record.Shared;
    oldShared->Text = "old";

    // Nested objects are merged member by member: Nested gets Number 9 but keeps "kept" and its
    // Flag. The unknown member is skipped, whatever its value holds.
    JsonConverter::FillFromJson(R"({"Flag":true,"Nested":{"Number":9},"Shared":{"Flag":false},"Unknown":[1,{}]})",
                                record);

    EXPECT_TRUE(record.Flag);
    EXPECT_EQ(record.Int32, 42);
    EXPECT_EQ(record.Nested, (Inner{"kept", 9, true}));
    // the shared record is a value: a filled copy replaces it, the old one is untouched
    ASSERT_NE(record.Shared, oldShared);
    EXPECT_EQ(*record.Shared, (Inner{"old", 7, false}));
    EXPECT_EQ(*oldShared, (Inner{"old", 7, true}));
}

TEST(JsonConverterTest, NullAndMissingPointersAndLists) {
    AllKinds record;
    record.Shared = nullptr;
    record.OptionalText = "set";
    record.Text = "set";
    // Null means something different for each kind: the optional is cleared, the string becomes
    // empty, and the list still holds its default {1, 2}. An object for a null pointer creates a
    // default Inner first, so only Number differs from the defaults.
    JsonConverter::FillFromJson(
        R"({"Shared":{"Number":1},"OptionalText":null,"Text":null,"Nested":null,"Numbers":null,"Texts":["b","c"]})",
        record);
    // Stops the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(record.Shared, nullptr);
    EXPECT_EQ(*record.Shared, (Inner{"inner", 1, true}));
    EXPECT_EQ(record.OptionalText, std::nullopt);
    EXPECT_EQ(record.Text, "");
    EXPECT_EQ(record.Nested, Inner{});
    EXPECT_EQ(record.Numbers, (std::vector<int>{1, 2}));
    // an array replaces the list, it does not append to it
    EXPECT_EQ(record.Texts, (std::vector<std::string>{"b", "c"}));
}

TEST(JsonConverterTest, ValuesOfTheWrongKindFailNamingTheMember) {
    struct Row {
        const char* json;
        const char* memberPath;
    };
    // The path joins nested members with dots and gives list positions from zero: in Inners the
    // first element {} reads well and the second fails, hence 'Inners[1].Flag'. The integer rows
    // sit just outside the range, such as 2147483648, one above the largest int, or would wrap, as
    // 18446744073709551615 would to -1.
    const Row rows[] = {
        {R"({"Text":5})", "'Text'"},
        {R"({"OptionalText":[]})", "'OptionalText'"},
        {R"({"Flag":"true"})", "'Flag'"},
        {R"({"Flag":1})", "'Flag'"},
        {R"({"Int32":"5"})", "'Int32'"},
        {R"({"Int32":1.5})", "'Int32'"},
        {R"({"Int32":2147483648})", "'Int32'"},
        {R"({"Int32":-2147483649})", "'Int32'"},
        {R"({"Int32":1e300})", "'Int32'"},
        {R"({"Int32":18446744073709551615})", "'Int32'"},
        {R"({"Int64":9223372036854775808})", "'Int64'"},
        {R"({"Int64":9.3e18})", "'Int64'"},
        {R"({"Single":"fast"})", "'Single'"},
        {R"({"Double":null})", "'Double'"},
        {R"({"Nested":{"Number":"x"}})", "'Nested.Number'"},
        {R"({"Nested":[]})", "'Nested'"},
        {R"({"Inners":[{},{"Flag":0}]})", "'Inners[1].Flag'"},
        {R"({"Numbers":{}})", "'Numbers'"},
        {R"({"Color":"#12"})", "'Color'"},
        {R"({"Color":7})", "'Color'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        std::string message = ReadError<AllKinds>(row.json);
        // The expected path includes its quotes, so 'Nested' does not match a message about
        // 'Nested.Number'.
        EXPECT_NE(message.find(row.memberPath), std::string::npos) << message;
    }
    // A record needs an object at the root. No member is involved yet, so only the failure itself
    // is checked.
    EXPECT_NE(ReadError<AllKinds>("[]"), "");
    EXPECT_NE(ReadError<AllKinds>("null"), "");
}

TEST(JsonConverterTest, IntegralNumbersAreReadAtTheEdgesOfTheRange) {
    EXPECT_EQ(JsonConverter::FromJson<AllKinds>(R"({"Int32":-2147483648})").Int32, std::numeric_limits<int>::min());
    EXPECT_EQ(JsonConverter::FromJson<AllKinds>(R"({"Int32":2147483647})").Int32, std::numeric_limits<int>::max());
    // Notation does not matter as long as the value is whole and in range, so 3.0 and -2e9 are
    // accepted where 1.5 is refused.
    EXPECT_EQ(JsonConverter::FromJson<AllKinds>(R"({"Int32":3.0})").Int32, 3);
    EXPECT_EQ(JsonConverter::FromJson<AllKinds>(R"({"Int32":-2e9})").Int32, -2000000000);
    EXPECT_EQ(JsonConverter::FromJson<AllKinds>(R"({"Int64":9223372036854775807})").Int64,
              std::numeric_limits<std::int64_t>::max());
}

TEST_F(QuietConsole, ColoursAreReadAsHexTextOrAsChannelObject) {
    struct Row {
        const char* value;
        Color32 expected;
    };
    // Hex text may lack the '#', may use either case, and ignores digits after the eighth; with
    // six digits alpha is 255. In the object form a missing channel is 255 and a value outside the
    // byte range wraps: 261 - 256 = 5, and -1 becomes 255.
    const Row rows[] = {
        {R"("#DC143C")", {220, 20, 60, 255}},
        {R"("dc143c80")", {220, 20, 60, 128}},
        {R"("#DC143C80FF")", {220, 20, 60, 128}},
        {R"({"r":1,"g":2,"b":3,"a":4})", {1, 2, 3, 4}},
        {R"({"r":1})", {1, 255, 255, 255}},
        {R"({})", {255, 255, 255, 255}},
        {R"({"r":261,"g":-1,"b":2.0,"other":"x"})", {5, 255, 2, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(JsonConverter::FromJson<AllKinds>(std::string(R"({"Color":)") + row.value + "}").Color, row.expected);
    }
    // Alpha is written only when it is not 255: 128 adds the digits 80.
    EXPECT_EQ(JsonConverter::ToJson(Color32{220, 20, 60, 255}), R"("#DC143C")");
    EXPECT_EQ(JsonConverter::ToJson(Color32{220, 20, 60, 128}), R"("#DC143C80")");

    std::string logged;
    // The lambda refers to the local string, so the receiver must be removed before this function
    // ends.
    auto receiver = Console::AddReceiver(
        [&](const std::string& message, const std::string&, EConsoleLogType) { logged += message; });
    // Seven hex digits are refused, although six, eight and ten are read above. A wrong channel
    // value fails the whole colour instead of falling back to 255.
    for (const char* value : {R"("xyz")", R"("#DC143C8")", R"({"r":"x"})", R"({"g":1.5})", "[1,2,3]", "null"}) {
        SCOPED_TRACE(value);
        EXPECT_NE(ReadError<AllKinds>(std::string(R"({"Color":)") + value + "}"), "");
    }
    Console::RemoveReceiver(receiver);
    // Bad channels are reported to the console with their full path, here for the row whose "r" is
    // a text.
    EXPECT_NE(logged.find("'Color.r'"), std::string::npos) << logged;
}

TEST(JsonConverterTest, MalformedTextLeavesTheInstanceUnchanged) {
    AllKinds record;
    record.Int32 = 11;
    // The text breaks off after a complete member, yet Int32 stays 11: the whole text has to parse
    // before the first member is assigned.
    EXPECT_THROW(JsonConverter::FillFromJson(R"({"Int32":12,)", record), JsonException);
    EXPECT_EQ(record.Int32, 11);
    // members before a failing member keep their new values
    EXPECT_THROW(JsonConverter::FillFromJson(R"({"Int32":12,"Int64":"x"})", record), JsonException);
    EXPECT_EQ(record.Int32, 12);
}

TEST(FormatJsonTest, IndentsByFourSpacesOutsideStrings) {
    struct Row {
        const char* compact;
        const char* pretty;
    };
    // The formatter works on characters and does not need valid JSON. Empty brackets still get an
    // indented blank line, and surplus closing brackets in "}}" do not push the indent below zero.
    // In "C:\\" the second backslash is itself escaped, so the following quote ends the string and
    // the brackets after it are laid out again.
    const Row rows[] = {
        {"{}", "{\n    \n}"},
        {"[]", "[\n    \n]"},
        {R"({"a":1,"b":{"c":[1,2]}})",
         "{\n    \"a\":1,\n    \"b\":{\n        \"c\":[\n            1,\n            2\n        ]\n    }\n}"},
        {R"({"name":"{a,[b]}"})", "{\n    \"name\":\"{a,[b]}\"\n}"},
        {R"({"name":"say \"{,}\"","x":1})", "{\n    \"name\":\"say \\\"{,}\\\"\",\n    \"x\":1\n}"},
        {R"({"path":"C:\\","x":[]})", "{\n    \"path\":\"C:\\\\\",\n    \"x\":[\n        \n    ]\n}"},
        {"}}", "\n}\n}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.compact);
        EXPECT_EQ(JsonConverter::FormatJson(row.compact), row.pretty);
    }
}

}  // namespace

namespace {

TEST(JsonConverterTest, NestingBeyondTheBoundIsRefusedBeforeAnyTreeIsBuilt) {
    // Gives balanced arrays: nested(2) is "[[]]".
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // At the bound the text is read (an unknown member is ignored, a wrong kind names the member)...
    const int bound = JsonReader::MaxNestingDepth - 1;  // the record's own object is one level
    // Int32 still has its default -5, which shows that the record was read with the deep value
    // skipped.
    EXPECT_EQ(JsonConverter::FromJson<AllKinds>(R"({"Unknown":)" + nested(bound) + "}").Int32, -5);
    EXPECT_NE(ReadError<AllKinds>(R"({"Int32":)" + nested(bound) + "}").find("'Int32'"), std::string::npos);
    // ...one level deeper, and 300,000 levels deep, it is refused with the bound in the message,
    // also inside strings' neighbours and for a text that never closes.
    for (const std::string& text : {R"({"Unknown":)" + nested(bound + 1) + "}",
                                    R"({"Name":"[[[[","Unknown":)" + nested(300000) + "}", std::string(300000, '{')}) {
        // The limit is spelled out as 256 here instead of being taken from MaxNestingDepth.
        EXPECT_NE(ReadError<AllKinds>(text).find("nested deeper than 256 levels"), std::string::npos);
    }
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(JsonConverter::FromJson<AllKinds>(R"({"Unknown":")" + std::string(1000, '[') + R"("})"));
}

}  // namespace
