#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocarix {

// The decoded text of a file, read line by line. Lines end at a line feed, a carriage return, or a
// carriage return followed by a line feed; the line end is not part of the line.
class TextFileReader {
public:
    TextFileReader(std::string utf8Text, std::string encoding, bool isEncodingFromByteOrderMark);

    // The next line; false after the last one. The view stays valid as long as the reader.
    bool ReadLine(std::string_view& line);
    // The encoding the text was decoded from (canonical name).
    const std::string& CurrentEncoding() const { return encoding; }
    // True when a byte order mark at the start of the file chose the encoding.
    bool IsEncodingFromByteOrderMark() const { return isEncodingFromByteOrderMark; }
    const std::string& Text() const { return text; }

private:
    std::string text;
    std::string encoding;
    bool isEncodingFromByteOrderMark;
    std::size_t position = 0;
};

}  // namespace vocarix
