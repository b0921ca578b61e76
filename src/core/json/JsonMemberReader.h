#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/json/HexColorJsonConverter.h"
#include "core/json/JsonPath.h"
#include "core/json/JsonReader.h"
#include "core/json/JsonRecordConcepts.h"
#include "core/json/JsonTypeRegistry.h"
#include "core/util/Color32.h"
#include "core/util/EnumNames.h"

namespace vocarix {

// Reads a parsed JSON value into `target`. Records and lists are filled as described in
// JsonConverter.h; any value of the wrong kind throws JsonException naming the member's path.
template <class V>
void ReadJsonValue(const JsonValue& value, V& target, const JsonPath& path);

template <class T>
void ReadJsonRecord(const JsonValue& value, T& target, const JsonPath& path);

// The visitor that fills each member of a record from the member of the same (case-sensitive) name;
// members absent from the object keep their value.
class JsonMemberReader {
public:
    JsonMemberReader(const JsonValue& object, const JsonPath& path) : object(object), path(path) {}

    template <class V>
    void operator()(std::string_view name, V& target) {
        auto member = object.find(name);
        if (member != object.end()) {
            ReadJsonValue(*member, target, path.Member(name));
        }
    }

private:
    const JsonValue& object;
    const JsonPath& path;
};

namespace json_detail {

template <class I>
I ReadInteger(const JsonValue& value, const JsonPath& path) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (std::in_range<I>(number)) {
            return static_cast<I>(number);
        }
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (std::in_range<I>(number)) {
            return static_cast<I>(number);
        }
    } else if (value.is_number_float()) {
        // Integral values such as 3.0 are accepted; the range test comes before the conversion,
        // which is undefined for values that do not fit.
        double number = value.get<double>();
        constexpr double Lowest = static_cast<double>(std::numeric_limits<I>::min());
        constexpr double EndOfRange = std::is_signed_v<I> ? -Lowest  // max + 1, exact in double
                                                          : static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
        if (std::isfinite(number) && std::trunc(number) == number && number >= Lowest && number < EndOfRange) {
            return static_cast<I>(number);
        }
    } else {
        path.ThrowError("expected an integer number, got " + JsonReader::Describe(value));
    }
    path.ThrowError("the number " + value.dump() + " is not an integer in the range " +
                    std::to_string(std::numeric_limits<I>::min()) + " to " +
                    std::to_string(std::numeric_limits<I>::max()));
}

template <class F>
F ReadFloatingPoint(const JsonValue& value, const JsonPath& path) {
    double number;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string() && value.get_ref<const std::string&>() == "NaN") {
        number = std::numeric_limits<double>::quiet_NaN();
    } else if (value.is_string() && value.get_ref<const std::string&>() == "Infinity") {
        number = std::numeric_limits<double>::infinity();
    } else if (value.is_string() && value.get_ref<const std::string&>() == "-Infinity") {
        number = -std::numeric_limits<double>::infinity();
    } else {
        path.ThrowError("expected a number, got " + JsonReader::Describe(value));
    }
    // A number too large for the member is an error like any value that does not fit, not an
    // infinity (which only the texts "Infinity" and "-Infinity" stand for).
    const bool isNumber = value.is_number();
    if (isNumber && !std::isfinite(number)) {
        path.ThrowError("the number " + value.dump() + " does not fit a " + (std::is_same_v<F, float> ? "32" : "64") +
                        "-bit floating-point number");
    }
    if constexpr (std::is_same_v<F, float>) {
        // The conversion of a double beyond the float range is undefined: round as IEEE does, to the
        // largest float up to half a unit above it; beyond that the number does not fit.
        constexpr double LargestFloat = std::numeric_limits<float>::max();
        constexpr double Overflow = LargestFloat + 0x1p103;  // the midpoint between FLT_MAX and 2^128
        if (std::fabs(number) >= Overflow) {
            if (isNumber) {
                path.ThrowError("the number " + value.dump() + " does not fit a 32-bit floating-point number");
            }
            return number > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        }
        if (std::fabs(number) > LargestFloat) {
            return number > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
        }
    }
    return static_cast<F>(number);
}

template <class E>
E ReadEnum(const JsonValue& value, const JsonPath& path) {
    static_assert(HasEnumNames<E>, "an enumeration in JSON needs an EnumNames specialization");
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (auto member = ParseEnumName<E>(name)) {
            return *member;
        }
        path.ThrowError("'" + name + "' is not a member of " + std::string(EnumNames<E>::TypeName));
    }
    if (value.is_number()) {
        return static_cast<E>(ReadInteger<std::underlying_type_t<E>>(value, path));
    }
    path.ThrowError("expected a member name or number of " + std::string(EnumNames<E>::TypeName) + ", got " +
                    JsonReader::Describe(value));
}

template <class T>
void CheckJsonTypeName(const JsonValue& object, const JsonPath& path) {
    auto typeMember = object.find("$type");
    if (typeMember == object.end()) {
        return;
    }
    if (!typeMember->is_string()) {
        path.Member("$type").ThrowError("expected a type name, got " + JsonReader::Describe(*typeMember));
    }
    const auto& typeName = typeMember->get_ref<const std::string&>();
    switch (JsonTypeRegistry::Match(typeName, T::JsonTypeName)) {
        case EJsonTypeMatch::Same:
        case EJsonTypeMatch::Derived:
            return;
        case EJsonTypeMatch::Unknown:
            path.Member("$type").ThrowError("type '" + typeName + "' is not known");
        case EJsonTypeMatch::NotCompatible:
            path.Member("$type").ThrowError("type '" + typeName + "' is not compatible with '" +
                                            std::string(T::JsonTypeName) + "'");
    }
}

}  // namespace json_detail

template <class V>
void ReadJsonValue(const JsonValue& value, V& target, const JsonPath& path) {
    if constexpr (std::is_same_v<V, std::string>) {
        if (value.is_null()) {
            target.clear();  // a text without value has no other form here
        } else if (value.is_string()) {
            target = value.get_ref<const std::string&>();
        } else {
            path.ThrowError("expected a string, got " + JsonReader::Describe(value));
        }
    } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        if (value.is_null()) {
            target.reset();
        } else if (value.is_string()) {
            target = value.get_ref<const std::string&>();
        } else {
            path.ThrowError("expected a string or null, got " + JsonReader::Describe(value));
        }
    } else if constexpr (std::is_same_v<V, bool>) {
        if (!value.is_boolean()) {
            path.ThrowError("expected true or false, got " + JsonReader::Describe(value));
        }
        target = value.get<bool>();
    } else if constexpr (std::is_enum_v<V>) {
        target = json_detail::ReadEnum<V>(value, path);
    } else if constexpr (std::is_integral_v<V>) {
        target = json_detail::ReadInteger<V>(value, path);
    } else if constexpr (std::is_floating_point_v<V>) {
        target = json_detail::ReadFloatingPoint<V>(value, path);
    } else if constexpr (std::is_same_v<V, Color32>) {
        target = HexColorJsonConverter::Read(value, path);
    } else if constexpr (json_detail::IsVector<V>::value) {
        // null leaves the list as it is; an array replaces its contents (elements are read fresh).
        if (value.is_null()) {
            return;
        }
        if (!value.is_array()) {
            path.ThrowError("expected an array, got " + JsonReader::Describe(value));
        }
        V elements;
        elements.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            typename V::value_type element{};
            ReadJsonValue(value[i], element, path.Element(i));
            elements.push_back(std::move(element));
        }
        target = std::move(elements);
    } else if constexpr (json_detail::IsSharedPtr<V>::value) {
        // The pointed record is a value shared with others: fill a copy and point to that.
        // null leaves the pointer as it is.
        using Record = std::remove_const_t<typename V::element_type>;
        if (value.is_null()) {
            return;
        }
        auto copy = target ? std::make_shared<Record>(*target) : std::make_shared<Record>();
        ReadJsonRecord(value, *copy, path);
        target = std::move(copy);
    } else if constexpr (JsonRecord<V>) {
        // null leaves a nested record as it is; a whole text of null is no record.
        if (!value.is_null() || path.IsRoot()) {
            ReadJsonRecord(value, target, path);
        }
    } else {
        static_assert(json_detail::AlwaysFalse<V>, "this type cannot be read from JSON");
    }
}

template <class T>
void ReadJsonRecord(const JsonValue& value, T& target, const JsonPath& path) {
    static_assert(JsonRecord<T>, "a record needs JsonTypeName and VisitJsonMembers");
    if (!value.is_object()) {
        path.ThrowError("expected an object for " + std::string(T::JsonTypeName) + ", got " +
                        JsonReader::Describe(value));
    }
    json_detail::CheckJsonTypeName<T>(value, path);
    JsonMemberReader visitor(value, path);
    T::VisitJsonMembers(target, visitor);
}

}  // namespace vocarix
