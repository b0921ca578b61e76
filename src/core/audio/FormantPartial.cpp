#include "core/audio/FormantPartial.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vocarix {

namespace {

constexpr double ThirdPartialLevel = 0.1;
constexpr double FifthPartialLevel = 0.056;
constexpr double PartialProminence = 2.5;
// The partials are looked for within this share of their frequencies (a note sung a little off the
// pitch held).
constexpr double PartialSpread = 0.01;
// Within this share of the partial found, a partial of the held note is that one.
constexpr double OwnPartialSeparation = 0.04;

}  // namespace

bool FormantPartial::HeldNotePartialsSound(const SpectrumProbe& probe, double heldCyclesPerSample,
                                           double partialCyclesPerSample) {
    const double held = heldCyclesPerSample;
    if (std::fabs(partialCyclesPerSample - 5 * held) <= OwnPartialSeparation * partialCyclesPerSample) {
        return false;
    }
    // The partial found and the held note's 3rd and 5th, each at its frequency and at either end of
    // the spread around it, then the spectrum halfway from the 3rd to the partials next to it.
    const std::array<double, 3> partials{partialCyclesPerSample, 3 * held, 5 * held};
    std::array<double, 11> frequencies{};
    for (std::size_t i = 0; i < partials.size(); ++i) {
        frequencies[3 * i] = partials[i] * (1 - PartialSpread);
        frequencies[3 * i + 1] = partials[i];
        frequencies[3 * i + 2] = partials[i] * (1 + PartialSpread);
    }
    frequencies[9] = 2.5 * held;
    frequencies[10] = 3.5 * held;
    std::array<double, 11> amplitudes{};
    probe.AmplitudesAt(frequencies, amplitudes);
    const auto peakOf = [&](std::size_t first) {
        return std::max({amplitudes[first], amplitudes[first + 1], amplitudes[first + 2]});
    };
    const double atPartial = peakOf(0);
    const double third = peakOf(3);
    const double fifth = peakOf(6);
    const double between = std::max(amplitudes[9], amplitudes[10]);
    return atPartial > 0 && third >= ThirdPartialLevel * atPartial && fifth >= FifthPartialLevel * atPartial &&
           third >= PartialProminence * between;
}

}  // namespace vocarix
