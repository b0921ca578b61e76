/*
 * Append cuts incoming bytes at each line break and passes the pieces to AppendToPendingLine;
 * FinishPendingLine queues the finished line, and TakeLine removes lines in arrival order. A line
 * spread over several chunks builds up in the pending fields between calls. This state has no
 * lock, so use from several threads needs synchronization by the caller.
 */
#include "core/network/MessageLineSplitter.h"

#include <utility>

namespace vocarix {

MessageLineSplitter::MessageLineSplitter(std::size_t maxLineLengthInBytes)
    : maxLineLengthInBytes(maxLineLengthInBytes) {}

void MessageLineSplitter::Append(std::string_view bytes) {
    std::size_t position = 0;
    // An empty chunk leaves the flag set, so "a\r", "" and "\nb" still give one line break and no
    // extra empty line.
    if (skipLeadingLineFeed && !bytes.empty()) {
        skipLeadingLineFeed = false;
        if (bytes.front() == '\n') {
            position = 1;
        }
    }
    while (position < bytes.size()) {
        const std::size_t lineBreak = bytes.find_first_of("\r\n", position);
        if (lineBreak == std::string_view::npos) {
            AppendToPendingLine(bytes.substr(position));
            return;
        }
        AppendToPendingLine(bytes.substr(position, lineBreak - position));
        FinishPendingLine();
        position = lineBreak + 1;
        if (bytes[lineBreak] == '\r') {
            if (position < bytes.size()) {
                if (bytes[position] == '\n') {
                    ++position;
                }
            } else {
                // The "\n" of a "\r\n" may come with the next chunk.
                skipLeadingLineFeed = true;
            }
        }
    }
}

void MessageLineSplitter::AppendToPendingLine(std::string_view segment) {
    // Counted before the discard check, so a dropped line still reports its full length. With a
    // cap of 4, "abc" then "de" makes 5 and the text is dropped.
    pendingLengthInBytes += segment.size();
    if (isDiscardingPendingLine) {
        return;
    }
    if (pendingLengthInBytes > maxLineLengthInBytes) {
        isDiscardingPendingLine = true;
        // The swap releases the buffer's memory, which clear() need not do.
        std::string().swap(pendingLine);
        return;
    }
    pendingLine.append(segment);
}

void MessageLineSplitter::FinishPendingLine() {
    Line line;
    line.LengthInBytes = pendingLengthInBytes;
    line.IsTooLong = isDiscardingPendingLine;
    if (!isDiscardingPendingLine) {
        line.Text = std::exchange(pendingLine, {});
    }
    completeLines.push_back(std::move(line));
    pendingLine.clear();
    pendingLengthInBytes = 0;
    isDiscardingPendingLine = false;
}

std::optional<MessageLineSplitter::Line> MessageLineSplitter::TakeLine() {
    if (completeLines.empty()) {
        return std::nullopt;
    }
    Line line = std::move(completeLines.front());
    completeLines.pop_front();
    return line;
}

}  // namespace vocarix
