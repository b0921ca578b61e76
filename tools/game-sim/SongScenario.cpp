/*
 * Drives one song at a time with a timer that arms itself again after every position message. Play
 * sets the state, tells the observer, sends the start message and position 0, and starts the
 * timer; the timer handler sends further positions until the duration is reached and then calls
 * Stop. Positions come from a steady clock and not from counting ticks, so late timers do not add
 * up to an error. There is no locking, so all calls belong on the thread that runs the io_context.
 */
#include "SongScenario.h"

#include "SimEventPrinter.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/network/dto/PositionInSongDto.h"
#include "core/network/dto/StartRecordingMessageDto.h"
#include "core/network/dto/StopRecordingMessageDto.h"

namespace vocarix::gamesim {

SongScenario::SongScenario(asio::io_context& ioContext, LineSender sendLine)
    : timer(ioContext), sendLine(std::move(sendLine)) {}

void SongScenario::Play(const SimSong& newSong, std::chrono::milliseconds newPositionInterval) {
    // Ends a song that is still running, so its stop message and observer call come before those
    // of the new song.
    Stop();
    song = newSong;
    // An interval of zero or less would make the timer fire without rest, so it becomes one
    // second.
    positionInterval = newPositionInterval.count() > 0 ? newPositionInterval : std::chrono::milliseconds(1000);
    startTime = std::chrono::steady_clock::now();
    isPlaying = true;
    SimEventPrinter::Print("scenarioStarted", {{"artist", song.Artist},
                                               {"title", song.Title},
                                               {"bpm", song.Bpm},
                                               {"gapInMillis", song.GapInMillis},
                                               {"durationInMillis", song.DurationInMillis}});
    // The song and start time are already set here, so the observer can read both from the
    // scenario.
    if (playObserver) {
        playObserver(true);
    }
    sendLine(JsonSerializableExtensions::ToJson(StartRecordingMessageDto()));
    SendPosition(0);
    ScheduleNextPosition();
}

void SongScenario::Stop() {
    if (!isPlaying) {
        return;
    }
    // Cleared first, so a Stop called from within the line sender or the observer returns at once.
    isPlaying = false;
    timer.cancel();
    sendLine(JsonSerializableExtensions::ToJson(StopRecordingMessageDto()));
    SimEventPrinter::Print("scenarioFinished", {{"positionInMillis", GetPositionInMillis()}});
    if (playObserver) {
        playObserver(false);
    }
}

// Keeps counting after Stop and past the end of the song; the value has meaning only from the
// first Play on.
double SongScenario::GetPositionInMillis() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
}

void SongScenario::ScheduleNextPosition() {
    timer.expires_after(positionInterval);
    timer.async_wait([this](const asio::error_code& error) {
        // A cancelled wait arrives with an error. The flag covers a wait that had already expired
        // when Stop ran.
        if (error || !isPlaying) {
            return;
        }
        const double position = GetPositionInMillis();
        // The end is noticed only on a tick. With 2500 ms of song and a 1000 ms interval,
        // positions go out near 0, 1000 and 2000, and the song stops near 3000.
        if (position >= song.DurationInMillis) {
            Stop();
            return;
        }
        SendPosition(position);
        ScheduleNextPosition();
    });
}

void SongScenario::SendPosition(double positionInMillis) {
    PositionInSongDto positionInSongDto;
    positionInSongDto.SongBpm = song.Bpm;
    positionInSongDto.SongGap = song.GapInMillis;
    positionInSongDto.PositionInSongInMillis = positionInMillis;
    sendLine(JsonSerializableExtensions::ToJson(positionInSongDto));
}

}  // namespace vocarix::gamesim
