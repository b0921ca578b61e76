/*
 * Builds the connect request and judges whether a name fits by building the very same JSON, so
 * escaping is counted as it will be sent.
 */
#include "core/network/ConnectRequestUtils.h"

#include "core/json/JsonSerializableExtensions.h"
#include "core/network/dto/ConnectRequestDto.h"
#include "core/network/dto/ProtocolVersions.h"

namespace vocarix {

std::string ConnectRequestUtils::GetConnectRequestJson(std::string_view clientName, std::string_view clientId) {
    ConnectRequestDto connectRequestDto;
    connectRequestDto.ProtocolVersion = ProtocolVersions::ProtocolVersion;
    connectRequestDto.ClientName = std::string(clientName);
    connectRequestDto.ClientId = std::string(clientId);
    return JsonSerializableExtensions::ToJson(connectRequestDto);
}

bool ConnectRequestUtils::ClientNameFitsInConnectRequest(std::string_view clientName) {
    // Only the id's length matters here: a zero takes one byte, like each UUID character.
    const std::string clientId(ClientIdLengthInChars, '0');
    // The limit is inclusive: exactly 65507 bytes still fit.
    return GetConnectRequestJson(clientName, clientId).size() <= MaxDatagramSizeInBytes;
}

}  // namespace vocarix
