#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

using namespace vocarix;

namespace {

// Sample i of a ramp carries the value i, so a copied sample tells which write it came from
// (exact in float up to 2^24).
std::vector<float> Ramp(std::int64_t first, std::size_t count) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<float>(first + static_cast<std::int64_t>(i));
    }
    return samples;
}

// What the clip must hold after the ramp 0..written-1 went into it, read from offset on.
std::vector<float> ExpectedCopy(int length, std::int64_t written, std::int64_t offset, std::size_t count) {
    std::vector<float> clip(static_cast<std::size_t>(length), 0.0f);
    for (std::int64_t i = std::max<std::int64_t>(0, written - length); i < written; ++i) {
        clip[static_cast<std::size_t>(i % length)] = static_cast<float>(i);
    }
    std::vector<float> copy(count);
    std::int64_t position = ((offset % length) + length) % length;
    for (float& sample : copy) {
        sample = clip[static_cast<std::size_t>(position)];
        position = (position + 1) % length;
    }
    return copy;
}

struct WrapCase {
    int lengthInSamples;
    std::size_t writeChunkInSamples;
    std::int64_t writtenInSamples;
    std::int64_t clipOffset;
    std::size_t copyInSamples;
    friend void PrintTo(const WrapCase& row, std::ostream* out) {
        *out << "clip of " << row.lengthInSamples << ", " << row.writtenInSamples << " written in chunks of "
             << row.writeChunkInSamples << ", " << row.copyInSamples << " copied from " << row.clipOffset;
    }
};

class AudioClipWrapTest : public ::testing::TestWithParam<WrapCase> {};

}  // namespace

TEST_P(AudioClipWrapTest, WritesAroundTheEndAndCopiesFromAnyOffsetInTimeOrder) {
    const WrapCase& row = GetParam();
    AudioClip clip(row.lengthInSamples, 44100, true);
    for (std::int64_t written = 0; written < row.writtenInSamples;) {
        const auto count =
            std::min<std::int64_t>(static_cast<std::int64_t>(row.writeChunkInSamples), row.writtenInSamples - written);
        clip.Write(Ramp(written, static_cast<std::size_t>(count)));
        written += count;
    }

    EXPECT_EQ(clip.GetWritePosition(), row.writtenInSamples % row.lengthInSamples);
    EXPECT_EQ(clip.GetWrittenSampleCount(), row.writtenInSamples);
    std::vector<float> copy(row.copyInSamples, -1.0f);
    clip.CopySamples(row.clipOffset, copy);
    EXPECT_EQ(copy, ExpectedCopy(row.lengthInSamples, row.writtenInSamples, row.clipOffset, row.copyInSamples));
}

INSTANTIATE_TEST_SUITE_P(
    OddSizes, AudioClipWrapTest,
    ::testing::Values(
        // Copy from the write position: the whole last lap, oldest first, newest last.
        WrapCase{1024, 100, 2500, 2500 % 1024, 1024}, WrapCase{1025, 1, 1025 + 7, 7, 1025},
        WrapCase{1023, 1023, 3 * 1023, 0, 1023}, WrapCase{1027, 333, 5000, 5000 % 1027, 1027},
        // A single write longer than the clip keeps its last lap.
        WrapCase{1026, 5000, 5000, 5000 % 1026, 1026}, WrapCase{7, 64, 64, 64 % 7, 7},
        // Offsets at and beyond the ends, negative ones counting back; copies longer than the clip.
        WrapCase{1, 3, 10, 0, 5}, WrapCase{1024, 100, 900, 1023, 3}, WrapCase{1024, 100, 900, 1024, 10},
        WrapCase{1025, 77, 3000, -1, 2}, WrapCase{1025, 77, 3000, -2051, 1025}, WrapCase{13, 5, 40, 11, 40},
        // Before the clip is full the rest is silence; nothing written yet: position 0.
        WrapCase{1028, 17, 500, 0, 1028}, WrapCase{1028, 17, 0, 0, 4}));

TEST(AudioClipTest, AClipThatDoesNotLoopStopsWhenFull) {
    AudioClip clip(1025, 44100, false);
    clip.Write(Ramp(0, 1000));
    EXPECT_FALSE(clip.IsFull());
    clip.Write(Ramp(1000, 100));

    EXPECT_TRUE(clip.IsFull());
    EXPECT_EQ(clip.GetWritePosition(), 1025);
    std::vector<float> copy(1025);
    clip.CopySamples(0, copy);
    EXPECT_EQ(copy, Ramp(0, 1025));
    clip.Write(Ramp(5000, 10));
    clip.CopySamples(0, copy);
    EXPECT_EQ(copy, Ramp(0, 1025));
}

TEST(AudioClipTest, RefusesEmptyClips) {
    EXPECT_THROW(AudioClip(0, 44100, true), std::invalid_argument);
    EXPECT_THROW(AudioClip(100, 0, true), std::invalid_argument);
}

// A reader on another thread that loads the write position must find the samples before it
// already written: the sample before the position is at least as new as the count read before it.
TEST(AudioClipTest, AReaderSeesTheSamplesBeforeThePositionWhileTheWriterRuns) {
    constexpr int Length = 4099;
    constexpr std::int64_t Total = 2'000'000;
    AudioClip clip(Length, 44100, true);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::int64_t written = 0; written < Total; written += 37) {
            clip.Write(Ramp(written, 37));
            if (written % 3700 == 0) {
                std::this_thread::yield();
            }
        }
        done = true;
    });

    std::vector<float> copy(Length);
    int checkedCopies = 0;
    while (!done) {
        const std::int64_t writtenBefore = clip.GetWrittenSampleCount();
        const int position = clip.GetWritePosition();
        if (writtenBefore == 0) {
            continue;
        }
        clip.CopySamples(position, copy);
        // The sample before the position is the newest, from this lap, not a stale one of the last.
        const auto newest = static_cast<std::int64_t>(copy[Length - 1]);
        ASSERT_EQ((newest + 1) % Length, position) << "after " << checkedCopies << " copies";
        ASSERT_GE(newest, writtenBefore - 1) << "after " << checkedCopies << " copies";
        ++checkedCopies;
    }
    writer.join();
    EXPECT_GT(checkedCopies, 0);
}
