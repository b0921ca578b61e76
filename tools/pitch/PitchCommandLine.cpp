/*
 * Turns the arguments of the pitch tool into a checked set of options, or throws UsageException
 * with a message meant for the user. Parse walks the arguments once: each option reads its values
 * through a small lambda and then moves the index past them, and whatever is left over is the file
 * name. Rules that involve several options wait until the loop is done. Numbers go through two
 * helpers that accept only text that is a number from start to end.
 */
#include "PitchCommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vocarix {

namespace {

// from_chars ignores the locale, so the decimal separator is a point everywhere, and it accepts
// neither leading blanks nor a plus sign. Comparing the end pointer refuses "120x", and the last
// check refuses "inf" and "nan", which from_chars can read.
double ParseNumber(const std::string& option, const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [pointer, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || pointer != end || !std::isfinite(value)) {
        throw UsageException(option + " expects a number, not '" + text + "'");
    }
    return value;
}

// Both bounds are allowed values. "5.5" is refused because reading stops at the point, and a
// number too large for an int is refused through the error code.
int ParseInt(const std::string& option, const std::string& text, int minimum, int maximum) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [pointer, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || pointer != end || value < minimum || value > maximum) {
        throw UsageException(option + " expects a whole number from " + std::to_string(minimum) + " to " +
                             std::to_string(maximum) + ", not '" + text + "'");
    }
    return value;
}

}  // namespace

PitchCommandLine PitchCommandLine::Parse(const std::vector<std::string>& arguments) {
    PitchCommandLine commandLine;
    bool delayGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Looks ahead without moving the index, so each branch must advance it by the number of
        // values it took. A value may start with a dash, which is what lets "--delay -20" work.
        auto value = [&](int index = 1) -> const std::string& {
            if (i + static_cast<std::size_t>(index) >= arguments.size()) {
                throw UsageException(argument + " is missing its value");
            }
            return arguments[i + static_cast<std::size_t>(index)];
        };
        if (argument == "--help" || argument == "-h") {
            commandLine.help = true;
        } else if (argument == "--json") {
            commandLine.json = true;
        } else if (argument == "--algorithm") {
            const std::string& name = value();
            if (name == "dywa") {
                commandLine.algorithm = EPitchDetectionAlgorithm::Dywa;
            } else if (name == "camd") {
                commandLine.algorithm = EPitchDetectionAlgorithm::Camd;
            } else {
                throw UsageException("--algorithm expects dywa or camd, not '" + name + "'");
            }
            ++i;
        } else if (argument == "--beats") {
            Beats beats;
            // For "--beats 120 500" at index 0 the values are at 1 and 2; the branch sets the
            // index to 2 and the loop goes on at 3. The gap may be negative, the tempo may not.
            beats.bpm = ParseNumber("--beats BPM", value(1));
            beats.gapInMillis = ParseNumber("--beats GAP", value(2));
            if (!(beats.bpm > 0)) {
                throw UsageException("--beats expects a positive BPM, not " + value(1));
            }
            commandLine.beats = beats;
            i += 2;
        } else if (argument == "--delay") {
            commandLine.delayInMillis = ParseInt(argument, value(), -60000, 60000);
            // The default delay is 0, so the value alone cannot tell "--delay 0" from no option at
            // all.
            delayGiven = true;
            ++i;
        } else if (argument == "--amplification") {
            commandLine.amplificationInDecibels = ParseInt(argument, value(), -100, 60);
            ++i;
        } else if (argument == "--noise-suppression") {
            commandLine.noiseSuppressionPercent = ParseInt(argument, value(), 0, 100);
            ++i;
        } else if (argument == "--chunk") {
            // The upper limit is 1048576 samples. Zero stands for the default chunk in the options
            // and is refused here, so the default is chosen by leaving the option out.
            commandLine.chunkSampleCount = ParseInt(argument, value(), 1, 1 << 20);
            // A single dash is not treated as an option and goes on as a file name.
            ++i;
        } else if (!argument.empty() && argument[0] == '-' && argument != "-") {
            throw UsageException("unknown option " + argument);
        } else if (commandLine.wavPath.empty()) {
            commandLine.wavPath = argument;
        } else {
            throw UsageException("more than one WAV file given: '" + commandLine.wavPath + "' and '" + argument + "'");
        }
    }
    // Help needs no file, so it returns before the checks below. A bad option still throws even
    // with --help, because the loop reads all arguments first.
    if (commandLine.help) {
        return commandLine;
    }
    if (commandLine.wavPath.empty()) {
        throw UsageException("no WAV file given");
    }
    if (delayGiven && !commandLine.beats) {
        throw UsageException("--delay applies only with --beats");
    }
    return commandLine;
}

// The defaults in this text repeat the initial values in the struct, and the algorithm names
// repeat those in Parse, so a change there needs one here too.
std::string PitchCommandLine::Usage() {
    return R"(Usage: vocarix-pitch [options] FILE.wav

Detects the pitch of a WAV file (PCM 8/16/24/32 bit or float 32/64 bit, any rate up to 768000 Hz,
channels mixed down to mono) as the companion app does with its microphone. The file is fed as a
microphone would deliver it: a one-second buffer that advances by one chunk per frame.

Without --beats the file is analysed as the continuous tracker does: once at least 1024 new samples
have arrived, the newest of them (at most 2048). One line per analysis; timeMs is the time in the
file of the newest sample at the analysis.

With --beats the file is taken as a recording that starts at song position 0 and is analysed as the
beat pitch sender does: each frame, every beat sung completely by the newest sample (song position
minus the delay) is analysed once, with AnalyzeBeat over the one-second buffer and one detector for
the whole file. One line per beat.

Options:
  --algorithm dywa|camd     the detector (default dywa)
  --beats BPM GAP           song tempo (quarter beats per minute) and gap in milliseconds
  --delay MS                microphone delay in milliseconds (with --beats; default 0)
  --amplification DB        gain in decibels as in a mic profile (default 0)
  --noise-suppression PCT   noise gate in percent of full scale as in a mic profile (default 5)
  --chunk SAMPLES           samples delivered per frame (default: a sixtieth of a second)
  --json                    JSON lines: {"timeMs":...,"midiNote":...} or {"beat":...,"midiNote":...}
  --help                    this text

midiNote is -1 when there is no pitch.
)";
}

}  // namespace vocarix
