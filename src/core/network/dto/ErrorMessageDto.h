/*
 * Wraps one error text under the member name "ErrorMessage".
 */
#pragma once

#include <string>
#include <utility>

#include "core/json/JsonSerializable.h"

namespace vocarix {

// An error answer of the game's HTTP interface.
struct ErrorMessageDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(ErrorMessageDto, JsonSerializable)

    std::string ErrorMessage;

    ErrorMessageDto() = default;
    // Explicit, so that a plain string is not silently converted into an error answer; the text is
    // moved in.
    explicit ErrorMessageDto(std::string errorMessage) : ErrorMessage(std::move(errorMessage)) {}

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("ErrorMessage", self.ErrorMessage);
    }
};

}  // namespace vocarix
