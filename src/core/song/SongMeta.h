#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vocarix {

class Voice;

// The header data of a song (artist, title, tempo, gap, file names ...) and its voices. The song
// owns its voices. Bpm counts quarter beats: one beat lasts 60000 / (4 × Bpm) ms, and beat 0 lies Gap
// ms after the start of the song's audio (see BpmUtils).
class SongMeta {
public:
    // Voice identifier ("P1") → the name the song header gives it.
    using VoiceNameTable = std::map<std::string, std::string>;
    // Header tags the reader did not recognise, in the order they were first set.
    using HeaderEntries = std::vector<std::pair<std::string, std::string>>;
    // Reads the voices of the song's file; installed by the song text reader.
    using VoicesLoader = std::function<std::vector<std::shared_ptr<Voice>>(const SongMeta&)>;

    // All defaults, no voice-name table yet.
    SongMeta();
    // An absent encoding raises ArgumentMissingException naming "encoding" (the text arguments cannot
    // be absent in this form). Gap, Start and Relative stay 0 / false.
    SongMeta(std::string directory, std::string filename, std::string songHash, std::string artist, float bpm,
             std::string mp3, std::string title, VoiceNameTable voiceNames, std::optional<std::string> encoding);

    SongMeta(const SongMeta&) = delete;
    SongMeta& operator=(const SongMeta&) = delete;
    SongMeta(SongMeta&&) noexcept = default;
    SongMeta& operator=(SongMeta&&) noexcept = default;
    ~SongMeta();

    const std::string& Directory() const { return directory; }
    void SetDirectory(std::string value) { directory = std::move(value); }
    const std::string& Filename() const { return filename; }
    void SetFilename(std::string value) { filename = std::move(value); }
    const std::string& SongHash() const { return songHash; }
    // Set by the song text reader.
    void SetSongHash(std::string value) { songHash = std::move(value); }
    const std::string& Artist() const { return artist; }
    void SetArtist(std::string value) { artist = std::move(value); }
    const std::string& Title() const { return title; }
    void SetTitle(std::string value) { title = std::move(value); }
    float Bpm() const { return bpm; }
    void SetBpm(float value) { bpm = value; }
    float Gap() const { return gap; }
    void SetGap(float value) { gap = value; }
    const std::string& Mp3() const { return mp3; }
    void SetMp3(std::string value) { mp3 = std::move(value); }
    const std::string& Background() const { return background; }
    void SetBackground(std::string value) { background = std::move(value); }
    const std::string& Cover() const { return cover; }
    void SetCover(std::string value) { cover = std::move(value); }
    const std::string& Video() const { return video; }
    void SetVideo(std::string value) { video = std::move(value); }
    const std::string& Edition() const { return edition; }
    void SetEdition(std::string value) { edition = std::move(value); }
    const std::string& Genre() const { return genre; }
    void SetGenre(std::string value) { genre = std::move(value); }
    const std::string& Language() const { return language; }
    void SetLanguage(std::string value) { language = std::move(value); }
    unsigned int Year() const { return year; }
    void SetYear(unsigned int value) { year = value; }
    float VideoGap() const { return videoGap; }
    void SetVideoGap(float value) { videoGap = value; }
    float PreviewStart() const { return previewStart; }
    void SetPreviewStart(float value) { previewStart = value; }
    float PreviewEnd() const { return previewEnd; }
    void SetPreviewEnd(float value) { previewEnd = value; }
    float Start() const { return start; }
    void SetStart(float value) { start = value; }
    float End() const { return end; }
    void SetEnd(float value) { end = value; }
    bool Relative() const { return relative; }
    void SetRelative(bool value) { relative = value; }
    // The name of the song file's text encoding; none until the file was read.
    const std::optional<std::string>& Encoding() const { return encoding; }
    // Set by the song text reader.
    void SetEncoding(std::optional<std::string> value) { encoding = std::move(value); }

    // Set while the voices are being loaded and cleared on success; a failed load is not retried.
    bool FailedToLoadVoices() const { return failedToLoadVoices; }
    const HeaderEntries& UnknownHeaderEntries() const { return unknownHeaderEntries; }
    // Sets one entry; an existing key keeps its place and takes the new value.
    void SetUnknownHeaderEntry(const std::string& key, std::string value);

    // The voice list. With a loader installed, an empty list is loaded on first use: the loader's
    // error reaches the caller and FailedToLoadVoices stays true, so later calls return the empty list.
    const std::vector<std::shared_ptr<Voice>>& GetVoices();
    void SetVoicesLoader(VoicesLoader loader) { voicesLoader = std::move(loader); }
    // Empties the voice list so that the next GetVoices() loads again (when reloading the file).
    void ClearVoices();

    // Reads the header of the song's file again (with the song's encoding, without the character-set
    // detector) and takes over its encoding, hash, voice-name table and header values; the voices
    // are read again on next use. A failure is logged and leaves the song unchanged.
    void Reload();

    // The first voice for which VoiceNameEquals(voiceName) holds, or none.
    std::shared_ptr<Voice> GetVoice(std::string_view voiceName);
    // Nothing if the voice is already in the list; otherwise appends it and enters its name, mapped to
    // itself, in the voice-name table. A name the table already holds raises std::invalid_argument
    // after the voice has been appended. An absent voice raises ArgumentMissingException.
    void AddVoice(const std::shared_ptr<Voice>& newVoice);
    // If present, removes the voice and its name from the voice-name table.
    void RemoveVoice(const std::shared_ptr<Voice>& voice);

    // When the table is absent or empty, it is first filled with name → name for every voice.
    const VoiceNameTable& VoiceNames();
    void SetVoiceNames(VoiceNameTable value) { voiceNames = std::move(value); }

private:
    std::string directory;
    std::string filename;
    std::string songHash;
    std::string artist;
    std::string title;
    float bpm = 0;
    float gap = 0;
    std::string mp3;
    std::string background;
    std::string cover;
    std::string video;
    std::string edition;
    std::string genre;
    std::string language;
    unsigned int year = 0;
    float videoGap = 0;
    float previewStart = 0;
    float previewEnd = 0;
    float start = 0;
    float end = 0;
    bool relative = false;
    std::optional<std::string> encoding;
    std::optional<VoiceNameTable> voiceNames;
    std::vector<std::shared_ptr<Voice>> voices;
    bool failedToLoadVoices = false;
    HeaderEntries unknownHeaderEntries;
    VoicesLoader voicesLoader;
};

}  // namespace vocarix
