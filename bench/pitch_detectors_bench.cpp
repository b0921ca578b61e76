// Cost of one analysis of the app's pitch detectors (DYWA, CAMD) beside aubio's YIN and YIN-FFT on the
// same buffers: sung-like tones (harmonics, vibrato) at several pitches, 44100 Hz. The "InPinkNoise"
// rows analyse pink noise alone, where DYWA finds no candidate period and searches the sung range;
// the "AtNoteChanges" rows a short melody in a room, stretch after stretch, where every fourth
// stretch holds the end of a note and the start of the next (DYWA then looks for the new note under
// the held one).
//
// Counters: on the DYWA and CAMD rows, yin_x and yinfft_x say how many times faster than aubio's YIN
// and YIN-FFT one analysis is (timed in the same run, interleaved); allocs_per_analysis counts heap
// allocations inside the measured analyses.
#include "core/audio/CamdAudioSamplesAnalyzer.h"
#include "core/audio/DywaAudioSamplesAnalyzer.h"

#include <aubio/aubio.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

namespace {

std::atomic<long long> allocationCount{0};

}  // namespace

// Counts heap allocations of the whole program; the benchmarks read the count around their loops.
// (GCC cannot see that the replaced operator new pairs with the replaced delete.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* pointer = std::malloc(size == 0 ? 1 : size)) {
        return pointer;
    }
    throw std::bad_alloc();
}
void operator delete(void* pointer) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    std::free(pointer);
}

namespace {

using namespace vocarix;

constexpr int SampleRateHz = 44100;
constexpr int BufferCount = 16;

// A sung vowel: fundamental with decaying harmonics, 5.5 Hz vibrato of ±40 cents, slight noise.
std::vector<float> SungTone(double frequencyHz, int sampleCount, unsigned seed) {
    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    double phase = seed * 0.37;
    unsigned noise = seed * 2654435761u + 1;
    for (int i = 0; i < sampleCount; ++i) {
        const double t = static_cast<double>(i) / SampleRateHz;
        const double vibrato = std::pow(2.0, 0.4 / 12 * std::sin(2 * std::numbers::pi * 5.5 * t + seed));
        phase += 2 * std::numbers::pi * frequencyHz * vibrato / SampleRateHz;
        double value = 0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic) {
            value += std::sin(harmonic * phase) / (harmonic * harmonic * 0.7 + 0.3);
        }
        noise = noise * 1664525u + 1013904223u;
        value += ((noise >> 9) / 8388608.0 - 0.5) * 0.02;
        samples[static_cast<std::size_t>(i)] = static_cast<float>(0.3 * value);
    }
    return samples;
}

// Pink-ish noise (three leaky integrators of white noise) with a peak of about 0.3.
std::vector<float> PinkNoise(int sampleCount, unsigned seed) {
    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    unsigned noise = seed * 2654435761u + 1;
    double b0 = 0;
    double b1 = 0;
    double b2 = 0;
    for (float& sample : samples) {
        noise = noise * 1664525u + 1013904223u;
        const double white = (noise >> 9) / 8388608.0 - 0.5;
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        sample = static_cast<float>(0.15 * (b0 + b1 + b2 + white * 0.1848));
    }
    return samples;
}

// Four notes sung one after another (MIDI 55, 59, 62, 57), each four stretches of stretchCount
// samples long: the next note begins a quarter into the last stretch of the one before, which rings
// on in the room (dying away over 80 ms) while the new one swells in over 30 ms. The stretches in
// order, BufferCount of them: every fourth one holds the end of a note and the start of the next.
std::vector<std::vector<float>> NoteChanges(int stretchCount) {
    constexpr std::array<int, 4> Notes = {55, 59, 62, 57};
    constexpr int StretchesPerNote = BufferCount / static_cast<int>(Notes.size());
    const int total = stretchCount * BufferCount;
    std::vector<double> mix(static_cast<std::size_t>(total), 0.0);
    for (std::size_t n = 0; n < Notes.size(); ++n) {
        const std::vector<float> tone =
            SungTone(440 * std::pow(2.0, (Notes[n] - 69) / 12.0), total, static_cast<unsigned>(n));
        const double start = n == 0 ? 0 : (static_cast<double>(n) * StretchesPerNote - 0.75) * stretchCount;
        const double end = (static_cast<double>(n + 1) * StretchesPerNote - 0.75) * stretchCount;
        for (int i = static_cast<int>(start); i < total; ++i) {
            const double t = static_cast<double>(i);
            const double swellingIn = n == 0 ? 1 : std::min(1.0, (t - start) / SampleRateHz / 0.03);
            const double dyingAway = t < end ? 1 : std::exp(-(t - end) / SampleRateHz / 0.08);
            mix[static_cast<std::size_t>(i)] += swellingIn * dyingAway * tone[static_cast<std::size_t>(i)];
        }
    }
    std::vector<std::vector<float>> stretches;
    for (int b = 0; b < BufferCount; ++b) {
        stretches.emplace_back(mix.begin() + static_cast<std::ptrdiff_t>(b) * stretchCount,
                               mix.begin() + static_cast<std::ptrdiff_t>(b + 1) * stretchCount);
    }
    return stretches;
}

enum class ESignal { SungTones, PinkNoise, NoteChanges };

// The same buffers for every detector: BufferCount tones between MIDI 45 and 80, BufferCount
// stretches of noise, or the consecutive stretches of NoteChanges.
const std::vector<std::vector<float>>& Buffers(int sampleCount, ESignal signal = ESignal::SungTones) {
    static std::vector<std::vector<std::vector<float>>> cache(3 * 4097);
    auto& buffers = cache[static_cast<std::size_t>(sampleCount + static_cast<int>(signal) * 4097)];
    if (buffers.empty()) {
        if (signal == ESignal::NoteChanges) {
            buffers = NoteChanges(sampleCount);
            return buffers;
        }
        for (int i = 0; i < BufferCount; ++i) {
            const double midiNote = 45 + (i * 35.0) / (BufferCount - 1);
            buffers.push_back(signal == ESignal::PinkNoise ? PinkNoise(sampleCount, static_cast<unsigned>(i))
                                                           : SungTone(440 * std::pow(2.0, (midiNote - 69) / 12),
                                                                      sampleCount, static_cast<unsigned>(i)));
        }
    }
    return buffers;
}

// aubio's pitch object with its input vectors prepared once per buffer.
class AubioPitch {
public:
    AubioPitch(const char* method, int sampleCount, ESignal signal = ESignal::SungTones)
        : pitch(new_aubio_pitch(method, static_cast<uint_t>(sampleCount), static_cast<uint_t>(sampleCount),
                                SampleRateHz)),
          output(new_fvec(1)) {
        for (const std::vector<float>& buffer : Buffers(sampleCount, signal)) {
            fvec_t* input = new_fvec(static_cast<uint_t>(sampleCount));
            for (int i = 0; i < sampleCount; ++i) {
                input->data[i] = buffer[static_cast<std::size_t>(i)];
            }
            inputs.push_back(input);
        }
    }
    ~AubioPitch() {
        for (fvec_t* input : inputs) {
            del_fvec(input);
        }
        del_fvec(output);
        del_aubio_pitch(pitch);
    }
    AubioPitch(const AubioPitch&) = delete;
    AubioPitch& operator=(const AubioPitch&) = delete;

    float Analyze(int bufferIndex) {
        aubio_pitch_do(pitch, inputs[static_cast<std::size_t>(bufferIndex)], output);
        return output->data[0];
    }

private:
    aubio_pitch_t* pitch;
    fvec_t* output;
    std::vector<fvec_t*> inputs;
};

template <class Analyzer>
class VocarixPitch {
public:
    VocarixPitch(int sampleCount, ESignal signal)
        : analyzer(SampleRateHz, 2048), buffers(Buffers(sampleCount, signal)) {}

    int Analyze(int bufferIndex) {
        std::vector<float>& buffer = buffers[static_cast<std::size_t>(bufferIndex)];
        const auto result = analyzer.ProcessAudioSamples(buffer, 0, static_cast<int>(buffer.size()), 1, 5);
        return result ? result->MidiNote() : -1;
    }

private:
    Analyzer analyzer;
    std::vector<std::vector<float>> buffers;  // a copy: the analysis may change samples in place
};

// Seconds per analysis of `analyze`, over `rounds` passes through all buffers.
double SecondsPerAnalysis(const std::function<void(int)>& analyze, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < BufferCount; ++i) {
            analyze(i);
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (rounds * BufferCount);
}

template <class Analyzer>
void RunVocarix(benchmark::State& state, ESignal signal) {
    const int sampleCount = static_cast<int>(state.range(0));
    VocarixPitch<Analyzer> detector(sampleCount, signal);
    int index = 0;
    const long long allocationsBefore = allocationCount.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.Analyze(index));
        index = (index + 1) % BufferCount;
    }
    const long long allocations = allocationCount.load() - allocationsBefore;
    state.counters["allocs_per_analysis"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));

    // The peers on the same buffers, interleaved with this detector so that all three see the same
    // machine state; the best of several rounds of each.
    AubioPitch yin("yin", sampleCount, signal);
    AubioPitch yinFft("yinfft", sampleCount, signal);
    double own = 1e9;
    double yinSeconds = 1e9;
    double yinFftSeconds = 1e9;
    const int rounds = sampleCount >= 2048 ? 4 : 16;
    for (int repetition = 0; repetition < 5; ++repetition) {
        own = std::min(own, SecondsPerAnalysis([&](int i) { benchmark::DoNotOptimize(detector.Analyze(i)); }, rounds));
        yinSeconds =
            std::min(yinSeconds, SecondsPerAnalysis([&](int i) { benchmark::DoNotOptimize(yin.Analyze(i)); }, rounds));
        yinFftSeconds = std::min(
            yinFftSeconds, SecondsPerAnalysis([&](int i) { benchmark::DoNotOptimize(yinFft.Analyze(i)); }, rounds));
    }
    state.counters["yin_x"] = yinSeconds / own;
    state.counters["yinfft_x"] = yinFftSeconds / own;
}

template <class Analyzer>
void BM_Vocarix(benchmark::State& state) {
    RunVocarix<Analyzer>(state, ESignal::SungTones);
}

template <class Analyzer>
void BM_VocarixInPinkNoise(benchmark::State& state) {
    RunVocarix<Analyzer>(state, ESignal::PinkNoise);
}

template <class Analyzer>
void BM_VocarixAtNoteChanges(benchmark::State& state) {
    RunVocarix<Analyzer>(state, ESignal::NoteChanges);
}

void BM_AubioYin(benchmark::State& state) {
    AubioPitch yin("yin", static_cast<int>(state.range(0)));
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yin.Analyze(index));
        index = (index + 1) % BufferCount;
    }
}

void BM_AubioYinFft(benchmark::State& state) {
    AubioPitch yinFft("yinfft", static_cast<int>(state.range(0)));
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yinFft.Analyze(index));
        index = (index + 1) % BufferCount;
    }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Vocarix<DywaAudioSamplesAnalyzer>)->Name("Dywa")->Apply(Sizes);
BENCHMARK(BM_Vocarix<CamdAudioSamplesAnalyzer>)->Name("Camd")->Apply(Sizes);
BENCHMARK(BM_VocarixInPinkNoise<DywaAudioSamplesAnalyzer>)
    ->Name("DywaInPinkNoise")
    ->Arg(2048)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VocarixAtNoteChanges<DywaAudioSamplesAnalyzer>)
    ->Name("DywaAtNoteChanges")
    ->Arg(2048)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AubioYin)->Name("AubioYin")->Apply(Sizes);
BENCHMARK(BM_AubioYinFft)->Name("AubioYinFft")->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
