/*
 * Sends one datagram over loopback to a fake receiver and checks that the text, umlauts included,
 * and the sender's port arrive unchanged, then checks the port told for an open, a null and a
 * closed socket.
 */
#include "app/network/UdpClientExtensions.h"

#include <gtest/gtest.h>

#include "FakeGamePeer.h"

using namespace vocarix;
using namespace vocarix::networktest;

TEST(UdpClientExtensionsTest, SendsOneDatagramAndTellsTheLocalPort) {
    asio::io_context ioContext;
    // Port 0 lets the system pick a free port, so the expected number is read back from the
    // socket.
    asio::ip::udp::socket sender(ioContext, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
    const int receiverPort = FindFreeUdpPort();
    FakeGameDiscovery receiver(receiverPort);

    UdpClientExtensions::Send(
        sender, "{\"Grüße\":1}",
        asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(receiverPort)));

    const auto datagram = receiver.Receive();
    ASSERT_TRUE(datagram.has_value());
    EXPECT_EQ(datagram->text, "{\"Grüße\":1}");
    EXPECT_EQ(UdpClientExtensions::GetPort(&sender), sender.local_endpoint().port());
    EXPECT_EQ(datagram->sender.port(), UdpClientExtensions::GetPort(&sender));
    EXPECT_EQ(UdpClientExtensions::GetPort(nullptr), -1);
    sender.close();
    EXPECT_EQ(UdpClientExtensions::GetPort(&sender), -1);
}
