/*
 * Stores captured samples in a fixed array of atomics and copies them out for readers on other
 * threads without locks. Write fills in the samples first and then publishes the position and the
 * total count. CopySamples wraps the caller's offset and reads whatever is there without
 * consulting the write position, so its caller has to keep away from the region being written.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vocarix {

namespace {

int CheckedPositive(int value, const char* what) {
    if (value <= 0) {
        throw std::invalid_argument(std::string("An audio clip needs a positive ") + what + ", not " +
                                    std::to_string(value));
    }
    return value;
}

}  // namespace

// The length is checked before samples is allocated, because members are initialised in
// declaration order; a negative length cast to std::size_t would otherwise ask for a huge array.
AudioClip::AudioClip(int lengthInSamples, int frequencyInHz, bool looping)
    : lengthInSamples(CheckedPositive(lengthInSamples, "length")),
      frequencyInHz(CheckedPositive(frequencyInHz, "frequency")),
      looping(looping),
      samples(std::make_unique<std::atomic<float>[]>(static_cast<std::size_t>(lengthInSamples))) {
    for (int i = 0; i < lengthInSamples; ++i) {
        samples[i].store(0.0f, std::memory_order_relaxed);
    }
}

void AudioClip::Write(std::span<const float> newSamples) {
    if (newSamples.empty()) {
        return;
    }
    // Only this thread changes the position, so a relaxed load sees its own last store.
    int position = writePosition.load(std::memory_order_relaxed);
    std::size_t count = newSamples.size();
    if (looping) {
        // Of a write longer than the clip only the last lap stays; the position still moves by all.
        const std::size_t length = static_cast<std::size_t>(lengthInSamples);
        if (count > length) {
            // With length 10, position 8 and 25 new samples, 15 are skipped and the start becomes
            // (8 + 15) % 10 = 3; the last 10 then fill one lap ending at 3, which is also (8 + 25)
            // % 10.
            position = static_cast<int>((position + (count - length)) % length);
            newSamples = newSamples.last(length);
        }
        for (float sample : newSamples) {
            samples[position].store(sample, std::memory_order_relaxed);
            if (++position == lengthInSamples) {
                position = 0;
            }
        }
    } else {
        const std::size_t room = static_cast<std::size_t>(lengthInSamples - position);
        for (float sample : newSamples.first(std::min(room, newSamples.size()))) {
            samples[position++].store(sample, std::memory_order_relaxed);
        }
    }
    // In a looping clip the position equals the total modulo the length once both stores are done,
    // which lets a reader use the total as a clip offset.
    writePosition.store(position, std::memory_order_release);
    writtenSampleCount.store(writtenSampleCount.load(std::memory_order_relaxed) + static_cast<std::int64_t>(count),
                             std::memory_order_release);
}

void AudioClip::CopySamples(std::int64_t clipOffset, std::span<float> destination) const {
    // With length 10 and offset -3 the remainder is -3, so start becomes 7; a destination of 25 is
    // then filled in runs of 3, 10, 10 and 2.
    std::int64_t start = clipOffset % lengthInSamples;
    if (start < 0) {
        start += lengthInSamples;
    }
    int position = static_cast<int>(start);
    std::size_t copied = 0;
    while (copied < destination.size()) {
        const std::size_t run =
            std::min(destination.size() - copied, static_cast<std::size_t>(lengthInSamples - position));
        for (std::size_t i = 0; i < run; ++i) {
            destination[copied + i] = samples[position + i].load(std::memory_order_relaxed);
        }
        copied += run;
        position = 0;
    }
}

}  // namespace vocarix
