#pragma once

#include <string>
#include <string_view>

#include "core/json/JsonException.h"
#include "core/json/JsonMemberReader.h"
#include "core/json/JsonMemberWriter.h"
#include "core/json/JsonPath.h"
#include "core/json/JsonReader.h"
#include "core/json/JsonWriter.h"

namespace vocarix {

// The app's JSON front end: every record of the app is written and read through it.
//
// Records. A record describes its stored members once, and that one description drives writing,
// reading and filling:
//
//     struct MicProfile {
//         std::optional<std::string> Name;   // unset is std::nullopt, written as null
//         Color32 Color = Colors::crimson;
//         int Amplification = 0;
//         ...
//         static constexpr std::string_view JsonTypeName = "MicProfile";
//         template <class Self, class Visitor>
//         static void VisitJsonMembers(Self& self, Visitor& visit) {   // Self is T or const T
//             visit("Name", self.Name);
//             visit("Color", self.Color);
//             ...
//         }
//     };
//
// A record that is written through a base type or JsonSerializable (the network messages) uses
// VOCARIX_JSON_SERIALIZABLE(Class, Base) instead of declaring JsonTypeName, and its VisitJsonMembers
// visits its own members first and then calls the base's:
//
//     struct PositionInSongDto : CompanionAppMessageDto {
//         VOCARIX_JSON_SERIALIZABLE(PositionInSongDto, CompanionAppMessageDto)
//         float SongBpm = 0;
//         ...
//         template <class Self, class Visitor>
//         static void VisitJsonMembers(Self& self, Visitor& visit) {
//             visit("SongBpm", self.SongBpm);
//             ...
//             CompanionAppMessageDto::VisitJsonMembers(self, visit);
//         }
//     };
//
// Computed properties are simply not visited.
//
// Member values: std::string, std::optional<std::string> (null when unset), bool, 32- and 64-bit
// integers, float, double, enumerations with an EnumNames specialization (written by name, read by
// name or number), Color32 (through HexColorJsonConverter), nested records, std::shared_ptr of a
// record, and std::vector of any of these.
//
// Writing: a record is an object with its members under their exact names in visiting order;
// text is escaped as JsonWriter describes; when the declared type is not the record's own class,
// "$type" with the class name follows the members. The compact form has no white space outside
// strings; the pretty form is FormatJson of it.
//
// Reading: members are matched by exact name; unknown members are ignored; absent members keep the
// value they had (so FillFromJson overwrites only what the text holds, nested records member by
// member); a "$type" member must name the expected record or one derived from it (the expected
// record's members are read). A nested record held by std::shared_ptr is treated as a value: a
// copy of it (or a new record when the pointer is empty) is filled and the pointer replaced, so the
// old record is never changed. A list is replaced by the array's elements. null leaves a nested
// record or list as it is and clears a text. Integer members accept only integral numbers in their
// range. Every failure throws JsonException with a message that names the member.
//
// Calls share no state: safe from any thread.
class JsonConverter {
public:
    // The JSON text of `obj` written through the declared type T (give T explicitly to write
    // through a base type, which appends "$type").
    template <class T>
    static std::string ToJson(const T& obj, bool prettyPrint = false) {
        JsonWriter writer;
        WriteJsonValue<T>(writer, obj);
        if (prettyPrint) {
            return FormatJson(writer.GetText());
        }
        return writer.TakeText();
    }

    // A new T made by its parameterless constructor and filled from `json`.
    template <class T>
    static T FromJson(std::string_view json) {
        T result{};
        FillFromJson(json, result);
        return result;
    }

    // Fills the existing object from `json`. When the text is not JSON, nothing is changed; when a
    // member fails, the members read before it keep their new values.
    template <class T>
    static void FillFromJson(std::string_view json, T& existingInstance) {
        JsonValue root = JsonReader::Parse(json);
        ReadJsonValue(root, existingInstance, JsonPath());
    }

    // The pretty form of a compact JSON text: after "{" and "[" and "," a line break and the
    // indentation (four spaces per level) follow, "}" and "]" stand on a new line one level lower;
    // string literals are copied unchanged, and no space is added after ":".
    static std::string FormatJson(std::string_view json);
};

}  // namespace vocarix
