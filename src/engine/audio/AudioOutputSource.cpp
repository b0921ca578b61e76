#include "engine/audio/AudioOutputSource.h"

#include <QAudioSink>
#include <QMediaDevices>

#include <chrono>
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
    playStart = std::chrono::steady_clock::now();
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
    if (!sink || sink->state() != QAudio::ActiveState) {
        return false;
    }
    if (loop || !reader->IsFinished()) {
        return true;
    }
    // The sink does not always report its end on a busy sound server: once the whole clip has been
    // handed over, it is out by the time its length and the sink's buffer have played.
    const QAudioFormat& format = sink->format();
    const double bufferInSeconds =
        format.bytesPerFrame() > 0 && format.sampleRate() > 0
            ? static_cast<double>(sink->bufferSize()) / format.bytesPerFrame() / format.sampleRate()
            : 0.0;
    const double clipInSeconds = static_cast<double>(clip->GetLengthInSamples()) / clip->GetFrequencyInHz();
    const std::chrono::duration<double> played = std::chrono::steady_clock::now() - playStart;
    return played.count() < clipInSeconds + bufferInSeconds + EndMarginInSeconds;
}

}  // namespace vocarix
