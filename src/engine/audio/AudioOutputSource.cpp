#include "engine/audio/AudioOutputSource.h"

#include <QAudioSink>
#include <QMediaDevices>

#include <cmath>
#include <utility>

#include "core/logging/Console.h"
#include "engine/audio/AudioClipReaderDevice.h"

namespace vocarix {

AudioOutputSource::AudioOutputSource() = default;

AudioOutputSource::~AudioOutputSource() {
    Stop();
}

void AudioOutputSource::SetClip(std::shared_ptr<AudioClip> newClip) {
    if (newClip != clip) {
        Stop();
        clip = std::move(newClip);
    }
}

void AudioOutputSource::SetLoop(bool newLoop) {
    loop = newLoop;
}

void AudioOutputSource::Play() {
    Stop();
    if (!clip) {
        Console::LogWarning("Cannot play audio: the audio output source has no clip");
        return;
    }
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        Console::LogWarning("Cannot play audio: there is no audio output device");
        return;
    }
    QAudioFormat format;
    format.setSampleRate(clip->GetFrequencyInHz());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (!output.isFormatSupported(format)) {
        Console::LogWarning("Cannot play audio: the output '" + output.description().toStdString() +
                            "' does not play mono float samples at " + std::to_string(clip->GetFrequencyInHz()) +
                            " Hz");
        return;
    }
    // A looping clip is a capture's ring: playback follows its writer this far behind.
    const auto delayInSamples =
        loop ? static_cast<std::int64_t>(std::lround(MonitoringDelayInSeconds * clip->GetFrequencyInHz())) : 0;
    reader = std::make_unique<AudioClipReaderDevice>(clip, loop, delayInSamples);
    sink = std::make_unique<QAudioSink>(output, format);
    sink->start(reader.get());
    if (sink->error() != QAudio::NoError) {
        Console::LogWarning("Cannot play audio on '" + output.description().toStdString() + "'");
        Stop();
    }
}

void AudioOutputSource::Stop() {
    if (sink) {
        sink->stop();
    }
    sink.reset();
    reader.reset();
}

bool AudioOutputSource::IsPlaying() const {
    // The sink turns idle when a clip that does not loop has run out and its last samples are out.
    return sink && sink->state() == QAudio::ActiveState;
}

}  // namespace vocarix
