/*
 * Holds the checks and the error text that the microphone implementations share, so that they
 * refuse the same requests with the same messages.
 */
#include "engine/audio/IMicrophone.h"

#include <algorithm>

namespace vocarix {

// A device limit of 0 leaves only the general bound: 0 and 0 allow 1 to 384000 Hz, while 8000 and
// 48000 refuse 96000. Passing also guarantees that length times rate fits an int, at most 60 *
// 384000 = 23040000 samples, which callers rely on when they size the clip.
void IMicrophone::CheckCaptureRequest(const std::string& deviceName, int lengthInSeconds, int sampleRateInHz,
                                      int deviceMinSampleRateInHz, int deviceMaxSampleRateInHz) {
    if (lengthInSeconds < 1 || lengthInSeconds > MaxLengthInSeconds) {
        throw MicrophoneException("Cannot record '" + deviceName + "' into a clip of " +
                                  std::to_string(lengthInSeconds) + " seconds: the length must lie between 1 and " +
                                  std::to_string(MaxLengthInSeconds));
    }
    const int lowest = std::max(1, deviceMinSampleRateInHz);
    const int highest =
        deviceMaxSampleRateInHz > 0 ? std::min(MaxSampleRateInHz, deviceMaxSampleRateInHz) : MaxSampleRateInHz;
    if (sampleRateInHz < lowest || sampleRateInHz > highest) {
        throw MicrophoneException("Cannot record '" + deviceName + "' at " + std::to_string(sampleRateInHz) +
                                  " Hz: the rate must lie between " + std::to_string(lowest) + " and " +
                                  std::to_string(highest) + " Hz");
    }
}

// Returns the exception for the caller to throw. Names are joined by commas without spaces, and an
// empty list gives [].
MicrophoneException IMicrophone::UnknownDevice(const std::string& deviceName, const std::vector<std::string>& devices) {
    std::string list;
    for (const std::string& device : devices) {
        list += (list.empty() ? "" : ",") + device;
    }
    return MicrophoneException("Did not find microphone '" + deviceName + "'. Available microphones: [" + list + "]");
}

}  // namespace vocarix
