#pragma once

#include <span>
#include <vector>

namespace vocarix {

// The amplitude of the spectrum of a stretch of samples (under a Hann window) at a few chosen
// frequencies, each by its own Goertzel filter over the whole stretch: where a detector needs to know
// whether a note's partials sound, and only then, this costs a few filters rather than a transform of
// the whole stretch. The periodicity of the samples blurs where the voices of a choir are detuned
// against each other (the later periods drift apart); the amplitudes of its partials do not.
//
// Work memory is allocated in the constructor for the longest stretch expected; a longer stretch
// grows it once. The window is computed anew when the length of the stretch changes.
class SpectrumProbe {
public:
    // Most frequencies one call of AmplitudesAt takes.
    static constexpr int MaxFrequencies = 12;

    explicit SpectrumProbe(int maxSampleCount = 2048);

    // Takes the stretch to examine (copied under the window, mean removed).
    void Prepare(std::span<const float> stretch);

    // The amplitude at each frequency (in cycles per sample, 0 to 0.5; at most MaxFrequencies of them)
    // into `amplitudes`, as many as there are frequencies. All 0 for a stretch shorter than two samples.
    void AmplitudesAt(std::span<const double> cyclesPerSample, std::span<double> amplitudes) const;

    // The amplitude of each partial near its frequency in `centres` (cycles per sample, any number of
    // them) into `peaks`: the largest of the frequency itself and the two relativeSpread either side of
    // it (a note sung a little off the pitch asked for). MaxFrequencies / 3 partials take one pass
    // over the stretch.
    void PeakAmplitudesNear(std::span<const double> centres, double relativeSpread, std::span<double> peaks) const;

private:
    std::vector<float> windowed;
    std::vector<float> window;
    int sampleCount = 0;
};

}  // namespace vocarix
