/*
 * Writes and reads standard MIDI files for the corpus. The writer collects events in any order,
 * and ToBytes sorts them by tick and turns them into a format 0 file with a single tempo. The
 * reader accepts formats 0 and 1, gathers notes in ticks and tempo changes from the tracks, and
 * converts ticks to milliseconds only once all tracks are read, because a tempo set in one track
 * applies to the others as well. Malformed input ends in a MidiFileException, mostly raised by
 * ByteCursor, which checks its bounds on reading and skipping.
 */
#include "corpus/MidiFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

namespace vocarix::corpus {

namespace {

// Most significant byte first: 500000 in three bytes becomes 07 A1 20. Bits above the requested
// bytes are dropped.
void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int byteCount) {
    for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// Splits the value into groups of seven bits, lowest first, and writes them in reverse with the
// top bit set on all but the last. 480 gives the groups 0x60 and 0x03 and is written as 83 60. The
// loop tests at its end so that 0 still yields one byte; 32 bits need at most five groups.
void AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    for (int i = count - 1; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(groups[i] | (i > 0 ? 0x80 : 0)));
    }
}

// Data bytes must keep the top bit clear, as a set bit marks a status byte; values out of range
// are clamped instead of rejected.
std::uint8_t DataByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 127));
}

// The kind fills the upper four bits and the channel the lower four: 0x90 on channel 3 gives 0x93.
// Clamping keeps a large channel from changing the kind.
std::uint8_t StatusByte(int kind, int channel) {
    return static_cast<std::uint8_t>(kind | std::clamp(channel, 0, 15));
}

// Reads forward through a part of a byte vector that it does not own, so the vector must outlive
// it. The position never passes the end; Skip relies on that for its subtraction.
class ByteCursor {
public:
    ByteCursor(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
        : bytes(bytes), position(begin), end(end) {}

    bool AtEnd() const { return position >= end; }
    std::size_t Position() const { return position; }

    std::uint8_t Byte() {
        if (position >= end) {
            throw MidiFileException("unexpected end of data at byte " + std::to_string(position));
        }
        return bytes[position++];
    }
    std::uint8_t PeekByte() const {
        if (position >= end) {
            throw MidiFileException("unexpected end of data at byte " + std::to_string(position));
        }
        return bytes[position];
    }
    std::uint32_t BigEndian(int byteCount) {
        std::uint32_t value = 0;
        for (int i = 0; i < byteCount; ++i) {
            value = (value << 8) | Byte();
        }
        return value;
    }
    // Reverses AppendVariableLength: 83 60 gives 3 * 128 + 96 = 480. A fourth byte that still
    // announces another one is an error.
    std::uint32_t VariableLength() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t byte = Byte();
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        throw MidiFileException("variable-length number longer than four bytes at byte " + std::to_string(position));
    }
    void Skip(std::uint32_t count) {
        // Compares with what is left instead of adding to the position first, so a huge count
        // cannot overflow the sum.
        if (count > end - position) {
            throw MidiFileException("event reaches past the end of its track at byte " + std::to_string(position));
        }
        position += count;
    }

private:
    const std::vector<std::uint8_t>& bytes;
    std::size_t position;
    std::size_t end;
};

struct RawNote {
    int midiNote;
    std::uint64_t startTick;
    std::uint64_t endTick;
};

}  // namespace

MidiFileWriter::MidiFileWriter(double quarterNotesPerMinute)
    : microsecondsPerQuarterNote(static_cast<int>(std::lround(60'000'000.0 / quarterNotesPerMinute))) {
    // The tempo is stored in three bytes, at most 16,777,215 microseconds. The lower limit of 4
    // gives 15,000,000, which still fits, and the upper limit gives 1000. The negated form also
    // rejects a value that is not a number.
    if (!(quarterNotesPerMinute >= 4 && quarterNotesPerMinute <= 60'000)) {
        throw MidiFileException("tempo out of range: " + std::to_string(quarterNotesPerMinute));
    }
}

void MidiFileWriter::Add(int tick, bool isNoteOff, std::vector<std::uint8_t> bytes) {
    if (tick < 0) {
        throw MidiFileException("negative tick " + std::to_string(tick));
    }
    // At equal ticks the order decides: note-offs get -1 and come first, other events keep the
    // order in which they were added. Without this, a repeated note could be started and then
    // ended at once by the note-off of the one before it.
    events.push_back({tick, isNoteOff ? -1 : static_cast<int>(events.size()), std::move(bytes)});
}

void MidiFileWriter::ProgramChange(int tick, int channel, int program) {
    Add(tick, false, {StatusByte(0xC0, channel), DataByte(program)});
}

void MidiFileWriter::ControlChange(int tick, int channel, int controller, int value) {
    Add(tick, false, {StatusByte(0xB0, channel), DataByte(controller), DataByte(value)});
}

void MidiFileWriter::Note(int startTick, int endTick, int channel, int midiNote, int velocity) {
    if (endTick <= startTick) {
        throw MidiFileException("a note must end after it starts");
    }
    // A note-on with velocity 0 means note-off in MIDI, so the velocity is raised to at least 1.
    Add(startTick, false, {StatusByte(0x90, channel), DataByte(midiNote), DataByte(std::max(velocity, 1))});
    Add(endTick, true, {StatusByte(0x80, channel), DataByte(midiNote), 0});
}

std::vector<std::uint8_t> MidiFileWriter::ToBytes() const {
    // Sorts a copy, so the writer is unchanged and can take further events afterwards.
    std::vector<Event> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    // The track is built before the header because its length has to be written in front of it.
    std::vector<std::uint8_t> track;
    AppendVariableLength(track, 0);
    track.insert(track.end(), {0xFF, 0x51, 0x03});
    AppendBigEndian(track, static_cast<std::uint32_t>(microsecondsPerQuarterNote), 3);
    int previousTick = 0;
    for (const Event& event : sorted) {
        // Times are stored as distances from the previous event; the sorting keeps them from being
        // negative.
        AppendVariableLength(track, static_cast<std::uint32_t>(event.tick - previousTick));
        track.insert(track.end(), event.bytes.begin(), event.bytes.end());
        previousTick = event.tick;
    }
    AppendVariableLength(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
    AppendBigEndian(file, 6, 4);
    AppendBigEndian(file, 0, 2);  // format 0
    AppendBigEndian(file, 1, 2);  // one track
    AppendBigEndian(file, TicksPerQuarterNote, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

void MidiFileWriter::WriteFile(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = ToBytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed opening leaves the stream in an error state too, so this one check covers both
    // opening and writing.
    if (!out) {
        throw MidiFileException("cannot write " + path);
    }
}

MidiFileContent MidiFileReader::Read(const std::vector<std::uint8_t>& bytes) {
    ByteCursor header(bytes, 0, bytes.size());
    if (header.BigEndian(4) != 0x4D546864) {  // "MThd"
        throw MidiFileException("not a standard MIDI file (no MThd chunk)");
    }
    const std::uint32_t headerLength = header.BigEndian(4);
    if (headerLength < 6) {
        throw MidiFileException("header chunk too short");
    }
    const std::uint32_t format = header.BigEndian(2);
    const std::uint32_t trackCount = header.BigEndian(2);
    const std::uint32_t division = header.BigEndian(2);
    // The header states its own length; whatever follows the six known bytes is passed over.
    header.Skip(headerLength - 6);
    if (format > 1) {
        throw MidiFileException("format " + std::to_string(format) + " is not supported (only 0 and 1)");
    }
    // A set top bit means time in SMPTE frames instead of ticks per quarter note. Zero is refused
    // as well, since millisAt divides by this value.
    if ((division & 0x8000) != 0 || division == 0) {
        throw MidiFileException("SMPTE time division is not supported");
    }

    std::map<std::uint64_t, std::uint32_t> tempoByTick;  // microseconds per quarter note
    std::vector<RawNote> rawNotes;
    std::size_t chunkStart = header.Position();
    for (std::uint32_t track = 0; track < trackCount; ++track) {
        ByteCursor chunk(bytes, chunkStart, bytes.size());
        const std::uint32_t chunkType = chunk.BigEndian(4);
        const std::uint32_t chunkLength = chunk.BigEndian(4);
        const std::size_t dataStart = chunk.Position();
        if (chunkLength > bytes.size() - dataStart) {
            throw MidiFileException("track " + std::to_string(track) + " reaches past the end of the file");
        }
        // The next chunk is found from the stated length, not from where event parsing stops, so
        // bytes after an end-of-track event do no harm.
        chunkStart = dataStart + chunkLength;
        if (chunkType != 0x4D54726B) {  // not "MTrk": an unknown chunk, skipped
            // An unknown chunk does not count as a track. At track 0 the unsigned counter wraps
            // round and the loop's increment brings it back to 0.
            --track;
            continue;
        }

        ByteCursor cursor(bytes, dataStart, dataStart + chunkLength);
        // Ticks start again at 0 in each track, as the tracks of a format 1 file play side by
        // side.
        std::uint64_t tick = 0;
        std::uint8_t runningStatus = 0;
        std::map<int, std::uint64_t> soundingSince;  // channel × 128 + note → start tick
        while (!cursor.AtEnd()) {
            tick += cursor.VariableLength();
            // Only looked at, not consumed: without the top bit it is already the first data byte
            // of a message that reuses the last channel status.
            std::uint8_t status = cursor.PeekByte();
            if (status & 0x80) {
                cursor.Byte();
            } else if (runningStatus != 0) {
                status = runningStatus;
            } else {
                throw MidiFileException("data byte without a status at byte " + std::to_string(cursor.Position()));
            }
            if (status == 0xFF) {
                const std::uint8_t type = cursor.Byte();
                const std::uint32_t length = cursor.VariableLength();
                if (type == 0x51 && length == 3) {
                    // Tempo changes from all tracks share one map; a later one at the same tick
                    // replaces the earlier.
                    tempoByTick[tick] = cursor.BigEndian(3);
                } else {
                    cursor.Skip(length);
                }
                if (type == 0x2F) {
                    break;
                }
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                cursor.Skip(cursor.VariableLength());
                continue;
            }
            if (status >= 0xF0) {
                throw MidiFileException("unexpected system message at byte " + std::to_string(cursor.Position()));
            }
            runningStatus = status;
            const int kind = status & 0xF0;
            const int channel = status & 0x0F;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two. A wrong count would shift everything read after it.
            const int dataByteCount = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            const int first = cursor.Byte() & 0x7F;
            const int second = dataByteCount == 2 ? (cursor.Byte() & 0x7F) : 0;
            const int key = channel * 128 + first;
            const bool noteOn = kind == 0x90 && second > 0;
            const bool noteOff = kind == 0x80 || (kind == 0x90 && second == 0);
            if (noteOff || noteOn) {
                // A new note-on for a key that still sounds ends the earlier note at this tick.
                // Notes without length are dropped, and a note-off for a silent key has no effect.
                const auto sounding = soundingSince.find(key);
                if (sounding != soundingSince.end()) {
                    if (tick > sounding->second) {
                        rawNotes.push_back({first, sounding->second, tick});
                    }
                    soundingSince.erase(sounding);
                }
                if (noteOn) {
                    soundingSince[key] = tick;
                }
            }
        }
        // Notes never switched off end at the last tick read in the track. The remainder by 128
        // takes the channel out of the key again.
        for (const auto& [key, startTick] : soundingSince) {
            if (tick > startTick) {
                rawNotes.push_back({key % 128, startTick, tick});
            }
        }
    }

    // MIDI assumes 120 quarter notes per minute until a tempo is set. The entry at tick 0 also
    // gives millisAt a segment to start from.
    if (tempoByTick.find(0) == tempoByTick.end()) {
        tempoByTick[0] = 500000;
    }
    // Adds up the time of each tempo segment up to the tick. With 480 ticks per quarter note,
    // 500000 microseconds from tick 0 and 250000 from tick 480, tick 960 lies at 500 + 250 = 750
    // ms.
    auto millisAt = [&](std::uint64_t tick) {
        double millis = 0;
        auto tempo = tempoByTick.begin();
        while (true) {
            const auto next = std::next(tempo);
            const std::uint64_t segmentEnd = next == tempoByTick.end() ? tick : std::min(tick, next->first);
            millis += static_cast<double>(segmentEnd - tempo->first) * tempo->second / 1000.0 / division;
            if (next == tempoByTick.end() || next->first >= tick) {
                return millis;
            }
            tempo = next;
        }
    };

    MidiFileContent content;
    // Reports the tempo at the start of the file; later changes show only in the note times.
    content.quarterNotesPerMinute = 60'000'000.0 / tempoByTick.begin()->second;
    for (const RawNote& note : rawNotes) {
        content.notes.push_back({note.midiNote, millisAt(note.startTick), millisAt(note.endTick)});
    }
    // Notes were gathered track by track in the order they ended, so they are sorted by start
    // here; equal starts keep that order.
    std::stable_sort(content.notes.begin(), content.notes.end(),
                     [](const TimedMidiNote& a, const TimedMidiNote& b) { return a.startInMillis < b.startInMillis; });
    return content;
}

MidiFileContent MidiFileReader::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw MidiFileException("cannot open " + path);
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Read(bytes);
}

}  // namespace vocarix::corpus
