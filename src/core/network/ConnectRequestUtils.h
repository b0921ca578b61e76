#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocarix {

// The connect request as it goes out in one UDP datagram, and whether a client name fits into it.
class ConnectRequestUtils {
public:
    // The largest payload of one UDP datagram over IPv4 (65535 minus the IP and UDP headers).
    static constexpr std::size_t MaxDatagramSizeInBytes = 65507;
    // A client id made by the app: a UUID in its 36-character text form.
    static constexpr std::size_t ClientIdLengthInChars = 36;

    // The JSON text of the connect request with this name and id, as it is sent.
    static std::string GetConnectRequestJson(std::string_view clientName, std::string_view clientId);
    // Whether the request with this name (and an id of the app's own length) fits in one datagram.
    // Characters above code 127 are written as "\u" escapes and count six bytes each (twelve beyond
    // the basic plane), so the limit lies between about 10,900 and 65,400 characters.
    static bool ClientNameFitsInConnectRequest(std::string_view clientName);
};

}  // namespace vocarix
