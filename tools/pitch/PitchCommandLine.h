#pragma once

#include "core/audio/EPitchDetectionAlgorithm.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vocarix {

class UsageException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options of vocarix-pitch.
struct PitchCommandLine {
    struct Beats {
        double bpm = 0;
        double gapInMillis = 0;
    };

    std::string wavPath;
    EPitchDetectionAlgorithm algorithm = EPitchDetectionAlgorithm::Dywa;
    std::optional<Beats> beats;
    int delayInMillis = 0;
    // As in a mic profile: gain in dB and the gate in percent of full scale.
    int amplificationInDecibels = 0;
    int noiseSuppressionPercent = 5;
    // Samples the simulated recorder delivers per frame; 0: a sixtieth of a second.
    int chunkSampleCount = 0;
    bool json = false;
    bool help = false;

    // Raises UsageException with the reason for a bad command line.
    static PitchCommandLine Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
};

}  // namespace vocarix
