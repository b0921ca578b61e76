/*
 * Feeds byte chunks to MessageLineSplitter and checks the lines taken out again. Append may
 * receive any part of a line, TakeLine hands out finished lines in order, and the unfinished rest
 * is visible only through its length. The constructor argument caps the line length; a longer line
 * is reported as too long, without its text, and the lines after it must still be found.
 */
#include "core/network/MessageLineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vocarix;

namespace {

struct SplitCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> expectedLines;
    // Only the length of this text is compared, since the splitter is asked just for the number of
    // waiting bytes.
    std::string expectedPending;
};

// Takes lines until none is complete, which empties the splitter of finished lines. Not for tests
// with overlong lines, as each line is expected to be within the cap.
std::vector<std::string> TakeAll(MessageLineSplitter& splitter) {
    std::vector<std::string> lines;
    while (auto line = splitter.TakeLine()) {
        EXPECT_FALSE(line->IsTooLong);
        lines.push_back(line->Text);
    }
    return lines;
}

class MessageLineSplitterCaseTest : public ::testing::TestWithParam<SplitCase> {};

}  // namespace

TEST_P(MessageLineSplitterCaseTest, CutsLinesAtEveryKindOfLineBreak) {
    const SplitCase& row = GetParam();
    // The cap is inclusive: the row with exactly 64 characters must come through whole.
    MessageLineSplitter splitter(64);
    for (const std::string& chunk : row.chunks) {
        splitter.Append(chunk);
    }
    EXPECT_EQ(TakeAll(splitter), row.expectedLines);
    // For the chunks "{a}\n{b" and "c" the rest is "{bc", so 3 bytes are waiting.
    EXPECT_EQ(splitter.PendingLengthInBytes(), row.expectedPending.size());
}

// CR, LF and CR LF each count as one break, even when the pair is split over two chunks. Thus
// "\n\r\n\r" holds three empty lines, not four, and a final CR ends its line without waiting for
// more input.
INSTANTIATE_TEST_SUITE_P(
    Rows, MessageLineSplitterCaseTest,
    ::testing::Values(SplitCase{"LineFeed", {"{a}\n{b}\n"}, {"{a}", "{b}"}, ""},
                      SplitCase{"CarriageReturnLineFeed", {"{a}\r\n{b}\r\n"}, {"{a}", "{b}"}, ""},
                      SplitCase{"CarriageReturnAlone", {"{a}\r{b}\r"}, {"{a}", "{b}"}, ""},
                      SplitCase{"CrLfSplitAcrossChunks", {"{a}\r", "\n{b}\n"}, {"{a}", "{b}"}, ""},
                      SplitCase{"CrAtChunkEndThenText", {"{a}\r", "{b}\n"}, {"{a}", "{b}"}, ""},
                      SplitCase{"EmptyLinesAreLines", {"\n\r\n\r"}, {"", "", ""}, ""},
                      SplitCase{"PartialLineWaits", {"{a}\n{b", "c"}, {"{a}"}, "{bc"},
                      SplitCase{"ByteByByte", {"{", "a", "}", "\r", "\n", "x", "\n"}, {"{a}", "x"}, ""},
                      SplitCase{"LineOfExactlyTheCap", {std::string(64, 'x') + "\n"}, {std::string(64, 'x')}, ""}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(MessageLineSplitterTest, DropsAnOverlongLineAndKeepsTheLinesAroundIt) {
    MessageLineSplitter splitter(16);
    splitter.Append("{first}\n");
    // 40 bytes in three chunks: more than the cap before the line break arrives.
    splitter.Append(std::string(15, 'a'));
    splitter.Append(std::string(15, 'b'));
    EXPECT_LE(splitter.PendingLengthInBytes(), 30u);
    splitter.Append(std::string(10, 'c') + "\r\n{after}\n");

    auto first = splitter.TakeLine();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Text, "{first}");
    // The dropped line keeps its place in the order, so the caller learns of it between its
    // neighbours.
    auto dropped = splitter.TakeLine();
    ASSERT_TRUE(dropped.has_value());
    EXPECT_TRUE(dropped->IsTooLong);
    EXPECT_EQ(dropped->Text, "");
    // 15 + 15 + 10 bytes; the line break is not counted.
    EXPECT_EQ(dropped->LengthInBytes, 40u);
    auto after = splitter.TakeLine();
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(after->IsTooLong);
    EXPECT_EQ(after->Text, "{after}");
    EXPECT_FALSE(splitter.TakeLine().has_value());
}

TEST(MessageLineSplitterTest, AnOverlongLineWithoutEndKeepsNoBytes) {
    MessageLineSplitter splitter(1024);
    const std::string megabyte(1024 * 1024, 'x');
    for (int i = 0; i < 8; ++i) {
        splitter.Append(megabyte);
    }
    EXPECT_FALSE(splitter.HasCompleteLine());
    // The length goes on counting past the cap of 1024, up to 8388608.
    EXPECT_EQ(splitter.PendingLengthInBytes(), 8u * 1024 * 1024);
    splitter.Append("\n{ok}\n");
    auto dropped = splitter.TakeLine();
    ASSERT_TRUE(dropped.has_value());
    EXPECT_TRUE(dropped->IsTooLong);
    auto ok = splitter.TakeLine();
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->Text, "{ok}");
}
