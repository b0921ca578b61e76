#pragma once

#include <string_view>

namespace vocarix {

enum class EJsonTypeMatch { Same, Derived, Unknown, NotCompatible };

// The record classes that a "$type" member may name, each with the name of its base record.
// Records register themselves through VOCARIX_JSON_SERIALIZABLE when their header is used, so a
// name is known in every program that can hold such a record. Safe from any thread.
class JsonTypeRegistry {
public:
    // `baseTypeName` is empty for a record directly below JsonSerializable. Returns true.
    static bool Register(std::string_view typeName, std::string_view baseTypeName);
    static bool IsRegistered(std::string_view typeName);

    // Whether `typeName` names the record `expectedTypeName` or a record derived from it.
    static EJsonTypeMatch Match(std::string_view typeName, std::string_view expectedTypeName);

    // The JSON type name of a base class, or "" when it has none (the JsonSerializable interface).
    template <class Base>
    static constexpr std::string_view BaseTypeNameOf() {
        if constexpr (requires { Base::JsonTypeName; }) {
            return Base::JsonTypeName;
        } else {
            return {};
        }
    }
};

}  // namespace vocarix
