#pragma once

#include <span>

namespace vocarix {

// One batch of new microphone samples: the recorder's one-second buffer itself (not a copy; valid
// only while the event is being delivered) and the index range of the newest samples. Consumers treat
// NewSamplesStartIndex (inclusive) to NewSamplesEndIndex (exclusive) as the new samples; the recorder
// sets the end index to length − 1.
class RecordingEvent {
public:
    RecordingEvent(std::span<float> micSamples, int newSamplesStartIndex, int newSamplesEndIndex)
        : micSamples(micSamples), newSamplesStartIndex(newSamplesStartIndex), newSamplesEndIndex(newSamplesEndIndex) {}

    std::span<float> MicSamples() const { return micSamples; }
    int NewSamplesStartIndex() const { return newSamplesStartIndex; }
    int NewSamplesEndIndex() const { return newSamplesEndIndex; }
    int NewSampleCount() const { return newSamplesEndIndex - newSamplesStartIndex; }

private:
    std::span<float> micSamples;
    int newSamplesStartIndex;
    int newSamplesEndIndex;
};

}  // namespace vocarix
