#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocarix {

// Text from outside the app (a datagram, a line from the game, a value in a message) as it is quoted
// in a log message: at most MaxQuotedChars characters, then "… (N bytes)" with the length of the
// whole text; line breaks, tabs, other control bytes and bytes that are not UTF-8 are escaped
// ("\n", "\r", "\t", "\xNN"), so one peer can neither fill the log file with one message nor put
// raw binary or fake log lines into it. Text without such bytes and within the limit stays as it is.
class LogQuoteUtils {
public:
    static constexpr std::size_t MaxQuotedChars = 1000;

    static std::string Quote(std::string_view text, std::size_t maxQuotedChars = MaxQuotedChars);
};

}  // namespace vocarix
