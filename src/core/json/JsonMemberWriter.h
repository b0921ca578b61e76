/*
 * Turns C++ values into JSON by choosing a branch on their type at compile time and sending the
 * tokens to a JsonWriter. WriteJsonRecord opens an object and has its members visited by a
 * JsonMemberWriter, either through the record's virtual WriteJsonMembers or through the static
 * VisitJsonMembers. The visitor passes each member to WriteJsonValue, which comes back to
 * WriteJsonRecord for nested records, so the recursion is as deep as the data.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/HexColorJsonConverter.h"
#include "core/json/JsonRecordConcepts.h"
#include "core/json/JsonWriter.h"
#include "core/util/Color32.h"
#include "core/util/EnumNames.h"

namespace vocarix {

template <class V>
void WriteJsonValue(JsonWriter& writer, const V& value);

// Writes `record` as an object through the declared type `Declared`: its members in the order of
// VisitJsonMembers, then "$type" with the record's class name when that is not `Declared`.
template <class Declared>
void WriteJsonRecord(JsonWriter& writer, const Declared& record);

// The visitor that writes each member of a record under its name.
class JsonMemberWriter {
public:
    explicit JsonMemberWriter(JsonWriter& writer) : writer(writer) {}

    template <class V>
    void operator()(std::string_view name, const V& value) {
        // The name has to come first: it makes the writer leave out the comma before the value
        // that follows.
        writer.WriteName(name);
        WriteJsonValue(writer, value);
    }

private:
    JsonWriter& writer;
};

template <class V>
void WriteJsonValue(JsonWriter& writer, const V& value) {
    // The order of the branches matters: std::is_integral_v also holds for bool, so bool must be
    // tested before the integers or it would be written as 0 or 1.
    if constexpr (std::is_same_v<V, std::string>) {
        writer.WriteString(value);
    } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        if (value) {
            writer.WriteString(*value);
        } else {
            writer.WriteNull();
        }
    } else if constexpr (std::is_same_v<V, bool>) {
        writer.WriteBool(value);
    } else if constexpr (std::is_enum_v<V>) {
        static_assert(HasEnumNames<V>, "an enumeration in JSON needs an EnumNames specialization");
        if (auto name = GetEnumName(value)) {
            writer.WriteString(*name);
        } else {
            // A value without a member (read from a number) is written back as that number.
            writer.WriteInteger(static_cast<std::int64_t>(value));
        }
    } else if constexpr (std::is_integral_v<V>) {
        // The cast below would turn an unsigned value above 2^63 - 1 negative; narrower unsigned
        // types fit, such as 4294967295 from 32 bits.
        static_assert(sizeof(V) < 8 || std::is_signed_v<V>, "64-bit unsigned members are not supported");
        writer.WriteInteger(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<V, float>) {
        writer.WriteFloat(value);
    } else if constexpr (std::is_same_v<V, double>) {
        writer.WriteDouble(value);
    } else if constexpr (std::is_same_v<V, Color32>) {
        HexColorJsonConverter::Write(writer, value);
    } else if constexpr (json_detail::IsVector<V>::value) {
        writer.BeginArray();
        for (const auto& element : value) {
            WriteJsonValue(writer, element);
        }
        writer.EndArray();
    } else if constexpr (json_detail::IsSharedPtr<V>::value) {
        if (value) {
            // The pointer's element type is the declared type, so a base pointer to a derived
            // record gets a "$type".
            WriteJsonRecord<typename V::element_type>(writer, *value);
        } else {
            writer.WriteNull();
        }
    } else if constexpr (JsonRecord<V> || PolymorphicJsonRecord<V>) {
        WriteJsonRecord<V>(writer, value);
    } else {
        static_assert(json_detail::AlwaysFalse<V>, "this type cannot be written as JSON");
    }
}

template <class Declared>
void WriteJsonRecord(JsonWriter& writer, const Declared& record) {
    writer.BeginObject();
    if constexpr (PolymorphicJsonRecord<Declared>) {
        // A virtual call, so the members of the record's own class are written even when
        // `Declared` is only its base.
        record.WriteJsonMembers(writer);
        std::string_view ownTypeName = record.GetJsonTypeName();
        bool declaredIsOwnClass;
        if constexpr (JsonRecord<Declared>) {
            declaredIsOwnClass = ownTypeName == Declared::JsonTypeName;
        } else {
            declaredIsOwnClass = false;  // an interface
        }
        if (!declaredIsOwnClass) {
            writer.WriteName("$type");
            writer.WriteString(ownTypeName);
        }
    } else {
        JsonMemberWriter visitor(writer);
        Declared::VisitJsonMembers(record, visitor);
    }
    writer.EndObject();
}

}  // namespace vocarix
