#pragma once

#include <aubio/aubio.h>

#include <map>
#include <span>
#include <string>

namespace vocarix::corpus {

// aubio's pitch detector ("yin", "yinfft", ...) as a peer of the app's detectors: it analyses the
// stretch the app's analysis frame would take from a range (the oldest power-of-two samples, 256 to
// 2048) behind the same noise gate. One aubio object per stretch length, made on first use.
class AubioPitchDetector {
public:
    AubioPitchDetector(std::string method, int sampleRateHz);
    ~AubioPitchDetector();
    AubioPitchDetector(const AubioPitchDetector&) = delete;
    AubioPitchDetector& operator=(const AubioPitchDetector&) = delete;

    // The frequency in Hz, or 0 for no pitch (too short, gated, or none found).
    float Analyze(std::span<const float> buffer, int startIndexInclusive, int endIndexExclusive,
                  int noiseSuppressionPercent);

private:
    struct Entry {
        aubio_pitch_t* pitch;
        fvec_t* input;
        fvec_t* output;
    };
    Entry& EntryFor(int sampleCount);

    std::string method;
    int sampleRateHz;
    std::map<int, Entry> bySampleCount;
};

}  // namespace vocarix::corpus
