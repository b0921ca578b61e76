#include "engine/audio/AudioClipReaderDevice.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace vocarix {

AudioClipReaderDevice::AudioClipReaderDevice(std::shared_ptr<AudioClip> clip, bool loop, std::int64_t startPosition)
    : clip(std::move(clip)), loop(loop), readPosition(startPosition), scratch(ScratchInSamples) {
    if (this->loop) {
        readPosition %= this->clip->GetLengthInSamples();
        if (readPosition < 0) {
            readPosition += this->clip->GetLengthInSamples();
        }
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 AudioClipReaderDevice::bytesAvailable() const {
    const std::int64_t samples = loop ? clip->GetLengthInSamples() : clip->GetLengthInSamples() - readPosition;
    return std::max<std::int64_t>(0, samples) * static_cast<qint64>(sizeof(float)) + QIODevice::bytesAvailable();
}

qint64 AudioClipReaderDevice::readData(char* data, qint64 maxSize) {
    std::int64_t count = maxSize / static_cast<qint64>(sizeof(float));
    if (!loop) {
        count = std::min<std::int64_t>(count, clip->GetLengthInSamples() - readPosition);
    }
    if (count <= 0) {
        return IsFinished() ? -1 : 0;
    }
    // The sink's byte buffer need not be aligned for floats: copy through the scratch buffer.
    count = std::min<std::int64_t>(count, static_cast<std::int64_t>(scratch.size()));
    clip->CopySamples(readPosition, std::span<float>(scratch.data(), static_cast<std::size_t>(count)));
    const qint64 byteCount = count * static_cast<qint64>(sizeof(float));
    std::memcpy(data, scratch.data(), static_cast<std::size_t>(byteCount));
    readPosition += count;
    if (loop) {
        readPosition %= clip->GetLengthInSamples();
    }
    return byteCount;
}

}  // namespace vocarix
