#pragma once

#include "core/audio/PeriodVerifier.h"
#include "core/audio/SpectrumProbe.h"

namespace vocarix {

// After a leap the note before goes on sounding in the room for a few beats, and the two notes
// together repeat at their common period: a multiple of both (an octave below the lower note of a
// fifth, two octaves below the higher note of a fourth), where the samples repeat better than at
// either note. That period is no sung note; the arithmetic of finding the note in it, shared by the
// analyzers.
class CommonPeriod {
public:
    // A period that two notes share is, within this share, a whole multiple of each (equal-tempered
    // fifths, fourths and thirds lie within 0.8 % of their whole-number ratios).
    static constexpr float Tolerance = 0.02f;
    // The common periods looked at: up to 4 times the held note's period and up to 5 times the other
    // note's (a fifth's two notes share twice and three times their periods, a fourth's three and four
    // times, a major third's four and five times).
    static constexpr int MaxMultipleOfHeld = 4;
    static constexpr int MaxFraction = 5;
    // How far each fraction of a common period is climbed to its peak of periodicity (a quarter-tone).
    static constexpr float PeakSearchRelativeShift = 0.03f;
    // The first estimate of a note just leapt to, while the note before still sounds, lies within
    // this share of the note (a minor third).
    static constexpr float FirstEstimateAgreement = 0.2f;
    // A note in a common period that the leap was taken to is the new note where the later half of
    // the stretch repeats at it no more than this much worse than at the common period.
    static constexpr float LeapTakenToItMargin = 0.2f;
    // Beside twice the note before, the leap taken can have been to five or six times its period, no
    // leap anyone sings (two octaves and a third or more down): the common period of the note before
    // and a note a third above or below it, or a sixth below, ringing together in a room. The new
    // note is one of its fractions up to the sixth (a minor third up: five times the note before is
    // six times the new note).
    static constexpr int SmallestFarMultipleLeaptTo = 5;
    static constexpr int LargestFarMultipleLeaptTo = 6;
    // A common period has no fundamental of its own: of its partials only those of the two notes
    // sound (for a fifth the 2nd, 3rd, 4th, 6th, ...), as only the even ones of a note sound at its
    // octave below. Below this share of the strongest of its first eight partials (−35 dB) the
    // fundamental at a period is absent; from this share (−20 dB) a partial sounds.
    static constexpr double AbsentFundamentalLevel = 0.0178;
    static constexpr double SoundingPartialLevel = 0.1;
    // A period found at which a note sounds with its fundamental is no common period, even where a
    // fraction of it repeats better (a note sung with its 2nd partial the strongest repeats at its
    // half period better than at the note a fifth above that): the fundamental reaches this share
    // (−15 dB) of the strongest of the first six partials other than the held note's, and stands
    // this many times (8 dB) above the spectrum halfway to its neighbours (at half and one and a
    // half times it), where neither of two notes sharing the period, nor noise, puts a peak.
    static constexpr double SungFundamentalLevel = 0.178;
    static constexpr double SungFundamentalProminence = 2.5;
    // Pitches found this many times below the held note, within SungMultipleTolerance, are looked at
    // (five times: the common period of the held note and a third or a sixth from it).
    static constexpr int MaxMultipleBelowHeld = 5;
    static constexpr float SungMultipleTolerance = 0.03f;
    // The note before rings on for a few beats only: a pitch found without its fundamental in more
    // analyses in a row than this is taken as found (a note sung through a microphone that leaves out
    // its fundamental, if ever its 5th and 7th partials are weak too).
    static constexpr int MaxAnalysesOverAnAbsentFundamental = 3;

    // The whole multiple of `of`, from 2 to maxMultiple, that `value` is within the relative
    // tolerance; 0 for none.
    static int MultipleWithin(float value, float of, int maxMultiple, float tolerance = Tolerance);

    // Whether the fractions 1/a and 1/b of a period lie octaves apart (a / b a power of two, or b / a).
    static bool IsOctaveApart(int a, int b);

    // The new note in `period`, found at `multiple` times the period of a note that sounds in it: of
    // the fractions 1/2 to 1/maxFraction (at most LargestFarMultipleLeaptTo) of the period within the
    // sung range, other than that note, its octaves and its multiples, the shortest at whose peak the
    // later half of the prepared stretch repeats within ShorterPeriodTolerance of the best one
    // (periodicity −1 where none lies in the sung range).
    static PeriodVerifier::Peak BestNewNoteInTheMultiple(const PeriodVerifier& verifier, int sampleRateHz, float period,
                                                         int multiple, int maxFraction = MaxFraction);

    // Just after a leap from the note of beforePeriod to a note first estimated at estimatePeriod,
    // where `period` is a multiple of the note before only: the common period of it and the note
    // just leapt to. The new note is the best new note in that multiple where it lies within
    // FirstEstimateAgreement of the estimate and the later half of the prepared stretch repeats at it
    // at least MinPeriodicity well and better than at the note before; periodicity −1 otherwise.
    static PeriodVerifier::Peak NewNoteNearItsFirstEstimate(const PeriodVerifier& verifier, int sampleRateHz,
                                                            float period, float beforePeriod, float estimatePeriod);

    // Just after a leap from the note of beforePeriod that was taken to `period` itself, found
    // again: where that is twice the note before (the common period of it and a note a fifth or a
    // tenth above it) or five or six times it (SmallestFarMultipleLeaptTo), the best new note in it
    // where the later half of the prepared stretch repeats there at least MinPeriodicity well, better
    // than at the note before and no more than LeapTakenToItMargin worse than at `period`;
    // periodicity −1 otherwise.
    static PeriodVerifier::Peak NewNoteInTheLeapTakenToIt(const PeriodVerifier& verifier, int sampleRateHz,
                                                          float period, float beforePeriod);

    // Whether a note sounds with its fundamental at cyclesPerSample in the stretch `probe` is
    // prepared with (SungFundamentalLevel, SungFundamentalProminence), the held note lying
    // heldMultiple (2 or more) times above it: its partials, ringing on after a leap, are not weighed.
    static bool FundamentalSounds(const SpectrumProbe& probe, double cyclesPerSample, int heldMultiple);

    // Whether no note is sung at cyclesPerSample in the stretch `probe` is prepared with: its
    // fundamental is absent (below AbsentFundamentalLevel of the strongest of its first eight partials)
    // and so is its 5th partial (below SoundingPartialLevel), as at a common period or at the octave
    // below of a note, while a note whose fundamental the voice or the microphone leaves out keeps it.
    static bool IsNoSungNote(const SpectrumProbe& probe, double cyclesPerSample);

    // Whether the fundamental or the 3rd partial of the note at cyclesPerSample stands
    // SungFundamentalProminence above the spectrum halfway to the partials next to it (at a half and one and
    // a half times the frequency, at two and a half and three and a half times) in the stretch `probe`
    // is prepared with: the note sounds there, not only noise, which fills the spectrum evenly.
    static bool OddPartialStandsOut(const SpectrumProbe& probe, double cyclesPerSample);

    // Whether the note at cyclesPerSample, an octave below a held one, stands out of the stretch
    // `probe` is prepared with: its 3rd partial sounds (ThirdPartialSounds), or its fundamental is not
    // absent (AbsentFundamentalLevel) and stands SungFundamentalProminence above the spectrum an octave
    // below it (at half the frequency, where the noise of a room is strongest and no partial of the
    // held note lies). Halfway up to its 2nd partial is not weighed: a note of the melody a fifth
    // above it can still ring there, and the held note's onset or end spreads into it.
    static bool OctaveBelowStandsOut(const SpectrumProbe& probe, double cyclesPerSample);

    // Whether the 3rd partial of the note at cyclesPerSample sounds in the stretch `probe` is prepared
    // with: it reaches SoundingPartialLevel of the strongest of the note's first eight partials and
    // stands SungFundamentalProminence above the spectrum halfway to the partials next to it (at two
    // and a half and three and a half times the frequency), not only noise. The octave above the note
    // has no such partial, and where the note has ended a room keeps its fundamental ringing far
    // longer than its 3rd partial.
    static bool ThirdPartialSounds(const SpectrumProbe& probe, double cyclesPerSample);

    // Where a pitch found heldMultiple (2 to MaxMultipleBelowHeld) times below the held note has no
    // fundamental in the stretch `probe` is prepared with (cyclesPerSample: the pitch found): the
    // multiple of it that is being sung. A fifth up from the held note where the 3rd partial sounds
    // (held twice the pitch), a fifth down where the 2nd does or a fourth up where the 4th does (three
    // times), a fourth down where the 3rd does (four times), a major sixth down, a major third down, a
    // minor third up or a minor sixth up where the 3rd, 4th, 6th or 8th does, the lowest first (five
    // times); otherwise heldMultiple, the held note itself, whose octave, twelfth or lower
    // sub-harmonic has no fundamental either. 1 where the fundamental sounds, or where the 5th and 7th
    // partials both do, which no common period of such steps has but a note whose fundamental the
    // voice or the microphone leaves out keeps: the pitch found is a note.
    static int SungMultipleOverAnAbsentFundamental(const SpectrumProbe& probe, double cyclesPerSample,
                                                   int heldMultiple);
};

}  // namespace vocarix
