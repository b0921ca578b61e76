#include "core/util/TextFileReader.h"

namespace vocarix {

TextFileReader::TextFileReader(std::string utf8Text, std::string encoding, bool isEncodingFromByteOrderMark)
    : text(std::move(utf8Text)),
      encoding(std::move(encoding)),
      isEncodingFromByteOrderMark(isEncodingFromByteOrderMark) {
    // A byte order mark that survived decoding (UTF-7 has no mark the decoder removes) is not text.
    if (std::string_view(text).starts_with("\xEF\xBB\xBF")) {
        position = 3;
    }
}

bool TextFileReader::ReadLine(std::string_view& line) {
    if (position >= text.size()) {
        return false;
    }
    // A plain loop: find_first_of looks each character up in the set of two with a call of its own.
    std::size_t end = position;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
        ++end;
    }
    if (end == text.size()) {
        line = std::string_view(text).substr(position);
        position = text.size();
        return true;
    }
    line = std::string_view(text).substr(position, end - position);
    position = end + 1;
    if (text[end] == '\r' && position < text.size() && text[position] == '\n') {
        ++position;
    }
    return true;
}

}  // namespace vocarix
