/*
 * Compares the pitches that apps report with the notes of the current song and prints the results
 * as events. Start resets the state, HandleLine passes the beats of a message to ScoreBeat, and
 * ScoreBeat keeps the first pitch of a beat in receivedBeats. Note scores and the final score are
 * worked out anew from that map by GetTotals. Stop only arms a timer, so lines still count until
 * Finish clears isScoring.
 */
#include "BeatPitchScorer.h"

#include <algorithm>
#include <cmath>

#include "SimEventPrinter.h"
#include "core/json/JsonConverter.h"
#include "core/network/dto/BeatPitchEventsDto.h"

namespace vocarix::gamesim {

namespace {

// Printed as the expected note where the song has none; "hit" is null there, so an app that sends
// -1 scores no hit.
constexpr int NoNote = -1;

double Rounded(double value, double unit) {
    return std::round(value / unit) * unit;
}

// Whole milliseconds are precise enough for the timing of a message.
long long WholeMillis(double millis) {
    // The clamp keeps the value well inside long long, since llround gives an unspecified result
    // beyond that range.
    return std::llround(std::clamp(millis, -1e15, 1e15));
}

// The cast avoids integer division: 2 of 3 gives 0.6667. A whole of 0 gives 0 instead of a
// division by zero.
double Ratio(int part, int whole) {
    return whole > 0 ? Rounded(static_cast<double>(part) / whole, 0.0001) : 0.0;
}

// Takes a copy, so sorting leaves the caller's order alone. No values give a JSON null.
nlohmann::ordered_json Statistics(std::vector<double> values) {
    if (values.empty()) {
        return nullptr;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count takes the mean of the two middle values: 10, 20, 40, 50 has middle 2 and gives
    // (20 + 40) / 2 = 30.
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {{"median", WholeMillis(median)}, {"min", WholeMillis(values.front())}, {"max", WholeMillis(values.back())}};
}

}  // namespace

BeatPitchScorer::BeatPitchScorer(asio::io_context& ioContext, std::function<double()> positionInMillis)
    : finishTimer(ioContext), positionInMillis(std::move(positionInMillis)) {}

void BeatPitchScorer::Start(const SimSong& newSong) {
    // A wait that is still pending ends with an error, which the handler in Stop ignores, so the
    // old song's timer does not end the new song's scoring.
    finishTimer.cancel();
    // A song that is still waiting for its final score gets it now.
    Finish();
    // Replaced only after Finish, which reads the old song, beats and counters.
    song = newSong;
    isScoring = !song.Notes.empty() && song.Bpm > 0;
    receivedBeats.clear();
    lastBeat.reset();
    repeatedBeats = 0;
    outOfOrderBeats = 0;
    beatsOutsideNotes = 0;
    pitchMessages = 0;
    firstBeatMessageTime.reset();
    beatMessages = 0;
    millisAfterBeatEnd.clear();
}

void BeatPitchScorer::Stop() {
    if (!isScoring) {
        return;
    }
    // Setting a new expiry cancels a pending wait, so a second Stop begins the delay anew.
    finishTimer.expires_after(FinishDelay);
    finishTimer.async_wait([this](const asio::error_code& error) {
        if (!error) {
            Finish();
        }
    });
}

void BeatPitchScorer::HandleLine(const std::string& line) {
    // A cheap text search spares other messages the JSON parsing.
    if (!isScoring || line.find("\"BeatPitchEvents\"") == std::string::npos) {
        return;
    }
    BeatPitchEventsDto beatPitchEventsDto;
    try {
        beatPitchEventsDto = JsonConverter::FromJson<BeatPitchEventsDto>(line);
    } catch (const std::exception&) {
        // Printed as not readable with the received line already.
        return;
    }
    // The quoted word can also occur elsewhere in a message of another type, so the parsed type
    // decides.
    if (beatPitchEventsDto.MessageType != CompanionAppMessageType::BeatPitchEvents) {
        return;
    }
    ++pitchMessages;
    // Read once, so that the beats of one message are measured against the same moment.
    const double position = positionInMillis();
    bool hasBeat = false;
    for (const BeatPitchEventDto& beatPitchEvent : beatPitchEventsDto.BeatPitchEvents) {
        if (beatPitchEvent.Beat < 0) {
            continue;
        }
        hasBeat = true;
        ScoreBeat(beatPitchEvent.Beat, beatPitchEvent.MidiNote, position);
    }
    if (hasBeat) {
        const auto now = std::chrono::steady_clock::now();
        if (!firstBeatMessageTime) {
            firstBeatMessageTime = now;
        }
        lastBeatMessageTime = now;
        ++beatMessages;
    }
}

bool BeatPitchScorer::IsHit(const SimNote& note, int beat) const {
    const auto received = receivedBeats.find(beat);
    return received != receivedBeats.end() && received->second.MidiNote == note.MidiNote;
}

void BeatPitchScorer::ScoreBeat(int beat, int midiNote, double positionInMillis) {
    // Beats count from 0, so a beat ends where the next begins: with a gap of 1000 ms and 100 ms
    // per beat, beat 4 ends at 1000 + 5 * 100 = 1500. A position of 1620 is then 120 ms late; a
    // negative result means the pitch came before the beat ended.
    const double beatEndInMillis = song.GapInMillis + (static_cast<double>(beat) + 1) * song.MillisPerBeat();
    const double afterBeatEnd = positionInMillis - beatEndInMillis;
    // Both flags must be taken before the map and lastBeat change below. After beat 7, a first
    // beat 5 is out of order, and lastBeat stays 7.
    const bool repeated = receivedBeats.count(beat) > 0;
    const bool outOfOrder = !repeated && lastBeat.has_value() && beat < *lastBeat;
    const SimNote* note = song.FindNoteAtBeat(beat);

    nlohmann::ordered_json members = {{"beat", beat},
                                      {"expectedMidiNote", note ? note->MidiNote : NoNote},
                                      {"midiNote", midiNote},
                                      {"hit", note ? nlohmann::ordered_json(note->MidiNote == midiNote) : nullptr},
                                      {"millisAfterBeatEnd", WholeMillis(afterBeatEnd)}};
    if (repeated) {
        members["repeated"] = true;
    }
    if (outOfOrder) {
        members["outOfOrder"] = true;
    }
    // Printed before the early returns, so repeated beats and those over the limit show up too.
    SimEventPrinter::Print("beatScored", members);

    if (repeated) {
        // The first pitch of a beat counts.
        ++repeatedBeats;
        return;
    }
    if (outOfOrder) {
        ++outOfOrderBeats;
    }
    if (receivedBeats.size() >= MaxReceivedBeats) {
        return;
    }
    receivedBeats[beat] = ReceivedBeat{midiNote, afterBeatEnd};
    lastBeat = std::max(beat, lastBeat.value_or(beat));
    millisAfterBeatEnd.push_back(afterBeatEnd);
    // A note is printed when its last beat first arrives, even if earlier beats are missing: start
    // 8 and length 4 print at beat 11. Beats that come later still count in the totals.
    if (note == nullptr) {
        ++beatsOutsideNotes;
    } else if (beat == note->StartBeat + note->LengthInBeats - 1) {
        PrintNoteScore(*note);
    }
}

void BeatPitchScorer::PrintNoteScore(const SimNote& note) {
    int hits = 0;
    int received = 0;
    for (int beat = note.StartBeat; beat < note.StartBeat + note.LengthInBeats; ++beat) {
        received += receivedBeats.count(beat) > 0 ? 1 : 0;
        hits += IsHit(note, beat) ? 1 : 0;
    }
    const Totals totals = GetTotals();
    SimEventPrinter::Print("noteScored", {{"startBeat", note.StartBeat},
                                          {"lengthInBeats", note.LengthInBeats},
                                          {"midiNote", note.MidiNote},
                                          {"receivedBeats", received},
                                          {"hitBeats", hits},
                                          {"runningHitBeats", totals.HitBeats},
                                          {"runningReceivedNoteBeats", totals.ReceivedNoteBeats}});
}

// Walks the whole song, so NoteBeats includes notes that have not been reached yet.
BeatPitchScorer::Totals BeatPitchScorer::GetTotals() const {
    Totals totals;
    for (const SimNote& note : song.Notes) {
        for (int beat = note.StartBeat; beat < note.StartBeat + note.LengthInBeats; ++beat) {
            // A note at beat 8 with length 4 has the inner beats 9 and 10; notes of one or two
            // beats have none.
            const bool inner = beat > note.StartBeat && beat < note.StartBeat + note.LengthInBeats - 1;
            const bool hit = IsHit(note, beat);
            ++totals.NoteBeats;
            totals.ReceivedNoteBeats += receivedBeats.count(beat) > 0 ? 1 : 0;
            totals.HitBeats += hit ? 1 : 0;
            totals.InnerNoteBeats += inner ? 1 : 0;
            totals.InnerHitBeats += inner && hit ? 1 : 0;
        }
    }
    totals.BeatsOutsideNotes = beatsOutsideNotes;
    totals.RepeatedBeats = repeatedBeats;
    totals.OutOfOrderBeats = outOfOrderBeats;
    totals.PitchMessages = pitchMessages;
    return totals;
}

void BeatPitchScorer::Finish() {
    if (!isScoring) {
        return;
    }
    const Totals totals = GetTotals();
    double messagesPerSecond = 0;
    if (firstBeatMessageTime && beatMessages > 1) {
        const double seconds = std::chrono::duration<double>(lastBeatMessageTime - *firstBeatMessageTime).count();
        // Messages are one more than the gaps between them: 11 messages over 2 seconds give 10 / 2
        // = 5 per second.
        messagesPerSecond = seconds > 0 ? Rounded((beatMessages - 1) / seconds, 0.01) : 0.0;
    }
    // The two accuracies differ in their base: "accuracy" divides by the note beats received,
    // "innerAccuracy" by all inner beats, so missing beats lower only the latter.
    SimEventPrinter::Print("score", {{"artist", song.Artist},
                                     {"title", song.Title},
                                     {"noteBeats", totals.NoteBeats},
                                     {"receivedNoteBeats", totals.ReceivedNoteBeats},
                                     {"hitBeats", totals.HitBeats},
                                     {"accuracy", Ratio(totals.HitBeats, totals.ReceivedNoteBeats)},
                                     {"innerNoteBeats", totals.InnerNoteBeats},
                                     {"innerHitBeats", totals.InnerHitBeats},
                                     {"innerAccuracy", Ratio(totals.InnerHitBeats, totals.InnerNoteBeats)},
                                     {"beatsOutsideNotes", totals.BeatsOutsideNotes},
                                     {"repeatedBeats", totals.RepeatedBeats},
                                     {"outOfOrderBeats", totals.OutOfOrderBeats},
                                     {"pitchMessages", totals.PitchMessages},
                                     {"beatMessagesPerSecond", messagesPerSecond},
                                     {"millisAfterBeatEnd", Statistics(millisAfterBeatEnd)}});
    isScoring = false;
}

}  // namespace vocarix::gamesim
