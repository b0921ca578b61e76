#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/network/PositionInSongData.h"
#include "core/song/SongMeta.h"
#include "core/util/CircularBuffer.h"

namespace vocarix {

// Keeps the app's running estimate of where the game is in the current song, and which beats of the
// song still wait for their pitch to be sent.
//
// The game sends its song position from time to time; each message is kept with the wall-clock time
// of its receipt in a history of three. The estimate is based on the entry most consistent with the
// others (the median of three, the older on ties), so one late or early message never moves it, and
// advances with the wall clock between messages.
//
// All times are milliseconds since 1970-01-01 UTC, passed in by the caller, so the class needs no
// clock of its own. Values from the game (tempo, gap, positions) may be anything a JSON number holds:
// every conversion to a whole beat is checked, and the beat bounds never overflow.
class SongPositionEstimator {
public:
    static constexpr std::size_t PositionHistoryLength = 3;
    // A best position received longer ago than this resets the tracking.
    static constexpr std::int64_t StalePositionTimeoutInMillis = 30000;
    // Beats below this one are never analysed.
    static constexpr int MinAnalyzedBeat = -20;
    // At most this many beats before the current one are caught up in one go.
    static constexpr int MaxCaughtUpBeatsBeforeCurrentBeat = 100;
    static constexpr int NoBeat = -1;

    // The beats whose pitch is due: FirstBeat to CurrentBeat, both included, in increasing order.
    struct BeatRange {
        int FirstBeat = 0;
        int CurrentBeat = 0;
        long long Count() const { return static_cast<long long>(CurrentBeat) - FirstBeat + 1; }
        friend bool operator==(const BeatRange&, const BeatRange&) = default;
    };

    SongPositionEstimator();

    // Both a song (tempo and gap) and a best position are known.
    bool HasPositionInSong() const { return songMeta.has_value() && bestPositionInSongData.has_value(); }

    // Logs "Resetting position in song" and forgets song, history and best position; the last analysed
    // beat becomes -1.
    void ResetPositionInSong();

    // The best position advanced to `nowInMillis`. Without a position in song: a warning and 0.
    double GetEstimatedPositionInSongInMillis(std::int64_t nowInMillis) const;

    // A position message of the game: appends it to the history, takes the song's tempo and gap,
    // moves the last analysed beat back when the song position has moved back (judged by the estimate
    // before this message), and chooses the new best position, which it returns.
    const PositionInSongData& HandlePositionInSong(float songBpm, float songGap, double positionInSongInMillis,
                                                   std::int64_t nowInMillis);

    // Resets when the best position was received more than 30 s before `nowInMillis`; true if it did.
    bool ResetIfStale(std::int64_t nowInMillis);

    // Recording switched on: beats before the current estimate (the microphone delay is not
    // subtracted) are not analysed. Does nothing without a position in song.
    void HandleRecordingStarted(std::int64_t nowInMillis);

    // The beats due for the estimated position `positionInSongInMillis` when the microphone lags
    // `delayInMillis` behind: from the beat after the last analysed one (but at most 100 before the
    // current one) to the current one, which is the newest beat sung completely (the one before the
    // beat the newest samples belong to). Nothing when the current beat was analysed already or lies
    // below -20. Requires a position in song.
    std::optional<BeatRange> GetBeatsToAnalyze(double positionInSongInMillis, int delayInMillis) const;

    // The whole beat (truncated toward zero) at a song position. Requires a position in song (a song).
    int GetBeatAt(double positionInSongInMillis) const;
    // The newest beat that has ended at a song position (the beat before the one in progress).
    int GetLastCompletedBeatAt(double positionInSongInMillis) const;

    // The sum of the distances between the estimate of `entry` and the estimates of every entry of
    // the history received at another time; the smaller, the more consistent the entry.
    static float GetTimeError(const PositionInSongData& entry, const CircularBuffer<PositionInSongData>& history,
                              std::int64_t nowInMillis);

    int GetLastAnalyzedBeat() const { return lastAnalyzedBeat; }
    void SetLastAnalyzedBeat(int beat) { lastAnalyzedBeat = beat; }
    const SongMeta* GetSongMeta() const { return songMeta ? &*songMeta : nullptr; }
    const std::optional<PositionInSongData>& GetBestPositionInSongData() const { return bestPositionInSongData; }
    const CircularBuffer<PositionInSongData>& GetReceivedPositionInSongTimes() const {
        return receivedPositionInSongTimes;
    }

private:
    CircularBuffer<PositionInSongData> receivedPositionInSongTimes;
    std::optional<PositionInSongData> bestPositionInSongData;
    std::optional<SongMeta> songMeta;
    int lastAnalyzedBeat = NoBeat;
};

}  // namespace vocarix
