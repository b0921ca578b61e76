#pragma once

#include <string>
#include <utility>

#include "core/json/JsonSerializable.h"

namespace vocarix {

// A plain text answer of the game's HTTP interface.
struct MessageDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(MessageDto, JsonSerializable)

    std::string Message;

    MessageDto() = default;
    explicit MessageDto(std::string message) : Message(std::move(message)) {}

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("Message", self.Message);
    }
};

}  // namespace vocarix
