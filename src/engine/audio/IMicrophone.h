#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MicrophoneException.h"

namespace vocarix {

// The microphone capture of the platform: the recording devices, what rates they record at, and
// captures that fill a clip while the caller polls the write position. Devices are known by their
// name, the description the system lists them under (for example "VirtualMic"). Every method is
// called from the main thread; the clip a capture fills may be read from any thread.
class IMicrophone {
public:
    virtual ~IMicrophone() = default;

    // The names of the recording devices as the system lists them now.
    virtual std::vector<std::string> GetDevices() const = 0;

    // The lowest and highest rate in Hz at which the device records; 0 and 0 mean any rate.
    // Returns false, with both set to 0, for a device that is not listed.
    virtual bool GetDeviceCaps(const std::string& deviceName, int& minSampleRateInHz, int& maxSampleRateInHz) const = 0;

    // Starts capturing the device into a new clip of lengthInSeconds at sampleRateInHz, looping or
    // not; a capture already running on the device is ended first. Throws MicrophoneException when
    // the capture cannot start.
    virtual std::shared_ptr<AudioClip> Start(const std::string& deviceName, bool loop, int lengthInSeconds,
                                             int sampleRateInHz) = 0;

    // True while a capture on the device delivers samples: started, not ended, not failed, and, for a
    // clip that does not loop, not yet full.
    virtual bool IsRecording(const std::string& deviceName) const = 0;

    // The write position of the device's capture in its clip (0 until the first samples arrive, and
    // for a device without a capture).
    virtual int GetPosition(const std::string& deviceName) const = 0;

    // Ends the device's capture; its clip keeps the samples it has. Nothing happens without one.
    virtual void End(const std::string& deviceName) = 0;

    // Bounds of every capture: beyond them a clip would take absurd amounts of memory.
    static constexpr int MaxSampleRateInHz = 384000;
    static constexpr int MaxLengthInSeconds = 60;

protected:
    // Throws MicrophoneException for a length or rate outside the bounds above or outside the
    // device's own range (minimum and maximum, each 0 for no limit).
    static void CheckCaptureRequest(const std::string& deviceName, int lengthInSeconds, int sampleRateInHz,
                                    int deviceMinSampleRateInHz, int deviceMaxSampleRateInHz);
    // The error for a device that is not in the list.
    static MicrophoneException UnknownDevice(const std::string& deviceName, const std::vector<std::string>& devices);
};

}  // namespace vocarix
