/*
 * Feeds the samples of a clip to an audio sink as bytes. readData sizes the request, lets
 * FollowWriter correct the position when looping, then copies through scratch and advances
 * readPosition. For a looping clip that position is not wrapped, like the clip's total, and
 * CopySamples reduces it to an index.
 */
#include "engine/audio/AudioClipReaderDevice.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace vocarix {

// The delay limit reads this->clip because the parameter of that name has already been moved from.
AudioClipReaderDevice::AudioClipReaderDevice(std::shared_ptr<AudioClip> clip, bool loop, std::int64_t delayInSamples)
    : clip(std::move(clip)),
      loop(loop),
      delayInSamples(std::clamp<std::int64_t>(delayInSamples, 0, this->clip->GetLengthInSamples() / 2)),
      readPosition(0),
      scratch(ScratchInSamples) {
    if (this->loop) {
        readPosition = this->clip->GetWrittenSampleCount() - this->delayInSamples;
    }
    // Unbuffered keeps QIODevice from reading ahead, which would move readPosition past what the
    // sink has taken.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 AudioClipReaderDevice::bytesAvailable() const {
    const std::int64_t samples = loop ? clip->GetLengthInSamples() : clip->GetLengthInSamples() - readPosition;
    return std::max<std::int64_t>(0, samples) * static_cast<qint64>(sizeof(float)) + QIODevice::bytesAvailable();
}

void AudioClipReaderDevice::FollowWriter(std::int64_t count) {
    const std::int64_t written = clip->GetWrittenSampleCount();
    const std::int64_t lag = written - readPosition;
    // Reading `count` samples needs them written already, and not yet overwritten by the time the
    // copy ends.
    if (lag < count || lag > clip->GetLengthInSamples() - count) {
        // Both values are at most half a clip, so the new lag always lies inside the window tested
        // above. With length 48000, count 4096 and delay 2000, a lag of 1000 is reset to 4096.
        readPosition = written - std::max(delayInSamples, count);
        ++resynchronizationCount;
    }
}

qint64 AudioClipReaderDevice::readData(char* data, qint64 maxSize) {
    std::int64_t count = maxSize / static_cast<qint64>(sizeof(float));
    if (!loop) {
        count = std::min<std::int64_t>(count, clip->GetLengthInSamples() - readPosition);
    }
    if (count <= 0) {
        // -1 tells QIODevice that the data has ended; 0 covers a request too small for one whole
        // sample.
        return IsFinished() ? -1 : 0;
    }
    // The sink's byte buffer need not be aligned for floats: copy through the scratch buffer.
    count = std::min<std::int64_t>(count, static_cast<std::int64_t>(scratch.size()));
    if (loop) {
        count = std::min<std::int64_t>(count, clip->GetLengthInSamples() / 2);
        FollowWriter(count);
    }
    clip->CopySamples(readPosition, std::span<float>(scratch.data(), static_cast<std::size_t>(count)));
    const qint64 byteCount = count * static_cast<qint64>(sizeof(float));
    std::memcpy(data, scratch.data(), static_cast<std::size_t>(byteCount));
    readPosition += count;
    return byteCount;
}

}  // namespace vocarix
