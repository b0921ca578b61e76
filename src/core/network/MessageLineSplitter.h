#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vocarix {

// Cuts the bytes of a message connection into lines. A line ends with "\n", "\r\n" or "\r" (a "\r"
// at the end of one chunk and a "\n" at the start of the next count as one line break). A line
// longer than the cap is not kept: its bytes are counted and dropped until its line break, so one
// oversized line from the peer cannot make memory grow without bound.
class MessageLineSplitter {
public:
    // One line taken from the bytes, without its line break.
    struct Line {
        std::string Text;
        // The line was longer than the cap; Text is empty and LengthInBytes tells how long it was.
        bool IsTooLong = false;
        std::size_t LengthInBytes = 0;
    };

    static constexpr std::size_t DefaultMaxLineLengthInBytes = 1024 * 1024;

    explicit MessageLineSplitter(std::size_t maxLineLengthInBytes = DefaultMaxLineLengthInBytes);

    void Append(std::string_view bytes);
    // The oldest complete line, or nothing while no line is complete.
    std::optional<Line> TakeLine();
    bool HasCompleteLine() const { return !completeLines.empty(); }
    // Bytes of the line that is not complete yet (kept or, for an overlong line, counted).
    std::size_t PendingLengthInBytes() const { return pendingLengthInBytes; }
    std::size_t MaxLineLengthInBytes() const { return maxLineLengthInBytes; }

private:
    void AppendToPendingLine(std::string_view segment);
    void FinishPendingLine();

    std::size_t maxLineLengthInBytes;
    std::string pendingLine;
    std::size_t pendingLengthInBytes = 0;
    bool isDiscardingPendingLine = false;
    bool skipLeadingLineFeed = false;
    std::deque<Line> completeLines;
};

}  // namespace vocarix
