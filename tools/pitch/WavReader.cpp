/*
 * Turns a RIFF/WAVE byte stream into mono floats in one forward pass, without seeking back. The
 * chunk loop steps over unrelated chunks until it has parsed a fmt chunk, and that format then
 * drives the decoding of the first data chunk, which ends the read. So fmt has to come before
 * data, and whatever follows the data is not looked at. The format is checked in full before a
 * sample is decoded, because the decoding relies on a supported sample size and a matching block
 * size.
 */
#include "WavReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace vocarix {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatIeeeFloat = 3;
// Not a sample format of its own: ParseFormat replaces it with the code in the sub-format field.
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Builds the value from single bytes, lowest first, so the result depends on neither the byte
// order nor the alignment rules of the machine: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t ReadUInt16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// The bytes are widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
// shifted by 24 would reach the sign bit.
std::uint32_t ReadUInt32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool ReadExactly(std::istream& input, unsigned char* bytes, std::size_t count) {
    input.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(input.gcount()) == count;
}

struct Format {
    std::uint16_t code = 0;
    int channelCount = 0;
    int sampleRateHz = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

Format ParseFormat(const std::vector<unsigned char>& chunk) {
    // The fields read below end with the two bytes at offset 14, hence 16.
    if (chunk.size() < 16) {
        throw WavFormatException("fmt chunk is too short (" + std::to_string(chunk.size()) + " bytes)");
    }
    Format format;
    format.code = ReadUInt16(&chunk[0]);
    format.channelCount = ReadUInt16(&chunk[2]);
    // Stays unsigned until the range check below: a value above the int range could turn negative
    // if it were converted first.
    const std::uint32_t sampleRate = ReadUInt32(&chunk[4]);
    format.blockAlign = ReadUInt16(&chunk[12]);
    format.bitsPerSample = ReadUInt16(&chunk[14]);
    if (format.code == FormatExtensible) {
        if (chunk.size() < 40) {
            throw WavFormatException("extensible fmt chunk is too short (" + std::to_string(chunk.size()) + " bytes)");
        }
        format.code = ReadUInt16(&chunk[24]);  // the first two bytes of the sub-format GUID
    }
    // Comes after the replacement above, so an extensible file is judged by its sub-format.
    if (format.code != FormatPcm && format.code != FormatIeeeFloat) {
        throw WavFormatException("unsupported sample format " + std::to_string(format.code) +
                                 " (only PCM and IEEE float)");
    }
    if (format.channelCount < 1 || format.channelCount > WavReader::MaxChannelCount) {
        throw WavFormatException("unsupported channel count " + std::to_string(format.channelCount));
    }
    if (sampleRate < 1 || sampleRate > static_cast<std::uint32_t>(WavReader::MaxSampleRateHz)) {
        throw WavFormatException("unsupported sample rate " + std::to_string(sampleRate) + " Hz (1 to " +
                                 std::to_string(WavReader::MaxSampleRateHz) + ")");
    }
    format.sampleRateHz = static_cast<int>(sampleRate);
    const bool supportedPcm = format.code == FormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                                                           format.bitsPerSample == 24 || format.bitsPerSample == 32);
    const bool supportedFloat =
        format.code == FormatIeeeFloat && (format.bitsPerSample == 32 || format.bitsPerSample == 64);
    if (!supportedPcm && !supportedFloat) {
        throw WavFormatException("unsupported " + std::string(format.code == FormatPcm ? "PCM" : "float") +
                                 " sample size of " + std::to_string(format.bitsPerSample) + " bits");
    }
    // Two channels of 24 bits need 2 * 3 = 6 bytes. Read divides by the block size and finds each
    // channel at a multiple of the sample's bytes, so a block size of 0 would break the division
    // and one too small would let channels reach into the next frame.
    if (format.blockAlign != format.channelCount * (format.bitsPerSample / 8)) {
        throw WavFormatException("block size " + std::to_string(format.blockAlign) + " does not match " +
                                 std::to_string(format.channelCount) + " channels of " +
                                 std::to_string(format.bitsPerSample) + " bits");
    }
    return format;
}

// Integers are divided by the size of their most negative value, so they run from −1 to just under
// 1: 16-bit −32768 gives −1.0 and 32767 about 0.99997. Finite floats pass unscaled and may lie
// outside that range.
double DecodeSample(const unsigned char* bytes, const Format& format) {
    if (format.code == FormatIeeeFloat) {
        double value = 0;
        if (format.bitsPerSample == 32) {
            float single;
            const std::uint32_t bits = ReadUInt32(bytes);
            // Copies the bit pattern; a cast would convert the integer's numeric value instead.
            std::memcpy(&single, &bits, sizeof single);
            value = single;
        } else {
            const std::uint64_t bits = static_cast<std::uint64_t>(ReadUInt32(bytes)) |
                                       (static_cast<std::uint64_t>(ReadUInt32(bytes + 4)) << 32);
            std::memcpy(&value, &bits, sizeof value);
        }
        return std::isfinite(value) ? value : 0.0;
    }
    switch (format.bitsPerSample) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives −1.0, 128 gives 0 and 255
            // about 0.992.
            return (static_cast<int>(bytes[0]) - 128) / 128.0;
        case 16:
            return static_cast<std::int16_t>(ReadUInt16(bytes)) / 32768.0;
        case 24: {
            std::int32_t value = static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16));
            // Extends the sign of the 24-bit value by hand: 0xFFFFFF is 16777215, less 16777216
            // gives −1.
            if (value & 0x800000) {
                value -= 0x1000000;
            }
            return value / 8388608.0;
        }
        // Only 32 bits can arrive here, as ParseFormat admits no other PCM size.
        default:
            return static_cast<std::int32_t>(ReadUInt32(bytes)) / 2147483648.0;
    }
}

}  // namespace

WavAudio WavReader::ReadFile(const std::string& path) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        throw WavFormatException("cannot open '" + path + "'");
    }
    return Read(input);
}

WavAudio WavReader::Read(std::istream& input) {
    std::array<unsigned char, 12> header{};
    if (!ReadExactly(input, header.data(), header.size()) || std::memcmp(header.data(), "RIFF", 4) != 0 ||
        std::memcmp(header.data() + 8, "WAVE", 4) != 0) {
        throw WavFormatException("not a RIFF/WAVE file");
    }

    std::optional<Format> format;
    while (true) {
        std::array<unsigned char, 8> chunkHeader{};
        // A stream that ends between chunks or inside a chunk header ends up here; whether a
        // format was seen decides the message.
        if (!ReadExactly(input, chunkHeader.data(), chunkHeader.size())) {
            throw WavFormatException(format ? "no data chunk" : "no fmt chunk");
        }
        const std::uint32_t chunkSize = ReadUInt32(chunkHeader.data() + 4);
        if (std::memcmp(chunkHeader.data(), "fmt ", 4) == 0) {
            // The size comes from the file and can be close to 4 GB, so it is limited before
            // memory is allocated for it.
            if (chunkSize > 4096) {
                throw WavFormatException("fmt chunk is too long (" + std::to_string(chunkSize) + " bytes)");
            }
            std::vector<unsigned char> chunk(chunkSize);
            if (!ReadExactly(input, chunk.data(), chunk.size())) {
                throw WavFormatException("fmt chunk is cut off");
            }
            format = ParseFormat(chunk);
            // RIFF pads chunks to an even length, and the size does not count the pad byte.
            if (chunkSize % 2 == 1) {
                input.ignore(1);
            }
            continue;
        }
        if (std::memcmp(chunkHeader.data(), "data", 4) != 0) {
            // A skip past the end of the stream is noticed by the next header read. The sum is
            // made in the wider streamsize: a chunk of 25 bytes skips 26.
            input.ignore(static_cast<std::streamsize>(chunkSize) + (chunkSize % 2));
            continue;
        }
        if (!format) {
            throw WavFormatException("data chunk before the fmt chunk");
        }

        WavAudio audio;
        audio.sampleRateHz = format->sampleRateHz;
        audio.channelCount = format->channelCount;
        audio.bitsPerSample = format->bitsPerSample;
        audio.isFloat = format->code == FormatIeeeFloat;
        const int bytesPerSample = format->bitsPerSample / 8;
        const std::size_t frameSize = static_cast<std::size_t>(format->blockAlign);
        std::uint64_t remainingBytes = chunkSize;
        // Read in blocks; a chunk size larger than the file (streaming writers) ends with the file.
        std::vector<unsigned char> block(frameSize * 4096);
        // Only whole frames are decoded; leftover bytes that do not fill one are dropped.
        while (remainingBytes >= frameSize) {
            const std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(remainingBytes / frameSize, 4096)) * frameSize;
            input.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(wanted));
            const std::size_t frames = static_cast<std::size_t>(input.gcount()) / frameSize;
            for (std::size_t frame = 0; frame < frames; ++frame) {
                double sum = 0;
                for (int channel = 0; channel < format->channelCount; ++channel) {
                    sum += DecodeSample(&block[frame * frameSize + static_cast<std::size_t>(channel * bytesPerSample)],
                                        *format);
                }
                // The average keeps full-scale channels within −1 to 1: 0.5 and −0.1 give 0.2.
                audio.monoSamples.push_back(static_cast<float>(sum / format->channelCount));
            }
            // A short block means the stream has ended, whatever the chunk size still promises.
            if (frames * frameSize < wanted) {
                break;
            }
            remainingBytes -= wanted;
        }
        return audio;
    }
}

}  // namespace vocarix
