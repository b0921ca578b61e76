#pragma once

#include <string_view>

#include "core/json/JsonMemberWriter.h"
#include "core/json/JsonTypeRegistry.h"
#include "core/json/JsonWriter.h"

namespace vocarix {

// A record that can be written through a declared type other than its own class (a base record or
// this interface); the written object then ends with "$type" naming the record's class. Every
// network message record implements it, through VOCARIX_JSON_SERIALIZABLE.
class JsonSerializable {
public:
    virtual ~JsonSerializable() = default;

    virtual std::string_view GetJsonTypeName() const = 0;
    // Writes the stored members of the record's own class, then those of its bases.
    virtual void WriteJsonMembers(JsonWriter& writer) const = 0;

protected:
    JsonSerializable() = default;
    JsonSerializable(const JsonSerializable&) = default;
    JsonSerializable& operator=(const JsonSerializable&) = default;
};

}  // namespace vocarix

// Makes `Class` (derived from `Base`, a record or JsonSerializable itself) a JSON record: its type
// name is the class name, its members are those of its VisitJsonMembers (which visits its own
// members and then calls Base::VisitJsonMembers), and it is registered so that a "$type" member can
// name it. The registration happens in every translation unit that includes the record's header and
// uses the record, so it works from a static library without further steps. Leaves the access at public.
#define VOCARIX_JSON_SERIALIZABLE(Class, Base)                                                                    \
public:                                                                                                           \
    static constexpr std::string_view JsonTypeName = #Class;                                                      \
    using JsonBase = Base;                                                                                        \
    inline static const bool jsonTypeRegistered =                                                                 \
        ::vocarix::JsonTypeRegistry::Register(JsonTypeName, ::vocarix::JsonTypeRegistry::BaseTypeNameOf<Base>()); \
    std::string_view GetJsonTypeName() const override {                                                           \
        static_cast<void>(jsonTypeRegistered);                                                                    \
        return JsonTypeName;                                                                                      \
    }                                                                                                             \
    void WriteJsonMembers(::vocarix::JsonWriter& writer) const override {                                         \
        ::vocarix::JsonMemberWriter visitor(writer);                                                              \
        Class::VisitJsonMembers(*this, visitor);                                                                  \
    }
