#pragma once

#include "core/audio/IAudioSamplesAnalyzer.h"

#include "SignalGenerator.h"

#include <algorithm>

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <vector>

namespace vocarix::audiotest {

// What the analyzer reports for each stretch of 2048 samples of `samples`, in order (amplification 1,
// noise gate 5 %, as the app analyses a beat).
inline std::vector<std::optional<PitchEvent>> AnalyseStretches(IAudioSamplesAnalyzer& analyzer,
                                                               const std::vector<float>& samples) {
    constexpr std::size_t Beat = 2048;
    std::vector<std::optional<PitchEvent>> results;
    for (std::size_t start = 0; start + Beat <= samples.size(); start += Beat) {
        std::vector<float> stretch(samples.begin() + static_cast<std::ptrdiff_t>(start),
                                   samples.begin() + static_cast<std::ptrdiff_t>(start + Beat));
        results.push_back(analyzer.ProcessAudioSamples(stretch, 0, static_cast<int>(Beat), 1, 5));
    }
    return results;
}

// Octave leaps up from a note with a clear fundamental (its samples anti-correlated at the half
// period), from each MIDI note 45 to 64, at the fifth of eight stretches (leapSampleInStretch samples
// into it), through reverberation dying away over reverberationMillis and pink noise at noiseGain: how
// many of the 20 leaps a fresh analyzer from makeAnalyzer() reports as the new note on every stretch
// from firstStretch on, having reported the note before on the stretch before the leap.
template <typename MakeAnalyzer>
int OctaveLeapsUpFollowed(MakeAnalyzer makeAnalyzer, int reverberationMillis, double noiseGain, int firstStretch,
                          int leapSampleInStretch = 0) {
    constexpr int LeapStretch = 4;
    constexpr int Stretches = 8;
    int followed = 0;
    for (int fromMidiNote = 45; fromMidiNote <= 64; ++fromMidiNote) {
        auto analyzer = makeAnalyzer();
        const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
            *analyzer,
            LeapInAReverberantRoom(NoteFrequency(fromMidiNote), NoteFrequency(fromMidiNote + 12), reverberationMillis,
                                   LeapStretch, Stretches, noiseGain, static_cast<unsigned>(fromMidiNote),
                                   {1, 0.4, 0.25, 0.1}, leapSampleInStretch));
        followed += results[LeapStretch - 1] == PitchEvent(fromMidiNote) &&
                    std::all_of(results.begin() + firstStretch, results.end(),
                                [&](const auto& result) { return result == PitchEvent(fromMidiNote + 12); });
    }
    return followed;
}

// Octave leaps up from each MIDI note 45 to 68 at the fifth of eight stretches (and 512 samples into
// it) in a room that absorbs high frequencies sooner (LeapInADampingRoom, the held note's fundamental
// ringing for 180 to 240 ms), dry and in pink noise at 0.3, three timbres with a clear fundamental:
// on how many of the 1,440 leaps a fresh analyzer from makeAnalyzer() reports the new note on the
// stretch after the leap's.
template <typename MakeAnalyzer>
int OctaveLeapsUpInADampingRoomFollowedOnTheNextStretch(MakeAnalyzer makeAnalyzer) {
    constexpr int LeapStretch = 4;
    const std::vector<std::vector<double>> timbres = {
        {1, 0.4, 0.25, 0.1}, {1, 0.6, 0.4, 0.3, 0.2}, {0.6, 1, 0.5, 0.3, 0.2}};
    int followed = 0;
    for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
        for (int fromMidiNote = 45; fromMidiNote <= 68; ++fromMidiNote) {
            for (const int leapSampleInStretch : {0, 512}) {
                for (const double noiseGain : {0.0, 0.3}) {
                    for (int fundamentalMillis = 180; fundamentalMillis <= 240; fundamentalMillis += 15) {
                        auto analyzer = makeAnalyzer();
                        const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
                            *analyzer,
                            LeapInADampingRoom(NoteFrequency(fromMidiNote), NoteFrequency(fromMidiNote + 12),
                                               fundamentalMillis, LeapStretch, LeapStretch + 2, noiseGain,
                                               static_cast<unsigned>(fromMidiNote + 100 * timbre + leapSampleInStretch),
                                               timbres[timbre], leapSampleInStretch));
                        followed += results[LeapStretch + 1] == PitchEvent(fromMidiNote + 12);
                    }
                }
            }
        }
    }
    return followed;
}

// Steps of `steps` half-tones (by default a minor third up and down, a major third down and a major
// sixth down) to each MIDI note 48 to 76, the new note from the fifth of nine stretches on, through
// reverberation dying away over reverberationMillis and pink noise at noiseGain, three timbres: in
// how many of the stretches after the step's own a fresh analyzer from makeAnalyzer() reports a note
// a fourth or more below both notes (their common period, five or six times the period of one of
// them), of how many.
struct CommonPeriodCount {
    int belowBoth = 0;
    int stretches = 0;
};
template <typename MakeAnalyzer>
CommonPeriodCount StepsTakenForTheirCommonPeriod(MakeAnalyzer makeAnalyzer, int reverberationMillis, double noiseGain,
                                                 const std::vector<int>& steps = {3, -3, -4, -9}) {
    constexpr int Beat = 2048;
    constexpr int StepStretch = 4;
    constexpr int Stretches = 9;
    const std::vector<std::vector<double>>& timbres = ThreeTimbres();
    CommonPeriodCount count;
    for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
        for (int toMidiNote = 48; toMidiNote <= 76; ++toMidiNote) {
            for (const int step : steps) {
                const int fromMidiNote = toMidiNote - step;
                auto analyzer = makeAnalyzer();
                const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
                    *analyzer,
                    NotesInAReverberantRoom({{fromMidiNote, 0}, {toMidiNote, StepStretch * Beat}}, Stretches * Beat,
                                            reverberationMillis, noiseGain,
                                            static_cast<unsigned>(toMidiNote * 13 + step) + timbre, timbres[timbre]));
                for (int stretch = StepStretch + 1; stretch < Stretches; ++stretch) {
                    const auto& result = results[static_cast<std::size_t>(stretch)];
                    ++count.stretches;
                    count.belowBoth += result && result->MidiNote() <= std::min(fromMidiNote, toMidiNote) - 5;
                }
            }
        }
    }
    return count;
}

// A choir's octave leaps down from each MIDI note 55 to 84 at the fifth of eight stretches, three
// timbres with a strong 2nd partial, dry and through reverberation dying away over 100 ms, clean and
// in pink noise at 0.3 (ChoirLeapInAReverberantRoom): on how many of the leaps a fresh analyzer from
// makeAnalyzer() goes back to the note before on the stretch after the first to report the new
// note, of how many leaps the new note was reported on.
struct LeapBackCount {
    int wentBack = 0;
    int followed = 0;
};
template <typename MakeAnalyzer>
LeapBackCount ChoirOctaveLeapsDownLeftForTheNoteBefore(MakeAnalyzer makeAnalyzer) {
    constexpr int LeapStretch = 4;
    constexpr int Stretches = 8;
    const std::vector<std::vector<double>> timbres = {
        {0.3, 1, 0.8, 0.5, 0.4, 0.3, 0.2}, {0.5, 1, 0.9, 0.4, 0.3}, {0.2, 1, 0.5, 0.6, 0.3, 0.2}};
    LeapBackCount count;
    for (const int reverberationMillis : {0, 100}) {
        for (const double noiseGain : {0.0, 0.3}) {
            for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
                for (int fromMidiNote = 55; fromMidiNote <= 84; ++fromMidiNote) {
                    auto analyzer = makeAnalyzer();
                    const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
                        *analyzer,
                        ChoirLeapInAReverberantRoom(NoteFrequency(fromMidiNote), NoteFrequency(fromMidiNote - 12),
                                                    reverberationMillis, LeapStretch, Stretches, noiseGain,
                                                    static_cast<unsigned>(fromMidiNote * 7) + timbre, timbres[timbre]));
                    for (int stretch = LeapStretch; stretch + 1 < Stretches; ++stretch) {
                        if (results[static_cast<std::size_t>(stretch)] == PitchEvent(fromMidiNote - 12)) {
                            ++count.followed;
                            count.wentBack +=
                                results[static_cast<std::size_t>(stretch) + 1] == PitchEvent(fromMidiNote);
                            break;
                        }
                    }
                }
            }
        }
    }
    return count;
}

// Octave leaps up a quarter into the ninth stretch through reverberation dying away over
// reverberationMillis and pink noise at noiseGain, from a note (each MIDI note 45 to 64, with a clear
// fundamental) held from the fourth stretch on that was itself sung an octave below the note before
// it, whose ringing fills its first stretches: how many of the 20 leaps a fresh analyzer from
// makeAnalyzer() reports as the new note on every stretch after the one the leap is in, having
// reported the held note on the stretch before it.
template <typename MakeAnalyzer>
int OctaveLeapsUpAfterALeapDownFollowed(MakeAnalyzer makeAnalyzer, int reverberationMillis, double noiseGain) {
    constexpr int Beat = 2048;
    constexpr int LeapStretch = 8;
    constexpr int Stretches = 12;
    int followed = 0;
    for (int midiNote = 45; midiNote <= 64; ++midiNote) {
        auto analyzer = makeAnalyzer();
        const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
            *analyzer, NotesInAReverberantRoom(
                           {{midiNote + 12, 0}, {midiNote, 3 * Beat}, {midiNote + 12, LeapStretch * Beat + Beat / 4}},
                           Stretches * Beat, reverberationMillis, noiseGain, static_cast<unsigned>(midiNote),
                           {1, 0.4, 0.25, 0.1}));
        followed += results[LeapStretch - 1] == PitchEvent(midiNote) &&
                    std::all_of(results.begin() + LeapStretch + 1, results.end(),
                                [&](const auto& result) { return result == PitchEvent(midiNote + 12); });
    }
    return followed;
}

// Leaps by a fourth up or down or a fifth up from each MIDI note 45 to 64 (a clear fundamental)
// through 100 ms of reverberation, in pink noise, at the fifth of eight stretches: of the leaps whose
// first stretch a fresh analyzer from makeAnalyzer() reports within largestEstimateError half-tones
// of the new note (having reported the note before on the stretch before the leap), how many it then
// reports an octave or more off the new note on a later stretch.
struct FirstEstimatedLeaps {
    int nearAtOnce = 0;
    int thenOctavesOff = 0;
};
template <typename MakeAnalyzer>
FirstEstimatedLeaps LeapsFirstEstimatedNearTheNewNote(MakeAnalyzer makeAnalyzer, int largestEstimateError) {
    constexpr int LeapStretch = 4;
    constexpr int Stretches = 8;
    FirstEstimatedLeaps leaps;
    for (const int interval : {5, -5, 7}) {
        for (int fromMidiNote = 45; fromMidiNote <= 64; ++fromMidiNote) {
            const int toMidiNote = fromMidiNote + interval;
            auto analyzer = makeAnalyzer();
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
                *analyzer,
                LeapInAReverberantRoom(NoteFrequency(fromMidiNote), NoteFrequency(toMidiNote), 100, LeapStretch,
                                       Stretches, 0.3, static_cast<unsigned>(fromMidiNote), {1, 0.4, 0.25, 0.1}));
            const std::optional<PitchEvent>& first = results[LeapStretch];
            if (results[LeapStretch - 1] != PitchEvent(fromMidiNote) || !first ||
                std::abs(first->MidiNote() - toMidiNote) > largestEstimateError) {
                continue;
            }
            ++leaps.nearAtOnce;
            leaps.thenOctavesOff += std::any_of(
                results.begin() + LeapStretch + 1, results.end(),
                [&](const auto& result) { return result && std::abs(result->MidiNote() - toMidiNote) >= 12; });
        }
    }
    return leaps;
}

// Leaps by `interval` half-tones from each note from A2 to E4 through reverberationMillis of
// reverberation (LeapInAReverberantRoom, a voice of the given harmonic amplitudes, by default one
// with a clear fundamental, at the fifth of nine stretches): of the stretches from the second after the leap on, how
// many a fresh analyzer from makeAnalyzer() (a pointer) reports as the new note, and how many more than a tritone below
// both notes (their common period: an octave below the lower note of a fifth, two octaves below the higher note of a
// fourth).
struct LeapCount {
    int right = 0;
    int atTheCommonPeriod = 0;
    int stretches = 0;
};

template <typename MakeAnalyzer>
LeapCount LeapsThroughTheReverberation(MakeAnalyzer makeAnalyzer, int interval, int reverberationMillis,
                                       const std::vector<double>& amplitudes = {1, 0.6, 0.4, 0.25, 0.1}) {
    constexpr int LeapBeat = 4;
    constexpr int Beats = 9;
    LeapCount count;
    for (int fromMidiNote = 45; fromMidiNote <= 64; ++fromMidiNote) {
        const int toMidiNote = fromMidiNote + interval;
        auto analyzer = makeAnalyzer();
        const std::vector<std::optional<PitchEvent>> results =
            AnalyseStretches(*analyzer, LeapInAReverberantRoom(NoteFrequency(fromMidiNote), NoteFrequency(toMidiNote),
                                                               reverberationMillis, LeapBeat, Beats, 0, 1, amplitudes));
        for (std::size_t stretch = LeapBeat + 1; stretch < results.size(); ++stretch) {
            ++count.stretches;
            count.right += results[stretch] == PitchEvent(toMidiNote);
            count.atTheCommonPeriod +=
                results[stretch] && results[stretch]->MidiNote() < std::min(fromMidiNote, toMidiNote) - 6;
        }
    }
    return count;
}

// Leaps down by `interval` half-tones (an octave, a twelfth, two octaves) from each note from E3 to
// E4 to notes no lower than C2, both notes without their fundamental (at a hundredth of their
// strongest partial, 40 dB down, as a voice comes through a microphone that cuts the lowest tones),
// in a dry room: of the stretches from the second after the leap on, how many a fresh analyzer from
// makeAnalyzer() (a pointer) reports as the new note.
template <typename MakeAnalyzer>
LeapCount LeapsDownToNotesWithoutTheirFundamental(MakeAnalyzer makeAnalyzer, int interval) {
    constexpr int LeapBeat = 4;
    constexpr int Beats = 8;
    LeapCount count;
    for (int fromMidiNote = 52; fromMidiNote <= 64; ++fromMidiNote) {
        const int toMidiNote = fromMidiNote + interval;
        if (toMidiNote < 36) {
            continue;
        }
        auto analyzer = makeAnalyzer();
        const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
            *analyzer, LeapInAReverberantRoom(NoteFrequency(fromMidiNote), NoteFrequency(toMidiNote), 1, LeapBeat,
                                              Beats, 0, 1, {0.01, 1, 0.6, 0.4, 0.3, 0.2, 0.15, 0.1}));
        for (std::size_t stretch = LeapBeat + 1; stretch < results.size(); ++stretch) {
            ++count.stretches;
            count.right += results[stretch] == PitchEvent(toMidiNote);
        }
    }
    return count;
}

// Leaps down by an octave and a fifth (19 half-tones) from each note from A#4 to A5, in a room whose
// reverberation dies away over reverberationMillis, both notes of a timbre whose 2nd partial is the
// strongest and whose fundamental (a fifth of it, −14 dB) stands clear of the odd partials above it,
// as a choir sings "a" in the middle of the range: of the stretches from the second after the leap on,
// how many a fresh analyzer from makeAnalyzer() (a pointer) reports as the new note, and how many as
// the note a fifth below the note before (the new note's octave above: the samples repeat at the
// new note's half period better than at the note before, as they do at the common period of the
// two notes of a fifth).
template <typename MakeAnalyzer>
LeapCount LeapsDownAnOctaveAndAFifthToAWeakFundamental(MakeAnalyzer makeAnalyzer, int reverberationMillis,
                                                       const std::vector<double>& amplitudes) {
    constexpr int Beat = 2048;
    constexpr int LeapBeat = 4;
    constexpr int Beats = 8;
    LeapCount count;
    for (int fromMidiNote = 70; fromMidiNote <= 81; ++fromMidiNote) {
        const int toMidiNote = fromMidiNote - 19;
        auto analyzer = makeAnalyzer();
        const std::vector<std::optional<PitchEvent>> results =
            AnalyseStretches(*analyzer, NotesInAReverberantRoom({{fromMidiNote, 0}, {toMidiNote, LeapBeat * Beat}},
                                                                Beats * Beat, reverberationMillis, 0,
                                                                static_cast<unsigned>(fromMidiNote), amplitudes));
        for (std::size_t stretch = LeapBeat + 1; stretch < results.size(); ++stretch) {
            ++count.stretches;
            count.right += results[stretch] == PitchEvent(toMidiNote);
            count.atTheCommonPeriod += results[stretch] == PitchEvent(fromMidiNote - 7);
        }
    }
    return count;
}

// Leaps down by a fifth from each note from A2 to G4 (LeapInAReverberantRoom, at the fifth of nine
// stretches, leapSampleInStretch samples into it), for two voices with a clear fundamental and each
// reverberation in reverberationsMillis and leap position in leapSamplesInStretch: how many of them a
// fresh analyzer from makeAnalyzer() (a pointer) reports at the common period of the two notes (more
// than a tritone below the new note) on two stretches or more from the second after the leap on.
template <typename MakeAnalyzer>
int LeapsDownByAFifthAtTheCommonPeriod(MakeAnalyzer makeAnalyzer, const std::vector<int>& reverberationsMillis,
                                       const std::vector<int>& leapSamplesInStretch) {
    constexpr int LeapBeat = 4;
    constexpr int Beats = 9;
    int leaps = 0;
    for (const std::vector<double>& amplitudes :
         {std::vector<double>{1, 0.3, 0.1}, std::vector<double>{1, 0.4, 0.25, 0.1}}) {
        for (const int reverberationMillis : reverberationsMillis) {
            for (const int leapSampleInStretch : leapSamplesInStretch) {
                for (int fromMidiNote = 45; fromMidiNote <= 67; ++fromMidiNote) {
                    const int toMidiNote = fromMidiNote - 7;
                    auto analyzer = makeAnalyzer();
                    const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
                        *analyzer, LeapInAReverberantRoom(NoteFrequency(fromMidiNote), NoteFrequency(toMidiNote),
                                                          reverberationMillis, LeapBeat, Beats, 0, 1, amplitudes,
                                                          leapSampleInStretch));
                    const auto atTheCommonPeriod = std::count_if(
                        results.begin() + LeapBeat + 1, results.end(),
                        [&](const auto& result) { return result && result->MidiNote() < toMidiNote - 6; });
                    leaps += atTheCommonPeriod >= 2;
                }
            }
        }
    }
    return leaps;
}

struct StretchCount {
    int off = 0;
    int stretches = 0;
};

// A choir (ChoirInNoise, pink noise at noiseToSignal) holding each note from lowestNote to highestNote
// singing "a" (VowelA) for four stretches of 2048 samples, then with its formant moved onto the note's 4th partial
// for six: that partial carries most of the energy, its 3rd and 5th neighbours a tenth of it, the
// others little, and the detuned voices (12 cents apart, in the moment momentDetuneCents) blur the
// samples' repetition at the note's period. How many of those stretches a fresh analyzer from makeAnalyzer() (a
// pointer) reports an octave or more off.
template <typename MakeAnalyzer>
StretchCount StretchesOffUnderAFormantOnTheFourthPartial(MakeAnalyzer makeAnalyzer, double noiseToSignal,
                                                         double momentDetuneCents, int lowestNote, int highestNote) {
    constexpr unsigned HeldStretches = 4;
    constexpr unsigned Stretches = 10;
    StretchCount count;
    for (int midiNote = lowestNote; midiNote <= highestNote; ++midiNote) {
        const double f0 = NoteFrequency(midiNote);
        std::vector<double> formantOnTheFourth;
        for (int partial = 1; partial * f0 < 4000; ++partial) {
            formantOnTheFourth.push_back(partial == 4 ? 1.0 : (partial == 3 || partial == 5) ? 0.3 : 0.08 / partial);
        }
        auto analyzer = makeAnalyzer();
        for (unsigned stretch = 0; stretch < Stretches; ++stretch) {
            const bool isMoment = stretch >= HeldStretches;
            std::vector<float> samples = ChoirInNoise(f0, isMoment ? formantOnTheFourth : VowelA(f0),
                                                      static_cast<unsigned>(midiNote) * 10 + stretch, noiseToSignal,
                                                      isMoment ? momentDetuneCents : 12);
            const auto result = analyzer->ProcessAudioSamples(samples, 0, 2048, 1, 5);
            if (isMoment) {
                ++count.stretches;
                count.off += result.has_value() && std::abs(result->MidiNote() - midiNote) >= 12;
            }
        }
    }
    return count;
}

// A note from each MIDI note 45 to 60 with a weak fundamental (partials at −12, 0, −8, −10, −25 dB
// and less) held over eight stretches, its 2nd partial growing six times (16 dB) for about the sixth
// stretch (HeldNoteWithAMomentOfItsSecondPartial), in pink noise at noiseToSignal: of the stretches
// from the third on, how many a fresh analyzer from makeAnalyzer() (a pointer) reports an octave up
// and how many as another note or none; and of the same notes leaping an octave up at the start of
// the sixth stretch, how many it reports as the new note on every stretch from there on.
struct MomentCount {
    int octaveUp = 0;
    int otherwiseOff = 0;
    int leapsFollowed = 0;
};

template <typename MakeAnalyzer>
MomentCount MomentsOfAGrowingSecondPartial(MakeAnalyzer makeAnalyzer, double noiseToSignal) {
    constexpr int Stretches = 8;
    constexpr int MomentStretch = 5;
    const std::vector<double> levelsDb{-12, 0, -8, -10, -25, -30, -35, -38};
    MomentCount count;
    for (int midiNote = 45; midiNote <= 60; ++midiNote) {
        const double f0 = NoteFrequency(midiNote);
        const auto seed = static_cast<unsigned>(midiNote);
        const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
            *makeAnalyzer(),
            HeldNoteWithAMomentOfItsSecondPartial(f0, levelsDb, MomentStretch, 6, Stretches, seed, noiseToSignal));
        for (std::size_t stretch = 2; stretch < results.size(); ++stretch) {
            count.octaveUp += results[stretch] == PitchEvent(midiNote + 12);
            count.otherwiseOff +=
                results[stretch] != PitchEvent(midiNote) && results[stretch] != PitchEvent(midiNote + 12);
        }
        const std::vector<std::optional<PitchEvent>> leap = AnalyseStretches(
            *makeAnalyzer(),
            HeldNoteWithAMomentOfItsSecondPartial(f0, levelsDb, -1, 1, Stretches, seed, noiseToSignal, MomentStretch));
        count.leapsFollowed += leap[MomentStretch - 1] == PitchEvent(midiNote) &&
                               std::all_of(leap.begin() + MomentStretch, leap.end(),
                                           [&](const auto& result) { return result == PitchEvent(midiNote + 12); });
    }
    return count;
}

}  // namespace vocarix::audiotest
