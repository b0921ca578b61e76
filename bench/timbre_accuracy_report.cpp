// Per-beat accuracy of the pitch detectors on real timbres: the corpus of General MIDI voice patches
// rendered with FluidSynth (see corpus/TimbreCorpus.h), made on first use. Every file is analysed as
// the beat pitch sender does (a one-second buffer refilled 60 times a second, every completed beat
// analysed once with AnalyzeBeat, one detector per file, noise gate 5 %), and on each beat's stretch
// DYWA, CAMD, aubio YIN and aubio YIN-FFT are run side by side, with two views into DYWA: its wavelet
// alone ("DYWA wavelet") and the wavelet with its period check but without the post-processing over
// successive beats ("DYWA checked"). CAMD gets the continuation bias the continuous tracker gives
// it. The truth is the MIDI file's notes.
//
// A beat counts when one note sounds through the whole beat; its first and last beat are reported
// apart from the inner ones. Misses are octave low or high (the right pitch class in another
// octave), other, or no pitch. "held off" counts the notes of four beats or more that were reported
// an octave or more off on more than one of their beats; "in a row" those of them that were so on
// two consecutive beats or more. A table splits DYWA's and YIN-FFT's held-off notes by patch
// into those off low on every such beat, high on every one, and both ways. The tuning table shows, per
// patch and variant, where DYWA's, YIN's and YIN-FFT's answers lie in cents around the true note on
// inner beats (median, middle half, and how often they cross a half-tone flat or sharp): a patch that
// sings off its notes shows in every detector alike, a detector's own lean against the others.
//
// Usage: timbre_accuracy_report [--corpus DIR] [--soundfont FILE] [--jobs N] [--remake]
//                               [--only TEXT] [--summary] [--beats]
//   --corpus DIR     where the corpus is (made there if missing); default build/timbre-corpus
//   --only TEXT      only the files whose name ("melody patch rate variant") contains TEXT
//   --summary        no per-file blocks, only the tables
//   --beats          every beat of every file: beat, truth, place in the note (f/i/l), each detector
#include "PitchCommandLine.h"
#include "PitchFileAnalysis.h"
#include "WavReader.h"
#include "core/audio/CamdAudioSamplesAnalyzer.h"
#include "core/audio/DywaAudioSamplesAnalyzer.h"
#include "core/audio/MicPitchTracker.h"
#include "corpus/AubioPitchDetector.h"
#include "corpus/MidiFile.h"
#include "corpus/TimbreCorpus.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vocarix;
using namespace vocarix::corpus;

constexpr int DetectorCount = 6;
const char* const DetectorNames[DetectorCount] = {"DYWA",          "CAMD",         "aubio YIN",
                                                  "aubio YIN-FFT", "DYWA wavelet", "DYWA checked"};
constexpr int YinFft = 3;
constexpr int NoiseSuppressionPercent = 5;
constexpr int SustainedNoteBeats = 4;
// The detectors whose answers are frequencies (CAMD answers half-tones) and the answers within this
// many cents of the true note that the tuning table takes: a half-tone miss lies beyond 50 cents.
constexpr std::array<int, 3> TunedDetectors = {0, 2, YinFft};
constexpr float TuningWindowCents = 150;
constexpr float HalfToneMissCents = 50;

// The four detectors on the stretch the beat pitch sender hands to one of them; answers DYWA's note.
class SideBySideDetectors : public IAudioSamplesAnalyzer {
public:
    explicit SideBySideDetectors(int sampleRateHz)
        : sampleRateHz(sampleRateHz),
          dywa(sampleRateHz, 2048),
          camd(sampleRateHz, 2048),
          yin("yin", sampleRateHz),
          yinFft("yinfft", sampleRateHz) {
        // The analyses must not see each other's changes to the buffer.
        dywa.SetModifySamplesInPlace(false);
        camd.SetModifySamplesInPlace(false);
        // As the continuous tracker sets it in every frame, the only place CAMD is used.
        camd.SetHalftoneContinuationBias(AbstractMicPitchTracker::DefaultHalftoneContinuationBias);
    }

    bool ModifySamplesInPlace() const override { return false; }
    void SetModifySamplesInPlace(bool) override {}

    std::optional<PitchEvent> ProcessAudioSamples(std::span<float> buffer, int start, int end, int amplification,
                                                  int noiseSuppression) override {
        auto note = [](const std::optional<PitchEvent>& event) { return event ? event->MidiNote() : -1; };
        auto aubioNote = [&](float frequency) { return frequency > 0 ? dywa.GetMidiNoteForFrequency(frequency) : -1; };
        const std::optional<PitchEvent> dywaResult =
            dywa.ProcessAudioSamples(buffer, start, end, amplification, noiseSuppression);
        lastResults[0] = note(dywaResult);
        lastFrequencies[0] = dywaResult ? dywa.LastFrequency() : 0;
        lastResults[1] = note(camd.ProcessAudioSamples(buffer, start, end, amplification, noiseSuppression));
        lastFrequencies[2] = yin.Analyze(buffer, start, end, noiseSuppression);
        lastResults[2] = aubioNote(lastFrequencies[2]);
        lastFrequencies[3] = yinFft.Analyze(buffer, start, end, noiseSuppression);
        lastResults[3] = aubioNote(lastFrequencies[3]);
        lastResults[4] = WaveletNote(buffer, start, end, noiseSuppression, false);
        lastResults[5] = WaveletNote(buffer, start, end, noiseSuppression, true);
        return dywaResult;
    }

    std::array<int, DetectorCount> lastResults{};
    // In Hz, 0 for none; only for the detectors of TunedDetectors.
    std::array<float, DetectorCount> lastFrequencies{};

private:
    // DYWA's wavelet alone (checked against the periodicity of the samples or not), without the
    // post-processing over successive beats.
    int WaveletNote(std::span<const float> buffer, int start, int end, int noiseSuppression, bool checked) {
        const int n = std::min(AbstractAudioSamplesAnalyzer::PreviousPowerOfTwo(end - start), dywa.MaxSampleLength());
        if (n < AbstractAudioSamplesAnalyzer::MinSampleLength ||
            !AbstractAudioSamplesAnalyzer::IsAboveNoiseSuppressionThreshold(buffer, start, start + n,
                                                                            noiseSuppression)) {
            return -1;
        }
        float waveletPitch = wavelet.ComputeWaveletPitch(buffer, start, n);
        if (checked) {
            waveletPitch = wavelet.VerifyWaveletPitch(buffer, start, n, waveletPitch);
        }
        const float frequency =
            waveletPitch * static_cast<float>(sampleRateHz) / static_cast<float>(DywaPitchTracker::WaveletSampleRateHz);
        return frequency > 0 ? dywa.GetMidiNoteForFrequency(frequency) : -1;
    }

    int sampleRateHz;
    DywaPitchTracker wavelet;
    DywaAudioSamplesAnalyzer dywa;
    CamdAudioSamplesAnalyzer camd;
    AubioPitchDetector yin;
    AubioPitchDetector yinFft;
};

enum class EBeatInNote { First, Inner, Last };

struct BeatTruth {
    int midiNote = -1;  // −1: no single note sounds through the beat
    int noteIndex = -1;
    EBeatInNote place = EBeatInNote::Inner;
};

struct NoteOnBeats {
    int midiNote;
    int startBeat;
    int endBeat;  // exclusive
};

std::vector<NoteOnBeats> NotesOnBeats(const MidiFileContent& truth) {
    const double millisPerBeat = 60000.0 / (4 * truth.quarterNotesPerMinute);
    std::vector<NoteOnBeats> notes;
    for (const TimedMidiNote& note : truth.notes) {
        // Legato notes overlap by a few milliseconds: the beat grid is what counts.
        notes.push_back({note.midiNote, static_cast<int>(std::lround(note.startInMillis / millisPerBeat)),
                         static_cast<int>(std::lround(note.endInMillis / millisPerBeat))});
    }
    return notes;
}

BeatTruth TruthOfBeat(const std::vector<NoteOnBeats>& notes, int beat) {
    BeatTruth truth;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const NoteOnBeats& note = notes[i];
        if (note.startBeat <= beat && beat < note.endBeat) {
            truth.midiNote = note.midiNote;
            truth.noteIndex = static_cast<int>(i);
            truth.place = beat == note.startBeat     ? EBeatInNote::First
                          : beat == note.endBeat - 1 ? EBeatInNote::Last
                                                     : EBeatInNote::Inner;
        }
    }
    return truth;
}

struct Tally {
    int beats = 0;
    int right = 0;
    std::array<int, 3> beatsByPlace{};
    std::array<int, 3> rightByPlace{};
    int octaveLow = 0;
    int octaveHigh = 0;
    int other = 0;
    int noPitch = 0;
    int sustainedNotes = 0;
    int notesHeldOff = 0;        // sustained notes an octave or more off on more than one beat
    int notesHeldOffInARow = 0;  // of them: an octave or more off on two consecutive beats or more
    int notesHeldOffLow = 0;     // of them: every beat off was low
    int notesHeldOffHigh = 0;    // of them: every beat off was high (the others were off both ways)

    void Add(const Tally& other_) {
        beats += other_.beats;
        right += other_.right;
        for (std::size_t i = 0; i < 3; ++i) {
            beatsByPlace[i] += other_.beatsByPlace[i];
            rightByPlace[i] += other_.rightByPlace[i];
        }
        octaveLow += other_.octaveLow;
        octaveHigh += other_.octaveHigh;
        other += other_.other;
        noPitch += other_.noPitch;
        sustainedNotes += other_.sustainedNotes;
        notesHeldOff += other_.notesHeldOff;
        notesHeldOffInARow += other_.notesHeldOffInARow;
        notesHeldOffLow += other_.notesHeldOffLow;
        notesHeldOffHigh += other_.notesHeldOffHigh;
    }
};

struct BeatResult {
    int beat;
    BeatTruth truth;
    std::array<int, DetectorCount> results;
    std::array<float, DetectorCount> frequencies;
};

// Where the answers of a detector lie around the true notes, in cents: how far it leans, how widely it
// scatters, and how often it crosses into the half-tone below or above. A patch that sings flat or sharp
// shows in every detector alike; a detector's own lean or scatter shows against the others.
struct Tuning {
    std::vector<float> cents;

    void Add(const Tuning& other) { cents.insert(cents.end(), other.cents.begin(), other.cents.end()); }
};

float CentsFromNote(float frequency, int midiNote) {
    return 1200 * std::log2(frequency / 440.0f) - 100 * static_cast<float>(midiNote - 69);
}

float Quantile(std::vector<float> values, double q) {
    if (values.empty()) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

struct FileReport {
    CorpusFile file;
    std::array<Tally, DetectorCount> tallies{};
    // Inner beats of notes only: the first and last hear the neighbouring notes.
    std::array<Tuning, DetectorCount> tunings{};
    std::vector<BeatResult> beats;
    std::string error;
};

double Percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0;
}

FileReport AnalyseFile(const CorpusFile& file) {
    FileReport report;
    report.file = file;
    const MidiFileContent truth = MidiFileReader::ReadFile(file.midiPath);
    const WavAudio audio = WavReader::ReadFile(file.wavPath);
    const std::vector<NoteOnBeats> notes = NotesOnBeats(truth);

    PitchCommandLine commandLine;
    commandLine.beats = PitchCommandLine::Beats{truth.quarterNotesPerMinute, 0};
    commandLine.noiseSuppressionPercent = NoiseSuppressionPercent;
    PitchFileAnalysis analysis(commandLine, audio.monoSamples, audio.sampleRateHz);
    SideBySideDetectors detectors(audio.sampleRateHz);
    analysis.RunBeats(
        [&](int beat, int) {
            report.beats.push_back({beat, TruthOfBeat(notes, beat), detectors.lastResults, detectors.lastFrequencies});
        },
        detectors);

    for (const int detector : TunedDetectors) {
        const auto d = static_cast<std::size_t>(detector);
        for (const BeatResult& beat : report.beats) {
            if (beat.truth.midiNote >= 0 && beat.truth.place == EBeatInNote::Inner && beat.frequencies[d] > 0) {
                const float cents = CentsFromNote(beat.frequencies[d], beat.truth.midiNote);
                if (std::fabs(cents) <= TuningWindowCents) {
                    report.tunings[d].cents.push_back(cents);
                }
            }
        }
    }
    for (int detector = 0; detector < DetectorCount; ++detector) {
        Tally& tally = report.tallies[static_cast<std::size_t>(detector)];
        std::map<int, int> beatsOffByNote;
        std::map<int, int> beatsOffHighByNote;
        // The longest run of consecutive beats off per note, and the run that ends at the last beat.
        std::map<int, int> longestRunOffByNote;
        std::map<int, int> runOffByNote;
        for (const BeatResult& beat : report.beats) {
            if (beat.truth.midiNote < 0) {
                continue;
            }
            const int expected = beat.truth.midiNote;
            const int result = beat.results[static_cast<std::size_t>(detector)];
            const auto place = static_cast<std::size_t>(beat.truth.place);
            ++tally.beats;
            ++tally.beatsByPlace[place];
            if (result == expected) {
                ++tally.right;
                ++tally.rightByPlace[place];
            } else if (result < 0) {
                ++tally.noPitch;
            } else if ((result - expected) % 12 == 0) {
                ++(result < expected ? tally.octaveLow : tally.octaveHigh);
            } else {
                ++tally.other;
            }
            if (result >= 0 && std::abs(result - expected) >= 12) {
                ++beatsOffByNote[beat.truth.noteIndex];
                beatsOffHighByNote[beat.truth.noteIndex] += result > expected ? 1 : 0;
                int& run = runOffByNote[beat.truth.noteIndex];
                ++run;
                longestRunOffByNote[beat.truth.noteIndex] = std::max(longestRunOffByNote[beat.truth.noteIndex], run);
            } else {
                runOffByNote[beat.truth.noteIndex] = 0;
            }
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (notes[i].endBeat - notes[i].startBeat >= SustainedNoteBeats) {
                ++tally.sustainedNotes;
                tally.notesHeldOff += beatsOffByNote[static_cast<int>(i)] > 1 ? 1 : 0;
                tally.notesHeldOffInARow += longestRunOffByNote[static_cast<int>(i)] > 1 ? 1 : 0;
                const int off = beatsOffByNote[static_cast<int>(i)];
                const int high = beatsOffHighByNote[static_cast<int>(i)];
                tally.notesHeldOffLow += off > 1 && high == 0 ? 1 : 0;
                tally.notesHeldOffHigh += off > 1 && high == off ? 1 : 0;
            }
        }
    }
    return report;
}

void PrintTallyHeader() {
    std::printf("  %-14s %6s %7s %7s %7s %7s  %7s %8s %6s %8s %9s %8s\n", "detector", "beats", "right", "inner",
                "first", "last", "oct-low", "oct-high", "other", "no-pitch", "held off", "in a row");
}

void PrintTally(const char* name, const Tally& tally) {
    auto place = [&](EBeatInNote p) {
        const auto i = static_cast<std::size_t>(p);
        return Percent(tally.rightByPlace[i], tally.beatsByPlace[i]);
    };
    std::printf("  %-14s %6d %6.1f%% %6.1f%% %6.1f%% %6.1f%%  %7d %8d %6d %8d %4d/%-4d %8d\n", name, tally.beats,
                Percent(tally.right, tally.beats), place(EBeatInNote::Inner), place(EBeatInNote::First),
                place(EBeatInNote::Last), tally.octaveLow, tally.octaveHigh, tally.other, tally.noPitch,
                tally.notesHeldOff, tally.sustainedNotes, tally.notesHeldOffInARow);
}

struct Options {
    std::string corpusDirectory;
    std::string soundFontPath = TimbreCorpus::DefaultSoundFontPath();
    int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    bool remake = false;
    bool summaryOnly = false;
    bool printBeats = false;
    std::string only;
};

std::string DefaultCorpusDirectory(const char* argv0) {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path base = error ? std::filesystem::path(argv0).parent_path() : executable.parent_path();
    return (base / ".." / "timbre-corpus").lexically_normal().string();
}

int Usage(const char* message) {
    std::fprintf(stderr,
                 "timbre_accuracy_report: %s\n"
                 "Usage: timbre_accuracy_report [--corpus DIR] [--soundfont FILE] [--jobs N] [--remake]\n"
                 "                              [--only TEXT] [--summary] [--beats]\n",
                 message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    options.corpusDirectory = DefaultCorpusDirectory(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::exit(Usage((argument + " is missing its value").c_str()));
            }
            return argv[++i];
        };
        if (argument == "--corpus") {
            options.corpusDirectory = value();
        } else if (argument == "--soundfont") {
            options.soundFontPath = value();
        } else if (argument == "--jobs") {
            options.jobs = std::clamp(std::atoi(value().c_str()), 1, 64);
        } else if (argument == "--remake") {
            options.remake = true;
        } else if (argument == "--only") {
            options.only = value();
        } else if (argument == "--summary") {
            options.summaryOnly = true;
        } else if (argument == "--beats") {
            options.printBeats = true;
        } else {
            return Usage(("unknown option " + argument).c_str());
        }
    }

    const TimbreCorpus corpus(options.corpusDirectory);
    try {
        std::fprintf(stderr, "timbre_accuracy_report: corpus in %s\n", options.corpusDirectory.c_str());
        corpus.Make(options.soundFontPath, options.jobs, options.remake);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "timbre_accuracy_report: cannot make the corpus: %s\n", error.what());
        return 1;
    }

    std::vector<CorpusFile> files;
    for (const CorpusFile& file : corpus.Files()) {
        if (file.Name().find(options.only) != std::string::npos) {
            files.push_back(file);
        }
    }
    std::vector<FileReport> reports(files.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < options.jobs; ++w) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < files.size(); i = next++) {
                try {
                    reports[i] = AnalyseFile(files[i]);
                } catch (const std::exception& error) {
                    reports[i].file = files[i];
                    reports[i].error = error.what();
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    std::printf(
        "Per-beat accuracy on real timbres: beats analysed as the beat pitch sender does, the four detectors\n"
        "on identical stretches, noise gate %d %%. \"held off\": sustained notes (>= %d beats) reported an\n"
        "octave or more off on more than one of their beats / sustained notes; \"in a row\": of them, those\n"
        "reported so on two consecutive beats or more.\n",
        NoiseSuppressionPercent, SustainedNoteBeats);

    int failures = 0;
    std::array<Tally, DetectorCount> total{};
    std::map<std::string, std::array<Tally, DetectorCount>> byVariant;
    std::map<std::string, std::array<Tally, DetectorCount>> byPatch;
    std::map<std::string, std::array<Tuning, DetectorCount>> tuningByPatchAndVariant;
    for (const FileReport& report : reports) {
        if (!report.error.empty()) {
            std::printf("\n== %s: %s\n", report.file.Name().c_str(), report.error.c_str());
            ++failures;
            continue;
        }
        for (int d = 0; d < DetectorCount; ++d) {
            const auto i = static_cast<std::size_t>(d);
            total[i].Add(report.tallies[i]);
            byVariant[report.file.variant][i].Add(report.tallies[i]);
            byPatch[report.file.patch][i].Add(report.tallies[i]);
            tuningByPatchAndVariant[report.file.patch + " " + report.file.variant][i].Add(report.tunings[i]);
        }
        if (!options.summaryOnly) {
            std::printf("\n== %s\n", report.file.Name().c_str());
            PrintTallyHeader();
            for (int d = 0; d < DetectorCount; ++d) {
                PrintTally(DetectorNames[d], report.tallies[static_cast<std::size_t>(d)]);
            }
        }
        if (options.printBeats) {
            for (const BeatResult& beat : report.beats) {
                std::printf("  beat %4d truth %3d %c:", beat.beat, beat.truth.midiNote,
                            beat.truth.midiNote < 0                  ? ' '
                            : beat.truth.place == EBeatInNote::First ? 'f'
                            : beat.truth.place == EBeatInNote::Last  ? 'l'
                                                                     : 'i');
                for (int result : beat.results) {
                    std::printf(" %3d", result);
                }
                std::printf("\n");
            }
        }
    }

    std::printf("\n== Per file: beats right (all beats of notes), DYWA's held-off notes, DYWA >= YIN-FFT\n\n");
    std::printf("%-40s %7s %7s %7s %9s %9s %9s %9s %9s %6s\n", "file", "DYWA", "CAMD", "YIN", "YIN-FFT", "wavelet",
                "checked", "held off", "in a row", "ok");
    int filesOk = 0;
    int filesAtLeastYinFft = 0;
    int filesNoneHeldOff = 0;
    int filesNoneHeldOffInARow = 0;
    int filesOkInARow = 0;
    int filesCounted = 0;
    for (const FileReport& report : reports) {
        if (!report.error.empty()) {
            continue;
        }
        const auto& t = report.tallies;
        const double dywa = Percent(t[0].right, t[0].beats);
        const double yinFft = Percent(t[YinFft].right, t[YinFft].beats);
        const bool ok = dywa >= yinFft && t[0].notesHeldOff == 0;
        ++filesCounted;
        filesOk += ok ? 1 : 0;
        filesAtLeastYinFft += dywa >= yinFft ? 1 : 0;
        filesNoneHeldOff += t[0].notesHeldOff == 0 ? 1 : 0;
        filesNoneHeldOffInARow += t[0].notesHeldOffInARow == 0 ? 1 : 0;
        filesOkInARow += dywa >= yinFft && t[0].notesHeldOffInARow == 0 ? 1 : 0;
        std::printf("%-40s %6.1f%% %6.1f%% %6.1f%% %8.1f%% %8.1f%% %8.1f%% %9d %9d %6s\n", report.file.Name().c_str(),
                    dywa, Percent(t[1].right, t[1].beats), Percent(t[2].right, t[2].beats), yinFft,
                    Percent(t[4].right, t[4].beats), Percent(t[5].right, t[5].beats), t[0].notesHeldOff,
                    t[0].notesHeldOffInARow, ok ? "yes" : "NO");
    }

    auto printGroup = [](const std::string& title, const std::array<Tally, DetectorCount>& tallies) {
        std::printf("\n== %s\n", title.c_str());
        PrintTallyHeader();
        for (int d = 0; d < DetectorCount; ++d) {
            PrintTally(DetectorNames[d], tallies[static_cast<std::size_t>(d)]);
        }
    };
    for (const auto& [patch, tallies] : byPatch) {
        printGroup("All files of " + patch, tallies);
    }
    for (const auto& [variant, tallies] : byVariant) {
        printGroup("All " + variant + " files", tallies);
    }
    printGroup("Whole corpus", total);
    std::printf("\n== Held-off notes by direction (an octave or more low on every beat off, high, both ways)\n\n");
    std::printf("%-14s %-14s %9s %6s %6s %6s\n", "patch", "detector", "held off", "low", "high", "both");
    auto printDirections = [](const std::string& group, const std::array<Tally, DetectorCount>& tallies) {
        for (const int d : {0, YinFft}) {
            const Tally& t = tallies[static_cast<std::size_t>(d)];
            std::printf("%-14s %-14s %9d %6d %6d %6d\n", group.c_str(), DetectorNames[d], t.notesHeldOff,
                        t.notesHeldOffLow, t.notesHeldOffHigh, t.notesHeldOff - t.notesHeldOffLow - t.notesHeldOffHigh);
        }
    };
    for (const auto& [patch, tallies] : byPatch) {
        printDirections(patch, tallies);
    }
    printDirections("all", total);

    std::printf(
        "\n== Tuning on inner beats: cents from the true note of the answers within %.0f cents of it\n"
        "   (median, middle half; flat and sharp: beyond %.0f cents, a half-tone off)\n\n",
        TuningWindowCents, HalfToneMissCents);
    std::printf("%-20s", "patch and variant");
    for (const int d : TunedDetectors) {
        std::printf(" | %-29s", DetectorNames[d]);
    }
    std::printf("\n%-20s", "");
    for (std::size_t k = 0; k < TunedDetectors.size(); ++k) {
        std::printf(" | %6s %6s %7s %7s", "median", "middle", "flat", "sharp");
    }
    std::printf("\n");
    for (const auto& [group, tunings] : tuningByPatchAndVariant) {
        std::printf("%-20s", group.c_str());
        for (const int d : TunedDetectors) {
            const std::vector<float>& cents = tunings[static_cast<std::size_t>(d)].cents;
            const auto beyond = [&](float from, float sign) {
                return static_cast<int>(
                    std::count_if(cents.begin(), cents.end(), [&](float c) { return sign * c > from; }));
            };
            std::printf(" | %6.1f %6.1f %6.1f%% %6.1f%%", Quantile(cents, 0.5),
                        Quantile(cents, 0.75) - Quantile(cents, 0.25),
                        Percent(beyond(HalfToneMissCents, -1), static_cast<int>(cents.size())),
                        Percent(beyond(HalfToneMissCents, 1), static_cast<int>(cents.size())));
        }
        std::printf("\n");
    }
    std::printf("\nFiles where DYWA is at least as accurate as YIN-FFT: %d of %d\n", filesAtLeastYinFft, filesCounted);
    std::printf("Files where DYWA holds no note off: %d of %d\n", filesNoneHeldOff, filesCounted);
    std::printf("Files where DYWA is at least as accurate as YIN-FFT with no note held off: %d of %d\n", filesOk,
                filesCounted);
    std::printf("Files where DYWA holds no note off on consecutive beats: %d of %d\n", filesNoneHeldOffInARow,
                filesCounted);
    std::printf(
        "Files where DYWA is at least as accurate as YIN-FFT with no note held off on consecutive beats: %d of %d\n",
        filesOkInARow, filesCounted);
    return failures > 0 ? 1 : 0;
}
