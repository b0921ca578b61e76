#pragma once

namespace vocarix {

class ProtocolVersions {
public:
    // The protocol version the app announces in its connect request.
    static constexpr int ProtocolVersion = 4;
};

}  // namespace vocarix
