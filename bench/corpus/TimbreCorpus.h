#pragma once

#include "corpus/CorpusMelodies.h"

#include <string>
#include <vector>

namespace vocarix::corpus {

// A General MIDI patch the corpus renders its melodies with.
struct CorpusPatch {
    std::string name;
    int program = 0;  // 0-based General MIDI program number
};

// One audio file of the corpus and the MIDI file that holds its truth.
struct CorpusFile {
    std::string melody;
    std::string patch;
    int sampleRateHz = 0;
    std::string variant;  // "clean", "noise" (pink noise, 10 dB SNR) or "reverb" (a room)
    std::string midiPath;
    std::string wavPath;

    std::string Name() const;
};

// The accuracy corpus of real timbres: the melodies of CorpusMelodies written as MIDI files,
// rendered with FluidSynth through General MIDI voice patches, at 44100 and 48000 Hz, mono, peaks
// at −3 dBFS, each also degraded with sox: pink noise at 10 dB SNR (measured over the notes) and a
// room reverb. Nothing of it is kept in the repository: Make renders it into a folder on first use.
class TimbreCorpus {
public:
    static const std::vector<CorpusPatch>& Patches();
    static const std::vector<int>& SampleRates();
    static const std::vector<std::string>& Variants();
    static std::string DefaultSoundFontPath();

    explicit TimbreCorpus(std::string directory);

    // Every file of the corpus in report order (melody, patch, rate, variant).
    std::vector<CorpusFile> Files() const;
    // Renders what is missing (everything with remake); runs up to `jobs` programs at a time.
    // Raises std::runtime_error naming the command that failed or the program that is missing.
    void Make(const std::string& soundFontPath, int jobs, bool remake) const;

private:
    std::string directory;
};

}  // namespace vocarix::corpus
