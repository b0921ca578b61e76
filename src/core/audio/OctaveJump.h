#pragma once

#include "core/audio/PeriodVerifier.h"

namespace vocarix {

// Inside a held note a voice with a very weak fundamental (a choir's "aah", most of all) can come out
// an octave or an octave and a fifth high for a few analyses: the samples then repeat at a half or a
// third of the period nearly as well as at the period. A leap up by such an interval looks the same
// in a single stretch, the more so while the old note still sounds in the room. They differ over
// time: a sung new note builds up, so that the stretch before already repeated at its period, or it
// begins within the stretch, whose later half then repeats at it far better than the whole stretch,
// while the jump inside a held note comes at once with the held period still repeating better. The
// evidence for the one and the other, and for an octave leap up hidden under the ringing of the held
// note, shared by the analyzers.
class OctaveJump {
public:
    // The held period must repeat at least this much better than the new one to be kept: in noise the
    // moment of a nearly vanished fundamental leaves the half period only a few hundredths below it.
    static constexpr float HeldPeriodMargin = 0.01f;
    // From this periodicity at the new period in the later half of the stretch before, the new note
    // was already sounding there: it has built up (through the reverberation of the note before), not
    // jumped ...
    static constexpr float BuiltUpPeriodicity = 0.7f;
    // ... and at least this much better than the held note repeated at its half period on average.
    static constexpr float BuiltUpGain = 0.35f;
    // A new note whose period repeats this much better in the later half than in the whole stretch
    // has begun within the stretch.
    static constexpr float BeganWithinStretchGain = 0.2f;
    // From this periodicity at the held period the samples repeat nearly strictly there, as a clean
    // new note an octave up does together with the reverberation of the held one: the held period is
    // no evidence of a weak fundamental then unless the new period repeats no better in the later
    // half than in the whole stretch (a note that has just begun grows, however little).
    static constexpr float NearlyStrictPeriodicity = 0.985f;
    // A period's peak is looked up within this share of it.
    static constexpr float PeakSearchRelativeShift = 0.03f;

    // A jump up from a held note is a moment of one of its partials (the detuned voices of a choir
    // meeting in phase on it) where the held note's partials that the jump has none of keep at least
    // this share of their energy (−6 dB) from the stretches before: after a leap up the note left
    // fades far more from one stretch to the next, through the reverberation of a room too.
    static constexpr float MomentPartialsEnergyShare = 0.25f;

    // The held note's peak in the later half of the prepared stretch where the jump from heldPeriod to
    // its fraction jumpPeriod is a moment of the held note, not a new note; periodicity −1 where it is
    // a new note. laterHalfBefore: how the later half of the stretch before repeated at jumpPeriod;
    // heldAverageHalfPeriodicity: how the held note's stretches repeated at its half period on average.
    static PeriodVerifier::Peak HeldNoteOverTheJump(const PeriodVerifier& verifier, float heldPeriod, float jumpPeriod,
                                                    float laterHalfBefore, float heldAverageHalfPeriodicity);

    // In a reverberant room an octave leap up from a note with a clear fundamental is hidden for a
    // beat or two: the note before sounds on under the new one, and the period found is still the
    // held one. The held note alone hardly repeats at its half period. Where the later half of the
    // stretch before already repeated there this much more than the held note did on average ...
    static constexpr float OctaveOnsetRise = 1.0f;
    // ... or the later half of this stretch alone this much more (the leap came too late in the
    // stretch before to show there) ...
    static constexpr float OctaveOnsetSuddenRise = 1.4f;
    // ... and the later half of this stretch repeats there at least this well, the note an octave
    // above has begun ...
    static constexpr float OctaveOnsetPeriodicity = 0.7f;
    // ... or this well where it repeats there at least as well as the later half of the stretch
    // before did (or only this stretch has risen): in a room the low partials ring longest, and the
    // held note's fundamental keeps the half period below OctaveOnsetPeriodicity a stretch longer.
    static constexpr float OctaveOnsetRisingPeriodicity = 0.6f;

    // The peak of the later half of the prepared stretch (sampled at sampleRateHz) at the half of
    // heldPeriod where the octave above the held note has begun under its ringing; periodicity −1
    // otherwise. laterHalfBefore: how the later half of the stretch before repeated at the half
    // period (−1: unknown); heldAverageHalfPeriodicity: how the held note's stretches repeated there
    // on average.
    static PeriodVerifier::Peak OctaveAboveUnderTheRinging(const PeriodVerifier& verifier, int sampleRateHz,
                                                           float heldPeriod, float laterHalfBefore,
                                                           float heldAverageHalfPeriodicity);
};

}  // namespace vocarix
