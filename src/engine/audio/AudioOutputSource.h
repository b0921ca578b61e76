#pragma once

#include <chrono>
#include <memory>

#include "engine/audio/AudioClip.h"

class QAudioSink;

namespace vocarix {

class AudioClipReaderDevice;

// Plays a clip on the system's default audio output, for example the clip a microphone capture is
// filling, to monitor what the microphone hears. A looping clip plays until stopped, following the
// clip's write position a little behind it (put back there whenever the two clocks drift apart),
// so that a capture stays ahead of the playback; a clip that does not loop plays once from its
// start. Main-thread use.
class AudioOutputSource {
public:
    AudioOutputSource();
    ~AudioOutputSource();
    AudioOutputSource(const AudioOutputSource&) = delete;
    AudioOutputSource& operator=(const AudioOutputSource&) = delete;

    // Setting another clip stops the playback.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    // Whether playback continues at the start of the clip after its end; a capture's clip loops.
    void SetLoop(bool loop);
    bool GetLoop() const { return loop; }

    // Starts playing the clip; logs a warning and stays silent without a clip, without an output
    // device or when the device refuses the clip's format.
    void Play();
    void Stop();
    // True from Play until Stop, the end of a clip that does not loop, or an error of the output.
    bool IsPlaying() const;

    // How far playback of a looping clip stays behind its write position.
    static constexpr double MonitoringDelayInSeconds = 0.25;
    // How long past a clip's length and the sink's buffer a clip that does not loop counts as playing.
    static constexpr double EndMarginInSeconds = 0.5;

private:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    std::unique_ptr<AudioClipReaderDevice> reader;
    std::unique_ptr<QAudioSink> sink;
    std::chrono::steady_clock::time_point playStart;
};

}  // namespace vocarix
