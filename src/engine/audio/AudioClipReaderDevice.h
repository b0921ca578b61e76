#pragma once

#include <QIODevice>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vocarix {

// The device a QAudioSink pulls float samples from: reads a clip from a start position on, around
// and around when looping, else once up to the clip's end.
class AudioClipReaderDevice : public QIODevice {
public:
    AudioClipReaderDevice(std::shared_ptr<AudioClip> clip, bool loop, std::int64_t startPosition);

    bool IsFinished() const { return !loop && readPosition >= clip->GetLengthInSamples(); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override { return -1; }

private:
    std::shared_ptr<AudioClip> clip;
    bool loop;
    std::int64_t readPosition;
    std::vector<float> scratch;
    static constexpr std::size_t ScratchInSamples = 4096;
};

}  // namespace vocarix
