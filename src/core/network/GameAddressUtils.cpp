/*
 * Cleans up a typed game address and checks its form without resolving it. Normalize comes first,
 * because Validate does not skip surrounding blanks. Validate then lets a colon decide: with one
 * the text must be IPv6, without one it is an IPv4 address or a host name. It returns the first
 * problem it finds, which GetProblemText turns into a message.
 */
#include "core/network/GameAddressUtils.h"

#include <algorithm>

namespace vocarix {

namespace {

bool IsBlank(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\f' ||
           character == '\v';
}
bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}
bool IsHexDigit(char character) {
    return IsDigit(character) || (character >= 'a' && character <= 'f') || (character >= 'A' && character <= 'F');
}
bool IsLetterOrDigit(char character) {
    return IsDigit(character) || (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool IsValidLabel(std::string_view label) {
    return !label.empty() && label.size() <= GameAddressUtils::MaxLabelLength && label.front() != '-' &&
           label.back() != '-';
}

// "host:port" or "1.2.3.4:34567": one colon followed by digits only.
bool LooksLikeAddressWithPort(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Text with a second colon is a failed IPv6 address rather than a host with a port, and a
    // leading colon leaves no host.
    if (colon == std::string_view::npos || colon == 0 || text.find(':', colon + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view port = text.substr(colon + 1);
    // Only the form counts, not the range: "host:99999" is still reported as having a port.
    return !port.empty() && std::all_of(port.begin(), port.end(), IsDigit);
}

}  // namespace

// No value and blanks alone both give an empty string, which Validate accepts. Blanks inside the
// text are kept.
std::string GameAddressUtils::Normalize(const std::optional<std::string>& gameAddress) {
    if (!gameAddress.has_value()) {
        return {};
    }
    std::string_view text = *gameAddress;
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

bool GameAddressUtils::IsIpv4Address(std::string_view text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty part catches a dot at either end and two in a row. The limit of three digits
        // also keeps std::stoi below from overflowing, so it cannot throw.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), IsDigit)) {
            return false;
        }
        // A leading zero would be read as octal by some resolvers: 010 is 8 there, 10 here.
        if (part.size() > 1 && part.front() == '0') {
            return false;
        }
        if (std::stoi(std::string(part)) > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    // Counted only at the end: "1.2.3" has three valid parts and still fails.
    return parts == 4;
}

bool GameAddressUtils::IsIpv6Address(std::string_view text) {
    // An optional zone after "%" (fe80::1%eth0) names the local interface.
    const std::size_t percent = text.find('%');
    if (percent != std::string_view::npos) {
        const std::string_view zone = text.substr(percent + 1);
        if (zone.empty() || !std::all_of(zone.begin(), zone.end(), [](char c) {
                return IsLetterOrDigit(c) || c == '-' || c == '_' || c == '.';
            })) {
            return false;
        }
        // The zone is cut off so that the group checks see the address alone.
        text = text.substr(0, percent);
    }
    if (text.size() < 2) {
        return false;
    }
    const std::size_t doubleColon = text.find("::");
    // The second search starts one character on, not two, so that ":::" counts as two overlapping
    // pairs and is refused.
    if (doubleColon != std::string_view::npos && text.find("::", doubleColon + 1) != std::string_view::npos) {
        return false;
    }
    // Groups of one to four hex digits; the last may be an IPv4 address worth two groups.
    int groups = 0;
    // Checks one side of "::", or the whole text if there is none, and adds its groups to the
    // shared count. An empty side is fine, as in "::1", but an empty group within a side is not,
    // so "1:" fails.
    auto countGroups = [&groups](std::string_view side, bool mayEndInIpv4) {
        if (side.empty()) {
            return true;
        }
        std::size_t start = 0;
        while (true) {
            const std::size_t colon = side.find(':', start);
            const std::string_view group =
                side.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
            if (colon == std::string_view::npos && mayEndInIpv4 && group.find('.') != std::string_view::npos) {
                if (!IsIpv4Address(group)) {
                    return false;
                }
                groups += 2;
                return true;
            }
            if (group.empty() || group.size() > 4 || !std::all_of(group.begin(), group.end(), IsHexDigit)) {
                return false;
            }
            ++groups;
            if (colon == std::string_view::npos) {
                return true;
            }
            start = colon + 1;
        }
    };
    if (doubleColon == std::string_view::npos) {
        return countGroups(text, true) && groups == 8;
    }
    // "::" stands for at least one group, so at most seven may be written out; "fe80::1" has two.
    // The count is compared last, when both sides have been added.
    return countGroups(text.substr(0, doubleColon), false) && countGroups(text.substr(doubleColon + 2), true) &&
           groups <= 7;
}

EGameAddressProblem GameAddressUtils::Validate(std::string_view gameAddress) {
    // An empty address is no problem here, and returning early also guarantees that name.back()
    // below has a character to read.
    if (gameAddress.empty()) {
        return EGameAddressProblem::None;
    }
    if (gameAddress.find(':') != std::string_view::npos) {
        if (IsIpv6Address(gameAddress)) {
            return EGameAddressProblem::None;
        }
        // Tells the user about a port when that is the likely slip: "host:80" gives HasPort,
        // "host:x" InvalidIpv6Address.
        return LooksLikeAddressWithPort(gameAddress) ? EGameAddressProblem::HasPort
                                                     : EGameAddressProblem::InvalidIpv6Address;
    }
    std::string_view name = gameAddress;
    if (name.back() == '.') {
        // A fully qualified name may end in a dot.
        name.remove_suffix(1);
    }
    // The length is measured without the final dot.
    if (name.size() > MaxHostNameLength) {
        return EGameAddressProblem::TooLong;
    }
    // Only ASCII letters pass, so underscores and accented letters are refused.
    if (!std::all_of(name.begin(), name.end(), [](char c) { return IsLetterOrDigit(c) || c == '-' || c == '.'; })) {
        return EGameAddressProblem::InvalidCharacter;
    }
    // Digits and dots only: meant as an IPv4 address, and then it must be one.
    if (std::all_of(name.begin(), name.end(), [](char c) { return IsDigit(c) || c == '.'; })) {
        // Tests the text with its final dot, so "1.2.3.4." is refused although "host." is
        // accepted.
        return IsIpv4Address(gameAddress) ? EGameAddressProblem::None : EGameAddressProblem::InvalidIpv4Address;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        // Each label is checked up to the next dot; "a..b" fails on the empty label between the
        // dots.
        if (!IsValidLabel(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start))) {
            return EGameAddressProblem::InvalidHostNameLabel;
        }
        if (dot == std::string_view::npos) {
            return EGameAddressProblem::None;
        }
        start = dot + 1;
    }
}

std::string GameAddressUtils::GetProblemText(EGameAddressProblem problem) {
    switch (problem) {
        case EGameAddressProblem::None:
            return "The game address is well formed.";
        case EGameAddressProblem::TooLong:
            return "The game address is longer than " + std::to_string(MaxHostNameLength) + " characters.";
        case EGameAddressProblem::InvalidCharacter:
            return "The game address may hold only letters, digits, '.' and '-' (and ':' in an IPv6 address).";
        case EGameAddressProblem::InvalidHostNameLabel:
            return "Each part of a host name between dots must have 1 to " + std::to_string(MaxLabelLength) +
                   " characters and must not start or end with '-'.";
        case EGameAddressProblem::InvalidIpv4Address:
            return "The game address is not an IPv4 address: four numbers from 0 to 255 joined by dots.";
        case EGameAddressProblem::InvalidIpv6Address:
            return "The game address is not an IPv6 address.";
        case EGameAddressProblem::HasPort:
            return "The game address is written without a port: the port is the UDP port on the server.";
    }
    // Reached only by a value that none of the cases names.
    return "The game address is not valid.";
}

}  // namespace vocarix
