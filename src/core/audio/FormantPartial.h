#pragma once

#include "core/audio/SpectrumProbe.h"

namespace vocarix {

// A low note sung on an open vowel (a choir's "aah", most of all) can carry far more energy in a
// partial at a formant, two to three octaves above it, than in its fundamental, and for a moment the
// analyzers find the period of that partial. A leap up that far looks the same in the periodicities
// where the leap is to a whole multiple of the held note (two octaves in tune repeat at the held
// period too, the more so under the ringing of the note before), and where the detuned voices of a
// choir blur the held note's long period. The spectrum tells them apart: the held note's 3rd and 5th
// partials lie below the partial found and are none of its own partials; under a formant they go on
// sounding next to it, after a leap they fade with the note before. Shared by the analyzers.
class FormantPartial {
public:
    // A partial found at least this frequency ratio (two octaves less a half-tone) above the held
    // note may be one at the formants of it.
    static constexpr double SmallestRatio = 3.75;

    // Whether the held note's 3rd and 5th partials sound in the stretch `probe` is prepared with,
    // next to the partial found at partialCyclesPerSample (SmallestRatio or more times
    // heldCyclesPerSample): the 3rd reaches a tenth (−20 dB) of the partial found and stands 2.5
    // times (8 dB) above the spectrum halfway to the partials next to it, and the 5th reaches an
    // eighteenth (−25 dB). False at five times the held note, where the 5th partial is the one found,
    // and where nothing sounds at the partial found.
    static bool HeldNotePartialsSound(const SpectrumProbe& probe, double heldCyclesPerSample,
                                      double partialCyclesPerSample);
};

}  // namespace vocarix
