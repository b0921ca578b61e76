/*
 * Describes an HTTP endpoint by three texts and names them for the JSON visitor.
 */
#pragma once

#include <string>

#include "core/json/JsonSerializable.h"

namespace vocarix {

// One endpoint of the game's HTTP interface.
struct EndpointDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(EndpointDto, JsonSerializable)

    std::string HttpMethod;
    std::string UrlPattern;
    std::string Description;

    // Self may be const or not, so one body can serve both writing and filling the members.
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("HttpMethod", self.HttpMethod);
        visit("UrlPattern", self.UrlPattern);
        visit("Description", self.Description);
    }
};

}  // namespace vocarix
