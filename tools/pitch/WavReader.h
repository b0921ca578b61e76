#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vocarix {

// A WAV file read for analysis: its format and its samples mixed down to mono floats (−1 to 1).
struct WavAudio {
    int sampleRateHz = 0;
    int channelCount = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    std::vector<float> monoSamples;
};

class WavFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads RIFF/WAVE files with PCM samples of 8 (unsigned), 16, 24 or 32 bits, or IEEE floats of 32 or
// 64 bits, plain or in the extensible format, any number of channels (averaged to mono) and any rate
// up to MaxSampleRateHz. Malformed files raise WavFormatException with the reason; a data chunk that
// claims more bytes than the file holds is read as far as the file goes; non-finite float samples
// read as 0.
class WavReader {
public:
    static constexpr int MaxSampleRateHz = 768000;
    static constexpr int MaxChannelCount = 256;

    static WavAudio ReadFile(const std::string& path);
    static WavAudio Read(std::istream& input);
};

}  // namespace vocarix
