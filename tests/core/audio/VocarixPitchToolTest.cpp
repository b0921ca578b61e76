// Runs build/bin/vocarix-pitch over generated WAV files.
#include "SignalGenerator.h"
#include "WavWriter.h"
#include "support/CommandLineTool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace vocarix;

namespace {

using test::ToolRun;

// Gives each test the tool's path and a scratch directory, which is deleted with everything in it
// when the test ends.
class VocarixPitchToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool = std::filesystem::path(VOCARIX_BINARY_DIR) / "bin" / "vocarix-pitch";
        // A fatal failure here makes GoogleTest skip the test body, so a missing binary shows up
        // as this one message.
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build the vocarix-pitch target";
        // The process id and the test name together keep tests that run in parallel processes out
        // of each other's files.
        directory =
            std::filesystem::temp_directory_path() / ("vocarix-pitch-test-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string PathOf(const std::string& name) const { return (directory / name).string(); }

    // The arguments travel as one string, so callers put single quotes round paths themselves.
    ToolRun Run(const std::string& arguments) const { return test::RunTool(tool, arguments, directory); }

    std::filesystem::path tool;
    std::filesystem::path directory;
};

// The value of a member in a JSON line such as {"beat":3,"midiNote":69}.
long long Member(const std::string& line, const std::string& name) {
    // Matches only an integer directly after the colon, with an optional minus sign, and takes the
    // first match in the line.
    const std::regex pattern("\"" + name + "\":(-?[0-9]+)");
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) {
        // An ASSERT macro needs a function returning void, so this records a failure and returns 0
        // to let the caller go on.
        ADD_FAILURE() << "no " << name << " in " << line;
        return 0;
    }
    return std::stoll(match[1].str());
}

// Puts the second note straight after the first, each starting at phase 0, so the result holds
// twice samplesPerNote samples.
std::vector<float> TwoNotes(double firstHz, double secondHz, int sampleRateHz, int samplesPerNote) {
    std::vector<float> samples = audiotest::Sine(firstHz, sampleRateHz, samplesPerNote);
    const std::vector<float> second = audiotest::Sine(secondHz, sampleRateHz, samplesPerNote);
    samples.insert(samples.end(), second.begin(), second.end());
    return samples;
}

}  // namespace

TEST_F(VocarixPitchToolTest, ContinuousAnalysisOfEverySampleFormat) {
    struct Row {
        audiotest::EWavSampleFormat format;
        int sampleRateHz;
        int channelCount;
    };
    const Row rows[] = {{audiotest::EWavSampleFormat::Pcm8, 22050, 1},
                        {audiotest::EWavSampleFormat::Pcm16, 44100, 2},
                        {audiotest::EWavSampleFormat::Pcm24, 48000, 1},
                        {audiotest::EWavSampleFormat::Pcm32, 96000, 2},
                        {audiotest::EWavSampleFormat::Float32, 44100, 1}};
    for (const Row& row : rows) {
        const std::string path = PathOf("tone.wav");
        // Half the sample rate as sample count makes each file 500 ms long, which is also the
        // upper limit for the reported times below.
        audiotest::WriteWav(path, audiotest::Sine(440, row.sampleRateHz, row.sampleRateHz / 2), row.sampleRateHz,
                            row.format, row.channelCount);
        const ToolRun run = Run("--json '" + path + "'");
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        // Without a minimum number of lines, empty output would pass the checks below, as 0 of 0
        // lines would be A4.
        ASSERT_GE(run.lines.size(), 10u) << row.sampleRateHz;
        // Starting at -1 allows a first time of 0 while the times still have to rise strictly.
        long long previousTime = -1;
        int a4Count = 0;
        for (const std::string& line : run.lines) {
            const long long time = Member(line, "timeMs");
            EXPECT_GT(time, previousTime);
            EXPECT_LE(time, 500);
            previousTime = time;
            a4Count += Member(line, "midiNote") == 69 ? 1 : 0;
        }
        EXPECT_EQ(a4Count, static_cast<int>(run.lines.size()))
            << row.sampleRateHz << " Hz, " << row.channelCount << " channels";
    }
}

TEST_F(VocarixPitchToolTest, BeatsFollowTheMelody) {
    // Beats of 50 ms: 10 beats of A4, then 10 of E4.
    const std::string path = PathOf("melody.wav");
    // 24000 samples at 48000 Hz last 500 ms, which is ten beats of 50 ms for each note.
    audiotest::WriteWav(path, TwoNotes(440, 329.63, 48000, 24000), 48000, audiotest::EWavSampleFormat::Float32);
    const ToolRun run = Run("--beats 300 0 --json '" + path + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    // The map keeps one note per beat, the last one reported, and sorts by beat, so begin() is the
    // earliest beat.
    std::map<long long, long long> noteOfBeat;
    for (const std::string& line : run.lines) {
        noteOfBeat[Member(line, "beat")] = Member(line, "midiNote");
    }
    // Beats 1 to 19: a beat is analysed once it has been sung completely, and beat 19 ends with the
    // last sample of the file.
    ASSERT_EQ(noteOfBeat.size(), 19u);
    EXPECT_EQ(noteOfBeat.begin()->first, 1);
    for (long long beat = 1; beat <= 9; ++beat) {
        // operator[] adds a missing beat with note 0, so the size has to be checked before these
        // lookups.
        EXPECT_EQ(noteOfBeat[beat], 69) << beat;
    }
    // Beat 10 is the first whose stretch holds E4, a clear tone: the detector takes the leap at once.
    for (long long beat = 10; beat <= 19; ++beat) {
        EXPECT_EQ(noteOfBeat[beat], 64) << beat;
    }
}

TEST_F(VocarixPitchToolTest, DelayGapAlgorithmAndTextOutput) {
    const std::string path = PathOf("tone.wav");
    audiotest::WriteWav(path, audiotest::Sine(261.63, 44100, 44100), 44100, audiotest::EWavSampleFormat::Pcm16);
    // At 150 a beat lasts 100 ms, half as long as one of the 200 ms beats that 75 would give; beat
    // 7 therefore starts at 200 + 7 * 100 = 900 ms.
    const ToolRun run = Run("--algorithm camd --beats 150 200 --delay 100 '" + path + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    // front() and back() below are undefined on an empty list, so the test has to stop here if
    // nothing was printed.
    ASSERT_FALSE(run.lines.empty());
    // Beat 0 lies at 200 ms; recording starts at song position 0, i.e. at beat -2.
    EXPECT_EQ(run.lines.front().rfind("beat -1: ", 0), 0u) << run.lines.front();
    // The last sample lies at song position 1000 ms, minus the delay 900 ms: beat 7 is in progress
    // and beat 6 the last one sung completely.
    EXPECT_EQ(run.lines.back(), "beat 6: 60 C4");
}

TEST_F(VocarixPitchToolTest, AmplificationAndNoiseSuppressionAsInAMicProfile) {
    const std::string path = PathOf("quiet.wav");
    audiotest::WriteWav(path, audiotest::Sine(440, 44100, 22050, 0.02), 44100, audiotest::EWavSampleFormat::Pcm16);
    // Half a second in frames of 735 samples: an analysis every second frame, 15 in all.
    auto notes = [&](const std::string& options) {
        const ToolRun run = Run(options + " --json '" + path + "'");
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
        std::map<long long, int> counts;
        for (const std::string& line : run.lines) {
            // Counts how often each note is reported. Comparing the whole map then checks both the
            // number of analyses and that no other note turns up.
            ++counts[Member(line, "midiNote")];
        }
        return counts;
    };
    // The note -1 means that no pitch was found: the amplitude of 0.02 is 2 % of full scale.
    EXPECT_EQ(notes(""), (std::map<long long, int>{{-1, 15}}));                    // below the default gate of 5 %
    // The option is in decibels: 10^(12 / 20) is about 3.98, which lifts the tone over the gate.
    EXPECT_EQ(notes("--amplification 12"), (std::map<long long, int>{{69, 15}}));  // x4 = 0.08
    // Here the tone stays at 2 % and the gate drops to 1 % instead.
    EXPECT_EQ(notes("--noise-suppression 1"), (std::map<long long, int>{{69, 15}}));
}

TEST_F(VocarixPitchToolTest, BadInputGivesAClearErrorAndExitCode) {
    const std::string notWav = PathOf("text.wav");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the tool starts.
    std::ofstream(notWav) << "hello";
    ToolRun run = Run("'" + notWav + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("not a RIFF/WAVE file"), std::string::npos) << run.errorOutput;

    run = Run("'" + PathOf("missing.wav") + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("cannot open"), std::string::npos) << run.errorOutput;

    // A header that claims an absurd sample rate is refused before anything is allocated for it.
    const std::string absurd = PathOf("absurd.wav");
    // The rate still fits into an int, whose maximum is 2147483647, and reaches the header
    // unchanged.
    audiotest::WriteWav(absurd, std::vector<float>(100, 0.0f), 2000000000, audiotest::EWavSampleFormat::Pcm16);
    run = Run("'" + absurd + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("unsupported sample rate 2000000000 Hz"), std::string::npos) << run.errorOutput;

    // These cover a missing file name, an unknown algorithm, a zero and a non-numeric tempo, a
    // delay without beats, a percentage above 100 and an unknown option. No x.wav is created here;
    // exit code 2 instead of the 1 for a file that cannot be opened shows that the options are
    // judged first.
    for (const char* arguments : {"", "--algorithm yin x.wav", "--beats 0 0 x.wav", "--beats nan 0 x.wav",
                                  "--delay 10 x.wav", "--noise-suppression 101 x.wav", "--bogus x.wav"}) {
        run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.errorOutput.find("Usage: vocarix-pitch"), std::string::npos) << arguments;
    }
    EXPECT_EQ(Run("--help").exitCode, 0);
}

namespace {

// Builds WAV bytes field by field, for headers a writer would never produce.
class WavBytes {
public:
    // Copies exactly four bytes, the length of a chunk name, so the text must have at least four
    // characters; "fmt " needs its space.
    WavBytes& Text(const char* text) {
        bytes.insert(bytes.end(), text, text + 4);
        return *this;
    }
    // Appends the low byte first, as WAV requires: 44100 is 0xAC44 and becomes 44 AC. byteCount
    // must not exceed 4, because shifting a 32-bit value by 32 is undefined.
    WavBytes& UInt(std::uint32_t value, int byteCount) {
        for (int i = 0; i < byteCount; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    // chunkSize is the size the header claims. The 16 standard bytes are written whatever it says;
    // a larger value adds zero bytes up to that size, while a smaller one, such as 10, only makes
    // the claim too short.
    WavBytes& Fmt(std::uint16_t code, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                  std::uint16_t bits, std::uint32_t chunkSize = 16) {
        Text("fmt ").UInt(chunkSize, 4).UInt(code, 2).UInt(channels, 2).UInt(rate, 4).UInt(rate * blockAlign, 4);
        UInt(blockAlign, 2).UInt(bits, 2);
        for (std::uint32_t i = 16; i < chunkSize; ++i) {
            bytes.push_back(0);
        }
        return *this;
    }
    // Half a second of a 16-bit 440 Hz tone, 44100 Hz mono.
    WavBytes& ToneSamples() {
        for (float sample : audiotest::Sine(440, 44100, 22050)) {
            // The step through int16_t is needed because converting a negative float straight to
            // an unsigned type is undefined. The uint16_t then keeps the two's complement bits, so
            // -1 is stored as FF FF.
            UInt(static_cast<std::uint16_t>(static_cast<std::int16_t>(sample * 32767)), 2);
        }
        return *this;
    }
    // Public so that a test can change single bytes after the fields are written.
    std::string bytes;
};

// Writes the 12 bytes before the first chunk. The RIFF size stays 0, and as the file with extra
// chunks must still be analysed, the tool may not insist on a correct value.
WavBytes Riff() {
    WavBytes wav;
    wav.Text("RIFF").UInt(0, 4).Text("WAVE");
    return wav;
}

}  // namespace

TEST_F(VocarixPitchToolTest, MalformedHeadersAreRefusedWithTheirReason) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    WavBytes extensible = Riff();
    // The fmt contents start at byte 20, after the 12 bytes of Riff() and the 8 of the chunk's
    // name and size. The size of 40 leaves room for the sub-format, which the padding has set to
    // zero.
    extensible.Fmt(0xFFFE, 1, 44100, 2, 16, 40);
    extensible.bytes[20 + 24] = 3;  // the sub-format (24 bytes into the fmt chunk): IEEE float, but 16 bits
    // The rows with a bad fmt chunk have no data chunk either, yet must report the fmt problem
    // first. For the block size row, 2 channels of 2 bytes would need 4. The last row passes its
    // length of 12 because the zero bytes would otherwise end the string early.
    const std::vector<Row> rows = {
        {"short fmt", Riff().Fmt(1, 1, 44100, 2, 16, 10).bytes, "fmt chunk is too short (10 bytes)"},
        {"no channels", Riff().Fmt(1, 0, 44100, 0, 16).bytes, "unsupported channel count 0"},
        {"12 bits", Riff().Fmt(1, 1, 44100, 2, 12).bytes, "unsupported PCM sample size of 12 bits"},
        {"ADPCM", Riff().Fmt(2, 1, 44100, 2, 16).bytes, "unsupported sample format 2"},
        {"block size", Riff().Fmt(1, 2, 44100, 2, 16).bytes, "block size 2 does not match 2 channels of 16 bits"},
        {"rate 0", Riff().Fmt(1, 1, 0, 2, 16).bytes, "unsupported sample rate 0 Hz"},
        {"no data", Riff().Fmt(1, 1, 44100, 2, 16).bytes, "no data chunk"},
        {"data first", Riff().Text("data").UInt(0, 4).bytes, "data chunk before the fmt chunk"},
        {"float of 16 bits", extensible.bytes, "unsupported float sample size of 16 bits"},
        {"not RIFF", std::string("RIFX\0\0\0\0WAVE", 12), "not a RIFF/WAVE file"},
    };
    for (const Row& row : rows) {
        const std::string path = PathOf("bad.wav");
        std::ofstream(path, std::ios::binary) << row.bytes;
        const ToolRun run = Run("'" + path + "'");
        EXPECT_EQ(run.exitCode, 1) << row.name;
        EXPECT_NE(run.errorOutput.find(row.reason), std::string::npos) << row.name << ": " << run.errorOutput;
        // A refused file must not leave partial results on the standard output.
        EXPECT_TRUE(run.lines.empty()) << row.name;
    }
}

TEST_F(VocarixPitchToolTest, ToleratesUnknownChunksAndAnOverlongDataSize) {
    // An odd-sized chunk (with its pad byte) before the data, and a data size larger than the file,
    // as streaming writers leave it.
    WavBytes wav = Riff();
    // LIST claims 3 bytes but is followed by 4, the last being the pad byte. A reader that skipped
    // only 3 would look for the next chunk one byte too early and miss the data.
    wav.Fmt(1, 1, 44100, 2, 16).Text("LIST").UInt(3, 4).UInt(0, 4).Text("data").UInt(0xFFFFFFFF, 4).ToneSamples();
    const std::string path = PathOf("streamed.wav");
    std::ofstream(path, std::ios::binary) << wav.bytes;
    const ToolRun run = Run("--json '" + path + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    // All 22050 samples have to be read for this count: 30 frames of 735, analysed at every second
    // frame.
    ASSERT_EQ(run.lines.size(), 15u);
    for (const std::string& line : run.lines) {
        EXPECT_EQ(Member(line, "midiNote"), 69) << line;
    }
}
