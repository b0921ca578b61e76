/*
 * Turns the corpus melodies into test audio: one MIDI file per melody and patch, then per sample
 * rate a clean, a noisy and a reverberant WAV made by running fluidsynth and sox as child
 * processes. The calling thread writes the MIDI files first; worker threads then draw render tasks
 * from a shared counter and read note times back from those files. A stamp file, removed before
 * rendering and written after the last success, marks the folder as complete. The listing of files
 * and the rendering build their paths separately from the same pattern, so a change to one needs
 * the same change in the other.
 */
#include "corpus/TimbreCorpus.h"

#include "WavReader.h"
#include "corpus/MidiFile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program; it is handed to the child so that it inherits the
// parent's environment.
extern char** environ;

namespace vocarix::corpus {

namespace {

namespace fs = std::filesystem;

// Raise it when the melodies, patches or rendering change: a corpus with another stamp is remade.
constexpr const char* CorpusVersion = "timbre corpus 3";
constexpr double NoiseSnrInDecibels = 10;
// 4000 timecents: a release about six times shorter.
constexpr int ReleaseShorteningInTimecents = 4000;

// Joins the arguments with spaces for error messages. Nothing is escaped, so the text is for
// reading, not for running.
std::string Quote(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += (text.empty() ? "" : " ") + argument;
    }
    return text;
}

// Runs a program (looked up on PATH) without a shell; its output goes to logPath. Raises on failure.
void Run(const std::vector<std::string>& arguments, const std::string& logPath) {
    // The pointers borrow the strings in `arguments`, which must stay unchanged until the spawn
    // call has returned.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Appending lets the successive commands of one task share a log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order added: stdout must already point at the log here, or stderr
    // would follow the parent's stdout instead.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno, hence strerror(spawnError)
    // below.
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        throw std::runtime_error("cannot run " + arguments[0] + " (" + std::strerror(spawnError) +
                                 "); tools/install-deps.sh installs it");
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR retries. Waiting for this pid, not for any child,
    // keeps parallel workers from reaping each other's programs.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waiting for " + arguments[0] + " failed");
        }
    }
    // The exit code means something only after a normal exit; a child killed by a signal counts as
    // failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("failed: " + Quote(arguments) + " (see " + logPath + ")");
    }
}

// Root mean square of the samples inside the notes' time spans.
double RmsOverNotes(const std::string& wavPath, const MidiFileContent& truth) {
    // Times become sample indices: 500 ms at 44100 Hz is index 22050. Ends are clamped to the
    // file's length, and where notes overlap the shared samples count once per note. Rests stay
    // out, as they would lower the level that the noise is set against.
    const WavAudio audio = WavReader::ReadFile(wavPath);
    double sum = 0;
    long long count = 0;
    for (const TimedMidiNote& note : truth.notes) {
        const auto from = static_cast<std::size_t>(note.startInMillis * audio.sampleRateHz / 1000);
        const auto to =
            std::min(audio.monoSamples.size(), static_cast<std::size_t>(note.endInMillis * audio.sampleRateHz / 1000));
        for (std::size_t i = from; i < to; ++i) {
            sum += static_cast<double>(audio.monoSamples[i]) * audio.monoSamples[i];
            ++count;
        }
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

double RmsOfFile(const std::string& wavPath) {
    const WavAudio audio = WavReader::ReadFile(wavPath);
    double sum = 0;
    for (float sample : audio.monoSamples) {
        sum += static_cast<double>(sample) * sample;
    }
    return audio.monoSamples.empty() ? 0 : std::sqrt(sum / static_cast<double>(audio.monoSamples.size()));
}

void WriteMidi(const CorpusMelody& melody, const CorpusPatch& patch, const std::string& path) {
    constexpr int TicksPerBeat = MidiFileWriter::TicksPerQuarterNote / 4;
    // Legato: each note begins 10 ms before the previous one ends, so the synthesiser glides.
    const int overlapTicks =
        melody.legatoGlide
            ? static_cast<int>(std::lround(10.0 / (60000.0 / melody.bpm) * MidiFileWriter::TicksPerQuarterNote))
            : 0;
    MidiFileWriter writer(melody.bpm);
    writer.ProgramChange(0, 0, patch.program);
    writer.ControlChange(0, 0, 7, 110);  // channel volume
    writer.ControlChange(0, 0, 1, melody.vibrato);
    // A singer ends a note within a few dozen milliseconds; the patches fade out for up to a second.
    // The SoundFont NRPN (MSB 120, LSB = generator 38, release of the volume envelope) shortens the
    // release by ReleaseShorteningInTimecents (data: offset / 2 + 8192).
    const int releaseData = 8192 - ReleaseShorteningInTimecents / 2;
    // 99 and 98 select the parameter, so they must precede the data. releaseData is 8192 - 2000 =
    // 6192, sent as LSB 48 and MSB 48 (48 × 128 + 48). The LSB goes first because FluidSynth
    // applies the value when the MSB arrives. The writer keeps this order at equal ticks.
    writer.ControlChange(0, 0, 99, 120);
    writer.ControlChange(0, 0, 98, 38);
    writer.ControlChange(0, 0, 38, releaseData & 0x7F);
    writer.ControlChange(0, 0, 6, releaseData >> 7);
    if (melody.legatoGlide) {
        writer.ControlChange(0, 0, 5, 0);  // portamento time in ms: MSB × 128 + LSB
        writer.ControlChange(0, 0, 37, 40);
        writer.ControlChange(0, 0, 65, 127);  // portamento on
        writer.ControlChange(0, 0, 68, 127);  // legato footswitch
    }
    for (std::size_t i = 0; i < melody.notes.size(); ++i) {
        const CorpusNote& note = melody.notes[i];
        const int start = note.startBeat * TicksPerBeat;
        int end = (note.startBeat + note.lengthInBeats) * TicksPerBeat;
        const bool nextFollowsAtOnce =
            i + 1 < melody.notes.size() && melody.notes[i + 1].startBeat == note.startBeat + note.lengthInBeats;
        // Only notes that touch are made to overlap; before a rest the end stays exact. A legato
        // note at beat 8, six beats long, runs from tick 960 to 1680, and to 1704 if another
        // follows at once.
        if (nextFollowsAtOnce) {
            end += overlapTicks;
        }
        // Velocities vary a little, as a singer's loudness does.
        writer.Note(start, end, 0, note.midiNote, 92 + static_cast<int>((i * 7) % 20));
    }
    writer.WriteFile(path);
}

// One melody, patch and rate, from which three WAV files are made. The pointers lead into
// function-local static vectors, which outlive the workers.
struct RenderTask {
    const CorpusMelody* melody;
    const CorpusPatch* patch;
    int sampleRateHz;
};

}  // namespace

std::string CorpusFile::Name() const {
    return melody + " " + patch + " " + std::to_string(sampleRateHz) + " " + variant;
}

const std::vector<CorpusPatch>& TimbreCorpus::Patches() {
    static const std::vector<CorpusPatch> patches = {
        {"synth-voice", 54}, {"choir-aahs", 52}, {"voice-oohs", 53}, {"lead-voice", 85}};
    return patches;
}

const std::vector<int>& TimbreCorpus::SampleRates() {
    static const std::vector<int> rates = {44100, 48000};
    return rates;
}

// These names are also the file name endings that Make writes out literally; a name added here
// needs a rendering step there.
const std::vector<std::string>& TimbreCorpus::Variants() {
    static const std::vector<std::string> variants = {"clean", "noise", "reverb"};
    return variants;
}

std::string TimbreCorpus::DefaultSoundFontPath() {
    return "/usr/share/sounds/sf2/FluidR3_GM.sf2";
}

TimbreCorpus::TimbreCorpus(std::string directory) : directory(std::move(directory)) {}

// Builds the list from names alone, without looking at the disk. The rates and variants of one
// melody and patch share a MIDI file, while a WAV path looks like
// `tune_synth-voice_44100_clean.wav` under the directory.
std::vector<CorpusFile> TimbreCorpus::Files() const {
    std::vector<CorpusFile> files;
    for (const CorpusMelody& melody : CorpusMelodies()) {
        for (const CorpusPatch& patch : Patches()) {
            for (int rate : SampleRates()) {
                for (const std::string& variant : Variants()) {
                    CorpusFile file;
                    file.melody = melody.name;
                    file.patch = patch.name;
                    file.sampleRateHz = rate;
                    file.variant = variant;
                    const std::string stem = directory + "/" + melody.name + "_" + patch.name;
                    file.midiPath = stem + ".mid";
                    file.wavPath = stem + "_" + std::to_string(rate) + "_" + variant + ".wav";
                    files.push_back(file);
                }
            }
        }
    }
    return files;
}

void TimbreCorpus::Make(const std::string& soundFontPath, int jobs, bool remake) const {
    const std::string stampPath = directory + "/corpus.stamp";
    // The stamp alone decides: if its first line matches, single files are not checked. A missing
    // or empty stamp fails getline and leads to a full rendering.
    if (!remake) {
        std::ifstream stamp(stampPath);
        std::string line;
        if (std::getline(stamp, line) && line == CorpusVersion) {
            return;
        }
    }
    // Checked before anything is touched, so a wrong path leaves an existing corpus and its stamp
    // as they were.
    if (!fs::exists(soundFontPath)) {
        throw std::runtime_error("no SoundFont at " + soundFontPath + " (Debian's fluid-soundfont-gm)");
    }
    fs::create_directories(directory);
    // From here until the end the folder has no stamp, so an interrupted run is rendered again by
    // the next call.
    fs::remove(stampPath);

    std::vector<RenderTask> tasks;
    for (const CorpusMelody& melody : CorpusMelodies()) {
        for (const CorpusPatch& patch : Patches()) {
            // Written before the workers start, because the tasks for both rates read the same
            // MIDI file.
            WriteMidi(melody, patch, directory + "/" + melody.name + "_" + patch.name + ".mid");
            for (int rate : SampleRates()) {
                tasks.push_back({&melody, &patch, rate});
            }
        }
    }

    std::atomic<std::size_t> next{0};
    std::mutex errorMutex;
    std::string firstError;
    auto work = [&] {
        // The atomic increment gives each index to one worker; an index past the end stops it.
        // File names carry melody, patch and rate, so tasks never write to the same file.
        for (std::size_t index = next++; index < tasks.size(); index = next++) {
            const RenderTask& task = tasks[index];
            const std::string rate = std::to_string(task.sampleRateHz);
            const std::string stem = directory + "/" + task.melody->name + "_" + task.patch->name;
            const std::string prefix = stem + "_" + rate + "_";
            const std::string log = prefix + "render.log";
            try {
                // Run appends, so a log left by an earlier failure would otherwise mix with this
                // one.
                fs::remove(log);
                const MidiFileContent truth = MidiFileReader::ReadFile(stem + ".mid");
                // FluidSynth without its own reverb and chorus; mono at −3 dBFS.
                Run({"fluidsynth",  "-q",         "-n", "-i", "-R",  "0",  "-C",  "0",  "-g",
                     "0.6",         "-r",         rate, "-O", "s16", "-T", "wav", "-F", prefix + "stereo.wav",
                     soundFontPath, stem + ".mid"},
                    log);
                Run({"sox", "-D", "-R", prefix + "stereo.wav", "-b", "16", prefix + "clean.wav", "remix", "-", "norm",
                     "-3"},
                    log);
                fs::remove(prefix + "stereo.wav");

                // Pink noise 10 dB below the notes' level; -R seeds the noise so that every corpus is the same.
                const double seconds = truth.notes.back().endInMillis / 1000.0 + 3;
                // The 3 seconds after the last note leave room for its fading, and the mix is
                // trimmed to the same length. The volume of 0.5 is provisional, since the gain
                // below is worked out from the measured level.
                Run({"sox", "-D", "-R", "-n", "-r", rate, "-c", "1", "-b", "16", prefix + "pink.wav", "synth",
                     std::to_string(seconds), "pinknoise", "vol", "0.5"},
                    log);
                // 10 dB is an amplitude ratio of 3.162. With notes at RMS 0.2 and noise at 0.1 the
                // gain is 0.2 / 0.1 / 3.162 = 0.632, which puts the noise at 0.063.
                const double gain = RmsOverNotes(prefix + "clean.wav", truth) / RmsOfFile(prefix + "pink.wav") /
                                    std::pow(10.0, NoiseSnrInDecibels / 20);
                // Explicit -v factors replace sox's own scaling of mixed inputs. The closing norm
                // scales notes and noise alike, so their ratio stays.
                Run({"sox", "-D", "-R", "-m", "-v", "1", prefix + "clean.wav", "-v", std::to_string(gain),
                     prefix + "pink.wav", "-b", "16", prefix + "noise.wav", "trim", "0", std::to_string(seconds),
                     "norm", "-3"},
                    log);
                fs::remove(prefix + "pink.wav");

                // A room: moderate reverberance, some damping, a small pre-delay.
                Run({"sox", "-D", "-R", prefix + "clean.wav", "-b", "16", prefix + "reverb.wav", "reverb", "50", "50",
                     "70", "100", "10", "0", "channels", "1", "norm", "-3"},
                    log);
                // Reached only on success; after a failure the log remains for the error message
                // to point to.
                fs::remove(log);
            } catch (const std::exception& error) {
                // An exception leaving a thread would end the program, so it is kept as text. The
                // first one wins, and the worker goes on with the next task.
                const std::lock_guard lock(errorMutex);
                if (firstError.empty()) {
                    firstError = error.what();
                }
            }
        }
    };
    std::vector<std::thread> workers;
    // A `jobs` of zero or less still gives one worker.
    for (int i = 0; i < std::max(1, jobs); ++i) {
        workers.emplace_back(work);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // After the joins no worker can write firstError, so it is read without the lock. Throwing
    // here also skips the stamp.
    if (!firstError.empty()) {
        throw std::runtime_error(firstError);
    }
    std::ofstream(stampPath) << CorpusVersion << "\n";
}

}  // namespace vocarix::corpus
