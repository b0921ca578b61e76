// Runs build/bin/vocarix-pitch over generated WAV files.
#include "SignalGenerator.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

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

struct ToolRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string errorOutput;
};

class VocarixPitchToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool = std::filesystem::path(VOCARIX_BINARY_DIR) / "bin" / "vocarix-pitch";
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build the vocarix-pitch target";
        directory = std::filesystem::temp_directory_path() /
                    ("vocarix-pitch-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string PathOf(const std::string& name) const { return (directory / name).string(); }

    ToolRun Run(const std::string& arguments) const {
        const std::string errorPath = PathOf("stderr.txt");
        const std::string command = "'" + tool.string() + "' " + arguments + " 2>'" + errorPath + "'";
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return run;
        }
        std::string output;
        char chunk[4096];
        std::size_t read = 0;
        while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
            output.append(chunk, read);
        }
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream stream(output);
        for (std::string line; std::getline(stream, line);) {
            run.lines.push_back(line);
        }
        std::ifstream errors(errorPath);
        run.errorOutput.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
        return run;
    }

    std::filesystem::path tool;
    std::filesystem::path directory;
};

// The value of a member in a JSON line such as {"beat":3,"midiNote":69}.
long long Member(const std::string& line, const std::string& name) {
    const std::regex pattern("\"" + name + "\":(-?[0-9]+)");
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) {
        ADD_FAILURE() << "no " << name << " in " << line;
        return 0;
    }
    return std::stoll(match[1].str());
}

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
        audiotest::WriteWav(path, audiotest::Sine(440, row.sampleRateHz, row.sampleRateHz / 2), row.sampleRateHz,
                            row.format, row.channelCount);
        const ToolRun run = Run("--json '" + path + "'");
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        ASSERT_GE(run.lines.size(), 10u) << row.sampleRateHz;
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
    audiotest::WriteWav(path, TwoNotes(440, 329.63, 48000, 24000), 48000, audiotest::EWavSampleFormat::Float32);
    const ToolRun run = Run("--beats 300 0 --json '" + path + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::map<long long, long long> noteOfBeat;
    for (const std::string& line : run.lines) {
        noteOfBeat[Member(line, "beat")] = Member(line, "midiNote");
    }
    // Beats 1 to 20: a beat is analysed once the newest sample belongs to it, and beat 20 begins with
    // the last sample of the file.
    ASSERT_EQ(noteOfBeat.size(), 20u);
    EXPECT_EQ(noteOfBeat.begin()->first, 1);
    for (long long beat = 2; beat <= 8; ++beat) {
        EXPECT_EQ(noteOfBeat[beat], 69) << beat;
    }
    // A beat is analysed while it is being sung, from the newest samples: beat 11 is the first one
    // whose stretch holds E4. The detector refuses the leap once and takes it at the next beat.
    EXPECT_EQ(noteOfBeat[11], 69);
    for (long long beat = 12; beat <= 20; ++beat) {
        EXPECT_EQ(noteOfBeat[beat], 64) << beat;
    }
}

TEST_F(VocarixPitchToolTest, DelayGapAlgorithmAndTextOutput) {
    const std::string path = PathOf("tone.wav");
    audiotest::WriteWav(path, audiotest::Sine(261.63, 44100, 44100), 44100, audiotest::EWavSampleFormat::Pcm16);
    const ToolRun run = Run("--algorithm camd --beats 150 200 --delay 100 '" + path + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_FALSE(run.lines.empty());
    // Beat 0 lies at 200 ms; recording starts at song position 0, i.e. at beat -2.
    EXPECT_EQ(run.lines.front().rfind("beat -1: ", 0), 0u) << run.lines.front();
    // The last sample lies at song position 1000 ms, minus the delay 900 ms: beat 7.
    EXPECT_EQ(run.lines.back(), "beat 7: 60 C4");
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
            ++counts[Member(line, "midiNote")];
        }
        return counts;
    };
    EXPECT_EQ(notes(""), (std::map<long long, int>{{-1, 15}}));                    // below the default gate of 5 %
    EXPECT_EQ(notes("--amplification 12"), (std::map<long long, int>{{69, 15}}));  // x4 = 0.08
    EXPECT_EQ(notes("--noise-suppression 1"), (std::map<long long, int>{{69, 15}}));
}

TEST_F(VocarixPitchToolTest, BadInputGivesAClearErrorAndExitCode) {
    const std::string notWav = PathOf("text.wav");
    std::ofstream(notWav) << "hello";
    ToolRun run = Run("'" + notWav + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("not a RIFF/WAVE file"), std::string::npos) << run.errorOutput;

    run = Run("'" + PathOf("missing.wav") + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("cannot open"), std::string::npos) << run.errorOutput;

    // A header that claims an absurd sample rate is refused before anything is allocated for it.
    const std::string absurd = PathOf("absurd.wav");
    audiotest::WriteWav(absurd, std::vector<float>(100, 0.0f), 2000000000, audiotest::EWavSampleFormat::Pcm16);
    run = Run("'" + absurd + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find("unsupported sample rate 2000000000 Hz"), std::string::npos) << run.errorOutput;

    for (const char* arguments : {"", "--algorithm yin x.wav", "--beats 0 0 x.wav", "--beats nan 0 x.wav",
                                  "--delay 10 x.wav", "--noise-suppression 101 x.wav", "--bogus x.wav"}) {
        run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.errorOutput.find("Usage: vocarix-pitch"), std::string::npos) << arguments;
    }
    EXPECT_EQ(Run("--help").exitCode, 0);
}
