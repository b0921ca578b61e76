/*
 * Feeds raw PCM bytes to a device that converts them to mono float samples and stores them in an
 * AudioClip. The parameterised test encodes known values in the row's format, writes the bytes in
 * pieces of the row's size and compares the clip's last lap with the averages computed alongside.
 * Value, AppendSample and the expected mix have to agree, since the comparison rests on each value
 * surviving its encoding. The other tests cover non-finite floats and constructor arguments that
 * are refused.
 */
#include "engine/audio/AudioClipWriterDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/MicrophoneException.h"

using namespace vocarix;

namespace {

struct FormatCase {
    // Also becomes the suffix of the generated test name, so it must be unique among the rows and
    // made of letters and digits.
    std::string name;
    QAudioFormat::SampleFormat sampleFormat;
    int channelCount;
    // Bytes handed to the device per write; frames end up split at every possible byte.
    qint64 writeSizeInBytes;
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
};

// Values that every format holds exactly: multiples of 1/128 in [-1, 1).
float Value(int frame, int channel) {
    // Frame 0, channel 1 gives (50 % 256 - 128) / 128 = -0.609375. The channel step of 50 makes
    // the channels of a frame differ, so dropping or swapping one in the mix shows up.
    return static_cast<float>(((frame * 7 + channel * 50) % 256) - 128) / 128.0f;
}

void AppendSample(std::vector<char>& bytes, QAudioFormat::SampleFormat sampleFormat, float value) {
    // Appends the sample's in-memory bytes, so the stream has the byte order of the machine
    // running the test.
    auto append = [&bytes](const auto sample) {
        const auto* raw = reinterpret_cast<const char*>(&sample);
        bytes.insert(bytes.end(), raw, raw + sizeof(sample));
    };
    switch (sampleFormat) {
        case QAudioFormat::Float:
            append(value);
            break;
        case QAudioFormat::Int16:
            // The largest value is 127/128, which scales to 32512 and fits; -1 maps to -32768. So
            // no clamping is needed, and the same holds for the other integer formats.
            append(static_cast<std::int16_t>(std::lround(value * 32768.0f)));
            break;
        case QAudioFormat::Int32:
            append(static_cast<std::int32_t>(std::llround(static_cast<double>(value) * 2147483648.0)));
            break;
        case QAudioFormat::UInt8:
            // Unsigned samples are centred on 128: -0.609375 becomes 50, and 0 becomes 128.
            append(static_cast<std::uint8_t>(std::lround(value * 128.0f + 128.0f)));
            break;
        default:
            FAIL() << "no encoder for the format";
    }
}

QAudioFormat Format(QAudioFormat::SampleFormat sampleFormat, int channelCount) {
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(channelCount);
    format.setSampleFormat(sampleFormat);
    return format;
}

class AudioClipWriterDeviceFormatTest : public ::testing::TestWithParam<FormatCase> {};

}  // namespace

TEST_P(AudioClipWriterDeviceFormatTest, ConvertsAndMixesDownFramesSplitAtAnyByte) {
    const FormatCase& row = GetParam();
    constexpr int FrameCount = 2500;
    std::vector<char> bytes;
    std::vector<float> expected;
    for (int frame = 0; frame < FrameCount; ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < row.channelCount; ++channel) {
            AppendSample(bytes, row.sampleFormat, Value(frame, channel));
            sum += Value(frame, channel);
        }
        // The mono sample is the mean of the channels, not their sum, so it stays in [-1, 1).
        expected.push_back(sum / static_cast<float>(row.channelCount));
    }
    // Shorter than the 2500 frames on purpose: the writes go around twice and end at position 2500
    // - 2 * 1031 = 438.
    auto clip = std::make_shared<AudioClip>(1031, 44100, true);
    AudioClipWriterDevice device(clip, Format(row.sampleFormat, row.channelCount));

    for (std::size_t offset = 0; offset < bytes.size();) {
        const auto size = std::min<qint64>(row.writeSizeInBytes, static_cast<qint64>(bytes.size() - offset));
        // The device must report the whole piece as taken even when it ends inside a frame. The
        // loop passes each byte once, so the device has to keep the incomplete frame for the next
        // write.
        ASSERT_EQ(device.write(bytes.data() + offset, size), size);
        offset += static_cast<std::size_t>(size);
    }

    EXPECT_EQ(clip->GetWrittenSampleCount(), FrameCount);
    std::vector<float> lastLap(1031);
    // Copying a full lap from the write position starts with the oldest sample still held.
    clip->CopySamples(clip->GetWritePosition(), lastLap);
    for (std::size_t i = 0; i < lastLap.size(); ++i) {
        // The lap begins at expected[2500 - 1031], which is frame 1469. The tolerance covers
        // rounding in the three-channel mean.
        ASSERT_NEAR(lastLap[i], expected[FrameCount - lastLap.size() + i], 1e-6) << "sample " << i;
    }
}

// FloatMonoWhole passes its 10000 bytes in one write. The odd sizes cut frames at shifting places:
// 3-byte writes against 4-byte Int32 frames end 3, 2, 1 and then 0 bytes into a frame.
INSTANTIATE_TEST_SUITE_P(Formats, AudioClipWriterDeviceFormatTest,
                         ::testing::Values(FormatCase{"FloatMonoWhole", QAudioFormat::Float, 1, 1 << 20},
                                           FormatCase{"FloatMonoOddBytes", QAudioFormat::Float, 1, 7},
                                           FormatCase{"FloatThreeChannels", QAudioFormat::Float, 3, 1001},
                                           FormatCase{"Int16StereoSingleBytes", QAudioFormat::Int16, 2, 1},
                                           FormatCase{"Int16StereoOddBytes", QAudioFormat::Int16, 2, 4099},
                                           FormatCase{"Int32MonoOddBytes", QAudioFormat::Int32, 1, 3},
                                           FormatCase{"Int32StereoLargeWrites", QAudioFormat::Int32, 2, 64 * 1024 + 5},
                                           FormatCase{"UInt8StereoOddBytes", QAudioFormat::UInt8, 2, 5}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(AudioClipWriterDeviceTest, TurnsBrokenFloatSamplesIntoSilence) {
    // Four samples fill the clip exactly, so copying from offset 0 returns them in the order
    // written.
    auto clip = std::make_shared<AudioClip>(4, 44100, true);
    AudioClipWriterDevice device(clip, Format(QAudioFormat::Float, 1));
    const float samples[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 0.5f};

    device.write(reinterpret_cast<const char*>(samples), sizeof(samples));

    std::vector<float> copy(4);
    clip->CopySamples(0, copy);
    // NaN and both infinities become 0, and the finite sample after them is untouched.
    EXPECT_EQ(copy, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.5f}));
}

TEST(AudioClipWriterDeviceTest, RefusesFormatsItCannotConvert) {
    auto clip = std::make_shared<AudioClip>(4, 44100, true);
    EXPECT_THROW(AudioClipWriterDevice(clip, Format(QAudioFormat::Unknown, 1)), MicrophoneException);
    EXPECT_THROW(AudioClipWriterDevice(clip, Format(QAudioFormat::Float, 0)), MicrophoneException);
    EXPECT_THROW(AudioClipWriterDevice(nullptr, Format(QAudioFormat::Float, 1)), MicrophoneException);
}
