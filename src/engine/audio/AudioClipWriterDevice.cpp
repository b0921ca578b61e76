/*
 * Turns the raw byte stream of a capture into mono float samples in a clip. Writes reach
 * writeData, which cuts the bytes into whole frames and carries an incomplete one over to the next
 * call. WriteFrames then averages the channels of each frame through ReadSample and hands the
 * result to the clip in chunks. The format is fixed at construction, and the carried bytes make
 * the order of writes matter.
 */
#include "engine/audio/AudioClipWriterDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/audio/MicrophoneException.h"

namespace vocarix {

namespace {

// Copies the bytes because a frame may start at any address, where reading through a cast pointer
// could be misaligned.
template <class T>
T Load(const char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

}  // namespace

AudioClipWriterDevice::AudioClipWriterDevice(std::shared_ptr<AudioClip> clip, const QAudioFormat& format)
    : clip(std::move(clip)),
      sampleFormat(format.sampleFormat()),
      channelCount(format.channelCount()),
      bytesPerSample(format.bytesPerSample()),
      bytesPerFrame(format.bytesPerFrame()),
      scratch(ChunkInFrames),
      partialFrame(MaxFrameSizeInBytes) {
    // The parameter has been moved from and is empty here, so the check must look at the member.
    if (!this->clip) {
        throw MicrophoneException("A capture needs a clip to write into");
    }
    // The upper bound keeps a split frame within partialFrame: 16 float channels take 64 bytes and
    // pass, 17 are refused. The lower bound keeps the division in writeData defined.
    if (!CanConvert(sampleFormat) || channelCount < 1 || bytesPerFrame <= 0 || bytesPerFrame > MaxFrameSizeInBytes) {
        throw MicrophoneException("Cannot convert microphone samples of " + std::to_string(channelCount) +
                                  " channels and " + std::to_string(bytesPerSample) + " bytes per sample");
    }
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool AudioClipWriterDevice::CanConvert(QAudioFormat::SampleFormat sampleFormat) {
    switch (sampleFormat) {
        case QAudioFormat::Float:
        case QAudioFormat::Int16:
        case QAudioFormat::Int32:
        case QAudioFormat::UInt8:
            return true;
        default:
            return false;
    }
}

qint64 AudioClipWriterDevice::readData(char* data, qint64 maxSize) {
    return -1;
}

// Reports the full size even when bytes are only kept for later, so the caller does not send them
// again. With 4-byte frames, a write of 10 bytes yields 2 frames and keeps 2 bytes; a following
// write of 6 completes that frame and yields one more.
qint64 AudioClipWriterDevice::writeData(const char* data, qint64 size) {
    if (size <= 0) {
        return 0;
    }
    const char* next = data;
    qint64 remaining = size;
    if (partialFrameSizeInBytes > 0) {
        const qint64 missing = std::min<qint64>(bytesPerFrame - partialFrameSizeInBytes, remaining);
        std::memcpy(partialFrame.data() + partialFrameSizeInBytes, next, static_cast<std::size_t>(missing));
        partialFrameSizeInBytes += static_cast<int>(missing);
        next += missing;
        remaining -= missing;
        if (partialFrameSizeInBytes < bytesPerFrame) {
            return size;
        }
        WriteFrames(partialFrame.data(), 1);
        partialFrameSizeInBytes = 0;
    }
    const qint64 frameCount = remaining / bytesPerFrame;
    WriteFrames(next, frameCount);
    next += frameCount * bytesPerFrame;
    remaining -= frameCount * bytesPerFrame;
    // Less than one frame is left here, so it fits the buffer.
    std::memcpy(partialFrame.data(), next, static_cast<std::size_t>(remaining));
    partialFrameSizeInBytes = static_cast<int>(remaining);
    return size;
}

// Works in pieces because scratch holds 1024 frames: 2500 frames go out as 1024, 1024 and 452.
void AudioClipWriterDevice::WriteFrames(const char* data, qint64 frameCount) {
    while (frameCount > 0) {
        const qint64 chunk = std::min(frameCount, ChunkInFrames);
        for (qint64 frame = 0; frame < chunk; ++frame) {
            const char* frameBytes = data + frame * bytesPerFrame;
            float sum = 0.0f;
            for (int channel = 0; channel < channelCount; ++channel) {
                sum += ReadSample(frameBytes + channel * bytesPerSample);
            }
            // Averaging instead of summing keeps the mix within the range of its channels: 0.5 and
            // -0.25 give 0.125.
            scratch[static_cast<std::size_t>(frame)] = sum / static_cast<float>(channelCount);
        }
        clip->Write(std::span<const float>(scratch.data(), static_cast<std::size_t>(chunk)));
        data += chunk * bytesPerFrame;
        frameCount -= chunk;
    }
}

float AudioClipWriterDevice::ReadSample(const char* sample) const {
    switch (sampleFormat) {
        case QAudioFormat::Float: {
            const float value = Load<float>(sample);
            // A broken driver must not put NaN or infinities into the analysis.
            return std::isfinite(value) ? value : 0.0f;
        }
        case QAudioFormat::Int16:
            return static_cast<float>(Load<std::int16_t>(sample)) / 32768.0f;
        case QAudioFormat::Int32:
            return static_cast<float>(static_cast<double>(Load<std::int32_t>(sample)) / 2147483648.0);
        // Unsigned samples have their silence at 128: 0 becomes -1, 128 becomes 0 and 255 about
        // 0.992.
        case QAudioFormat::UInt8:
            return (static_cast<float>(Load<std::uint8_t>(sample)) - 128.0f) / 128.0f;
        default:
            return 0.0f;
    }
}

}  // namespace vocarix
