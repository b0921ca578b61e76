/*
 * Checks how a game address typed by the user is judged and cleaned up. Validate returns a single
 * problem value for a text, so the table fixes not only what is refused but also which reason wins
 * when several would fit. Normalize is tested separately; it strips the blanks around the text and
 * turns an unset value into an empty one.
 */
#include "core/network/GameAddressUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace vocarix;

namespace {

// One typed text and the single verdict expected for it. The name becomes part of the test name,
// so it may hold only letters, digits and underscores and must be unique.
struct AddressCase {
    const char* name;
    std::string text;
    EGameAddressProblem expected;
};

class GameAddressValidationTest : public testing::TestWithParam<AddressCase> {};

TEST_P(GameAddressValidationTest, TellsWhatIsWrongWithATypedAddress) {
    EXPECT_EQ(GameAddressUtils::Validate(GetParam().text), GetParam().expected) << GetParam().text;
}

// The rows show how the kind of address is chosen. Digits and dots alone are judged as IPv4, so
// "192.168.1" is a bad IPv4 address and not a host name, while "3com.example" is a name. One colon
// means a port was added; two or more mean IPv6, which is why "fe80::g" is a bad IPv6 address and
// not a bad character. A label may have 63 characters but not 64. The name of 250 + 6 = 256
// characters also has an overlong label, yet TooLong is reported, so total length takes
// precedence. An empty text is no problem.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameAddressValidationTest,
    testing::Values(AddressCase{"Empty", "", EGameAddressProblem::None},
                    AddressCase{"Ipv4", "192.168.1.20", EGameAddressProblem::None},
                    AddressCase{"Ipv4Bounds", "0.0.0.255", EGameAddressProblem::None},
                    AddressCase{"HostName", "karaoke-pc", EGameAddressProblem::None},
                    AddressCase{"QualifiedNameWithTrailingDot", "karaoke-pc.local.", EGameAddressProblem::None},
                    AddressCase{"NameWithDigitsFirst", "3com.example", EGameAddressProblem::None},
                    AddressCase{"Ipv6", "fe80::1", EGameAddressProblem::None},
                    AddressCase{"Ipv6Loopback", "::1", EGameAddressProblem::None},
                    AddressCase{"Ipv6Full", "2001:db8:0:0:0:0:2:1", EGameAddressProblem::None},
                    AddressCase{"Ipv6WithIpv4Tail", "::ffff:192.0.2.1", EGameAddressProblem::None},
                    AddressCase{"Ipv6WithZone", "fe80::1%eth0", EGameAddressProblem::None},
                    AddressCase{"Ipv4NumberTooLarge", "192.168.1.256", EGameAddressProblem::InvalidIpv4Address},
                    AddressCase{"Ipv4ThreeParts", "192.168.1", EGameAddressProblem::InvalidIpv4Address},
                    AddressCase{"Ipv4LeadingZero", "192.168.01.2", EGameAddressProblem::InvalidIpv4Address},
                    AddressCase{"Ipv4EmptyPart", "192..1.2", EGameAddressProblem::InvalidIpv4Address},
                    AddressCase{"Blank", "karaoke pc", EGameAddressProblem::InvalidCharacter},
                    AddressCase{"ShellCharacters", "pc;rm -rf ~", EGameAddressProblem::InvalidCharacter},
                    AddressCase{"CommandSubstitution", "$(reboot)", EGameAddressProblem::InvalidCharacter},
                    AddressCase{"Url", "http//pc", EGameAddressProblem::InvalidCharacter},
                    AddressCase{"Underscore", "karaoke_pc", EGameAddressProblem::InvalidCharacter},
                    AddressCase{"NonAscii", "k\xc3\xa4se", EGameAddressProblem::InvalidCharacter},
                    AddressCase{"LabelStartsWithHyphen", "-pc.local", EGameAddressProblem::InvalidHostNameLabel},
                    AddressCase{"LabelEndsWithHyphen", "pc-.local", EGameAddressProblem::InvalidHostNameLabel},
                    AddressCase{"EmptyLabel", "pc..local", EGameAddressProblem::InvalidHostNameLabel},
                    AddressCase{"LabelTooLong", std::string(64, 'a') + ".local",
                                EGameAddressProblem::InvalidHostNameLabel},
                    AddressCase{"LongestLabel", std::string(63, 'a') + ".local", EGameAddressProblem::None},
                    AddressCase{"NameTooLong", std::string(250, 'a') + ".local", EGameAddressProblem::TooLong},
                    AddressCase{"Ipv4WithPort", "192.168.1.20:34567", EGameAddressProblem::HasPort},
                    AddressCase{"NameWithPort", "karaoke-pc:34567", EGameAddressProblem::HasPort},
                    AddressCase{"Ipv6TwoDoubleColons", "fe80::1::2", EGameAddressProblem::InvalidIpv6Address},
                    AddressCase{"Ipv6GroupTooLong", "fe80::12345", EGameAddressProblem::InvalidIpv6Address},
                    AddressCase{"Ipv6NineGroups", "1:2:3:4:5:6:7:8:9", EGameAddressProblem::InvalidIpv6Address},
                    AddressCase{"Ipv6NotHex", "fe80::g", EGameAddressProblem::InvalidIpv6Address}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(GameAddressUtilsTest, BlanksAroundTheTypedAddressDoNotCountAndUnsetIsEmpty) {
    EXPECT_EQ(GameAddressUtils::Normalize(std::optional<std::string>(" \t192.168.1.20 \n")), "192.168.1.20");
    // Unset and blank input both end up as the empty text, which Validate accepts, so callers need
    // no separate case for a missing address.
    EXPECT_EQ(GameAddressUtils::Normalize(std::nullopt), "");
    EXPECT_EQ(GameAddressUtils::Normalize(std::optional<std::string>("   ")), "");
}

}  // namespace
