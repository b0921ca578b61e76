#pragma once

#include <asio.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimSong.h"

namespace vocarix::gamesim {

// Scores what the game hears while it plays a song with notes: every beat of the apps' pitch
// messages is compared with the note the song holds at that beat, and the outcome is printed per
// beat ("beatScored"), per note once its last beat came ("noteScored", with the running totals) and
// for the whole song ("score") a little after the song ended, so that the beats still on their way
// count too. Runs on the simulator's I/O thread.
class BeatPitchScorer {
public:
    // How long after the end of the song pitch messages still count.
    static constexpr std::chrono::milliseconds FinishDelay{1500};
    // Beats beyond this many are printed but not kept (an app could send any number).
    static constexpr std::size_t MaxReceivedBeats = 1000000;

    // positionInMillis: the song position right now.
    BeatPitchScorer(asio::io_context& ioContext, std::function<double()> positionInMillis);

    // A song starts: earlier results are dropped. A song without notes is not scored.
    void Start(const SimSong& song);
    // The song ended: the final score follows after FinishDelay.
    void Stop();
    // A line an app sent; pitch messages are scored while a song is scored.
    void HandleLine(const std::string& line);

    bool IsScoring() const { return isScoring; }

    struct Totals {
        int NoteBeats = 0;
        int ReceivedNoteBeats = 0;
        int HitBeats = 0;
        // Without the first and the last beat of each note, where the singer moves between notes.
        int InnerNoteBeats = 0;
        int InnerHitBeats = 0;
        int BeatsOutsideNotes = 0;
        int RepeatedBeats = 0;
        int OutOfOrderBeats = 0;
        int PitchMessages = 0;
    };
    Totals GetTotals() const;

private:
    struct ReceivedBeat {
        int MidiNote = -1;
        double MillisAfterBeatEnd = 0;
    };

    void ScoreBeat(int beat, int midiNote, double positionInMillis);
    void PrintNoteScore(const SimNote& note);
    void Finish();
    bool IsHit(const SimNote& note, int beat) const;

    asio::steady_timer finishTimer;
    std::function<double()> positionInMillis;
    SimSong song;
    bool isScoring = false;
    std::map<int, ReceivedBeat> receivedBeats;
    std::optional<int> lastBeat;
    int repeatedBeats = 0;
    int outOfOrderBeats = 0;
    int beatsOutsideNotes = 0;
    int pitchMessages = 0;
    // Arrival of the first and the last pitch message that carried a beat of the song.
    std::optional<std::chrono::steady_clock::time_point> firstBeatMessageTime;
    std::chrono::steady_clock::time_point lastBeatMessageTime;
    int beatMessages = 0;
    std::vector<double> millisAfterBeatEnd;
};

}  // namespace vocarix::gamesim
