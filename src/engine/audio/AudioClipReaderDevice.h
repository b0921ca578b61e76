#pragma once

#include <QIODevice>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vocarix {

// The device a QAudioSink pulls float samples from. A clip that does not loop is read once, from its
// start to its end. A looping clip, the ring a capture fills, is followed: reading stays
// delayInSamples behind the capture's write position, and is put back there whenever it would
// overtake the writer or fall so far behind that the writer overwrites what it is about to read
// (the sink's clock and the capture's never run at exactly the same rate, so without this the
// playback drifts across the write position and plays a second-old stretch).
class AudioClipReaderDevice : public QIODevice {
public:
    AudioClipReaderDevice(std::shared_ptr<AudioClip> clip, bool loop, std::int64_t delayInSamples = 0);

    bool IsFinished() const { return !loop && readPosition >= clip->GetLengthInSamples(); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // How often a looping read was put back behind the writer.
    int GetResynchronizationCount() const { return resynchronizationCount; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override { return -1; }

private:
    // For a looping clip: the next sample to read, counted like the clip's written samples.
    void FollowWriter(std::int64_t count);

    std::shared_ptr<AudioClip> clip;
    bool loop;
    std::int64_t delayInSamples;
    std::int64_t readPosition;
    int resynchronizationCount = 0;
    std::vector<float> scratch;
    static constexpr std::size_t ScratchInSamples = 4096;
};

}  // namespace vocarix
