#pragma once

#include <exception>
#include <memory>
#include <string>

#include "core/network/dto/CompanionAppMessageDto.h"

namespace vocarix {

enum class ECompanionAppMessageReadKind {
    // A message record to handle: Message is set.
    Message,
    // An empty line or a still-alive check: nothing to do, nothing to log.
    Ignored,
    // The trimmed line does not start with "{" and end with "}".
    NotAMessage,
    // The line could not be read as a CompanionAppMessageDto; the channel stays open.
    EnvelopeReadError,
    // The line named a message type but could not be read as that record; the channel ends.
    MessageReadError,
    // A message the app does not take from the game: MessageTypeText names it.
    UnknownMessageType,
};

// What one line received from the game turned out to be.
struct CompanionAppMessageReadResult {
    ECompanionAppMessageReadKind Kind = ECompanionAppMessageReadKind::Ignored;
    // The line without white space at both ends.
    std::string Text;
    std::unique_ptr<CompanionAppMessageDto> Message;
    // For an unknown message: the type's name, or its number when it has no name.
    std::string MessageTypeText;
    // For the read errors: the reader's message and the exception itself (for logging).
    std::string ErrorMessage;
    std::exception_ptr Error;
};

}  // namespace vocarix
