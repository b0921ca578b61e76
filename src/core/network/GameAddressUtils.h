#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vocarix {

// What can be wrong with a typed game address.
enum class EGameAddressProblem {
    None,
    TooLong,
    InvalidCharacter,
    InvalidHostNameLabel,
    InvalidIpv4Address,
    InvalidIpv6Address,
    HasPort,
};

// The address of the game's computer as the singer types it (settings "GameAddress"): a host name
// ("karaoke-pc", "karaoke-pc.local"), an IPv4 address ("192.168.1.20") or an IPv6 address ("fe80::1").
// Unset or blank means none: the game is found by broadcast alone. The text is only ever handed to
// the resolver as a name, never to a shell, and a text that is not a well-formed address is refused
// before it gets there.
class GameAddressUtils {
public:
    // The longest host name the name system allows (without a trailing dot).
    static constexpr std::size_t MaxHostNameLength = 253;
    static constexpr std::size_t MaxLabelLength = 63;

    // The address with blanks at both ends removed; empty when unset.
    static std::string Normalize(const std::optional<std::string>& gameAddress);
    // What is wrong with the (normalized) text; None when it is a well-formed address or empty.
    static EGameAddressProblem Validate(std::string_view gameAddress);
    // Whether the text is an IPv4 address in dotted decimal form (four numbers 0-255).
    static bool IsIpv4Address(std::string_view text);
    // Whether the text is an IPv6 address in its text form (with "::" and a trailing IPv4 part).
    static bool IsIpv6Address(std::string_view text);
    // An English sentence about the problem, for the log.
    static std::string GetProblemText(EGameAddressProblem problem);
};

}  // namespace vocarix
