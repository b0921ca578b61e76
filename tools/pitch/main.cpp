// vocarix-pitch: the app's pitch detectors over a WAV file (see --help).
#include "PitchCommandLine.h"
#include "PitchFileAnalysis.h"
#include "WavReader.h"
#include "core/audio/MidiUtils.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using namespace vocarix;

namespace {

// A negative note means no pitch and has no name to look up, so it prints as a bare -1.
std::string NoteText(int midiNote) {
    return midiNote < 0 ? "-1" : std::to_string(midiNote) + " " + MidiUtils::GetAbsoluteName(midiNote);
}

}  // namespace

// Returns 0 after results or help, 2 for a command line that cannot be used and 1 for a file that
// cannot be read.
int main(int argc, char** argv) {
    PitchCommandLine commandLine;
    try {
        commandLine = PitchCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageException& error) {
        std::fprintf(stderr, "vocarix-pitch: %s\n\n%s", error.what(), PitchCommandLine::Usage().c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(PitchCommandLine::Usage().c_str(), stdout);
        return 0;
    }

    // Declared outside the try block because the analysis keeps a view of these samples, and a
    // reference to commandLine: both have to outlive it, unchanged.
    WavAudio audio;
    try {
        audio = WavReader::ReadFile(commandLine.wavPath);
    } catch (const WavFormatException& error) {
        std::fprintf(stderr, "vocarix-pitch: %s: %s\n", commandLine.wavPath.c_str(), error.what());
        return 1;
    } catch (const std::exception& error) {
        // Takes what is not a WavFormatException, such as std::bad_alloc while the samples grow.
        std::fprintf(stderr, "vocarix-pitch: %s: %s\n", commandLine.wavPath.c_str(), error.what());
        return 1;
    }

    // Warnings of the analysis (such as an inverted beat) go to stderr; stdout carries only results.
    PitchFileAnalysis analysis(commandLine, audio.monoSamples, audio.sampleRateHz);
    // RunBeats reads the tempo and gap from this optional, so it may run only when it is set.
    if (commandLine.beats) {
        analysis.RunBeats([&](int beat, int midiNote) {
            if (commandLine.json) {
                std::printf("{\"beat\":%d,\"midiNote\":%d}\n", beat, midiNote);
            } else {
                std::printf("beat %d: %s\n", beat, NoteText(midiNote).c_str());
            }
        });
    } else {
        analysis.RunContinuous([&](std::int64_t timeInMillis, int midiNote) {
            if (commandLine.json) {
                // std::int64_t is long on some platforms, while %lld needs a long long.
                std::printf("{\"timeMs\":%lld,\"midiNote\":%d}\n", static_cast<long long>(timeInMillis), midiNote);
            } else {
                std::printf("%lld ms: %s\n", static_cast<long long>(timeInMillis), NoteText(midiNote).c_str());
            }
        });
    }
    return 0;
}
