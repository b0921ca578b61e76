#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

// Writes compact JSON (no white space outside strings) into a string. Commas between members and
// elements are placed by the writer; the caller writes names and values in order.
//
// Strings are taken as UTF-8 and escaped as the game expects: '"' and '\' get a backslash; the
// characters 0, 7, 8, 9, 10, 12 and 13 become \0 \a \b \t \n \f \r; every character above 127
// becomes \u and four lower-case hex digits of its UTF-16 code unit(s) (a surrogate pair beyond the
// basic plane); everything else is written as it is. A byte sequence that is not UTF-8 is written as
// U+FFFD, one per bad byte.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void WriteName(std::string_view name);

    void WriteString(std::string_view utf8Text);
    void WriteNull();
    void WriteBool(bool value);
    void WriteInteger(std::int64_t value);
    // Shortest text that reads back to the same value, with ".0" when it would look like an integer.
    // NaN and the infinities are not JSON numbers: they are written as the strings "NaN", "Infinity"
    // and "-Infinity", which the reader accepts back.
    void WriteFloat(float value);
    void WriteDouble(double value);

    const std::string& GetText() const { return text; }
    std::string TakeText() { return std::move(text); }

    static void AppendEscapedString(std::string& output, std::string_view utf8Text);

private:
    void BeforeValue();

    std::string text;
    // One entry per open object or array: whether it has a member or element already.
    std::vector<bool> containerHasContent;
    bool afterName = false;
};

}  // namespace vocarix
