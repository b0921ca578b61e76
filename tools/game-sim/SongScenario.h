#pragma once

#include <asio.hpp>

#include <chrono>
#include <functional>
#include <string>

#include "SimSong.h"

namespace vocarix::gamesim {

// Plays a song in real time for the connected apps: StartRecording, then a PositionInSong message
// every interval with the song's tempo, gap and the position since the start, and StopRecording at
// the end. Runs on the simulator's I/O thread.
class SongScenario {
public:
    // Sends one message line to the apps.
    using LineSender = std::function<void(const std::string& line)>;
    // Told when a song starts (true, before its first message) and when it ends (false).
    using PlayObserver = std::function<void(bool isPlaying)>;

    SongScenario(asio::io_context& ioContext, LineSender sendLine);

    void SetPlayObserver(PlayObserver observer) { playObserver = std::move(observer); }
    void Play(const SimSong& song, std::chrono::milliseconds positionInterval);
    void Stop();
    bool IsPlaying() const { return isPlaying; }
    const SimSong& GetSong() const { return song; }
    // Position in the song right now (milliseconds since Play).
    double GetPositionInMillis() const;

private:
    void ScheduleNextPosition();
    void SendPosition(double positionInMillis);

    asio::steady_timer timer;
    LineSender sendLine;
    PlayObserver playObserver;
    SimSong song;
    std::chrono::milliseconds positionInterval{1000};
    std::chrono::steady_clock::time_point startTime;
    bool isPlaying = false;
};

}  // namespace vocarix::gamesim
