/*
 * Defines the two severities of a SongIssue and their names; SongIssue::Log chooses the log level
 * by them.
 */
#pragma once

#include "core/util/EnumNames.h"

namespace vocarix {

enum class ESongIssueSeverity { Warning = 0, Error = 1 };

template <>
struct EnumNames<ESongIssueSeverity> {
    static constexpr std::string_view TypeName = "ESongIssueSeverity";
    static constexpr EnumNameEntry<ESongIssueSeverity> Entries[] = {
        {ESongIssueSeverity::Warning, "Warning"},
        {ESongIssueSeverity::Error, "Error"},
    };
};

}  // namespace vocarix
