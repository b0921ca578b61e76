/*
 * Checks that a voice and its sentences agree on who belongs to whom, whichever side makes the
 * change. The voice lists its sentences and each sentence points back to its voice, so a move has
 * to update the old voice, the new voice and the sentence together. Names, sort order and deep
 * copies are covered as well.
 */
#include "core/song/Voice.h"

#include "core/song/ArgumentMissingException.h"
#include "core/song/Note.h"
#include "core/song/Sentence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vocarix;

TEST(VoiceTest, SentenceAndVoiceStayConsistent) {
    auto sentence = std::make_shared<Sentence>(0, 4);
    auto p1 = std::make_shared<Voice>("P1");
    auto p2 = std::make_shared<Voice>("P2");

    p1->AddSentence(sentence);
    EXPECT_EQ(sentence->GetVoice(), p1);
    // Moving the sentence from its own side must also take it out of the list of p1. The
    // AddSentence call below makes the move back from the voice's side.
    sentence->SetVoice(p2);
    EXPECT_TRUE(p1->Sentences().empty());
    ASSERT_EQ(p2->Sentences().size(), 1u);
    p1->AddSentence(sentence);
    EXPECT_TRUE(p2->Sentences().empty());
    EXPECT_EQ(sentence->GetVoice(), p1);
    p1->RemoveSentence(sentence);
    EXPECT_EQ(sentence->GetVoice(), nullptr);

    auto other = std::make_shared<Sentence>(5, 9);
    p2->SetSentences({sentence, other});
    // Replacing the list unlinks the sentence that is left out, while the one in both lists keeps
    // its voice.
    p2->SetSentences({other});
    EXPECT_EQ(sentence->GetVoice(), nullptr);
    EXPECT_EQ(other->GetVoice(), p2);
    p2->SetSentences(p2->Sentences());  // its own list: nothing is lost
    EXPECT_EQ(p2->Sentences().size(), 1u);
}

TEST(VoiceTest, AbsentSentencesRaise) {
    auto voice = std::make_shared<Voice>();
    EXPECT_THROW(voice->AddSentence(nullptr), ArgumentMissingException);
    try {
        voice->RemoveSentence(nullptr);
        ADD_FAILURE();
    } catch (const ArgumentMissingException& error) {
        EXPECT_STREQ(error.what(), "Sentence cannot be null");
    }
}

TEST(VoiceTest, VoiceNames) {
    const Voice solo;
    EXPECT_EQ(solo.Name(), "");
    // An unnamed voice answers to "P1" as well as to "". The reverse does not hold: a voice named
    // "P1" does not answer to "".
    EXPECT_TRUE(solo.VoiceNameEquals("P1"));
    EXPECT_TRUE(solo.VoiceNameEquals(""));
    EXPECT_FALSE(solo.VoiceNameEquals("P2"));
    const Voice p1("P1");
    EXPECT_TRUE(p1.VoiceNameEquals("P1"));
    EXPECT_FALSE(p1.VoiceNameEquals(""));
    EXPECT_EQ(Voice::NormalizeVoiceName(""), "P1");
    EXPECT_EQ(Voice::NormalizeVoiceName("P2"), "P2");
}

TEST(VoiceTest, ComparerByNameIgnoresCaseAndPutsAbsentFirst) {
    std::vector<std::shared_ptr<Voice>> voices = {std::make_shared<Voice>("p2"), nullptr, std::make_shared<Voice>("P1"),
                                                  std::make_shared<Voice>("")};
    std::sort(voices.begin(), voices.end(), Voice::ComparerByName);
    EXPECT_EQ(voices[0], nullptr);
    EXPECT_EQ(voices[1]->Name(), "");
    EXPECT_EQ(voices[2]->Name(), "P1");
    EXPECT_EQ(voices[3]->Name(), "p2");
    // std::sort needs a strict order, so for names that differ only in case the comparer must not
    // put one before the other.
    EXPECT_FALSE(Voice::ComparerByName(std::make_shared<Voice>("ab"), std::make_shared<Voice>("AB")));
}

TEST(VoiceTest, CloneDeepCopiesSentencesAndNotes) {
    auto note = std::make_shared<Note>(ENoteType::Golden, 2, 3, 4, "x");
    auto voice = Voice::Create({Sentence::Create({note}, 8)}, "P2");
    auto clone = voice->CloneDeep();
    EXPECT_EQ(clone->Name(), "P2");
    ASSERT_EQ(clone->Sentences().size(), 1u);
    const auto& clonedSentence = clone->Sentences()[0];
    EXPECT_NE(clonedSentence, voice->Sentences()[0]);
    // The copied sentence must point to the copy. The last check makes sure that the original
    // sentence was not pulled away from its own voice in the process.
    EXPECT_EQ(clonedSentence->GetVoice(), clone);
    ASSERT_EQ(clonedSentence->Notes().size(), 1u);
    EXPECT_NE(clonedSentence->Notes()[0], note);
    EXPECT_TRUE(clonedSentence->Notes()[0]->IsGolden());
    EXPECT_EQ(voice->Sentences()[0]->GetVoice(), voice);
}
