/*
 * Encodes float samples in the chosen sample format and writes them with a matching header as a
 * WAV file. The samples are packed into one buffer first, because the header in front of them
 * states their size; header and samples are then joined in a second buffer and written in one go.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vocarix::audiotest {

enum class EWavSampleFormat { Pcm8, Pcm16, Pcm24, Pcm32, Float32 };

// Writes mono samples (−1 to 1) as a WAV file, every channel carrying the same samples.
inline void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRateHz,
                     EWavSampleFormat format, int channelCount = 1) {
    const int bits = format == EWavSampleFormat::Pcm8    ? 8
                     : format == EWavSampleFormat::Pcm16 ? 16
                     : format == EWavSampleFormat::Pcm24 ? 24
                                                         : 32;
    const int bytesPerSample = bits / 8;
    std::vector<unsigned char> data;
    // Stores the low byte first. Negative values arrive in two's complement, so cutting them to
    // byteCount bytes keeps their meaning: -1 in 3 bytes is FF FF FF.
    auto put = [&data](std::uint64_t value, int byteCount) {
        for (int i = 0; i < byteCount; ++i) {
            data.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
        }
    };
    for (float sample : samples) {
        for (int channel = 0; channel < channelCount; ++channel) {
            // Keeps the integer formats from overflowing. A NaN becomes 1, as fmin returns its
            // other argument.
            const double clamped = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(sample)));
            switch (format) {
                case EWavSampleFormat::Pcm8:
                    // 8-bit WAV samples are unsigned around 128: -1, 0 and 1 become 1, 128 and
                    // 255.
                    put(static_cast<std::uint64_t>(std::lround(clamped * 127) + 128), 1);
                    break;
                case EWavSampleFormat::Pcm16:
                    put(static_cast<std::uint64_t>(std::lround(clamped * 32767)), 2);
                    break;
                case EWavSampleFormat::Pcm24:
                    put(static_cast<std::uint64_t>(std::lround(clamped * 8388607)), 3);
                    break;
                case EWavSampleFormat::Pcm32:
                    put(static_cast<std::uint64_t>(std::llround(clamped * 2147483647.0)), 4);
                    break;
                case EWavSampleFormat::Float32: {
                    std::uint32_t bitsOfFloat;
                    // Copies the bits of the unclamped sample, so values beyond 1 survive in this
                    // format.
                    std::memcpy(&bitsOfFloat, &sample, sizeof bitsOfFloat);
                    put(bitsOfFloat, 4);
                    break;
                }
            }
        }
    }
    std::vector<unsigned char> file;
    auto append = [&file](const void* bytes, std::size_t count) {
        const auto* begin = static_cast<const unsigned char*>(bytes);
        file.insert(file.end(), begin, begin + count);
    };
    auto appendInt = [&file](std::uint32_t value, int byteCount) {
        for (int i = 0; i < byteCount; ++i) {
            file.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
        }
    };
    append("RIFF", 4);
    // Counts everything after this field: 36 bytes of headers plus the data, so 236 for 100 mono
    // samples of 16 bits.
    appendInt(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()), 4);
    append("WAVE", 4);
    append("fmt ", 4);
    appendInt(16, 4);
    // The format code is 3 for IEEE float and 1 for integer PCM.
    appendInt(format == EWavSampleFormat::Float32 ? 3 : 1, 2);
    appendInt(static_cast<std::uint32_t>(channelCount), 2);
    appendInt(static_cast<std::uint32_t>(sampleRateHz), 4);
    // Multiplied in 64 bits because an int would overflow: 2000000000 Hz in 16-bit mono gives
    // 4000000000 bytes per second.
    appendInt(static_cast<std::uint32_t>(static_cast<std::uint64_t>(sampleRateHz) * channelCount * bytesPerSample), 4);
    // The size of one sample across all channels, such as 8 for two channels of 32 bits.
    appendInt(static_cast<std::uint32_t>(channelCount * bytesPerSample), 2);
    appendInt(static_cast<std::uint32_t>(bits), 2);
    append("data", 4);
    appendInt(static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

}  // namespace vocarix::audiotest
