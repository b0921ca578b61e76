/*
 * Runs one of aubio's pitch methods on the oldest part of a sample range and returns the
 * frequency, or 0 for none. Analyze shortens the range to a power of two, applies the noise gate
 * and then copies the samples into the aubio objects that EntryFor keeps for that length. The
 * destructor frees those objects.
 */
#include "corpus/AubioPitchDetector.h"

#include "core/audio/AbstractAudioSamplesAnalyzer.h"

#include <algorithm>
#include <utility>

namespace vocarix::corpus {

AubioPitchDetector::AubioPitchDetector(std::string method, int sampleRateHz)
    : method(std::move(method)), sampleRateHz(sampleRateHz) {}

AubioPitchDetector::~AubioPitchDetector() {
    for (auto& [sampleCount, entry] : bySampleCount) {
        del_fvec(entry.input);
        del_fvec(entry.output);
        del_aubio_pitch(entry.pitch);
    }
}

AubioPitchDetector::Entry& AubioPitchDetector::EntryFor(int sampleCount) {
    auto found = bySampleCount.find(sampleCount);
    if (found == bySampleCount.end()) {
        // Window and hop size are equal, so each call passes aubio a complete window.
        const auto size = static_cast<uint_t>(sampleCount);
        Entry entry{new_aubio_pitch(method.c_str(), size, size, static_cast<uint_t>(sampleRateHz)), new_fvec(size),
                    new_fvec(1)};
        found = bySampleCount.emplace(sampleCount, entry).first;
    }
    // References into a std::map stay valid when further lengths are added later.
    return found->second;
}

float AubioPitchDetector::Analyze(std::span<const float> buffer, int startIndexInclusive, int endIndexExclusive,
                                  int noiseSuppressionPercent) {
    int n = endIndexExclusive - startIndexInclusive;
    if (n < AbstractAudioSamplesAnalyzer::MinSampleLength) {
        return 0;
    }
    n = std::min(AbstractAudioSamplesAnalyzer::PreviousPowerOfTwo(n), 2048);
    if (!AbstractAudioSamplesAnalyzer::IsAboveNoiseSuppressionThreshold(
            buffer, startIndexInclusive, startIndexInclusive + n, noiseSuppressionPercent)) {
        return 0;
    }
    Entry& entry = EntryFor(n);
    std::copy_n(buffer.begin() + startIndexInclusive, n, entry.input->data);
    aubio_pitch_do(entry.pitch, entry.input, entry.output);
    // Turns a negative output into the 0 that means no pitch.
    return std::max(entry.output->data[0], 0.0f);
}

}  // namespace vocarix::corpus
