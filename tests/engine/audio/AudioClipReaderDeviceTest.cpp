#include "engine/audio/AudioClipReaderDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vocarix;

namespace {

// Writes samples whose values are their own running number, so a read tells what it got.
void WriteNumbered(AudioClip& clip, int count) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    const auto first = static_cast<float>(clip.GetWrittenSampleCount());
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] = first + static_cast<float>(i);
    }
    clip.Write(samples);
}

std::vector<float> Read(AudioClipReaderDevice& reader, int count) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    const qint64 bytes =
        reader.read(reinterpret_cast<char*>(samples.data()), count * static_cast<qint64>(sizeof(float)));
    samples.resize(static_cast<std::size_t>(bytes / static_cast<qint64>(sizeof(float))));
    return samples;
}

TEST(AudioClipReaderDeviceTest, MonitoringFollowsTheCaptureInsteadOfDriftingAcrossItsWritePosition) {
    auto clip = std::make_shared<AudioClip>(1000, 1000, true);
    WriteNumbered(*clip, 500);
    AudioClipReaderDevice reader(clip, true, 100);

    // Starts the delay behind the writer
    EXPECT_EQ(Read(reader, 50).front(), 400.0f);
    EXPECT_EQ(reader.GetResynchronizationCount(), 0);

    // WHEN playback runs faster than the capture THEN it is put back behind the writer, not past it
    const std::vector<float> overtaking = Read(reader, 100);
    ASSERT_EQ(overtaking.size(), 100u);
    EXPECT_EQ(overtaking.front(), 400.0f);
    EXPECT_EQ(overtaking.back(), 499.0f);
    EXPECT_EQ(reader.GetResynchronizationCount(), 1);

    // WHEN the capture runs ahead by more than the clip THEN playback jumps to the delay behind it
    WriteNumbered(*clip, 2500);  // 3000 written
    const std::vector<float> behind = Read(reader, 100);
    EXPECT_EQ(behind.front(), 2900.0f);
    EXPECT_EQ(reader.GetResynchronizationCount(), 2);

    // AND in step it reads on without jumps
    WriteNumbered(*clip, 100);
    EXPECT_EQ(Read(reader, 100).front(), 3000.0f);
    EXPECT_EQ(reader.GetResynchronizationCount(), 2);
}

TEST(AudioClipReaderDeviceTest, AClipThatDoesNotLoopIsReadOnceFromItsStart) {
    auto clip = std::make_shared<AudioClip>(10, 1000, false);
    WriteNumbered(*clip, 10);
    AudioClipReaderDevice reader(clip, false);
    EXPECT_EQ(Read(reader, 6), (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Read(reader, 6), (std::vector<float>{6, 7, 8, 9}));
    EXPECT_TRUE(reader.IsFinished());
}

}  // namespace
