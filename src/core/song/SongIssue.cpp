/*
 * Creates issues of either severity, words them for the log and compares them for sorting.
 * CreateWarning and CreateError differ only in the severity they hand to the constructor, and Log
 * takes its text from GetMessageWithBeats.
 */
#include "core/song/SongIssue.h"

#include "core/logging/Console.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaUtils.h"

namespace vocarix {

// The type is written vocarix::SongMeta because the member SongMeta hides the class name inside
// the struct.
SongIssue::SongIssue(ESongIssueSeverity severity, std::shared_ptr<vocarix::SongMeta> songMeta, std::string message,
                     int startBeat, int endBeat)
    : Severity(severity),
      SongMeta(std::move(songMeta)),
      Message(std::move(message)),
      StartBeat(startBeat),
      EndBeat(endBeat) {}

SongIssue SongIssue::CreateWarning(std::shared_ptr<vocarix::SongMeta> songMeta, std::string message, int startBeat,
                                   int endBeat) {
    return SongIssue(ESongIssueSeverity::Warning, std::move(songMeta), std::move(message), startBeat, endBeat);
}

SongIssue SongIssue::CreateError(std::shared_ptr<vocarix::SongMeta> songMeta, std::string message, int startBeat,
                                 int endBeat) {
    return SongIssue(ESongIssueSeverity::Error, std::move(songMeta), std::move(message), startBeat, endBeat);
}

std::string SongIssue::GetMessageWithBeats() const {
    // Beat 0 is a valid beat: 0 and 12 add " (from beat 0, until beat 12)". One negative beat is
    // enough to leave the range out.
    if (StartBeat >= 0 && EndBeat >= 0) {
        return Message + " (from beat " + std::to_string(StartBeat) + ", until beat " + std::to_string(EndBeat) + ")";
    }
    return Message;
}

void SongIssue::Log() const {
    if (Severity == ESongIssueSeverity::Error) {
        Console::LogError(GetMessageWithBeats());
    } else {
        Console::LogWarning(GetMessageWithBeats());
    }
}

bool SongIssue::compareBySongMetaPath(const SongIssue& left, const SongIssue& right) {
    return SongMetaUtils::GetAbsoluteSongMetaPath(left.SongMeta.get()) <
           SongMetaUtils::GetAbsoluteSongMetaPath(right.SongMeta.get());
}

// Both keys are built anew for each comparison, so the songs' artists and titles must not change
// while a sort runs.
bool SongIssue::compareBySongMetaArtistAndTitle(const SongIssue& left, const SongIssue& right) {
    return SongMetaUtils::GetArtistDashTitle(left.SongMeta.get()) <
           SongMetaUtils::GetArtistDashTitle(right.SongMeta.get());
}

}  // namespace vocarix
