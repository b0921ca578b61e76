#pragma once

#include <gtest/gtest.h>

#include <exception>

#include "support/PrivatePulseAudio.h"

namespace vocarix::testing {

// A test that records the pipe source of the process's private PulseAudio server while it is fed a
// steady tone.
class PulseAudioToneTest : public ::testing::Test {
public:
    static constexpr double ToneInHz = 440.0;
    static constexpr float ToneAmplitude = 0.5f;

protected:
    void SetUp() override {
        try {
            pulse = &PrivatePulseAudio::Shared();
        } catch (const std::exception& error) {
            FAIL() << "no private PulseAudio server: " << error.what();
        }
        pulse->FeedTone(ToneInHz, ToneAmplitude);
    }
    void TearDown() override {
        if (pulse) {
            pulse->StopFeeding();
        }
    }

    PrivatePulseAudio* pulse = nullptr;
};

}  // namespace vocarix::testing
