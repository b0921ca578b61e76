// Per-beat accuracy of the pitch detectors on generated sung melodies, analysed as the beat pitch
// sender does: a one-second buffer refilled every frame (60 per second) with the newest second; in
// each frame every beat up to the one the newest sample belongs to is analysed once with AnalyzeBeat
// and one detector for the whole melody.
//
// Melodies: harmonic tones with vibrato and slight noise, sung legato (a short glide into each note),
// with leaps of 1 to 14 half-tones up and down, in three registers and at four tempos; a second set
// holds notes with one-beat glitches (an octave or a fourth away) that should not be reported.
//
// Detectors: DYWA with the post-processing as first specified, DYWA as built (with the mends),
// DYWA without post-processing, and aubio's YIN and YIN-FFT on the same stretches (same noise gate,
// frequencies mapped to notes as DYWA maps them).
//
// A beat counts when the analysed stretch lies within the steady part of one note; "follow" is the
// number of such analyses of a new note before the first right one (0: right at once).
#include "core/audio/AbstractAudioSamplesAnalyzer.h"
#include "core/audio/DywaAudioSamplesAnalyzer.h"
#include "core/audio/MidiUtils.h"
#include "core/song/BpmUtils.h"
#include "core/song/SongMeta.h"
#include "core/util/NumberUtils.h"
#include "corpus/AubioPitchDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vocarix;

constexpr int SampleRateHz = 44100;
// At 44100 samples per second a frame brings 735 new samples, so a beat of 50 ms (Bpm 300) spans
// three frames.
constexpr double FramesPerSecond = 60;
constexpr double DefaultGlideInMillis = 20;

// Times are in milliseconds from the start of the melody. The note generators let each note start
// exactly where the one before it ends; Sing and the stretch lookups rely on this order without
// gaps or overlaps.
struct SungNote {
    int midiNote;
    double startInMillis;
    double endInMillis;
    // Count keeps glitch notes out of the accuracy figures and tallies them on their own.
    bool isGlitch = false;
};

struct Melody {
    std::string name;
    float bpm;
    // Must be the value the samples were rendered with: NoteOfStretch reads it to tell where the
    // steady part of a note begins, so set it before calling Sing.
    double glideInMillis = DefaultGlideInMillis;
    std::vector<SungNote> notes;
    std::vector<float> samples;
};

// A sung vowel: six harmonics with a falling spectrum, vibrato of ±35 cents at 5.5 Hz, a glide from
// the previous pitch into each note, a little breath noise.
std::vector<float> Sing(const std::vector<SungNote>& notes, double glideInMillis, unsigned seed) {
    // The notes must not be empty. The end of the last one fixes the length of the sound.
    const double endInMillis = notes.back().endInMillis;
    const auto sampleCount = static_cast<std::size_t>(endInMillis * SampleRateHz / 1000);
    std::vector<float> samples(sampleCount);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, 1);
    // The phase runs on across note borders instead of being computed from the time. A change of
    // frequency therefore bends the wave but never makes it jump, which would add a click at each
    // new note.
    double phase = 0;
    std::size_t noteIndex = 0;
    for (std::size_t i = 0; i < sampleCount; ++i) {
        const double t = 1000.0 * static_cast<double>(i) / SampleRateHz;
        // The index stops at the last note, so a sample time rounded up to the very end still has
        // a note to belong to.
        while (noteIndex + 1 < notes.size() && t >= notes[noteIndex].endInMillis) {
            ++noteIndex;
        }
        const SungNote& note = notes[noteIndex];
        double midi = note.midiNote;
        // Moves linearly in half-tones, not in Hz: from 50 to 62 with a 20 ms glide, the pitch 5
        // ms into the note is 50 + 12 * 0.25 = 53. With a glide of 0 the condition is false and
        // the division is not reached. The first note has no predecessor to glide from.
        if (noteIndex > 0 && t - note.startInMillis < glideInMillis) {
            const double progress = (t - note.startInMillis) / glideInMillis;
            midi = notes[noteIndex - 1].midiNote + (note.midiNote - notes[noteIndex - 1].midiNote) * progress;
        }
        // A swing of 0.35 half-tones stays under one half, so the nearest note is still the one
        // being sung at both extremes of the vibrato. The seed shifts the vibrato's phase, so that
        // melodies do not all swing alike.
        midi += 0.35 * std::sin(2 * std::numbers::pi * 5.5 * t / 1000 + seed);
        // Equal temperament around note 69 at 440 Hz: note 57 gives 220 Hz.
        const double frequency = 440 * std::pow(2.0, (midi - 69) / 12);
        phase += 2 * std::numbers::pi * frequency / SampleRateHz;
        double value = 0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic) {
            value += std::sin(harmonic * phase + harmonic * 0.5) * std::pow(0.55, harmonic - 1);
        }
        // The six amplitudes 1, 0.55, 0.55² and so on add up to about 2.16, so the tone peaks
        // below 0.76 and the noise on top of it leaves the samples well within -1 to 1.
        samples[i] = static_cast<float>(0.35 * value + 0.004 * noise(random));
    }
    return samples;
}

// Four song beats make up one beat of the Bpm value: 150 ms at Bpm 100, 50 ms at Bpm 300.
double MillisPerBeat(float bpm) {
    return 60000.0 / (4.0 * bpm);
}

// Notes of `beatsPerNote` beats, starting one beat after beat 0 (gap 0), leaping by `leaps`.
std::vector<SungNote> NotesFromLeaps(int startNote, const std::vector<int>& leaps, int beatsPerNote, float bpm) {
    std::vector<SungNote> notes;
    double start = MillisPerBeat(bpm);
    int note = startNote;
    // The first note sounds from 0 ms and lasts one beat longer than the others: at Bpm 100 with 6
    // beats per note it spans 0 to 1050 ms, and each later note 900 ms.
    notes.push_back({note, 0, start + beatsPerNote * MillisPerBeat(bpm)});
    start = notes.back().endInMillis;
    for (int leap : leaps) {
        // Leaps add up, each counting from the note before it: start note 50 with leaps 1, -1, 2
        // gives 50, 51, 50, 52.
        note += leap;
        notes.push_back({note, start, start + beatsPerNote * MillisPerBeat(bpm)});
        start = notes.back().endInMillis;
    }
    return notes;
}

// Each leap is followed by its reverse, so the melody keeps returning to the start note and its
// range stays bounded: from 50 it reaches up to 64 and down to 36. The first loop leaves the start
// note upwards with growing sizes, the second downwards with shrinking ones. That makes 56 leaps
// and 57 notes, with each size sung twice up and twice down.
std::vector<Melody> LeapMelodies() {
    std::vector<Melody> melodies;
    unsigned seed = 1;
    for (float bpm : {100.0f, 150.0f, 200.0f, 300.0f}) {
        for (int startNote : {50, 57, 64}) {
            std::vector<int> leaps;
            for (int size = 1; size <= 14; ++size) {
                leaps.push_back(size);
                leaps.push_back(-size);
            }
            for (int size = 14; size >= 1; --size) {
                leaps.push_back(-size);
                leaps.push_back(size);
            }
            Melody melody;
            melody.name = "leaps from " + MidiUtils::GetAbsoluteName(startNote) + " at Bpm " +
                          std::to_string(static_cast<int>(bpm));
            melody.bpm = bpm;
            melody.notes = NotesFromLeaps(startNote, leaps, 6, bpm);
            // A seed of its own gives each melody different noise, while the fixed sequence of
            // seeds makes every run of the report use the same samples for a given build.
            melody.samples = Sing(melody.notes, melody.glideInMillis, seed++);
            melodies.push_back(std::move(melody));
        }
    }
    return melodies;
}

// Octave leaps up and down without any glide, notes of eight beats.
std::vector<Melody> OctaveMelodies() {
    std::vector<Melody> melodies;
    unsigned seed = 50;
    for (float bpm : {100.0f, 150.0f, 200.0f, 300.0f}) {
        for (int startNote : {48, 55, 62}) {
            Melody melody;
            melody.name = "octaves from " + MidiUtils::GetAbsoluteName(startNote);
            melody.bpm = bpm;
            // Without a glide the steady part of a note begins at its very start, so NoteOfStretch
            // also accepts stretches that begin right at the leap.
            melody.glideInMillis = 0;
            melody.notes = NotesFromLeaps(startNote, {12, -12, 12, -12, 12, -12, 12, -12}, 8, bpm);
            melody.samples = Sing(melody.notes, melody.glideInMillis, seed++);
            melodies.push_back(std::move(melody));
        }
    }
    return melodies;
}

// Held notes of eight beats, each interrupted once by a one-beat glitch.
std::vector<Melody> GlitchMelodies() {
    std::vector<Melody> melodies;
    unsigned seed = 100;
    for (float bpm : {100.0f, 150.0f, 200.0f, 300.0f}) {
        Melody melody;
        melody.name = "glitches at Bpm " + std::to_string(static_cast<int>(bpm));
        melody.bpm = bpm;
        const double beat = MillisPerBeat(bpm);
        double start = 0;
        int note = 55;
        const int glitchOffsets[] = {12, -12, 5, -7};
        for (int i = 0; i < 16; ++i) {
            // Moves the held note about within 55 to 68, for example 55, 60, 65, 56 for the first
            // four rounds.
            note = 55 + (i * 5) % 14;
            const int glitch = glitchOffsets[i % 4];
            // One round takes nine beats: four held, one glitch, four held. The second held part
            // is a note of its own, so that Count can recognise it by the glitch before it and
            // score the recovery separately.
            melody.notes.push_back({note, start, start + 4 * beat});
            melody.notes.push_back({note + glitch, start + 4 * beat, start + 5 * beat, true});
            melody.notes.push_back({note, start + 5 * beat, start + 9 * beat});
            start += 9 * beat;
        }
        melody.samples = Sing(melody.notes, melody.glideInMillis, seed++);
        melodies.push_back(std::move(melody));
    }
    return melodies;
}

// The post-processing as it was first specified (confidence never lowered by an octave correction,
// a new note accepted only once the confidence has run out).
class SpecifiedPostProcessing {
public:
    // Takes a frequency (0 or -1 for none) and returns the one to report, or 0. The confidence is
    // the number of deviating readings the held pitch can survive. Held at 220 Hz with confidence
    // 5, a leap to 330 Hz is too far for the near and octave branches: four readings still give
    // 220, the fifth gives 0, and the sixth is the first to give 330.
    float Process(float pitch) {
        if (pitch == 0) {
            pitch = -1;
        }
        float result = 0;
        // A missing pitch uses up confidence too, so short gaps are bridged with the held pitch
        // until the count reaches 0.
        if (pitch == -1) {
            if (prevPitch == -1) {
                result = 0;
            } else if (confidence <= 0) {
                prevPitch = -1;
                confidence = 0;
                result = 0;
            } else {
                --confidence;
                result = confidence > 0 ? prevPitch : 0;
            }
        } else if (prevPitch == -1) {
            prevPitch = pitch;
            confidence = 1;
            // The tolerance is relative to the new pitch. Apart from vibrato, leaps of up to three
            // half-tones pass as the same voice moving and are followed at once (220 to 262 Hz: 42
            // / 262 = 0.16), while four half-tones do not (220 to 277 Hz: 57 / 277 = 0.21).
            result = pitch;
        } else if (std::fabs(prevPitch - pitch) / pitch < 0.2f) {
            prevPitch = pitch;
            confidence = std::min(5, confidence + 1);
            // With enough confidence, a reading an octave off is folded back onto the held pitch:
            // held 220 and read 110 gives 220. A sung octave leap looks the same here, so it goes
            // on being reported as the old note for as long as such readings follow one another.
            result = pitch;
        } else if (confidence >= 3 && std::fabs(prevPitch - 2 * pitch) / (2 * pitch) < 0.2f) {
            prevPitch = 2 * pitch;
            result = 2 * pitch;
        } else if (confidence >= 3 && std::fabs(prevPitch - pitch / 2) / (pitch / 2) < 0.2f) {
            prevPitch = pitch / 2;
            result = pitch / 2;
        } else if (confidence >= 1) {
            --confidence;
            result = confidence > 0 ? prevPitch : 0;
        } else {
            prevPitch = pitch;
            confidence = 1;
            result = pitch;
        }
        return result == -1 ? 0 : result;
    }
    // After this the next pitch is adopted without comparison, since a previous pitch of -1 means
    // that none is held.
    void Clear() {
        prevPitch = -1;
        confidence = -1;
    }

private:
    float prevPitch = -1;
    int confidence = -1;
};

// DYWA's frame and wavelet with a post-processing chosen here: the specified one, or none.
class DywaVariant : public AbstractAudioSamplesAnalyzer {
public:
    explicit DywaVariant(bool withPostProcessing)
        : AbstractAudioSamplesAnalyzer(2048), withPostProcessing(withPostProcessing), mapping(SampleRateHz, 2048) {}

protected:
    std::optional<PitchEvent> AnalyzeStretch(std::span<const float> stretch) override {
        float frequency = tracker.ComputeWaveletPitch(stretch, 0, static_cast<int>(stretch.size()));
        if (withPostProcessing) {
            frequency = postProcessing.Process(frequency);
        }
        // Written as a negation so that a frequency that is not a number also counts as no pitch.
        // Clearing here means that a held pitch whose confidence has run out is forgotten, and the
        // next reading starts afresh.
        if (!(frequency > 0)) {
            postProcessing.Clear();
            return std::nullopt;
        }
        return PitchEvent(mapping.GetMidiNoteForFrequency(frequency));
    }
    void OnNoPitchDetected() override { postProcessing.Clear(); }

private:
    bool withPostProcessing;
    DywaPitchTracker tracker;
    SpecifiedPostProcessing postProcessing;
    // Used here just for its mapping from frequency to note, so that the variants round to notes
    // exactly as the built detector does.
    DywaAudioSamplesAnalyzer mapping;
};

// Forwards to a detector and keeps the range it was given.
class RangeTap : public IAudioSamplesAnalyzer {
public:
    explicit RangeTap(IAudioSamplesAnalyzer& inner) : inner(inner) {}
    bool ModifySamplesInPlace() const override { return inner.ModifySamplesInPlace(); }
    void SetModifySamplesInPlace(bool value) override { inner.SetModifySamplesInPlace(value); }
    std::optional<PitchEvent> ProcessAudioSamples(std::span<float> buffer, int start, int end, int amplification,
                                                  int noiseSuppression) override {
        lastStart = start;
        lastEnd = end;
        return inner.ProcessAudioSamples(buffer, start, end, amplification, noiseSuppression);
    }
    int lastStart = 0;
    int lastEnd = 0;

private:
    IAudioSamplesAnalyzer& inner;
};

// aubio's detector on the stretch the frame would analyse, behind the same noise gate, mapped to notes
// as DYWA maps them.
class AubioDetector {
public:
    explicit AubioDetector(const char* method) : detector(method, SampleRateHz) {}

    // The 5 has to equal the noise suppression given to the other detectors, or the gates would
    // differ. No pitch becomes -1, the same value the other results use.
    int Analyze(std::span<const float> buffer, int start, int end, const DywaAudioSamplesAnalyzer& mapping) {
        const float frequency = detector.Analyze(buffer, start, end, 5);
        return frequency > 0 ? mapping.GetMidiNoteForFrequency(frequency) : -1;
    }

private:
    corpus::AubioPitchDetector detector;
};

// The beat counts come from stretches wholly inside a steady note (noteIndex); the glitch counts
// and followByLeap come from stretches mostly inside one (mostlyNoteIndex). The two selections
// differ, so their totals are not comparable.
struct Tally {
    int cleanBeats = 0;
    int correct = 0;
    int withinSemitone = 0;
    int noPitch = 0;
    // Per leap size: how many analyses of the new note came before the first right one.
    std::map<int, std::vector<int>> followByLeap;
    int glitchBeats = 0;
    int glitchesReported = 0;
    int afterGlitchBeats = 0;
    int afterGlitchCorrect = 0;
};

// The order is that of Analysis::results; a new detector needs a name here, a higher DetectorCount
// and a result filled in at the same index.
const char* const DetectorNames[] = {"DYWA as specified", "DYWA (mended)", "DYWA raw wavelet", "aubio YIN",
                                     "aubio YIN-FFT"};
constexpr int DetectorCount = 5;

struct Analysis {
    int noteIndex;        // -1: the stretch is not within the steady part of one note
    int mostlyNoteIndex;  // the note that sounds during at least two thirds of the stretch, or -1
    int results[DetectorCount];
};

// As notes do not overlap, at most one can cover two thirds of a stretch. A stretch of 2048
// samples lasts 46.4 ms and needs about 31 ms of one note; disjoint notes give a negative overlap
// and drop out.
int NoteOfMostOfStretch(const Melody& melody, double fromMillis, double toMillis) {
    for (std::size_t i = 0; i < melody.notes.size(); ++i) {
        const SungNote& note = melody.notes[i];
        const double overlap = std::min(toMillis, note.endInMillis) - std::max(fromMillis, note.startInMillis);
        if (overlap >= (toMillis - fromMillis) * 2 / 3) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The note whose steady part (after the glide) holds the whole stretch, or -1.
int NoteOfStretch(const Melody& melody, double fromMillis, double toMillis) {
    for (std::size_t i = 0; i < melody.notes.size(); ++i) {
        const SungNote& note = melody.notes[i];
        // The first note is sung without a glide, so it is steady from its start.
        const double steadyStart = note.startInMillis + (i > 0 ? melody.glideInMillis : 0);
        if (fromMillis >= steadyStart && toMillis <= note.endInMillis) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns one entry per beat in beat order, including beats whose stretch cannot be judged (both
// indices -1). Count depends on that order when it follows a leap.
std::vector<Analysis> AnalyseAsTheBeatPitchSender(const Melody& melody) {
    SongMeta songMeta;
    songMeta.SetBpm(melody.bpm);
    songMeta.SetGap(0);
    DywaVariant specified(true);
    DywaAudioSamplesAnalyzer mended(SampleRateHz, 2048);
    DywaVariant raw(false);
    DywaAudioSamplesAnalyzer mapping(SampleRateHz, 2048);
    AubioDetector yin("yin");
    AubioDetector yinFft("yinfft");
    RangeTap tap(specified);

    std::vector<float> buffer(SampleRateHz, 0.0f);
    std::vector<Analysis> analyses;
    const auto total = static_cast<long long>(melody.samples.size());
    // The beat at 0 ms is taken as done already, so analysis begins with the one after it.
    int lastAnalyzedBeat = NumberUtils::TruncateToInt(BpmUtils::MillisecondInSongToBeat(songMeta, 0));
    for (long long frame = 1;; ++frame) {
        // Computed from the frame number rather than summed up, so rounding cannot drift. The cap
        // at the total makes the last frame end exactly with the last sample.
        const long long fed = std::min<long long>(total, std::llround(frame * SampleRateHz / FramesPerSecond));
        for (long long i = 0; i < SampleRateHz; ++i) {
            // The newest sample sits at the end of the buffer. During the first second the front
            // is filled with zeros: after frame 1 only the last 735 entries hold sound.
            const long long source = fed - SampleRateHz + i;
            buffer[static_cast<std::size_t>(i)] = source >= 0 ? melody.samples[static_cast<std::size_t>(source)] : 0.0f;
        }
        const double position = 1000.0 * static_cast<double>(fed) / SampleRateHz;
        const int currentBeat = NumberUtils::TruncateToInt(BpmUtils::MillisecondInSongToBeat(songMeta, position));
        // Runs zero times in frames that bring no new beat. Beats more than 100 behind the current
        // one would be dropped.
        for (int beat = std::max(lastAnalyzedBeat + 1, currentBeat - 100); beat <= currentBeat; ++beat) {
            Analysis analysis{};
            auto note = [](const std::optional<PitchEvent>& result) { return result ? result->MidiNote() : -1; };
            // The call through the tap comes first because the two aubio calls and the stretch
            // times below read the range it records.
            analysis.results[0] = note(AbstractAudioSamplesAnalyzer::AnalyzeBeat(songMeta, beat, position, SampleRateHz,
                                                                                 0, 1, 5, buffer, tap));
            analysis.results[1] = note(AbstractAudioSamplesAnalyzer::AnalyzeBeat(songMeta, beat, position, SampleRateHz,
                                                                                 0, 1, 5, buffer, mended));
            analysis.results[2] = note(AbstractAudioSamplesAnalyzer::AnalyzeBeat(songMeta, beat, position, SampleRateHz,
                                                                                 0, 1, 5, buffer, raw));
            analysis.results[3] = yin.Analyze(buffer, tap.lastStart, tap.lastEnd, mapping);
            analysis.results[4] = yinFft.Analyze(buffer, tap.lastStart, tap.lastEnd, mapping);
            // Repeats how the detectors shorten a range, so that the stretch is judged by the
            // samples really used: a range of 3000 samples gives 2048, one of 1500 gives 1024.
            const int n = std::min(AbstractAudioSamplesAnalyzer::PreviousPowerOfTwo(tap.lastEnd - tap.lastStart), 2048);
            // Index 0 of the buffer lies one second before the newest sample. At position 1500 ms
            // a range starting at sample 22050 begins at 500 + 500 = 1000 ms in the melody.
            const double bufferStart = position - 1000.0;
            const double from = bufferStart + 1000.0 * tap.lastStart / SampleRateHz;
            const double to = from + 1000.0 * n / SampleRateHz;
            // A stretch that starts before 0 ms reaches into the zeros in front of the melody and
            // is not judged.
            const bool analysed = n >= AbstractAudioSamplesAnalyzer::MinSampleLength && from >= 0;
            analysis.noteIndex = analysed ? NoteOfStretch(melody, from, to) : -1;
            analysis.mostlyNoteIndex = analysed ? NoteOfMostOfStretch(melody, from, to) : -1;
            analyses.push_back(analysis);
        }
        lastAnalyzedBeat = std::max(lastAnalyzedBeat, currentBeat);
        // Checked after the beats, so the frame with the last samples is still analysed.
        if (fed >= total) {
            break;
        }
    }
    return analyses;
}

// Adds to the tallies without resetting them, so several melodies can be summed into one set.
void Count(const Melody& melody, const std::vector<Analysis>& analyses, Tally (&tallies)[DetectorCount]) {
    for (int detector = 0; detector < DetectorCount; ++detector) {
        Tally& tally = tallies[detector];
        auto noteAt = [&](int index) -> const SungNote& { return melody.notes[static_cast<std::size_t>(index)]; };

        // Accuracy over the stretches within the steady part of one (non-glitch) note.
        for (const Analysis& analysis : analyses) {
            if (analysis.noteIndex < 0 || noteAt(analysis.noteIndex).isGlitch) {
                continue;
            }
            const int expected = noteAt(analysis.noteIndex).midiNote;
            const int result = analysis.results[detector];
            ++tally.cleanBeats;
            tally.correct += result == expected ? 1 : 0;
            // A missing pitch is -1 and must not be taken for a note number. Right results are
            // included in this count.
            tally.withinSemitone += result >= 0 && std::abs(result - expected) <= 1 ? 1 : 0;
            tally.noPitch += result < 0 ? 1 : 0;
            if (analysis.noteIndex > 0 && noteAt(analysis.noteIndex - 1).isGlitch) {
                ++tally.afterGlitchBeats;
                tally.afterGlitchCorrect += result == expected ? 1 : 0;
            }
        }

        // Following a leap: the analyses whose stretch lies mostly in the new note, in order, until
        // the first that reports it (a note never reported counts all its analyses).
        for (std::size_t i = 0; i < analyses.size();) {
            const int noteIndex = analyses[i].mostlyNoteIndex;
            std::size_t end = i;
            while (end < analyses.size() && analyses[end].mostlyNoteIndex == noteIndex) {
                ++end;
            }
            if (noteIndex >= 0 && noteAt(noteIndex).isGlitch) {
                for (std::size_t k = i; k < end; ++k) {
                    ++tally.glitchBeats;
                    tally.glitchesReported += analyses[k].results[detector] == noteAt(noteIndex).midiNote ? 1 : 0;
                }
            } else if (noteIndex > 0 && !noteAt(noteIndex - 1).isGlitch) {
                int delay = 0;
                // If the analyses of a new note 62 give 50, 50, 62, the delay is 2.
                while (i + static_cast<std::size_t>(delay) < end &&
                       analyses[i + static_cast<std::size_t>(delay)].results[detector] != noteAt(noteIndex).midiNote) {
                    ++delay;
                }
                tally.followByLeap[std::abs(noteAt(noteIndex).midiNote - noteAt(noteIndex - 1).midiNote)].push_back(
                    delay);
            }
            i = end;
        }
    }
}

double Percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0;
}

void PrintLeapTable(const char* title, const std::vector<Melody>& melodies) {
    Tally tallies[DetectorCount];
    std::map<float, Tally[DetectorCount]> byTempo;
    for (const Melody& melody : melodies) {
        const std::vector<Analysis> analyses = AnalyseAsTheBeatPitchSender(melody);
        Count(melody, analyses, tallies);
        // The first access to a tempo creates zeroed tallies for it, and melodies of the same
        // tempo in other registers then add to them.
        Count(melody, analyses, byTempo[melody.bpm]);
    }
    std::printf("\n== %s\n\n", title);
    std::printf("%-20s %12s %10s %9s %15s %12s %12s\n", "detector", "clean beats", "right", "±1 tone", "no pitch",
                "follow<=2", "follow max");
    for (int detector = 0; detector < DetectorCount; ++detector) {
        const Tally& tally = tallies[detector];
        int leaps = 0;
        int withinTwo = 0;
        int worst = 0;
        for (const auto& [size, delays] : tally.followByLeap) {
            for (int delay : delays) {
                ++leaps;
                // The delay counts the wrong analyses before the first right one, so a delay of 1
                // means reported by the second. The maximum and the means below add 1 for the same
                // reason.
                withinTwo += delay <= 1 ? 1 : 0;
                worst = std::max(worst, delay + 1);
            }
        }
        std::printf("%-20s %12d %9.1f%% %8.1f%% %14.1f%% %11.1f%% %12d\n", DetectorNames[detector], tally.cleanBeats,
                    Percent(tally.correct, tally.cleanBeats), Percent(tally.withinSemitone, tally.cleanBeats),
                    Percent(tally.noPitch, tally.cleanBeats), Percent(withinTwo, leaps), worst);
    }

    std::printf("\nAnalyses until a new note is reported (mean over the leaps of each size; 1 = at once):\n");
    std::printf("%-20s", "leap (half-tones)");
    for (int size = 1; size <= 14; ++size) {
        std::printf("%5d", size);
    }
    std::printf("\n");
    for (int detector = 0; detector < DetectorCount; ++detector) {
        std::printf("%-20s", DetectorNames[detector]);
        for (int size = 1; size <= 14; ++size) {
            const auto found = tallies[detector].followByLeap.find(size);
            // Sizes the melodies do not contain show a dash; the octave melodies fill only column
            // 12.
            if (found == tallies[detector].followByLeap.end() || found->second.empty()) {
                std::printf("%5s", "-");
                continue;
            }
            double mean = 0;
            for (int delay : found->second) {
                mean += delay + 1;
            }
            std::printf("%5.1f", mean / static_cast<double>(found->second.size()));
        }
        std::printf("\n");
    }

    std::printf("\nRight beats by tempo:\n%-20s", "Bpm (ms per beat)");
    // The map is sorted by tempo, so the header and the rows below it list their columns in the
    // same order.
    for (const auto& [bpm, perDetector] : byTempo) {
        std::printf("  %5.0f (%3.0f)", bpm, MillisPerBeat(bpm));
    }
    std::printf("\n");
    for (int detector = 0; detector < DetectorCount; ++detector) {
        std::printf("%-20s", DetectorNames[detector]);
        for (const auto& [bpm, perDetector] : byTempo) {
            std::printf("  %10.1f%%", Percent(perDetector[detector].correct, perDetector[detector].cleanBeats));
        }
        std::printf("\n");
    }
}

void PrintGlitchTable(const std::vector<Melody>& melodies) {
    Tally tallies[DetectorCount];
    for (const Melody& melody : melodies) {
        // One set of tallies over all tempos is enough here, as the table has no breakdown by
        // tempo. The last column leaves out the glitch beats themselves.
        Count(melody, AnalyseAsTheBeatPitchSender(melody), tallies);
    }
    std::printf("\n== One-beat glitches (octave up and down, a fourth up, a fifth down) in held notes\n\n");
    std::printf("%-20s %14s %18s %16s %12s\n", "detector", "glitch beats", "glitch reported", "right after it",
                "right overall");
    for (int detector = 0; detector < DetectorCount; ++detector) {
        const Tally& tally = tallies[detector];
        std::printf("%-20s %14d %17.1f%% %15.1f%% %11.1f%%\n", DetectorNames[detector], tally.glitchBeats,
                    Percent(tally.glitchesReported, tally.glitchBeats),
                    Percent(tally.afterGlitchCorrect, tally.afterGlitchBeats),
                    Percent(tally.correct, tally.cleanBeats));
    }
}

}  // namespace

int main() {
    std::printf(
        "Per-beat pitch accuracy, %d Hz, %.0f frames per second, beats analysed as the beat pitch sender "
        "does.\n",
        SampleRateHz, FramesPerSecond);
    std::printf(
        "\"follow<=2\": share of leaps whose new note is reported by the second analysis of it at the latest;\n"
        "\"follow max\": the most analyses any leap took until its note was reported.\n");
    PrintLeapTable("Legato leaps of 1 to 14 half-tones, notes of 6 beats, Bpm 100 to 300, three registers",
                   LeapMelodies());
    PrintLeapTable("Legato octave leaps without glide, notes of 8 beats, Bpm 100 to 300, three registers",
                   OctaveMelodies());
    PrintGlitchTable(GlitchMelodies());
    return 0;
}
