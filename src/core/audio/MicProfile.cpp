#include "core/audio/MicProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vocarix {

namespace {

char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

int CompareNames(std::string_view a, std::string_view b) {
    // Case-insensitive first, so "apple" < "Banana" < "cherry".
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        char lowerA = ToLowerAscii(a[i]);
        char lowerB = ToLowerAscii(b[i]);
        if (lowerA != lowerB) {
            return Sign(static_cast<unsigned char>(lowerA) - static_cast<unsigned char>(lowerB));
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    // Same letters: lower case before upper case at the first difference.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return a[i] > b[i] ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

int MicProfileNameComparer::Compare(const MicProfile& a, const MicProfile& b) {
    if (!a.Name || !b.Name) {
        return a.Name ? 1 : (b.Name ? -1 : 0);
    }
    return CompareNames(*a.Name, *b.Name);
}

bool MicProfileNameComparer::operator()(const MicProfile& a, const MicProfile& b) const {
    return Compare(a, b) < 0;
}

MicProfile::MicProfile(std::optional<std::string> name, std::optional<std::string> connectedClientId)
    : Name(std::move(name)), ConnectedClientId(std::move(connectedClientId)) {}

bool MicProfile::IsInputFromConnectedClient() const {
    return ConnectedClientId && !ConnectedClientId->empty();
}

int MicProfile::AmplificationMultiplier() const {
    // The gain comes from the settings file or from the game: beyond the sane range it would only
    // clip every sample (or overflow), so it is limited to MaxAmplificationInDecibels.
    const int gainInDecibels = std::min(Amplification, MaxAmplificationInDecibels);
    double multiplier = std::pow(10.0, gainInDecibels / 20.0);
    double lower = std::floor(multiplier);
    double fraction = multiplier - lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) {
        lower += 1.0;
    }
    return static_cast<int>(lower);
}

}  // namespace vocarix
