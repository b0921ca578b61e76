/*
 * Wraps the EndpointDto records in an object with the single member "Endpoints", so that the list
 * travels under a name.
 */
#pragma once

#include <vector>

#include "core/json/JsonSerializable.h"
#include "core/network/dto/EndpointDto.h"

namespace vocarix {

// The endpoints of the game's HTTP interface.
struct EndpointListDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(EndpointListDto, JsonSerializable)

    std::vector<EndpointDto> Endpoints;

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("Endpoints", self.Endpoints);
    }
};

}  // namespace vocarix
