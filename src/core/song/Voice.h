#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

class Sentence;

// One voice of a song (the solo voice has the empty name): a set of sentences (no order). The voice
// owns its sentences; each sentence refers back to it weakly. Voices are always held by a
// std::shared_ptr (the sentences refer back to it), hence Create for a voice made from sentences.
class Voice : public std::enable_shared_from_this<Voice> {
public:
    static constexpr std::string_view SoloVoiceName = "";
    static constexpr std::string_view FirstVoiceName = "P1";
    static constexpr std::string_view SecondVoiceName = "P2";

    // The solo voice, no sentences.
    Voice();
    explicit Voice(std::string name);
    static std::shared_ptr<Voice> Create(const std::vector<std::shared_ptr<Sentence>>& sentences, std::string name);

    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string newName);

    const std::vector<std::shared_ptr<Sentence>>& Sentences() const { return sentences; }
    // An absent sentence raises ArgumentMissingException "Sentence cannot be null". A sentence that
    // is already here changes nothing; otherwise it leaves its old voice and joins this one.
    void AddSentence(const std::shared_ptr<Sentence>& sentence);
    // An absent sentence raises ArgumentMissingException "Sentence cannot be null".
    void RemoveSentence(const std::shared_ptr<Sentence>& sentence);
    // Replaces all sentences. An absent sentence in the list raises "Sentence cannot be null".
    void SetSentences(const std::vector<std::shared_ptr<Sentence>>& newSentences);

    // True if the names are equal, or both are empty, or the other name is "P1" and this is the
    // solo voice.
    bool VoiceNameEquals(std::string_view otherVoiceName) const;
    // "P1" for an empty (solo) name; otherwise the name.
    static std::string NormalizeVoiceName(std::string_view voiceName);

    // A new voice of the same name holding a deep copy of every sentence.
    std::shared_ptr<Voice> CloneDeep() const;

    // Orders by name ignoring (ASCII) case; an absent voice sorts first.
    static bool ComparerByName(const std::shared_ptr<Voice>& left, const std::shared_ptr<Voice>& right);

private:
    bool Contains(const std::shared_ptr<Sentence>& sentence) const;

    std::string name;
    std::vector<std::shared_ptr<Sentence>> sentences;
};

}  // namespace vocarix
