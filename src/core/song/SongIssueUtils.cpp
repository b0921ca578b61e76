/*
 * Maps an issue's severity to its display colour: errors red, every other severity yellow,
 * converted to FloatColor.
 */
#include "core/song/SongIssueUtils.h"

#include "core/util/ColorExtensions.h"
#include "core/util/Colors.h"

namespace vocarix {

FloatColor SongIssueUtils::GetColorForIssue(const SongIssue& issue) {
    return ColorExtensions::ToFloatColor(issue.Severity == ESongIssueSeverity::Error ? Colors::red : Colors::yellow);
}

}  // namespace vocarix
