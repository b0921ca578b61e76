/*
 * Records from the system's audio inputs into clips, with one capture per device name. Start picks
 * a format, then builds the audio source and its writer in the capture thread; End stops and
 * deletes them there. The main thread owns the map of captures and waits for each piece of work it
 * hands over, while the atomic failed flag reports errors back. A failed capture stays in the map
 * until End, so its position can still be read.
 */
#include "engine/audio/QtMicrophone.h"

#include <QAudioSource>
#include <QCoreApplication>
#include <QMediaDevices>

#include <algorithm>
#include <atomic>
#include <utility>

#include "core/logging/Console.h"
#include "engine/audio/AudioClipWriterDevice.h"

namespace vocarix {

namespace {

std::string ErrorText(QAudio::Error error) {
    switch (error) {
        case QAudio::NoError:
            return "no error";
        case QAudio::OpenError:
            return "the device could not be opened";
        case QAudio::IOError:
            return "reading from the device failed";
        case QAudio::UnderrunError:
            return "the device delivered no data in time";
        case QAudio::FatalError:
            return "the audio backend failed";
    }
    return "unknown error";
}

std::string FormatName(QAudioFormat::SampleFormat sampleFormat) {
    switch (sampleFormat) {
        case QAudioFormat::Float:
            return "Float";
        case QAudioFormat::Int16:
            return "Int16";
        case QAudioFormat::Int32:
            return "Int32";
        case QAudioFormat::UInt8:
            return "UInt8";
        default:
            return "unknown";
    }
}

}  // namespace

// A running capture. source and writer live in the capture thread and are made and deleted there.
struct QtMicrophone::Capture {
    // Tells whether the device is still present; the description used for lookup need not be
    // unique.
    QByteArray deviceId;
    // Shared with the caller of Start, so the samples outlive the capture.
    std::shared_ptr<AudioClip> clip;
    // Raw pointers, because destroying a Capture in the main thread must not delete these objects;
    // End does so in the capture thread. Both stay null until the source has started without an
    // error.
    QAudioSource* source = nullptr;
    AudioClipWriterDevice* writer = nullptr;
    // Set in the capture thread when the backend stops the capture with an error.
    std::atomic<bool> failed{false};
};

QtMicrophone::QtMicrophone() : captureContext(std::make_unique<QObject>()) {
    // Must come before the thread starts: throwing later would destroy a running QThread, which
    // aborts the program.
    if (!QCoreApplication::instance()) {
        throw MicrophoneException("The microphone needs a Qt application object");
    }
    captureThread.setObjectName("MicrophoneCapture");
    // The move has to be made from the thread the object currently belongs to, so it happens here
    // and not in the new thread.
    captureContext->moveToThread(&captureThread);
    captureThread.start(QThread::TimeCriticalPriority);
    QObject::connect(&mediaDevices, &QMediaDevices::audioInputsChanged, &mediaDevices,
                     [this] { StopCapturesOfMissingDevices(); });
    // Only sets the interval. Start runs the timer and End stops it with the last capture, so no
    // polling happens while nothing records.
    deviceCheck.setInterval(DeviceCheckIntervalInMillis);
    QObject::connect(&deviceCheck, &QTimer::timeout, &deviceCheck, [this] { StopCapturesOfMissingDevices(); });
}

QtMicrophone::~QtMicrophone() {
    // Each End removes its entry, which ends the loop. The capture thread's event loop must still
    // be running, or the blocking calls in End would never return.
    while (!captures.empty()) {
        End(captures.begin()->first);
    }
    captureThread.quit();
    captureThread.wait();
}

std::vector<std::string> QtMicrophone::GetDevices() const {
    std::vector<std::string> names;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        names.push_back(device.description().toStdString());
    }
    return names;
}

bool QtMicrophone::GetDeviceCaps(const std::string& deviceName, int& minSampleRateInHz, int& maxSampleRateInHz) const {
    std::optional<QAudioDevice> device = FindDevice(deviceName);
    if (!device) {
        minSampleRateInHz = 0;
        maxSampleRateInHz = 0;
        return false;
    }
    ToDeviceCaps(device->minimumSampleRate(), device->maximumSampleRate(), device->preferredFormat().sampleRate(),
                 minSampleRateInHz, maxSampleRateInHz);
    return true;
}

// One open end is enough to distrust the range. For a preferred rate of 48000, 1 to 384000 becomes
// 48000 and 48000, and so does 8000 to 384000; 8000 to 48000 stays as it is.
void QtMicrophone::ToDeviceCaps(int backendMinSampleRateInHz, int backendMaxSampleRateInHz, int preferredSampleRateInHz,
                                int& minSampleRateInHz, int& maxSampleRateInHz) {
    const bool open = backendMinSampleRateInHz <= 1 || backendMaxSampleRateInHz >= MaxSampleRateInHz;
    if (!open) {
        minSampleRateInHz = backendMinSampleRateInHz;
        maxSampleRateInHz = backendMaxSampleRateInHz;
        return;
    }
    const bool preferredUsable = preferredSampleRateInHz > 0 && preferredSampleRateInHz <= MaxSampleRateInHz;
    minSampleRateInHz = preferredUsable ? preferredSampleRateInHz : 0;
    maxSampleRateInHz = preferredUsable ? preferredSampleRateInHz : 0;
}

// The first candidate that passes wins, so their order is the order of preference. The list must
// stay within what AudioClipWriterDevice::CanConvert accepts, or the writer would refuse the
// chosen format.
QAudioFormat QtMicrophone::ChooseFormat(const QAudioDevice& device, int sampleRateInHz) {
    QAudioFormat format;
    format.setSampleRate(sampleRateInHz);
    format.setChannelCount(std::max(1, device.minimumChannelCount()));
    const QList<QAudioFormat::SampleFormat> supported = device.supportedSampleFormats();
    for (QAudioFormat::SampleFormat candidate :
         {QAudioFormat::Float, QAudioFormat::Int16, QAudioFormat::Int32, QAudioFormat::UInt8}) {
        format.setSampleFormat(candidate);
        if (supported.contains(candidate) && device.isFormatSupported(format)) {
            return format;
        }
    }
    throw MicrophoneException("The microphone '" + device.description().toStdString() +
                              "' offers no sample format that can be recorded at " + std::to_string(sampleRateInHz) +
                              " Hz with " + std::to_string(format.channelCount()) + " channels");
}

std::shared_ptr<AudioClip> QtMicrophone::Start(const std::string& deviceName, bool loop, int lengthInSeconds,
                                               int sampleRateInHz) {
    // Comes before every check, so a Start that throws has still ended the previous capture.
    End(deviceName);
    std::optional<QAudioDevice> device = FindDevice(deviceName);
    if (!device) {
        throw UnknownDevice(deviceName, GetDevices());
    }
    // Uses the backend's own range, not the one GetDeviceCaps reports: where the backend resamples
    // from 1 to 384000 Hz, 44100 passes although the caps may name only 48000.
    CheckCaptureRequest(deviceName, lengthInSeconds, sampleRateInHz, device->minimumSampleRate(),
                        device->maximumSampleRate());
    const QAudioFormat format = ChooseFormat(*device, sampleRateInHz);

    auto capture = std::make_unique<Capture>();
    capture->deviceId = device->id();
    capture->clip = std::make_shared<AudioClip>(lengthInSeconds * sampleRateInHz, sampleRateInHz, loop);
    // Carries a failure out of the capture thread, since an exception must not travel through Qt's
    // event loop. The throw follows below, in the calling thread.
    std::string error;
    RunInCaptureThread([&] {
        try {
            // The writer is declared first so that it is destroyed last: on an early return or
            // exception the source goes before the device it writes into.
            auto writer = std::make_unique<AudioClipWriterDevice>(capture->clip, format);
            auto source = std::make_unique<QAudioSource>(*device, format);
            QAudioSource* sourceInThread = source.get();
            // Stays valid when the unique_ptr moves into the map, because the Capture itself does
            // not move. End deletes the source before the Capture is freed.
            std::atomic<bool>* failed = &capture->failed;
            QObject::connect(
                sourceInThread, &QAudioSource::stateChanged, sourceInThread,
                [sourceInThread, failed, deviceName](QAudio::State state) {
                    const QAudio::Error sourceError = sourceInThread->error();
                    // An ordinary stop carries no error and is ignored. The exchange lets only the
                    // first failure log, and keeps this silent when StopCapturesOfMissingDevices
                    // has already set the flag.
                    if (state == QAudio::StoppedState && sourceError != QAudio::NoError && !failed->exchange(true)) {
                        Console::LogError("Recording with '" + deviceName + "' stopped: " + ErrorText(sourceError));
                    }
                });
            source->start(writer.get());
            if (source->error() != QAudio::NoError) {
                error = ErrorText(source->error());
                return;
            }
            capture->source = source.release();
            capture->writer = writer.release();
        } catch (const std::exception& exception) {
            error = exception.what();
        }
    });
    if (!error.empty()) {
        throw MicrophoneException("Cannot record '" + deviceName + "' at " + std::to_string(sampleRateInHz) + " Hz (" +
                                  std::to_string(format.channelCount()) + " channels of " +
                                  FormatName(format.sampleFormat()) + " samples): " + error);
    }
    std::shared_ptr<AudioClip> clip = capture->clip;
    captures[deviceName] = std::move(capture);
    deviceCheck.start();
    return clip;
}

bool QtMicrophone::IsRecording(const std::string& deviceName) const {
    auto capture = captures.find(deviceName);
    return capture != captures.end() && !capture->second->failed.load() && !capture->second->clip->IsFull();
}

int QtMicrophone::GetPosition(const std::string& deviceName) const {
    auto capture = captures.find(deviceName);
    return capture == captures.end() ? 0 : capture->second->clip->GetWritePosition();
}

void QtMicrophone::End(const std::string& deviceName) {
    auto found = captures.find(deviceName);
    if (found == captures.end()) {
        return;
    }
    std::unique_ptr<Capture> capture = std::move(found->second);
    // The destructor passes the map's own key, so deviceName may be gone after this line and must
    // not be used below.
    captures.erase(found);
    if (captures.empty()) {
        deviceCheck.stop();
    }
    // Waits for the capture thread, so the source no longer writes to the clip once End returns.
    // The source is deleted before the writer it points to.
    RunInCaptureThread([&] {
        if (capture->source) {
            capture->source->stop();
        }
        delete capture->source;
        delete capture->writer;
    });
}

// Leaves stopped captures in the map, which keeps this iteration valid and the position readable
// until End.
void QtMicrophone::StopCapturesOfMissingDevices() {
    const QList<QAudioDevice> devices = QMediaDevices::audioInputs();
    for (auto& [deviceName, capture] : captures) {
        const bool listed = std::any_of(devices.begin(), devices.end(),
                                        [&](const QAudioDevice& device) { return device.id() == capture->deviceId; });
        // The order matters: the flag is set only for a device that is not listed, and a capture
        // that had already failed is not reported twice.
        if (listed || capture->failed.exchange(true)) {
            continue;
        }
        Console::LogWarning("Recording with '" + deviceName + "' stopped: the device is no longer available");
        Capture* stopped = capture.get();
        RunInCaptureThread([stopped] {
            if (stopped->source) {
                stopped->source->stop();
            }
        });
    }
}

// Of several devices with the same description, the first listed is taken.
std::optional<QAudioDevice> QtMicrophone::FindDevice(const std::string& deviceName) const {
    const QString description = QString::fromStdString(deviceName);
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        if (device.description() == description) {
            return device;
        }
    }
    return std::nullopt;
}

// Blocks until the work is done, which is why callers may capture locals by reference. A blocking
// call from the capture thread to itself would deadlock, so there the work runs directly.
void QtMicrophone::RunInCaptureThread(const std::function<void()>& work) {
    if (QThread::currentThread() == &captureThread) {
        work();
        return;
    }
    QMetaObject::invokeMethod(captureContext.get(), work, Qt::BlockingQueuedConnection);
}

}  // namespace vocarix
