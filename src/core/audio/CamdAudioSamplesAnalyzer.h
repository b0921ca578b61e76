#pragma once

#include "core/audio/AbstractAudioSamplesAnalyzer.h"
#include "core/audio/CamdPitchCandidate.h"
#include "core/audio/PeriodChooser.h"
#include "core/audio/PeriodVerifier.h"
#include "core/audio/SpectrumProbe.h"
#include "core/util/CircularBuffer.h"

#include <array>
#include <vector>

namespace vocarix {

// Decides which of 61 half-tones (MIDI notes 30 to 90) a stretch sounds like with the circular average
// magnitude difference: for each half-tone, how much the stretch differs from itself shifted by the
// half-tone's period, the stretch taken as circular. Keeps three candidates per analysis and the two
// most recent winners, and favours half-tones that recently won by HalftoneContinuationBias: a recent
// winner, measured on the current stretch, answers until a current candidate is better than it by
// more than that share. The half-tone found is checked against how periodic the stretch is
// (PeriodChooser): the difference sums are also small where only some harmonics repeat, at lags that
// wrap around the stretch, and at the shortest lags of a low note (a winner above the sung notes
// without a peak of periodicity, in loud noise, gives way to the recent winner). A note that has begun
// within the stretch is heard in the stretch's later half, and the note just leapt to in the common
// period of it and the note before, ringing on in the room, as is an octave leap up under that
// ringing; a held note is kept over a moment an octave above it (a weak fundamental).
//
// All work memory is allocated in the constructor.
class CamdAudioSamplesAnalyzer : public AbstractAudioSamplesAnalyzer {
public:
    static constexpr int NumHalftones = 61;
    static constexpr int MinNote = 30;
    static constexpr std::size_t CandidateHistoryCapacity = 2;

    CamdAudioSamplesAnalyzer(int sampleRateHz, int maxSampleLength);

    float HalftoneContinuationBias() const { return halftoneContinuationBias; }
    void SetHalftoneContinuationBias(float bias) { halftoneContinuationBias = bias; }

    // Period in samples of each half-tone; entry k belongs to MIDI note 30 + k.
    const std::array<int, NumHalftones>& HalftoneDelays() const { return halftoneDelays; }
    // Difference sum per half-tone of the last analysis.
    const std::array<float, NumHalftones>& Correlation() const { return correlation; }
    // Copies of recent winners, index 0 the newest.
    const CircularBuffer<CamdPitchCandidate>& CandidateHistory() const { return candidateHistory; }

protected:
    std::optional<PitchEvent> AnalyzeStretch(std::span<const float> stretch) override;
    void OnNoPitchDetected() override;

private:
    void CircularAverageMagnitudeDifference(std::span<const float> stretch);
    void FindCurrentCandidates();
    // The difference sum of a history candidate's half-tone in the current analysis.
    float CurrentError(const CamdPitchCandidate& historyCandidate) const;
    float Normalized(float error) const;
    void CalculateNormalizedError();
    bool InHistory(int halftone) const;
    // The winner among the current candidates, checked against the periodicity of the stretch, or
    // the recent winner that still answers, checked likewise (a copy: pushing to the history may
    // overwrite the history entry that won).
    CamdPitchCandidate FindBestCandidate(std::span<const float> stretch);
    // The deepest dips of the difference sums (half-tones whose sum is not above either neighbour's).
    void FindDips();
    // The half-tone at whose period the prepared stretch repeats, checked from the half-tone found.
    int CheckedHalftone(int halftone);
    // Whether the half-tone lies above the sung notes (PeriodChooser::HighestSungFrequency).
    bool IsAboveTheSungNotes(int halftone) const;
    // The peak of periodicity of the prepared stretch at the half-tone's period (within
    // DipSearchRelativeShift of it); periodicity −1 where the samples repeat there only on a slope.
    PeriodVerifier::Peak PeakAtHalftone(int halftone) const;
    // The half-tone nearest a period in samples.
    int NearestHalftone(float period) const;
    // The half-tone of a note that has begun within the prepared stretch, heard in its later half;
    // otherwise `halftone`.
    int LaterHalfHalftone(int halftone);
    // The new note in place of `halftone` where its period is the common period of the note answered
    // last and the note before it, ringing on in the room (not where a note sounds at `halftone`
    // with its fundamental in `stretch`: CommonPeriod::FundamentalSounds); otherwise `halftone`.
    int NoteInTheCommonPeriod(std::span<const float> stretch, int halftone);
    // The peak of the later half of the prepared stretch near `period`.
    PeriodVerifier::Peak LaterHalfPeak(float period) const;
    // The note answered in place of `halftone` where that is its octave above and only a moment of
    // it (a weak fundamental, or a moment of its 2nd partial: IsAMomentOfTheSecondPartial); otherwise
    // `halftone`.
    int AnsweredNoteOverOctaveJump(std::span<const float> stretch, int halftone);
    // Whether the answered note's partials that its octave above has none of (the odd ones: what does not
    // repeat at its half period) sound on in the later half of the prepared stretch at least
    // OctaveJump::MomentPartialsEnergyShare as strongly as in the stronger of the later halves of the two
    // stretches before, the octave above had not yet begun in the stretch before
    // (MomentBuiltUpPeriodicity), and the note is a sung note in `stretch` whose fundamental or 3rd
    // partial stands out of its spectrum (CommonPeriod); not on two analyses in a row.
    bool IsAMomentOfTheSecondPartial(std::span<const float> stretch);
    // The octave above `halftone` where it is the note answered and the note an octave above it has
    // begun under its ringing; otherwise `halftone`.
    int OctaveAboveTheAnsweredNote(int halftone) const;
    // The note answered in place of `halftone` where `halftone` lies FormantPartial::SmallestRatio or
    // more above it and the answered note's partials sound in `stretch` next to the one at `halftone`
    // (FormantPartial); otherwise `halftone`.
    int AnsweredNoteUnderAFormantPartial(std::span<const float> stretch, int halftone);
    // The note being sung in place of `halftone` where it lies an octave, a twelfth or two octaves
    // below the note answered (or, just after a leap, below the note before it) and has no
    // fundamental in `stretch`: the common period of that note and a new note, or a sub-harmonic of it (see
    // CommonPeriod::SungMultipleOverAnAbsentFundamental), for at most
    // CommonPeriod::MaxAnalysesOverAnAbsentFundamental analyses in a row; otherwise `halftone`.
    int NoteOverAnAbsentFundamental(std::span<const float> stretch, int halftone);
    // The spectrum of `stretch`, the stretch of this analysis: prepared once however many rules ask.
    const SpectrumProbe& SpectrumOf(std::span<const float> stretch);
    // Remembers the half-tone answered (−1: none), how many analyses in a row answered it, the one
    // answered before it, and (where isMeasured) how the samples repeat at its half period.
    void RememberAnswer(int halftone, bool isMeasured);
    // The average periodicity of the whole stretches at the half period of the note answered (1 when
    // unknown).
    float AnsweredAverageHalfPeriodicity() const;
    // The lower of that average and the same over the answered note's analyses after the first
    // AnalysesAfterALeap: in a reverberant room the ringing of the note before raises the first ones,
    // as the onset of the next note raises the last one of a short note.
    float SettledAverageHalfPeriodicity() const;

    // Half-tones with a higher frequency than PeriodChooser::HighestSungFrequency have no candidate
    // of their own in the period check: it knows only the periods of sung notes. Such a half-tone stands when the
    // samples repeat at it at least this well, relative to the period chosen.
    static constexpr float HighPeriodTolerance = 0.9f;
    // How far each dip is climbed to its peak of periodicity (a quarter-tone).
    static constexpr float DipSearchRelativeShift = 0.03f;
    // A period an octave or more shorter than the half-tone found is taken only where its difference
    // sum is at most this many times the sum at the half-tone found.
    static constexpr float ShorterPeriodSumTolerance = 1.7f;
    // Stretches from this length on are asked for a new note in their later half (which then holds a
    // few periods of the low notes).
    static constexpr std::size_t LaterHalfMinSampleCount = 2048;
    // From this length on the later half holds enough periods of a sung note for the note answered to
    // be followed over a leap, a moment an octave above it, and the ringing of the note before.
    static constexpr std::size_t AnsweredNoteMinSampleCount = 1024;
    // The later half's half-tone is taken from this periodicity on, and only when the later half
    // repeats at it by this much more than the whole stretch at the half-tone found.
    static constexpr float ClearLaterPeriodicity = 0.6f;
    static constexpr float LaterPeriodicityMargin = 0.1f;
    // A step to a neighbouring note (up to a whole tone), whose period the whole stretch repeats at
    // about as well as at the note before, is heard in the later half where its period lies at least
    // this many half-tones from the half-tone found (not a note sung between the two).
    static constexpr int LargestNeighbourStep = 2;
    static constexpr float NeighbourStepDistance = 0.7f;
    // A note whose period repeats this much better in the later half than in the whole stretch has
    // begun within the stretch.
    static constexpr float BeganWithinStretchGain = 0.3f;
    // For this many analyses after a leap, the note before it may still sound in the room.
    static constexpr int AnalysesAfterALeap = 2;
    // For this many analyses after an octave leap up from a note with a clear fundamental, that note
    // found again is its ringing in the room under the new one, not a return to it: sung again, it
    // no longer repeats at the new note's period, its half period, where a clear fundamental is
    // anti-correlated.
    static constexpr int EchoAnalysesAfterAnOctaveLeap = 4;
    // A note whose samples repeated at its half period at most this well on average has a clear
    // fundamental (they are anti-correlated there): its period found just after an octave leap up
    // from it is its ringing under the new note.
    static constexpr float ClearFundamentalHalfPeriodicity = -0.2f;
    // A note answered for this many analyses or more is held: it is kept over a moment an octave
    // above it, and an octave leap up from it is heard under its ringing.
    static constexpr int HeldCount = 3;
    // From this periodicity at the half period of the note answered in the later half of the stretch
    // before, the octave above was already sounding there (through the reverberation of the note it
    // was leapt from, which the sums go on answering for a few stretches): a jump to it is no moment
    // of the 2nd partial (see IsAMomentOfTheSecondPartial).
    static constexpr float MomentBuiltUpPeriodicity = 0.8f;

    int sampleRateHz;
    std::array<int, NumHalftones> halftoneDelays{};
    // The exact period in samples of each half-tone.
    std::array<float, NumHalftones> halftonePeriods{};
    std::array<float, NumHalftones> correlation{};
    std::array<CamdPitchCandidate, 3> currentCandidates;
    CircularBuffer<CamdPitchCandidate> candidateHistory{CandidateHistoryCapacity};
    // The stretch laid out twice in a row, for the circular shifts.
    std::vector<float> stretchTwice;
    CamdPitchCandidate* bestCurrentCandidate = nullptr;
    // The sum of the errors that the last analysis normalised by.
    float errorSum = 0;
    std::array<int, 4> dips{};
    std::size_t dipCount = 0;
    PeriodVerifier periodVerifier;
    // Prepared with the stretch being analysed on first use in the analysis (see SpectrumOf).
    SpectrumProbe spectrumProbe;
    bool isSpectrumPrepared = false;
    // Whether this analysis answered a note over a winner without its fundamental, and how many
    // analyses in a row have.
    bool isOverAnAbsentFundamental = false;
    int analysesOverAnAbsentFundamental = 0;
    PeriodChooser periodChooser;
    float halftoneContinuationBias = 0;
    int answeredHalftone = -1;
    int answeredCount = 0;
    int halftoneBefore = -1;
    float halfPeriodicitySum = 0;
    int halfPeriodicityCount = 0;
    float settledHalfPeriodicitySum = 0;
    int settledHalfPeriodicityCount = 0;
    float halftoneBeforeHalfPeriodicity = 1;
    float laterHalfPeriodicityAtHalf = -1;
    // The energy of what did not repeat there (PeriodVerifier::DifferenceEnergyAt; −1: unknown), and
    // the same of the stretch before it while the same note was answered; neither changes on an
    // analysis that took the octave above for a moment of the 2nd partial.
    float laterHalfDifferenceEnergyAtHalf = -1;
    float earlierLaterHalfDifferenceEnergyAtHalf = -1;
    // Whether this analysis (and the one before it) took the octave above for such a moment.
    bool isMomentOfTheSecondPartial = false;
    bool wasMomentOfTheSecondPartial = false;
};

}  // namespace vocarix
