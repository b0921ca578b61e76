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
    // The partial found and the held note's 3rd and 5th, then the spectrum halfway from the 3rd to the
    // partials next to it.
    std::array<double, 3> peaks{};
    probe.PeakAmplitudesNear(std::array{partialCyclesPerSample, 3 * held, 5 * held}, PartialSpread, peaks);
    std::array<double, 2> halfway{};
    probe.AmplitudesAt(std::array{2.5 * held, 3.5 * held}, halfway);
    const double atPartial = peaks[0];
    const double third = peaks[1];
    const double fifth = peaks[2];
    const double between = std::max(halfway[0], halfway[1]);
    return atPartial > 0 && third >= ThirdPartialLevel * atPartial && fifth >= FifthPartialLevel * atPartial &&
           third >= PartialProminence * between;
}

}  // namespace vocarix
