#include "core/audio/CamdAudioSamplesAnalyzer.h"

#include "core/audio/CommonPeriod.h"
#include "core/audio/FormantPartial.h"
#include "core/audio/MidiUtils.h"
#include "core/audio/OctaveJump.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vocarix {

CamdAudioSamplesAnalyzer::CamdAudioSamplesAnalyzer(int sampleRateHz, int maxSampleLength)
    : AbstractAudioSamplesAnalyzer(maxSampleLength),
      sampleRateHz(sampleRateHz),
      periodVerifier(maxSampleLength),
      spectrumProbe(maxSampleLength) {
    const std::vector<float> frequencies = MidiUtils::PrecalculateHalftoneFrequencies(MinNote, NumHalftones);
    const std::vector<int> delays = MidiUtils::PrecalculateHalftoneDelays(sampleRateHz, frequencies);
    std::copy(delays.begin(), delays.end(), halftoneDelays.begin());
    for (std::size_t k = 0; k < halftonePeriods.size(); ++k) {
        halftonePeriods[k] = static_cast<float>(sampleRateHz) / frequencies[k];
    }
    stretchTwice.resize(2 * static_cast<std::size_t>(MaxSampleLength()));
}

void CamdAudioSamplesAnalyzer::OnNoPitchDetected() {
    candidateHistory.Clear();
    analysesOverAnAbsentFundamental = 0;
    isMomentOfTheSecondPartial = false;
    wasMomentOfTheSecondPartial = false;
    RememberAnswer(-1, false);
}

void CamdAudioSamplesAnalyzer::RememberAnswer(int halftone, bool isMeasured) {
    const bool isNewNote = !(halftone >= 0 && halftone == answeredHalftone);
    // Just after a leap the first estimate of the new note can be a few half-tones off, the note
    // before still sounding in it: a step from it within CommonPeriod::FirstEstimateAgreement
    // refines it, and the note before stays the one leapt from.
    const bool refinesTheEstimate =
        isNewNote && halftone >= 0 && answeredHalftone >= 0 && halftoneBefore >= 0 && halftone != halftoneBefore &&
        answeredCount <= AnalysesAfterALeap &&
        std::fabs(halftonePeriods[static_cast<std::size_t>(halftone)] -
                  halftonePeriods[static_cast<std::size_t>(answeredHalftone)]) <=
            CommonPeriod::FirstEstimateAgreement * halftonePeriods[static_cast<std::size_t>(answeredHalftone)];
    if (isNewNote) {
        halftoneBefore = refinesTheEstimate ? halftoneBefore : halftone >= 0 ? answeredHalftone : -1;
        answeredHalftone = halftone;
        answeredCount = halftone >= 0 ? 1 : 0;
    } else {
        ++answeredCount;
    }

    // How the samples repeat at the half period of the note answered: the whole stretch on average
    // over the analyses of the note, and the later half of this stretch.
    if (answeredHalftone < 0 || !isMeasured) {
        halfPeriodicitySum = 0;
        halfPeriodicityCount = 0;
        settledHalfPeriodicitySum = 0;
        settledHalfPeriodicityCount = 0;
        halftoneBeforeHalfPeriodicity = 1;
        laterHalfPeriodicityAtHalf = -1;
        laterHalfDifferenceEnergyAtHalf = -1;
        earlierLaterHalfDifferenceEnergyAtHalf = -1;
        return;
    }
    if (isNewNote) {
        if (!refinesTheEstimate) {
            halftoneBeforeHalfPeriodicity = AnsweredAverageHalfPeriodicity();
        }
        halfPeriodicitySum = 0;
        halfPeriodicityCount = 0;
        settledHalfPeriodicitySum = 0;
        settledHalfPeriodicityCount = 0;
    }
    const float halfPeriod = halftonePeriods[static_cast<std::size_t>(answeredHalftone)] / 2;
    const float atHalf = periodVerifier.PeriodicityAt(halfPeriod);
    halfPeriodicitySum += atHalf;
    ++halfPeriodicityCount;
    if (answeredCount > AnalysesAfterALeap) {
        settledHalfPeriodicitySum += atHalf;
        ++settledHalfPeriodicityCount;
    }
    const PeriodVerifier::Repetition laterHalfAtHalf =
        periodVerifier.RepetitionAt(halfPeriod, PeriodVerifier::EPart::LaterHalf);
    laterHalfPeriodicityAtHalf = laterHalfAtHalf.periodicity;
    // A moment of the 2nd partial is measured against the note as it sounded before it.
    if (isNewNote) {
        laterHalfDifferenceEnergyAtHalf = -1;
    }
    if (!isMomentOfTheSecondPartial) {
        earlierLaterHalfDifferenceEnergyAtHalf = laterHalfDifferenceEnergyAtHalf;
        laterHalfDifferenceEnergyAtHalf = laterHalfAtHalf.differenceEnergy;
    }
}

float CamdAudioSamplesAnalyzer::AnsweredAverageHalfPeriodicity() const {
    return halfPeriodicityCount > 0 ? halfPeriodicitySum / static_cast<float>(halfPeriodicityCount) : 1;
}

float CamdAudioSamplesAnalyzer::SettledAverageHalfPeriodicity() const {
    const float average = AnsweredAverageHalfPeriodicity();
    return settledHalfPeriodicityCount > 0
               ? std::min(average, settledHalfPeriodicitySum / static_cast<float>(settledHalfPeriodicityCount))
               : average;
}

std::optional<PitchEvent> CamdAudioSamplesAnalyzer::AnalyzeStretch(std::span<const float> stretch) {
    CircularAverageMagnitudeDifference(stretch);
    FindCurrentCandidates();
    CalculateNormalizedError();
    // A copy: pushing to the history may overwrite the history entry that won.
    CamdPitchCandidate bestCandidate = FindBestCandidate(stretch);
    if (stretch.size() >= LaterHalfMinSampleCount) {
        bestCandidate.halftone = LaterHalfHalftone(bestCandidate.halftone);
    }
    const bool followsTheAnsweredNote = stretch.size() >= AnsweredNoteMinSampleCount;
    isMomentOfTheSecondPartial = false;
    if (followsTheAnsweredNote) {
        isSpectrumPrepared = false;
        bestCandidate.halftone = AnsweredNoteOverOctaveJump(stretch, bestCandidate.halftone);
        bestCandidate.halftone = NoteInTheCommonPeriod(stretch, bestCandidate.halftone);
        bestCandidate.halftone = OctaveAboveTheAnsweredNote(bestCandidate.halftone);
        isOverAnAbsentFundamental = false;
        bestCandidate.halftone = NoteOverAnAbsentFundamental(stretch, bestCandidate.halftone);
        analysesOverAnAbsentFundamental = isOverAnAbsentFundamental ? analysesOverAnAbsentFundamental + 1 : 0;
        bestCandidate.halftone = AnsweredNoteUnderAFormantPartial(stretch, bestCandidate.halftone);
    }
    RememberAnswer(bestCandidate.halftone, followsTheAnsweredNote);
    wasMomentOfTheSecondPartial = isMomentOfTheSecondPartial;

    if (bestCandidate.halftone >= 6 && bestCandidate.halftone <= 54 && bestCurrentCandidate->halftone >= 7 &&
        bestCurrentCandidate->halftone <= 53) {
        candidateHistory.PushFront(*bestCurrentCandidate);
    }
    return PitchEvent(bestCandidate.halftone + MinNote);
}

// The shift wraps around the stretch (its length is a power of two, so the remainder is a mask).
// The stretch is laid out twice in a row, so that x[(j + shift) mod n] is read straight from
// twice[j + shift mod n]. Each sum runs over j in increasing order, as written; several half-tones
// are summed side by side only so that their additions overlap in the processor.
void CamdAudioSamplesAnalyzer::CircularAverageMagnitudeDifference(std::span<const float> stretch) {
    constexpr int GroupSize = 8;
    const std::size_t n = stretch.size();
    const std::size_t mask = n - 1;
    const float* x = stretch.data();
    float* twice = stretchTwice.data();
    std::copy(stretch.begin(), stretch.end(), twice);
    std::copy(stretch.begin(), stretch.end(), twice + n);

    int k = 0;
    for (; k + GroupSize <= NumHalftones; k += GroupSize) {
        std::array<const float*, GroupSize> shifted;
        std::array<float, GroupSize> sums{};
        for (int g = 0; g < GroupSize; ++g) {
            const auto shift =
                static_cast<std::size_t>(static_cast<unsigned int>(halftoneDelays[static_cast<std::size_t>(k + g)])) &
                mask;
            shifted[static_cast<std::size_t>(g)] = twice + shift;
        }
        for (std::size_t j = 0; j < n; ++j) {
            const float current = x[j];
            for (std::size_t g = 0; g < GroupSize; ++g) {
                sums[g] += std::fabs(shifted[g][j] - current);
            }
        }
        for (int g = 0; g < GroupSize; ++g) {
            correlation[static_cast<std::size_t>(k + g)] = sums[static_cast<std::size_t>(g)];
        }
    }
    for (; k < NumHalftones; ++k) {
        const float* shifted =
            twice +
            (static_cast<std::size_t>(static_cast<unsigned int>(halftoneDelays[static_cast<std::size_t>(k)])) & mask);
        float sum = 0;
        for (std::size_t j = 0; j < n; ++j) {
            sum += std::fabs(shifted[j] - x[j]);
        }
        correlation[static_cast<std::size_t>(k)] = sum;
    }
}

void CamdAudioSamplesAnalyzer::FindCurrentCandidates() {
    for (CamdPitchCandidate& candidate : currentCandidates) {
        candidate.halftone = 0;
        candidate.error = correlation[0];
    }
    for (int k = 1; k < NumHalftones; ++k) {
        for (CamdPitchCandidate& candidate : currentCandidates) {
            if (candidate.error > correlation[k]) {
                candidate.halftone = k;
                candidate.error = correlation[k];
                break;
            }
        }
    }
}

// A recent winner is judged by the difference sum of its half-tone in this analysis, not by the sum
// of the analysis in which it won: sums of different stretches are not comparable (a quieter or
// steadier stretch has smaller sums at every half-tone), and a winner of an earlier stretch would
// otherwise outweigh every current candidate long after its note has ended.
float CamdAudioSamplesAnalyzer::CurrentError(const CamdPitchCandidate& historyCandidate) const {
    return correlation[static_cast<std::size_t>(historyCandidate.halftone)];
}

// All sums 0 (digital silence): no candidate is better than another (NaN compares false).
float CamdAudioSamplesAnalyzer::Normalized(float error) const {
    return errorSum != 0 ? error / errorSum : std::numeric_limits<float>::quiet_NaN();
}

void CamdAudioSamplesAnalyzer::CalculateNormalizedError() {
    errorSum = 0;
    for (const CamdPitchCandidate& candidate : currentCandidates) {
        errorSum += candidate.error;
    }
    for (const CamdPitchCandidate& candidate : candidateHistory) {
        errorSum += CurrentError(candidate);
    }
    for (CamdPitchCandidate& candidate : currentCandidates) {
        candidate.normalizedError = Normalized(candidate.error);
    }
    for (std::size_t i = 0; i < candidateHistory.Count(); ++i) {
        candidateHistory[i].normalizedError = Normalized(CurrentError(candidateHistory[i]));
    }
}

bool CamdAudioSamplesAnalyzer::InHistory(int halftone) const {
    return std::any_of(candidateHistory.begin(), candidateHistory.end(),
                       [halftone](const CamdPitchCandidate& candidate) { return candidate.halftone == halftone; });
}

CamdPitchCandidate CamdAudioSamplesAnalyzer::FindBestCandidate(std::span<const float> stretch) {
    const bool biasApplies = halftoneContinuationBias >= 0 && halftoneContinuationBias <= 1;
    const float keptShare = biasApplies ? 1 - halftoneContinuationBias : 1;
    bestCurrentCandidate = nullptr;
    for (CamdPitchCandidate& candidate : currentCandidates) {
        candidate.normalizedErrorWithBias = candidate.normalizedError * (InHistory(candidate.halftone) ? keptShare : 1);
        if (candidate.halftone >= 0 &&
            (bestCurrentCandidate == nullptr || bestCurrentCandidate->halftone < 0 ||
             candidate.normalizedErrorWithBias < bestCurrentCandidate->normalizedErrorWithBias)) {
            bestCurrentCandidate = &candidate;
        }
    }

    // The current winner becomes the half-tone at whose period the samples repeat, when that is
    // another one; it is then judged by that half-tone's difference sum (and remembered as it).
    periodVerifier.Prepare(stretch);
    FindDips();
    const int checked = CheckedHalftone(bestCurrentCandidate->halftone);
    if (checked != bestCurrentCandidate->halftone) {
        bestCurrentCandidate->halftone = checked;
        bestCurrentCandidate->error = correlation[static_cast<std::size_t>(checked)];
        bestCurrentCandidate->normalizedError = Normalized(bestCurrentCandidate->error);
        bestCurrentCandidate->normalizedErrorWithBias =
            bestCurrentCandidate->normalizedError * (InHistory(checked) ? keptShare : 1);
    }

    const CamdPitchCandidate* bestHistoryCandidate = nullptr;
    for (const CamdPitchCandidate& historyCandidate : candidateHistory) {
        if (historyCandidate.halftone >= 0 &&
            (bestHistoryCandidate == nullptr ||
             historyCandidate.normalizedError < bestHistoryCandidate->normalizedError)) {
            bestHistoryCandidate = &historyCandidate;
        }
    }

    // The recent winner, favoured by the same share, keeps answering until a current candidate is
    // clearly better than it; where the samples now repeat at another half-tone, that one answers.
    // In loud noise whose spectrum falls with frequency (and over a low note, whose samples hardly
    // change over so short a lag) the sums are smallest at the shortest lags: a current winner above
    // the sung notes at whose period the samples repeat only on the slope down from there is no note.
    const bool isNoNote = IsAboveTheSungNotes(bestCurrentCandidate->halftone) &&
                          !(PeakAtHalftone(bestCurrentCandidate->halftone).periodicity > -1);
    if (bestHistoryCandidate != nullptr && (isNoNote || bestCurrentCandidate->normalizedErrorWithBias >=
                                                            bestHistoryCandidate->normalizedError * keptShare)) {
        CamdPitchCandidate answer = *bestHistoryCandidate;
        answer.halftone = CheckedHalftone(answer.halftone);
        return answer;
    }
    return *bestCurrentCandidate;
}

void CamdAudioSamplesAnalyzer::FindDips() {
    dipCount = 0;
    auto sumAt = [this](int halftone) { return correlation[static_cast<std::size_t>(halftone)]; };
    for (int k = 1; k + 1 < NumHalftones; ++k) {
        const float sum = sumAt(k);
        if (!(sum <= sumAt(k - 1) && sum <= sumAt(k + 1))) {
            continue;
        }
        if (dipCount < dips.size()) {
            dips[dipCount++] = k;
            continue;
        }
        int* shallowest = std::max_element(dips.begin(), dips.end(), [&](int a, int b) { return sumAt(a) < sumAt(b); });
        if (sum < sumAt(*shallowest)) {
            *shallowest = k;
        }
    }
}

// The difference sums are small at every multiple of the period, at lags where only the second or
// third harmonic repeats (a fifth or a fourth below the note) and, for a low note, at the shortest
// lags, where the samples have hardly changed; the half-tone found can be any of these. It is checked
// against how periodic the samples are at it, at its half, third, quarter and double, and at the
// deepest dips of the difference sums; the shortest period at which the samples repeat about as
// well as at the best of them gives the half-tone. The half-tone found stands when none repeats.
int CamdAudioSamplesAnalyzer::CheckedHalftone(int halftone) {
    if (halftone < 0) {
        return halftone;
    }
    const float period = halftonePeriods[static_cast<std::size_t>(halftone)];
    periodChooser.Begin(periodVerifier, sampleRateHz, PeriodVerifier::EPart::Whole);
    periodChooser.AddWithFractions(period);
    for (std::size_t i = 0; i < dipCount; ++i) {
        periodChooser.Add(halftonePeriods[static_cast<std::size_t>(dips[i])], DipSearchRelativeShift);
    }
    const PeriodVerifier::Peak chosen = periodChooser.Choose();
    if (chosen.periodicity < PeriodChooser::MinPeriodicity) {
        return halftone;
    }

    // Above the sung notes the period check has no candidate at the half-tone found itself; it stands
    // when the samples repeat there, at a peak of their periodicity near it (not on the slope down
    // from the shortest lags, as a low note has), about as well as at the period chosen.
    if (IsAboveTheSungNotes(halftone) &&
        PeakAtHalftone(halftone).periodicity >= HighPeriodTolerance * chosen.periodicity) {
        return halftone;
    }

    const int nearest = NearestHalftone(chosen.period);
    // The sums are about as small at the period as at a multiple of it (a sub-harmonic found), but
    // clearly larger at the second harmonic's period of a weak fundamental than at the fundamental's:
    // a period an octave or more shorter is taken only where its sum is not clearly larger. A period
    // too long to be checked within the stretch wraps around it, where any slowly changing samples
    // have small sums; it has no such say.
    if (nearest - halftone >= 12 && periodVerifier.PeriodicityAt(period) > -1 &&
        correlation[static_cast<std::size_t>(nearest)] >
            ShorterPeriodSumTolerance * correlation[static_cast<std::size_t>(halftone)]) {
        return halftone;
    }
    return nearest;
}

bool CamdAudioSamplesAnalyzer::IsAboveTheSungNotes(int halftone) const {
    return halftone >= 0 && halftonePeriods[static_cast<std::size_t>(halftone)] <
                                static_cast<float>(sampleRateHz) / PeriodChooser::HighestSungFrequency;
}

PeriodVerifier::Peak CamdAudioSamplesAnalyzer::PeakAtHalftone(int halftone) const {
    const float period = halftonePeriods[static_cast<std::size_t>(halftone)];
    const PeriodVerifier::Peak peak = periodVerifier.FindPeak(period, PeriodChooser::PeakSearchRelativeShift);
    return std::fabs(peak.period - period) <= DipSearchRelativeShift * period ? peak : PeriodVerifier::Peak{};
}

int CamdAudioSamplesAnalyzer::NearestHalftone(float period) const {
    return std::clamp(static_cast<int>(std::lround(12 * std::log2(halftonePeriods[0] / period))), 0, NumHalftones - 1);
}

// At the start of a note the stretch begins with the end of the note before it, which the sums and
// the check above hear over the whole stretch. Where the later half repeats clearly at another
// half-tone, and clearly better than the whole stretch repeats at the half-tone found, that is the
// note being sung now; so is a neighbouring half-tone or whole tone (the later half's period well
// away from the half-tone found) at which the later half repeats better than at the half-tone found,
// and a half-tone at which the later half repeats far better than the whole stretch does.
int CamdAudioSamplesAnalyzer::LaterHalfHalftone(int halftone) {
    if (halftone < 0) {
        return halftone;
    }
    const float period = halftonePeriods[static_cast<std::size_t>(halftone)];
    periodChooser.Begin(periodVerifier, sampleRateHz, PeriodVerifier::EPart::LaterHalf);
    periodChooser.AddWithFractions(period);
    const PeriodVerifier::Peak later = periodChooser.Choose();
    const float whole = periodVerifier.FindPeak(period, DipSearchRelativeShift).periodicity;
    const int laterHalftone = NearestHalftone(later.period);
    if (later.periodicity >= ClearLaterPeriodicity && std::abs(laterHalftone - halftone) <= LargestNeighbourStep &&
        std::fabs(12 * std::log2(period / later.period)) >= NeighbourStepDistance &&
        later.periodicity > periodVerifier.PeriodicityAt(period, PeriodVerifier::EPart::LaterHalf)) {
        // A step to a neighbouring note: the whole stretch repeats about as well at either period.
        return laterHalftone;
    }
    if (laterHalftone != halftone && later.periodicity >= ClearLaterPeriodicity &&
        later.periodicity >=
            periodVerifier.FindPeak(later.period, DipSearchRelativeShift).periodicity + BeganWithinStretchGain) {
        // The whole stretch repeats at the new note's period far worse: it has begun within the
        // stretch (an octave leap up, whose period the note before does not share, most of all).
        return laterHalftone;
    }
    if (!(later.periodicity >= ClearLaterPeriodicity && later.periodicity > whole + LaterPeriodicityMargin)) {
        return halftone;
    }
    return laterHalftone;
}

// After a leap the note before rings on in the room, and the two notes together repeat at their
// common period (an octave below the lower note of a fifth, two octaves below the higher note of a
// fourth), where the sums are smallest. Where the period of the half-tone found is two, three or four
// times that of the half-tone answered last, the new note is the fraction of its period, other than the note
// answered and its octaves, at which the later half repeats best, where it repeats there better than
// the note answered and no note sounds at the period found with its fundamental
// (CommonPeriod::FundamentalSounds). Just after a leap, where the period found is also a common multiple of the note
// before, the note answered is the new note and stays where the later half repeats at it at least
// as well as at the note before; so it does where the period found is the note before an octave
// leap up (below).
int CamdAudioSamplesAnalyzer::NoteInTheCommonPeriod(std::span<const float> stretch, int halftone) {
    if (halftone < 0 || answeredHalftone < 0) {
        return halftone;
    }
    const float period = halftonePeriods[static_cast<std::size_t>(halftone)];
    const bool isJustAfterALeap = halftoneBefore >= 0 && answeredCount <= AnalysesAfterALeap;
    if (halftone == answeredHalftone) {
        if (!isJustAfterALeap) {
            return halftone;
        }
        // The leap just taken may itself have been to the common period: an octave below the note
        // before, which a note a fifth (or a tenth) above that one shares with it, or far below it,
        // which a note a third or a sixth away shares with it.
        const PeriodVerifier::Peak best = CommonPeriod::NewNoteInTheLeapTakenToIt(
            periodVerifier, sampleRateHz, period, halftonePeriods[static_cast<std::size_t>(halftoneBefore)]);
        return best.periodicity > -1 ? NearestHalftone(best.period) : halftone;
    }
    const float answeredPeriod = halftonePeriods[static_cast<std::size_t>(answeredHalftone)];
    const int ofAnswered = CommonPeriod::MultipleWithin(period, answeredPeriod, CommonPeriod::MaxMultipleOfHeld);
    if (ofAnswered < 2) {
        if (!isJustAfterALeap) {
            return halftone;
        }
        // A multiple of the note before only: the common period of it and the note just leapt to,
        // whose first estimate (the half-tone answered) may have been a little off.
        const PeriodVerifier::Peak best = CommonPeriod::NewNoteNearItsFirstEstimate(
            periodVerifier, sampleRateHz, period, halftonePeriods[static_cast<std::size_t>(halftoneBefore)],
            answeredPeriod);
        return best.periodicity > -1 ? NearestHalftone(best.period) : halftone;
    }
    const PeriodVerifier::Peak answered = LaterHalfPeak(answeredPeriod);
    if (halftoneBefore >= 0 && answeredCount <= EchoAnalysesAfterAnOctaveLeap && ofAnswered == 2 &&
        halftone == halftoneBefore && halftoneBeforeHalfPeriodicity < ClearFundamentalHalfPeriodicity) {
        // After an octave leap up from a note with a clear fundamental, that note sounds on in the
        // room, and together with the new one the samples repeat at its period as it alone did: the
        // new note goes on where the later half repeats at it.
        return answered.periodicity >= PeriodChooser::MinPeriodicity ? answeredHalftone : halftone;
    }
    if (isJustAfterALeap) {
        const float beforePeriod = halftonePeriods[static_cast<std::size_t>(halftoneBefore)];
        const int ofBefore = CommonPeriod::MultipleWithin(period, beforePeriod, CommonPeriod::MaxFraction);
        if (ofBefore >= 2 && !CommonPeriod::IsOctaveApart(ofAnswered, ofBefore)) {
            const bool staysClear = answered.periodicity >= PeriodChooser::MinPeriodicity &&
                                    answered.periodicity >= LaterHalfPeak(beforePeriod).periodicity;
            return staysClear ? answeredHalftone : halftone;
        }
    }
    const PeriodVerifier::Peak best =
        CommonPeriod::BestNewNoteInTheMultiple(periodVerifier, sampleRateHz, period, ofAnswered);
    if (!(best.periodicity >= PeriodChooser::MinPeriodicity && best.periodicity > answered.periodicity)) {
        return halftone;
    }
    return CommonPeriod::FundamentalSounds(SpectrumOf(stretch), 1.0 / period, ofAnswered)
               ? halftone
               : NearestHalftone(best.period);
}

// An octave leap up from a note with a clear fundamental, hidden under its ringing in a reverberant
// room (the sums and the check find its period), is followed where the history of the stretches says
// it has begun (OctaveJump).
int CamdAudioSamplesAnalyzer::OctaveAboveTheAnsweredNote(int halftone) const {
    if (halftone < 0 || halftone != answeredHalftone || answeredCount < HeldCount) {
        return halftone;
    }
    const PeriodVerifier::Peak half = OctaveJump::OctaveAboveUnderTheRinging(
        periodVerifier, sampleRateHz, halftonePeriods[static_cast<std::size_t>(halftone)], laterHalfPeriodicityAtHalf,
        SettledAverageHalfPeriodicity());
    return half.periodicity > -1 ? NearestHalftone(half.period) : halftone;
}

// A voice with a very weak fundamental (a choir's "aah") comes out an octave high for a moment
// inside a held note; the note answered goes on where the samples' history says so (OctaveJump).
int CamdAudioSamplesAnalyzer::AnsweredNoteOverOctaveJump(std::span<const float> stretch, int halftone) {
    if (halftone < 0 || answeredHalftone < 0 || halftone != answeredHalftone + 12 || answeredCount < HeldCount) {
        return halftone;
    }
    const PeriodVerifier::Peak held =
        OctaveJump::HeldNoteOverTheJump(periodVerifier, halftonePeriods[static_cast<std::size_t>(answeredHalftone)],
                                        halftonePeriods[static_cast<std::size_t>(halftone)], laterHalfPeriodicityAtHalf,
                                        AnsweredAverageHalfPeriodicity());
    if (held.periodicity > -1) {
        return answeredHalftone;
    }
    if (IsAMomentOfTheSecondPartial(stretch)) {
        isMomentOfTheSecondPartial = true;
        return answeredHalftone;
    }
    return halftone;
}

// The detuned voices of a choir meet in phase on the 2nd partial now and then: for a moment it grows
// by 10 dB or more and the note comes out an octave high while its odd partials sound on as before.
// After an octave leap up they fade with the note left.
bool CamdAudioSamplesAnalyzer::IsAMomentOfTheSecondPartial(std::span<const float> stretch) {
    const float before = std::max(laterHalfDifferenceEnergyAtHalf, earlierLaterHalfDifferenceEnergyAtHalf);
    if (wasMomentOfTheSecondPartial || !(before > 0) || laterHalfPeriodicityAtHalf >= MomentBuiltUpPeriodicity) {
        return false;
    }
    const float period = halftonePeriods[static_cast<std::size_t>(answeredHalftone)];
    const float now = periodVerifier.DifferenceEnergyAt(period / 2, PeriodVerifier::EPart::LaterHalf);
    if (now < OctaveJump::MomentPartialsEnergyShare * before) {
        return false;
    }
    const SpectrumProbe& spectrum = SpectrumOf(stretch);
    return !CommonPeriod::IsNoSungNote(spectrum, 1.0 / period) &&
           CommonPeriod::OddPartialStandsOut(spectrum, 1.0 / period);
}

// A low note's partial at the formants, far above it, can win for a moment, the more so where the
// voices of a choir are spread wide (see FormantPartial). The note's partials are the evidence: where
// the voices spread wide its own period no longer repeats clearly.
int CamdAudioSamplesAnalyzer::AnsweredNoteUnderAFormantPartial(std::span<const float> stretch, int halftone) {
    if (halftone < 0 || answeredHalftone < 0) {
        return halftone;
    }
    const float answeredPeriod = halftonePeriods[static_cast<std::size_t>(answeredHalftone)];
    const float period = halftonePeriods[static_cast<std::size_t>(halftone)];
    if (answeredPeriod < FormantPartial::SmallestRatio * period) {
        return halftone;
    }
    return FormantPartial::HeldNotePartialsSound(SpectrumOf(stretch), 1.0 / answeredPeriod, 1.0 / period)
               ? answeredHalftone
               : halftone;
}

// After a leap by a fifth or a fourth in a reverberant room the two notes together repeat at their
// common period for several beats; that period has no fundamental of its own.
int CamdAudioSamplesAnalyzer::NoteOverAnAbsentFundamental(std::span<const float> stretch, int halftone) {
    if (halftone < 0 || answeredHalftone < 0) {
        return halftone;
    }
    // Half-tones above the pitch found of its 2nd, 3rd and 4th partials.
    constexpr std::array<int, 5> PartialSteps{0, 0, 12, 19, 24};
    const auto multipleBelow = [&](int reference) {
        const int below = reference - halftone;
        return below == 12 ? 2 : below == 19 ? 3 : below == 24 ? 4 : 0;
    };
    // Just after a leap the note answered can be neither note but a blend of the two, the note before
    // ringing on: the common period is then a multiple of the note before.
    int heldMultiple = multipleBelow(answeredHalftone);
    if (heldMultiple == 0 && halftoneBefore >= 0 && answeredCount <= AnalysesAfterALeap) {
        heldMultiple = multipleBelow(halftoneBefore);
    }
    if (heldMultiple == 0 || analysesOverAnAbsentFundamental >= CommonPeriod::MaxAnalysesOverAnAbsentFundamental) {
        return halftone;
    }
    const int sung = CommonPeriod::SungMultipleOverAnAbsentFundamental(
        SpectrumOf(stretch), 1.0 / halftonePeriods[static_cast<std::size_t>(halftone)], heldMultiple);
    const int sungHalftone = halftone + PartialSteps[static_cast<std::size_t>(sung)];
    // A fifth up from a note near the top of the range lies beyond it.
    if (sung == 1 || sungHalftone >= NumHalftones) {
        return halftone;
    }
    isOverAnAbsentFundamental = true;
    return sungHalftone;
}

const SpectrumProbe& CamdAudioSamplesAnalyzer::SpectrumOf(std::span<const float> stretch) {
    if (!isSpectrumPrepared) {
        spectrumProbe.Prepare(stretch);
        isSpectrumPrepared = true;
    }
    return spectrumProbe;
}

PeriodVerifier::Peak CamdAudioSamplesAnalyzer::LaterHalfPeak(float period) const {
    return periodVerifier.FindPeak(period, CommonPeriod::PeakSearchRelativeShift, PeriodVerifier::EPart::LaterHalf);
}

}  // namespace vocarix
