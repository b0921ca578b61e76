#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace vocarix {

// A clip of mono float samples of fixed length, as a microphone capture fills it. A looping clip is
// a ring: writing continues at its start when its end is reached, and the write position tells where
// the next sample goes. A clip that does not loop takes samples until it is full.
//
// One thread writes (the capture), other threads read at the same time without locks: the samples
// are stored with relaxed atomics and the write position is published with release ordering after
// them, so a reader that loads the position sees every sample before it. A reader copying the whole
// clip may see the oldest samples (those at the write position) already overwritten by newer ones.
class AudioClip {
public:
    // lengthInSamples and frequencyInHz must be positive; the samples start as silence.
    AudioClip(int lengthInSamples, int frequencyInHz, bool looping);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    int GetLengthInSamples() const { return lengthInSamples; }
    int GetFrequencyInHz() const { return frequencyInHz; }
    bool IsLooping() const { return looping; }

    // Writer side, one thread at a time. A looping clip keeps the last GetLengthInSamples() samples
    // of a longer write; a clip that does not loop drops what does not fit.
    void Write(std::span<const float> samples);

    // Index in the clip where the next sample will be written; 0 until the first samples arrive.
    // In a clip that does not loop this is the number of samples written, up to the clip's length.
    int GetWritePosition() const { return writePosition.load(std::memory_order_acquire); }
    // Every sample written so far, also those overwritten since.
    std::int64_t GetWrittenSampleCount() const { return writtenSampleCount.load(std::memory_order_acquire); }
    // True when a clip that does not loop has no room left.
    bool IsFull() const { return !looping && GetWritePosition() >= lengthInSamples; }

    // Copies samples from clipOffset on into destination until it is full, continuing at the
    // start of the clip when its end is reached (also several times for a long destination).
    // Any offset is taken modulo the clip's length, a negative one counting back from the end.
    void CopySamples(std::int64_t clipOffset, std::span<float> destination) const;

private:
    const int lengthInSamples;
    const int frequencyInHz;
    const bool looping;
    std::unique_ptr<std::atomic<float>[]> samples;
    std::atomic<int> writePosition{0};
    std::atomic<std::int64_t> writtenSampleCount{0};
};

}  // namespace vocarix
