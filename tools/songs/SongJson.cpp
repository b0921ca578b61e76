/*
 * Builds one JSON document from a song: its header fields, the header entries the reader did not
 * know, and its voices nested down to single notes. The ordered JSON type keeps keys in the order
 * of insertion, so the order of the statements is the order in the output. The parts are built
 * first and then moved into their parents, so they must not be used after that.
 */
#include "SongJson.h"

#include "core/song/Note.h"
#include "core/song/Sentence.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaUtils.h"
#include "core/song/Voice.h"

namespace vocarix::songstool {

nlohmann::ordered_json SongJson::ToJson(SongMeta& song) {
    nlohmann::ordered_json header;
    header["Artist"] = song.Artist();
    header["Title"] = song.Title();
    header["Mp3"] = song.Mp3();
    header["Bpm"] = song.Bpm();
    header["Gap"] = song.Gap();
    header["Cover"] = song.Cover();
    header["Background"] = song.Background();
    header["Video"] = song.Video();
    header["VideoGap"] = song.VideoGap();
    header["Genre"] = song.Genre();
    header["Edition"] = song.Edition();
    header["Language"] = song.Language();
    header["Year"] = song.Year();
    header["Start"] = song.Start();
    header["End"] = song.End();
    header["PreviewStart"] = song.PreviewStart();
    header["PreviewEnd"] = song.PreviewEnd();
    // Made an object explicitly: a default-constructed value is null, and a song without unknown
    // entries would then show null instead of {}. The arrays below are made explicitly for the
    // same reason.
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object();
    for (const auto& [key, value] : song.UnknownHeaderEntries()) {
        unknown[key] = value;
    }

    nlohmann::ordered_json voices = nlohmann::ordered_json::array();
    for (const auto& voice : song.GetVoices()) {
        nlohmann::ordered_json sentences = nlohmann::ordered_json::array();
        // Sentences and notes are taken sorted, so the output does not depend on the order in
        // which the song stores them.
        for (const auto& sentence : SongMetaUtils::GetSortedSentences(*voice)) {
            nlohmann::ordered_json notes = nlohmann::ordered_json::array();
            for (const auto& note : SongMetaUtils::GetSortedNotes(*sentence)) {
                // A type without an enum name is written as "Normal".
                notes.push_back({{"Type", std::string(GetEnumName(note->Type()).value_or("Normal"))},
                                 {"StartBeat", note->StartBeat()},
                                 {"Length", note->Length()},
                                 {"TxtPitch", note->TxtPitch()},
                                 {"MidiNote", note->MidiNote()},
                                 {"Text", note->Text()}});
            }
            sentences.push_back({{"MinBeat", sentence->MinBeat()},
                                 {"MaxBeat", sentence->MaxBeat()},
                                 {"LinebreakBeat", sentence->LinebreakBeat()},
                                 {"Notes", std::move(notes)}});
        }
        // A list of pairs that each begin with a string becomes a JSON object, not an array of
        // arrays; the sentences and notes above rely on this too.
        voices.push_back({{"Name", voice->Name()}, {"Sentences", std::move(sentences)}});
    }

    nlohmann::ordered_json json;
    json["Path"] = SongMetaUtils::GetAbsoluteSongMetaPath(&song);
    // A song without a stored encoding gets an empty string, so the key is present either way.
    json["Encoding"] = song.Encoding().value_or("");
    json["SongHash"] = song.SongHash();
    json["Header"] = std::move(header);
    json["VoiceNames"] = song.VoiceNames();
    json["UnknownHeaderEntries"] = std::move(unknown);
    json["Voices"] = std::move(voices);
    return json;
}

}  // namespace vocarix::songstool
