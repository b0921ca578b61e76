/*
 * Classifies one received line and, where it is a known message, turns it into a typed record. The
 * JSON is read twice: first as the common base record to learn the type, then in ReadMessage as
 * the record that type selects. One result object travels through all steps, so the trimmed text
 * is present in every outcome. Exceptions from either JSON read are caught and stored in the
 * result, with a different kind for each stage.
 */
#include "core/network/CompanionAppMessageReader.h"

#include <exception>
#include <memory>
#include <string>

#include "core/json/JsonConverter.h"
// Every message record is included so that a "$type" naming any of them is known to the reader.
#include "core/network/dto/BeatPitchEventsDto.h"
#include "core/network/dto/MicProfileMessageDto.h"
#include "core/network/dto/PositionInSongDto.h"
#include "core/network/dto/StartRecordingMessageDto.h"
#include "core/network/dto/StillAliveCheckDto.h"
#include "core/network/dto/StopRecordingMessageDto.h"

namespace vocarix {

namespace {

bool IsWhiteSpace(char c) {
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return, whatever the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes the result by value and hands it back, which keeps the text already stored. The record is
// attached only after it was filled, so Message stays null when reading fails.
template <class T>
CompanionAppMessageReadResult ReadMessage(CompanionAppMessageReadResult result) {
    try {
        auto message = std::make_unique<T>();
        JsonConverter::FillFromJson(result.Text, *message);
        result.Kind = ECompanionAppMessageReadKind::Message;
        result.Message = std::move(message);
    } catch (const std::exception& error) {
        result.Kind = ECompanionAppMessageReadKind::MessageReadError;
        result.ErrorMessage = error.what();
        result.Error = std::current_exception();
    }
    return result;
}

}  // namespace

CompanionAppMessageReadResult CompanionAppMessageReader::ReadLine(std::string_view line) {
    CompanionAppMessageReadResult result;
    std::string_view text = Trim(line);
    result.Text = std::string(text);
    if (text.empty()) {
        result.Kind = ECompanionAppMessageReadKind::Ignored;
        return result;
    }
    // A cheap test of the outer braces before parsing; it keeps stray text apart from JSON that is
    // broken inside.
    if (!text.starts_with('{') || !text.ends_with('}')) {
        result.Kind = ECompanionAppMessageReadKind::NotAMessage;
        return result;
    }

    CompanionAppMessageType messageType;
    try {
        messageType = JsonConverter::FromJson<CompanionAppMessageDto>(text).MessageType;
    } catch (const std::exception& error) {
        result.Kind = ECompanionAppMessageReadKind::EnvelopeReadError;
        result.ErrorMessage = error.what();
        // Must be captured inside the handler; outside it there is no current exception to keep.
        result.Error = std::current_exception();
        return result;
    }

    switch (messageType) {
        case CompanionAppMessageType::StillAliveCheck:
            result.Kind = ECompanionAppMessageReadKind::Ignored;
            return result;
        case CompanionAppMessageType::PositionInSong:
            return ReadMessage<PositionInSongDto>(std::move(result));
        case CompanionAppMessageType::StopRecording:
            return ReadMessage<StopRecordingMessageDto>(std::move(result));
        case CompanionAppMessageType::StartRecording:
            return ReadMessage<StartRecordingMessageDto>(std::move(result));
        case CompanionAppMessageType::MicProfile:
            return ReadMessage<MicProfileMessageDto>(std::move(result));
        // Also takes enum values without a case here, which reach the code below.
        default:
            break;
    }
    result.Kind = ECompanionAppMessageReadKind::UnknownMessageType;
    auto name = GetEnumName(messageType);
    // A type without a name is reported by its number in digits.
    result.MessageTypeText = name ? std::string(*name) : std::to_string(static_cast<int>(messageType));
    return result;
}

}  // namespace vocarix
