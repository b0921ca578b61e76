/*
 * Keeps a voice's sentence list and the weak back-reference in each sentence in step. Both change
 * together in AddSentence and RemoveSentence, and SetSentences, Create and CloneDeep go through
 * these two. A voice must already be held by a std::shared_ptr when a sentence is added, because
 * the back-reference is made from shared_from_this.
 */
#include "core/song/Voice.h"

#include "core/song/ArgumentMissingException.h"
#include "core/song/Sentence.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vocarix {

namespace {

void RequireSentence(const std::shared_ptr<Sentence>& sentence) {
    if (!sentence) {
        throw ArgumentMissingException("sentence", "Sentence cannot be null");
    }
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold.
unsigned char ToLowerAscii(char character) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(character)));
}

}  // namespace

Voice::Voice() = default;

Voice::Voice(std::string name) : name(std::move(name)) {}

std::shared_ptr<Voice> Voice::Create(const std::vector<std::shared_ptr<Sentence>>& sentences, std::string name) {
    auto voice = std::make_shared<Voice>(std::move(name));
    voice->SetSentences(sentences);
    return voice;
}

void Voice::SetName(std::string newName) {
    name = std::move(newName);
}

bool Voice::Contains(const std::shared_ptr<Sentence>& sentence) const {
    return std::find(sentences.begin(), sentences.end(), sentence) != sentences.end();
}

void Voice::AddSentence(const std::shared_ptr<Sentence>& sentence) {
    RequireSentence(sentence);
    if (Contains(sentence)) {
        return;
    }
    // Taken before the list changes, so a voice without a std::shared_ptr owner throws
    // std::bad_weak_ptr with its list untouched.
    std::shared_ptr<Voice> self = shared_from_this();
    sentences.push_back(sentence);
    std::shared_ptr<Voice> oldVoice = sentence->voice.lock();
    if (oldVoice != self) {
        if (oldVoice) {
            oldVoice->RemoveSentence(sentence);
        }
        sentence->voice = self;
    }
}

void Voice::RemoveSentence(const std::shared_ptr<Sentence>& sentence) {
    RequireSentence(sentence);
    auto found = std::find(sentences.begin(), sentences.end(), sentence);
    if (found == sentences.end()) {
        return;
    }
    // This copy keeps the sentence alive after the erase, which may drop the last owner, so its
    // back-reference can still be read.
    std::shared_ptr<Sentence> removed = *found;
    sentences.erase(found);
    // The back-reference is cleared only if it still names this voice; one to another voice stays.
    if (removed->voice.lock().get() == this) {
        removed->voice.reset();
    }
}

void Voice::SetSentences(const std::vector<std::shared_ptr<Sentence>>& newSentences) {
    // Checks the whole list first, so an absent sentence throws before anything is removed.
    std::for_each(newSentences.begin(), newSentences.end(), RequireSentence);
    // Copies guard against newSentences being this voice's own list.
    const std::vector<std::shared_ptr<Sentence>> toAdd = newSentences;
    // RemoveSentence erases from the member list, so the loop has to walk a copy.
    const std::vector<std::shared_ptr<Sentence>> toRemove = sentences;
    for (const auto& sentence : toRemove) {
        RemoveSentence(sentence);
    }
    for (const auto& sentence : toAdd) {
        AddSentence(sentence);
    }
}

bool Voice::VoiceNameEquals(std::string_view otherVoiceName) const {
    return name == otherVoiceName || (otherVoiceName == FirstVoiceName && name == SoloVoiceName);
}

std::string Voice::NormalizeVoiceName(std::string_view voiceName) {
    if (voiceName.empty()) {
        return std::string(FirstVoiceName);
    }
    return std::string(voiceName);
}

std::shared_ptr<Voice> Voice::CloneDeep() const {
    std::vector<std::shared_ptr<Sentence>> clonedSentences;
    clonedSentences.reserve(sentences.size());
    for (const auto& sentence : sentences) {
        clonedSentences.push_back(sentence->CloneDeep());
    }
    return Create(clonedSentences, name);
}

bool Voice::ComparerByName(const std::shared_ptr<Voice>& left, const std::shared_ptr<Voice>& right) {
    // Two absent voices compare as equal (false both ways), as the strict ordering of std::sort
    // requires.
    if (!left || !right) {
        return !left && right;
    }
    return std::lexicographical_compare(left->name.begin(), left->name.end(), right->name.begin(), right->name.end(),
                                        [](char a, char b) { return ToLowerAscii(a) < ToLowerAscii(b); });
}

}  // namespace vocarix
