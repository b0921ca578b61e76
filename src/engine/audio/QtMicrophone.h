#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/IMicrophone.h"

namespace vocarix {

// The microphone capture on Qt Multimedia. Devices are the audio inputs of QMediaDevices, named by
// their description, and the list is read anew on every call, so devices that come and go are seen.
//
// Every capture runs on one capture thread of its own with an event loop: QAudioSource delivers its
// data through the event loop of the thread it lives in, and the main thread may be blocked (the
// recorder waits there for the first samples). The QAudioSource writes into an AudioClipWriterDevice,
// which converts the frames to mono float and fills the capture's clip; the main thread only reads
// the clip's write position and samples. A capture whose device leaves the list stops (the system
// would otherwise carry its stream over to another microphone); the main thread's event loop checks
// the list twice a second, as not every backend announces changes. Needs an application object.
class QtMicrophone final : public IMicrophone {
public:
    QtMicrophone();
    ~QtMicrophone() override;
    QtMicrophone(const QtMicrophone&) = delete;
    QtMicrophone& operator=(const QtMicrophone&) = delete;

    std::vector<std::string> GetDevices() const override;
    // Backends that resample report an open range (PulseAudio: 1 to 384000 Hz) that says nothing of
    // the device; for such a range the device's preferred rate is reported as minimum and maximum.
    bool GetDeviceCaps(const std::string& deviceName, int& minSampleRateInHz, int& maxSampleRateInHz) const override;
    std::shared_ptr<AudioClip> Start(const std::string& deviceName, bool loop, int lengthInSeconds,
                                     int sampleRateInHz) override;
    bool IsRecording(const std::string& deviceName) const override;
    int GetPosition(const std::string& deviceName) const override;
    void End(const std::string& deviceName) override;

    // The rule of GetDeviceCaps on the numbers the backend gives: a range that reaches down to 1 Hz or
    // up to MaxSampleRateInHz is open and becomes the preferred rate at both ends (or 0 and 0, any
    // rate, without a preferred rate); any other range is the device's own.
    static void ToDeviceCaps(int backendMinSampleRateInHz, int backendMaxSampleRateInHz, int preferredSampleRateInHz,
                             int& minSampleRateInHz, int& maxSampleRateInHz);

    // The format to capture the device in at the rate: as few channels as it gives, float samples if
    // it has them, else 16-bit, 32-bit or 8-bit integers. Throws MicrophoneException if none fits.
    static QAudioFormat ChooseFormat(const QAudioDevice& device, int sampleRateInHz);

private:
    struct Capture;

    std::optional<QAudioDevice> FindDevice(const std::string& deviceName) const;
    void RunInCaptureThread(const std::function<void()>& work);
    void StopCapturesOfMissingDevices();

    QThread captureThread;
    // Lives in the capture thread; work is queued to that thread through it.
    std::unique_ptr<QObject> captureContext;
    std::map<std::string, std::unique_ptr<Capture>> captures;
    QMediaDevices mediaDevices;
    QTimer deviceCheck;
    static constexpr int DeviceCheckIntervalInMillis = 500;
};

}  // namespace vocarix
