#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/util/Color32.h"
#include "core/util/Colors.h"

namespace vocarix {

class MicProfile;

// Orders profiles by Name, culture-independently: letters compare without regard to case first
// (lower case before upper case on a tie), a profile without a name comes first.
struct MicProfileNameComparer {
    bool operator()(const MicProfile& a, const MicProfile& b) const;
    // -1, 0 or 1.
    static int Compare(const MicProfile& a, const MicProfile& b);
};

// One microphone as the game and the app see it: the recording device, how its signal is amplified
// and gated, how late its sound arrives, its colour in the game and its sample rate.
//
// A profile held by the settings is a value: whoever changes it builds a new profile and stores
// that, so observers see a change by comparing the pointer.
class MicProfile {
public:
    // Name of the recording device, as the microphone capture lists it.
    std::optional<std::string> Name;
    Color32 Color = Colors::crimson;
    // Gain in decibels.
    int Amplification = 0;
    // Minimum loudness in percent of full scale that a stretch must reach somewhere to be analysed.
    int NoiseSuppression = 5;
    bool IsEnabled = false;
    int DelayInMillis = 300;
    // Requested sample rate in Hz; 0 or less lets the recorder decide from the device.
    int SampleRate = 0;
    // The network client whose microphone this is; empty or unset for a local device.
    std::optional<std::string> ConnectedClientId;

    static constexpr MicProfileNameComparer compareByName{};

    MicProfile() = default;
    MicProfile(std::optional<std::string> name, std::optional<std::string> connectedClientId);
    // The copy constructor copies every field.

    bool IsInputFromConnectedClient() const;

    // 10 raised to Amplification / 20, rounded to the nearest integer (halves to even). Gains of
    // -7 dB or less give 0. Gains above MaxAmplificationInDecibels count as that gain.
    int AmplificationMultiplier() const;
    // The largest gain the multiplier follows (a factor of 1000); larger gains count as this one.
    static constexpr int MaxAmplificationInDecibels = 60;

    static constexpr std::string_view JsonTypeName = "MicProfile";
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("Name", self.Name);
        visit("Color", self.Color);
        visit("Amplification", self.Amplification);
        visit("NoiseSuppression", self.NoiseSuppression);
        visit("IsEnabled", self.IsEnabled);
        visit("DelayInMillis", self.DelayInMillis);
        visit("SampleRate", self.SampleRate);
        visit("ConnectedClientId", self.ConnectedClientId);
    }

    friend bool operator==(const MicProfile&, const MicProfile&) = default;
};

}  // namespace vocarix
