/*
 * Keeps a song's header values, its lazily loaded voices and the voice-name table that goes with
 * them. GetVoices is where loading happens; GetVoice and VoiceNames go through it, while AddVoice
 * and RemoveVoice work on the list as it stands. Call GetVoices before AddVoice if the file's
 * voices are wanted, since a list that is no longer empty is not loaded. Reload parses the header
 * into a second song, copies from it and empties the list so that the next access loads again.
 */
#include "core/song/SongMeta.h"

#include "core/logging/Console.h"
#include "core/song/ArgumentMissingException.h"
#include "core/song/SongMetaBuilder.h"
#include "core/song/Voice.h"

#include <algorithm>
#include <stdexcept>

namespace vocarix {

SongMeta::SongMeta() = default;

SongMeta::SongMeta(std::string directory, std::string filename, std::string songHash, std::string artist, float bpm,
                   std::string mp3, std::string title, VoiceNameTable voiceNames, std::optional<std::string> encoding)
    : directory(std::move(directory)),
      filename(std::move(filename)),
      songHash(std::move(songHash)),
      artist(std::move(artist)),
      title(std::move(title)),
      bpm(bpm),
      mp3(std::move(mp3)),
      encoding(std::move(encoding)),
      voiceNames(std::move(voiceNames)) {
    // The plain name would mean the parameter, whose content has already been moved into the
    // member.
    if (!this->encoding) {
        throw ArgumentMissingException("encoding");
    }
}

SongMeta::~SongMeta() = default;

void SongMeta::SetUnknownHeaderEntry(const std::string& key, std::string value) {
    auto found = std::find_if(unknownHeaderEntries.begin(), unknownHeaderEntries.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found != unknownHeaderEntries.end()) {
        found->second = std::move(value);
        return;
    }
    unknownHeaderEntries.emplace_back(key, std::move(value));
}

const std::vector<std::shared_ptr<Voice>>& SongMeta::GetVoices() {
    if (voices.empty() && !failedToLoadVoices && voicesLoader) {
        // Raised before the call, so an exception that skips the reset below leaves the failure
        // recorded without a catch. A loader that succeeds with no voices is run again on the next
        // call.
        failedToLoadVoices = true;
        voices = voicesLoader(*this);
        failedToLoadVoices = false;
    }
    return voices;
}

void SongMeta::ClearVoices() {
    voices.clear();
}

void SongMeta::Reload() {
    try {
        std::vector<SongIssue> songIssues;
        // Parsing fills a separate object, so an exception thrown here comes before the first
        // assignment below.
        const std::shared_ptr<SongMeta> reloaded =
            SongMetaBuilder::ParseFile(directory + "/" + filename, songIssues, encoding, false);
        encoding = reloaded->encoding;
        songHash = reloaded->songHash;
        voiceNames = reloaded->voiceNames;
        artist = reloaded->artist;
        title = reloaded->title;
        bpm = reloaded->bpm;
        mp3 = reloaded->mp3;
        background = reloaded->background;
        cover = reloaded->cover;
        edition = reloaded->edition;
        end = reloaded->end;
        gap = reloaded->gap;
        genre = reloaded->genre;
        language = reloaded->language;
        relative = reloaded->relative;
        start = reloaded->start;
        previewStart = reloaded->previewStart;
        previewEnd = reloaded->previewEnd;
        video = reloaded->video;
        videoGap = reloaded->videoGap;
        year = reloaded->year;
        voices.clear();
        // The file may have been mended since a failed load: try again.
        failedToLoadVoices = false;
        if (!voicesLoader) {
            voicesLoader = reloaded->voicesLoader;
        }
    } catch (const std::exception& exception) {
        Console::LogException(exception);
    }
}

std::shared_ptr<Voice> SongMeta::GetVoice(std::string_view voiceName) {
    for (const auto& voice : GetVoices()) {
        if (voice && voice->VoiceNameEquals(voiceName)) {
            return voice;
        }
    }
    return nullptr;
}

void SongMeta::AddVoice(const std::shared_ptr<Voice>& newVoice) {
    if (!newVoice) {
        throw ArgumentMissingException("newVoice", "Voice cannot be null");
    }
    // Compares pointers, not names: a different voice with a name already in use gets past this
    // test.
    if (std::find(voices.begin(), voices.end(), newVoice) != voices.end()) {
        return;
    }
    voices.push_back(newVoice);
    if (!voiceNames) {
        voiceNames.emplace();
    }
    if (!voiceNames->emplace(newVoice->Name(), newVoice->Name()).second) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " + newVoice->Name());
    }
}

void SongMeta::RemoveVoice(const std::shared_ptr<Voice>& voice) {
    auto found = std::find(voices.begin(), voices.end(), voice);
    if (found == voices.end()) {
        return;
    }
    voices.erase(found);
    if (voiceNames && voice) {
        voiceNames->erase(voice->Name());
    }
}

const SongMeta::VoiceNameTable& SongMeta::VoiceNames() {
    if (!voiceNames || voiceNames->empty()) {
        VoiceNameTable filled;
        // GetVoices may throw; filling a local table first leaves the member as it was in that
        // case. A song without voices ends up with an empty table, which is filled anew on the
        // next call.
        for (const auto& voice : GetVoices()) {
            if (voice) {
                filled[voice->Name()] = voice->Name();
            }
        }
        voiceNames = std::move(filled);
    }
    return *voiceNames;
}

}  // namespace vocarix
