#pragma once

#include <QAudioFormat>
#include <QIODevice>

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vocarix {

// The device a QAudioSource writes its raw frames into: converts them to float (Float, Int16, Int32
// or UInt8 samples), mixes the channels down to mono and writes the result into a clip. Frames may
// arrive split at any byte. It is the audio path of a capture: it allocates nothing after
// construction, takes no lock and emits no signal. It is open for writing from construction on.
class AudioClipWriterDevice : public QIODevice {
public:
    // Throws MicrophoneException for a format it cannot convert.
    AudioClipWriterDevice(std::shared_ptr<AudioClip> clip, const QAudioFormat& format);

    static bool CanConvert(QAudioFormat::SampleFormat sampleFormat);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Converts whole frames from data into the scratch buffer and writes them to the clip.
    void WriteFrames(const char* data, qint64 frameCount);
    float ReadSample(const char* sample) const;

    static constexpr qint64 ChunkInFrames = 1024;
    static constexpr int MaxFrameSizeInBytes = 64;

    std::shared_ptr<AudioClip> clip;
    QAudioFormat::SampleFormat sampleFormat;
    int channelCount;
    int bytesPerSample;
    int bytesPerFrame;
    std::vector<float> scratch;
    // The beginning of a frame split between two writes.
    std::vector<char> partialFrame;
    int partialFrameSizeInBytes = 0;
};

}  // namespace vocarix
