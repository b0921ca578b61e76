#include "core/network/SongPositionEstimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/logging/Console.h"
#include "core/song/BpmUtils.h"
#include "core/util/NumberUtils.h"

namespace vocarix {

namespace {

// A double beyond the float range becomes an infinity of its sign (the plain conversion would be
// undefined behaviour).
float ToFloat(double value) {
    constexpr double LargestFloat = std::numeric_limits<float>::max();
    if (value > LargestFloat) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -LargestFloat) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace

SongPositionEstimator::SongPositionEstimator() : receivedPositionInSongTimes(PositionHistoryLength) {}

void SongPositionEstimator::ResetPositionInSong() {
    Console::Log("Resetting position in song");
    songMeta.reset();
    bestPositionInSongData.reset();
    receivedPositionInSongTimes.Clear();
    lastAnalyzedBeat = NoBeat;
}

double SongPositionEstimator::GetEstimatedPositionInSongInMillis(std::int64_t nowInMillis) const {
    if (!HasPositionInSong()) {
        Console::LogWarning("GetEstimatedPositionInSongInMillis called without position in song");
        return 0;
    }
    return bestPositionInSongData->EstimatedPositionInSongInMillis(nowInMillis);
}

const PositionInSongData& SongPositionEstimator::HandlePositionInSong(float songBpm, float songGap,
                                                                      double positionInSongInMillis,
                                                                      std::int64_t nowInMillis) {
    receivedPositionInSongTimes.PushBack(PositionInSongData(positionInSongInMillis, nowInMillis));

    SongMeta newSongMeta;
    newSongMeta.SetBpm(songBpm);
    newSongMeta.SetGap(songGap);
    songMeta.emplace(std::move(newSongMeta));

    // Still based on the best position chosen before this message.
    const int beat = GetBeatAt(GetEstimatedPositionInSongInMillis(nowInMillis));
    if (beat < lastAnalyzedBeat) {
        // The song position moved back: the beats after it are analysed and sent again.
        lastAnalyzedBeat = beat;
    }

    // Oldest first; a later entry wins only with a strictly smaller error, so ties go to the older.
    std::size_t bestIndex = 0;
    float bestTimeError = GetTimeError(receivedPositionInSongTimes[0], receivedPositionInSongTimes, nowInMillis);
    for (std::size_t i = 1; i < receivedPositionInSongTimes.Count(); ++i) {
        const float timeError = GetTimeError(receivedPositionInSongTimes[i], receivedPositionInSongTimes, nowInMillis);
        // NaN never wins, and a NaN best loses to any number.
        if (timeError < bestTimeError || (std::isnan(bestTimeError) && !std::isnan(timeError))) {
            bestIndex = i;
            bestTimeError = timeError;
        }
    }
    bestPositionInSongData = receivedPositionInSongTimes[bestIndex];
    return *bestPositionInSongData;
}

float SongPositionEstimator::GetTimeError(const PositionInSongData& entry,
                                          const CircularBuffer<PositionInSongData>& history, std::int64_t nowInMillis) {
    const double entryEstimate = entry.EstimatedPositionInSongInMillis(nowInMillis);
    double timeError = 0;
    for (const PositionInSongData& other : history) {
        if (other.UnixTimeInMillisWhenReceivedPositionInSong == entry.UnixTimeInMillisWhenReceivedPositionInSong) {
            continue;
        }
        timeError += std::abs(entryEstimate - other.EstimatedPositionInSongInMillis(nowInMillis));
    }
    return ToFloat(timeError);
}

bool SongPositionEstimator::ResetIfStale(std::int64_t nowInMillis) {
    if (!HasPositionInSong()) {
        return false;
    }
    if (bestPositionInSongData->UnixTimeInMillisWhenReceivedPositionInSong + StalePositionTimeoutInMillis <
        nowInMillis) {
        ResetPositionInSong();
        return true;
    }
    return false;
}

void SongPositionEstimator::HandleRecordingStarted(std::int64_t nowInMillis) {
    if (!HasPositionInSong()) {
        return;
    }
    lastAnalyzedBeat = GetBeatAt(GetEstimatedPositionInSongInMillis(nowInMillis));
    Console::Log("HandleRecordingStatusChanged - lastAnalyzedBeat: " + std::to_string(lastAnalyzedBeat));
}

int SongPositionEstimator::GetBeatAt(double positionInSongInMillis) const {
    if (!songMeta) {
        return 0;
    }
    return NumberUtils::TruncateToInt(BpmUtils::MillisecondInSongToBeat(*songMeta, positionInSongInMillis));
}

int SongPositionEstimator::GetLastCompletedBeatAt(double positionInSongInMillis) const {
    if (!songMeta) {
        return NoBeat;
    }
    // Floored, not truncated: at beat -0.5 the beat in progress is -1 and beat -2 is complete.
    const double beat = std::floor(BpmUtils::MillisecondInSongToBeat(*songMeta, positionInSongInMillis));
    return NumberUtils::TruncateToInt(beat - 1.0);
}

std::optional<SongPositionEstimator::BeatRange> SongPositionEstimator::GetBeatsToAnalyze(double positionInSongInMillis,
                                                                                         int delayInMillis) const {
    if (!songMeta) {
        return std::nullopt;
    }
    // The newest beat that has been sung completely: the one before the beat the newest samples belong
    // to. The beat still being sung has only its first samples in the buffer; analysing it now would
    // give it the pitch of the samples before it (the previous beat's).
    const int currentBeat = GetLastCompletedBeatAt(positionInSongInMillis - delayInMillis);
    if (lastAnalyzedBeat >= currentBeat || currentBeat < MinAnalyzedBeat) {
        return std::nullopt;
    }
    // lastAnalyzedBeat < currentBeat, so neither sum overflows.
    const int firstBeat = std::max(lastAnalyzedBeat + 1, currentBeat - MaxCaughtUpBeatsBeforeCurrentBeat);
    return BeatRange{firstBeat, currentBeat};
}

}  // namespace vocarix
