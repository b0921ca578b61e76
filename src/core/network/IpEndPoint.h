#pragma once

#include <string>

namespace vocarix {

// A network end point: an IP address in its text form and a port.
struct IpEndPoint {
    std::string address;
    int port = 0;

    friend bool operator==(const IpEndPoint&, const IpEndPoint&) = default;
};

}  // namespace vocarix
