#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vocarix {

class JsonWriter;

// A record: a class that names itself (JsonTypeName) and lists its stored members once in
// VisitJsonMembers (see JsonConverter.h).
template <class T>
concept JsonRecord = requires {
    { T::JsonTypeName } -> std::convertible_to<std::string_view>;
};

// A record written through a declared type that may differ from its own class (JsonSerializable and
// the records made with VOCARIX_JSON_SERIALIZABLE).
template <class T>
concept PolymorphicJsonRecord = requires(const T& record, JsonWriter& writer) {
    { record.GetJsonTypeName() } -> std::convertible_to<std::string_view>;
    record.WriteJsonMembers(writer);
};

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class>
inline constexpr bool AlwaysFalse = false;

}  // namespace json_detail

}  // namespace vocarix
