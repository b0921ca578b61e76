/*
 * Checks the text of the connect request, the limit on client names that follows from its size,
 * and the range of valid ports. The name limit is measured on the serialized request, not on the
 * name itself.
 */
#include "core/network/ConnectRequestUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "core/network/NetworkPortUtils.h"

using namespace vocarix;

namespace {

TEST(ConnectRequestUtilsTest, TheRequestIsTheExactTextThatIsSent) {
    EXPECT_EQ(ConnectRequestUtils::GetConnectRequestJson("Singer", "id"),
              R"({"ProtocolVersion":4,"ClientName":"Singer","ClientId":"id","$type":"ConnectRequestDto"})");
}

TEST(ConnectRequestUtilsTest, ANameFitsWhileItsRequestFitsInOneDatagram) {
    const std::string id(ConnectRequestUtils::ClientIdLengthInChars, '0');
    // The size of a request with an empty name and a full-length id; what remains of the datagram
    // is the room for the name.
    const std::size_t overhead = ConnectRequestUtils::GetConnectRequestJson("", id).size();
    const std::size_t longestAsciiName = ConnectRequestUtils::MaxDatagramSizeInBytes - overhead;
    EXPECT_TRUE(ConnectRequestUtils::ClientNameFitsInConnectRequest(std::string(longestAsciiName, 'a')));
    EXPECT_FALSE(ConnectRequestUtils::ClientNameFitsInConnectRequest(std::string(longestAsciiName + 1, 'a')));
    // A character above code 127 goes out as a six-byte escape.
    const std::string umlaut = "\xC3\xA4";
    std::string name;
    // Division rounds down, leaving at most five bytes free, so one more six-byte escape must
    // overflow.
    for (std::size_t i = 0; i < longestAsciiName / 6; ++i) {
        name += umlaut;
    }
    EXPECT_TRUE(ConnectRequestUtils::ClientNameFitsInConnectRequest(name));
    EXPECT_FALSE(ConnectRequestUtils::ClientNameFitsInConnectRequest(name + umlaut));
    EXPECT_TRUE(ConnectRequestUtils::ClientNameFitsInConnectRequest("MyCompanionApp"));
}

TEST(NetworkPortUtilsTest, APortIsANumberFromOneTo65535) {
    for (int port : {1, 80, 34567, 65535}) {
        EXPECT_TRUE(NetworkPortUtils::IsValidPort(port)) << port;
    }
    // 65536 + 34567 would turn into the valid port 34567 if it were cut to 16 bits before the
    // check.
    for (int port : {0, -1, 65536, 70000, 65536 + 34567, -65536}) {
        EXPECT_FALSE(NetworkPortUtils::IsValidPort(port)) << port;
    }
}

}  // namespace
