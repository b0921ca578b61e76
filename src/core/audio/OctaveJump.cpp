#include "core/audio/OctaveJump.h"

#include "core/audio/PeriodChooser.h"

namespace vocarix {

PeriodVerifier::Peak OctaveJump::HeldNoteOverTheJump(const PeriodVerifier& verifier, float heldPeriod, float jumpPeriod,
                                                     float laterHalfBefore, float heldAverageHalfPeriodicity) {
    using EPart = PeriodVerifier::EPart;
    const PeriodVerifier::Peak newNote{};
    // A note with a weak fundamental repeats at its half period about that clearly all along: the
    // stretch before is a sign of the new note only where it repeated there clearly better.
    if (laterHalfBefore >= BuiltUpPeriodicity && laterHalfBefore >= heldAverageHalfPeriodicity + BuiltUpGain) {
        return newNote;
    }
    const PeriodVerifier::Peak held = verifier.FindPeak(heldPeriod, PeakSearchRelativeShift, EPart::LaterHalf);
    // Written as a negated comparison so that a NaN periodicity is also rejected.
    if (!(held.periodicity >= PeriodChooser::MinPeriodicity)) {
        return newNote;
    }
    const float atNew = verifier.FindPeak(jumpPeriod, PeakSearchRelativeShift, EPart::LaterHalf).periodicity;
    if (atNew <= -1 || held.periodicity - atNew < HeldPeriodMargin) {
        return newNote;
    }
    const float atNewWhole = verifier.FindPeak(jumpPeriod, PeakSearchRelativeShift, EPart::Whole).periodicity;
    const float laterGain = atNew - atNewWhole;
    // With a later gain of 0.1, a held periodicity of 0.95 keeps the held note, while 0.99 yields
    // to the new one.
    if (held.periodicity < NearlyStrictPeriodicity ? laterGain >= BeganWithinStretchGain : laterGain > 0) {
        return newNote;
    }
    return held;
}

PeriodVerifier::Peak OctaveJump::OctaveAboveUnderTheRinging(const PeriodVerifier& verifier, int sampleRateHz,
                                                            float heldPeriod, float laterHalfBefore,
                                                            float heldAverageHalfPeriodicity) {
    const PeriodVerifier::Peak half =
        verifier.FindPeak(heldPeriod / 2, PeakSearchRelativeShift, PeriodVerifier::EPart::LaterHalf);
    const bool hasRisenBefore = laterHalfBefore > -1 && laterHalfBefore >= heldAverageHalfPeriodicity + OctaveOnsetRise;
    const bool hasRisenSuddenly =
        heldAverageHalfPeriodicity > -1 && half.periodicity >= heldAverageHalfPeriodicity + OctaveOnsetSuddenRise;
    // A half period that repeated clearly on the stretch before and less on this one is a moment
    // passing (a choir's 2nd partial, a patch's fundamental dipping and coming back); one still rising
    // is the octave above growing out of the held note's ringing.
    const bool isStillRising = !hasRisenBefore || half.periodicity >= laterHalfBefore;
    if ((!hasRisenBefore && !hasRisenSuddenly) ||
        half.periodicity < (isStillRising ? OctaveOnsetRisingPeriodicity : OctaveOnsetPeriodicity) ||
        static_cast<float>(sampleRateHz) / half.period > PeriodChooser::HighestSungFrequency) {
        return {};
    }
    return half;
}

}  // namespace vocarix
