#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vocarix::corpus {

// A note as it sounds: MIDI note number and its time span.
struct TimedMidiNote {
    int midiNote = 0;
    double startInMillis = 0;
    double endInMillis = 0;
};

// What a standard MIDI file says about one melody: its notes (all channels) and its first tempo.
struct MidiFileContent {
    double quarterNotesPerMinute = 120;
    std::vector<TimedMidiNote> notes;  // ordered by start
};

class MidiFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A single-track standard MIDI file (format 0) with one tempo. Events are given in ticks
// (TicksPerQuarterNote to the quarter note) and sorted when written; at equal ticks a note-off comes
// before the other events, so that a note can end exactly where the next one starts.
class MidiFileWriter {
public:
    static constexpr int TicksPerQuarterNote = 480;

    explicit MidiFileWriter(double quarterNotesPerMinute);

    void ProgramChange(int tick, int channel, int program);
    void ControlChange(int tick, int channel, int controller, int value);
    void Note(int startTick, int endTick, int channel, int midiNote, int velocity);

    std::vector<std::uint8_t> ToBytes() const;
    // Raises MidiFileException when the file cannot be written.
    void WriteFile(const std::string& path) const;

private:
    struct Event {
        int tick;
        int order;  // note-offs first at equal ticks, then in the order given
        std::vector<std::uint8_t> bytes;
    };
    void Add(int tick, bool isNoteOff, std::vector<std::uint8_t> bytes);

    int microsecondsPerQuarterNote;
    std::vector<Event> events;
};

// Reads standard MIDI files of format 0 or 1 with ticks per quarter note: notes of every track and
// channel, times through the tempo map, running status, system exclusive and meta events skipped.
// A note still sounding at the end of its track ends there. Malformed files raise
// MidiFileException with the reason.
class MidiFileReader {
public:
    static MidiFileContent Read(const std::vector<std::uint8_t>& bytes);
    static MidiFileContent ReadFile(const std::string& path);
};

}  // namespace vocarix::corpus
