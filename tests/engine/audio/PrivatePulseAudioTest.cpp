/*
 * Takes a private PulseAudio server through its whole life: start with a described source, feed a
 * tone, load and unload a second source, stop. It then checks that the folder, the server and the
 * changed PULSE_SERVER variable are gone or restored.
 */
#include "support/PrivatePulseAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using vocarix::testing::PrivatePulseAudio;

namespace {

// Returns a copy, since a later change to the environment may invalidate getenv's pointer. An
// unset variable stays distinct from an empty one.
std::optional<std::string> PulseServerVariable() {
    const char* value = std::getenv("PULSE_SERVER");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

// The harness other suites build on: a server of its own, named sources, and a clean end.
TEST(PrivatePulseAudioTest, ServesItsSourcesUnderTheirDescriptionsAndLeavesNothingBehind) {
    const std::optional<std::string> before = PulseServerVariable();
    PrivatePulseAudio pulse;
    PrivatePulseAudio::Options options;
    options.sourceName = "HarnessMic";
    options.sourceDescription = "Harness Mic";
    options.sampleRateInHz = 48000;

    pulse.Start(options);

    EXPECT_EQ(PulseServerVariable(), pulse.GetServerAddress());
    const std::string sources = pulse.RunPactl({"list", "sources"});
    EXPECT_NE(sources.find("Description: Harness Mic"), std::string::npos) << sources;
    EXPECT_NE(sources.find("float32le 1ch 48000Hz"), std::string::npos) << sources;
    EXPECT_NE(pulse.RunPactl({"list", "short", "sinks"}).find("Speaker"), std::string::npos);
    pulse.FeedTone(440.0);
    const int module = pulse.LoadPipeSource("Extra", "Extra Mic");
    EXPECT_NE(pulse.RunPactl({"list", "sources"}).find("Description: Extra Mic"), std::string::npos);
    // A description containing a quote is refused with an exception.
    EXPECT_THROW(pulse.LoadPipeSource("Quoted", "Bob's Mic"), std::invalid_argument);
    pulse.UnloadModule(module);

    // Copied before Stop, because the checks below need both after the server has ended.
    const std::string folder = pulse.GetFolder();
    const std::string address = pulse.GetServerAddress();
    pulse.Stop();

    EXPECT_FALSE(pulse.IsRunning());
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(PulseServerVariable(), before);
    EXPECT_GT(pulse.GetFedSampleCount(), 0);
    // pactl exits with a non-zero status when no server answers at the old address.
    EXPECT_NE(std::system(("PULSE_SERVER='" + address + "' pactl info >/dev/null 2>&1").c_str()), 0);
}
