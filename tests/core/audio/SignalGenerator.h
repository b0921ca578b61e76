#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

namespace vocarix::audiotest {

// A sine of the given frequency and amplitude, sample i at time i / sampleRateHz.
inline std::vector<float> Sine(double frequencyHz, int sampleRateHz, int sampleCount, double amplitude = 0.5,
                               double phase = 0) {
    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) {
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequencyHz * i / sampleRateHz + phase));
    }
    return samples;
}

// A steady voiced sound: harmonic h (from 1) of f0 with amplitudes[h - 1], the phases spread by the
// seed, normalised to an RMS of 1.
inline std::vector<double> HarmonicTone(double f0, const std::vector<double>& amplitudes, int sampleRateHz,
                                        int sampleCount, unsigned seed) {
    std::vector<double> samples(static_cast<std::size_t>(sampleCount));
    double sumOfSquares = 0;
    for (int i = 0; i < sampleCount; ++i) {
        const double phase = 2 * std::numbers::pi * f0 * i / sampleRateHz;
        double value = 0;
        for (std::size_t h = 0; h < amplitudes.size(); ++h) {
            value += amplitudes[h] * std::sin(static_cast<double>(h + 1) * phase + 0.7 * seed * static_cast<double>(h));
        }
        samples[static_cast<std::size_t>(i)] = value;
        sumOfSquares += value * value;
    }
    const double rms = std::sqrt(sumOfSquares / sampleCount);
    for (double& sample : samples) {
        sample /= rms;
    }
    return samples;
}

// Pink-ish noise (−3 dB per octave from a few Hz up) of RMS about 1, the same for the same seed on
// every platform (std::mt19937 is fully specified; the distributions of <random> are not).
inline std::vector<double> PinkNoise(int sampleCount, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<double> samples(static_cast<std::size_t>(sampleCount));
    double b0 = 0;
    double b1 = 0;
    double b2 = 0;
    for (double& sample : samples) {
        double white = 0;  // about normal: a sum of four uniforms, centred and scaled to variance 1
        for (int k = 0; k < 4; ++k) {
            white += static_cast<double>(random()) / 4294967295.0;
        }
        white = (white - 2) * std::sqrt(3.0);
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        sample = (b0 + b1 + b2 + white * 0.1848) * 0.2;
    }
    return samples;
}

// A stretch of 2048 samples at 44100 Hz: a harmonic tone (HarmonicTone, phases spread by toneSeed) in
// pink noise (PinkNoise of noiseSeed) at noiseToSignal of its RMS, the sum scaled by 0.3.
inline std::vector<float> ToneInNoise(double f0, const std::vector<double>& amplitudes, unsigned toneSeed,
                                      unsigned noiseSeed, double noiseToSignal) {
    const std::vector<double> tone = HarmonicTone(f0, amplitudes, 44100, 2048, toneSeed);
    const std::vector<double> noise = PinkNoise(2048, noiseSeed);
    std::vector<float> samples(tone.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.3 * (tone[i] + noiseToSignal * noise[i]));
    }
    return samples;
}

// The note before a leap at leapSample (44100 Hz) dying away with the given time constant (0: it
// ends at once) while the note after swells in over 30 ms, with noise at noiseGain, scaled by 0.3.
inline std::vector<float> LeapMix(const std::vector<double>& before, const std::vector<double>& after,
                                  const std::vector<double>& noise, double noiseGain, int reverberationMillis,
                                  int leapSample) {
    std::vector<float> samples(before.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = (static_cast<double>(i) - leapSample) / 44100;
        const double dyingAway = t < 0 ? 1 : reverberationMillis > 0 ? std::exp(-t * 1000 / reverberationMillis) : 0;
        const double swellingIn = t < 0 ? 0 : std::min(1.0, t / 0.03);
        samples[i] = static_cast<float>(0.3 * (dyingAway * before[i] + swellingIn * after[i] + noiseGain * noise[i]));
    }
    return samples;
}

// A choir on f0: three copies of a harmonic tone of the given amplitudes detuned by −detuneCents, 0
// and +detuneCents (phases spread by firstSeed, firstSeed + 1 and firstSeed + 2), a third of each,
// sampleCount samples at 44100 Hz.
inline std::vector<double> DetunedChoir(double f0, const std::vector<double>& amplitudes, int sampleCount,
                                        double detuneCents, unsigned firstSeed) {
    std::vector<double> choir(static_cast<std::size_t>(sampleCount), 0.0);
    for (int copy = -1; copy <= 1; ++copy) {
        const std::vector<double> voice = HarmonicTone(f0 * std::pow(2.0, detuneCents * copy / 1200), amplitudes, 44100,
                                                       sampleCount, firstSeed + static_cast<unsigned>(copy + 1));
        for (std::size_t i = 0; i < choir.size(); ++i) {
            choir[i] += voice[i] / 3;
        }
    }
    return choir;
}

// A held note for leapBeat stretches of 2048 samples (and leapSampleInBeat samples more), then a leap
// to another note in a reverberant room: the held note dies away with the given time constant (0: it
// ends at once) while the new one swells in over 30 ms, with pink noise at noiseGain of the notes'
// level; `beats` stretches in all.
inline std::vector<float> LeapInAReverberantRoom(double fromHz, double toHz, int reverberationMillis, int leapBeat,
                                                 int beats, double noiseGain = 0, unsigned noiseSeed = 1,
                                                 const std::vector<double>& amplitudes = {0.6, 1, 0.5, 0.3, 0.2},
                                                 int leapSampleInBeat = 0) {
    constexpr int Beat = 2048;
    return LeapMix(HarmonicTone(fromHz, amplitudes, 44100, Beat * beats, 3),
                   HarmonicTone(toHz, amplitudes, 44100, Beat * beats, 5), PinkNoise(Beat * beats, noiseSeed),
                   noiseGain, reverberationMillis, leapBeat * Beat + leapSampleInBeat);
}

// LeapInAReverberantRoom in a room that absorbs high frequencies sooner: from the leap on, the held
// note rings on from 0.7 of its level (the room's share of it, its direct sound gone), partial h dying
// away over fundamentalReverberationMillis / h², its fundamental longest. Both notes have the RMS of
// 1 HarmonicTone gives them.
inline std::vector<float> LeapInADampingRoom(double fromHz, double toHz, int fundamentalReverberationMillis,
                                             int leapBeat, int beats, double noiseGain, unsigned noiseSeed,
                                             const std::vector<double>& amplitudes, int leapSampleInBeat = 0) {
    constexpr int Beat = 2048;
    constexpr double RingingShare = 0.7;
    const int sampleCount = Beat * beats;
    double sumOfSquares = 0;
    for (const double amplitude : amplitudes) {
        sumOfSquares += amplitude * amplitude / 2;
    }
    const double rms = std::sqrt(sumOfSquares);
    const std::vector<double> after = HarmonicTone(toHz, amplitudes, 44100, sampleCount, 5);
    const std::vector<double> noise = PinkNoise(sampleCount, noiseSeed);
    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = (static_cast<double>(i) - leapBeat * Beat - leapSampleInBeat) / 44100;
        const double phase = 2 * std::numbers::pi * fromHz * static_cast<double>(i) / 44100;
        double before = 0;
        for (std::size_t h = 0; h < amplitudes.size(); ++h) {
            const double partial = static_cast<double>(h + 1);
            const double dyingAway =
                t < 0 ? 1 : RingingShare * std::exp(-t * 1000 * partial * partial / fundamentalReverberationMillis);
            before += dyingAway * amplitudes[h] * std::sin(partial * phase + 2.1 * static_cast<double>(h));
        }
        const double swellingIn = t < 0 ? 0 : std::min(1.0, t / 0.03);
        samples[i] = static_cast<float>(0.3 * (before / rms + swellingIn * after[i] + noiseGain * noise[i]));
    }
    return samples;
}

// The equal-tempered frequency of a MIDI note (69: A4 at 440 Hz).
inline double NoteFrequency(int midiNote) {
    return 440 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A note of NotesInAReverberantRoom, and the sample it begins at.
struct SungNote {
    int midiNote;
    int startSample;
};

// Notes sung one after another in a reverberant room, each a harmonic tone of the given amplitudes
// from its start sample on: it swells in over 30 ms and dies away with the given time constant (0: it
// ends at once) once the next one has begun; pink noise at noiseGain of the notes' level; sampleCount
// samples at 44100 Hz.
inline std::vector<float> NotesInAReverberantRoom(const std::vector<SungNote>& notes, int sampleCount,
                                                  int reverberationMillis, double noiseGain, unsigned noiseSeed,
                                                  const std::vector<double>& amplitudes) {
    std::vector<double> mix(static_cast<std::size_t>(sampleCount), 0.0);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const std::vector<double> tone = HarmonicTone(NoteFrequency(notes[n].midiNote), amplitudes, 44100, sampleCount,
                                                      static_cast<unsigned>(n + 3));
        const double start = notes[n].startSample;
        const double end = n + 1 < notes.size() ? notes[n + 1].startSample : sampleCount;
        for (std::size_t i = static_cast<std::size_t>(notes[n].startSample); i < mix.size(); ++i) {
            const double t = static_cast<double>(i);
            const double swellingIn = std::min(1.0, (t - start) / 44100 / 0.03);
            const double dyingAway = t < end ? 1
                                     : reverberationMillis > 0
                                         ? std::exp(-(t - end) / 44100 * 1000 / reverberationMillis)
                                         : 0;
            mix[i] += swellingIn * dyingAway * tone[i];
        }
    }
    const std::vector<double> noise = PinkNoise(sampleCount, noiseSeed);
    std::vector<float> samples(mix.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.3 * (mix[i] + noiseGain * noise[i]));
    }
    return samples;
}

// A choir singing f0 in pink noise: copies of a harmonic tone detuned by −detuneCents, 0 and
// +detuneCents, and the noise at noiseToSignal of its RMS, scaled to a peak of about 0.3.
inline std::vector<float> ChoirInNoise(double f0, const std::vector<double>& amplitudes, unsigned seed,
                                       double noiseToSignal, double detuneCents = 12) {
    const std::vector<double> choir = DetunedChoir(f0, amplitudes, 2048, detuneCents, seed * 3);
    double sumOfSquares = 0;
    for (double value : choir) {
        sumOfSquares += value * value;
    }
    const double rms = std::sqrt(sumOfSquares / static_cast<double>(choir.size()));
    const std::vector<double> noise = PinkNoise(2048, seed * 7919 + 17);
    std::vector<float> samples(2048);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.1 * (choir[i] / rms + noiseToSignal * noise[i]));
    }
    return samples;
}

// A choir leaping from one note to another in a reverberant room: each note three copies of a
// harmonic tone of the given amplitudes detuned by −detuneCents, 0 and +detuneCents, the note before
// sung for leapStretch stretches of 2048 samples and dying away with the given time constant (0: it
// ends at once) while the new one swells in over 30 ms; pink noise at noiseGain of the notes' RMS;
// `stretches` stretches at 44100 Hz in all.
inline std::vector<float> ChoirLeapInAReverberantRoom(double fromHz, double toHz, int reverberationMillis,
                                                      int leapStretch, int stretches, double noiseGain, unsigned seed,
                                                      const std::vector<double>& amplitudes, double detuneCents = 12) {
    const int sampleCount = 2048 * stretches;
    return LeapMix(DetunedChoir(fromHz, amplitudes, sampleCount, detuneCents, seed * 3),
                   DetunedChoir(toHz, amplitudes, sampleCount, detuneCents, seed * 5 + 1),
                   PinkNoise(sampleCount, seed * 11 + 1), noiseGain, reverberationMillis, 2048 * leapStretch);
}

// A note held over `stretches` stretches of 2048 samples at 44100 Hz, its partials at levelsDb (from
// the fundamental on), whose 2nd partial grows momentGain times for about one stretch centred on
// stretch `momentStretch` (from 600 samples before it to 600 after; −1: never), as the detuned voices
// of a choir meeting in phase on it make it; with pink noise at noiseToSignal of its RMS. With
// leapStretch ≥ 0 the note leaps an octave up at the start of that stretch instead (same partials).
inline std::vector<float> HeldNoteWithAMomentOfItsSecondPartial(double f0, const std::vector<double>& levelsDb,
                                                                int momentStretch, double momentGain, int stretches,
                                                                unsigned seed, double noiseToSignal,
                                                                int leapStretch = -1) {
    const int sampleCount = 2048 * stretches;
    const double momentStart = 2048.0 * momentStretch - 600;
    const double momentEnd = 2048.0 * (momentStretch + 1) + 600;
    std::vector<double> note(static_cast<std::size_t>(sampleCount), 0.0);
    for (std::size_t h = 0; h < levelsDb.size(); ++h) {
        const double amplitude = std::pow(10.0, levelsDb[h] / 20);
        const double phase = 0.7 * seed * static_cast<double>(h);
        for (int i = 0; i < sampleCount; ++i) {
            double gain = 1;
            if (h == 1 && momentStretch >= 0 && i > momentStart && i < momentEnd) {
                gain += (momentGain - 1) *
                        std::sqrt(std::sin(std::numbers::pi * (i - momentStart) / (momentEnd - momentStart)));
            }
            const double f = leapStretch >= 0 && i >= 2048 * leapStretch ? 2 * f0 : f0;
            note[static_cast<std::size_t>(i)] +=
                gain * amplitude * std::sin(2 * std::numbers::pi * f * static_cast<double>(h + 1) * i / 44100 + phase);
        }
    }
    double sumOfSquares = 0;
    for (double value : note) {
        sumOfSquares += value * value;
    }
    const double rms = std::sqrt(sumOfSquares / sampleCount);
    const std::vector<double> noise = PinkNoise(sampleCount, seed * 31 + 7);
    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.1 * (note[i] / rms + noiseToSignal * noise[i]));
    }
    return samples;
}

// Harmonic amplitudes of three voiced timbres: the 2nd and 3rd partials stronger than the
// fundamental, a strong fundamental, and the 2nd partial the strongest.
inline const std::vector<std::vector<double>>& ThreeTimbres() {
    static const std::vector<std::vector<double>> timbres = {
        {0.3, 1, 0.8, 0.5, 0.4, 0.3, 0.2}, {1, 0.4, 0.25, 0.1}, {0.5, 1, 0.9, 0.4, 0.3}};
    return timbres;
}

// Harmonic amplitudes of an "a" sung at f0: resonances near 700, 1220 and 2600 Hz.
inline std::vector<double> VowelA(double f0) {
    std::vector<double> amplitudes;
    for (double frequency = f0; frequency < 4000; frequency += f0) {
        double amplitude = 0;
        for (const auto& [centre, bandwidth, gain] :
             {std::tuple{700.0, 130.0, 1.0}, std::tuple{1220.0, 170.0, 0.6}, std::tuple{2600.0, 250.0, 0.3}}) {
            amplitude += gain / (1 + std::pow((frequency - centre) / bandwidth, 2));
        }
        amplitudes.push_back(amplitude);
    }
    return amplitudes;
}

}  // namespace vocarix::audiotest
