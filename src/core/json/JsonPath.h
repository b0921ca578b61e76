#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocarix {

// Where the reader is inside a JSON text ("MicProfile.Color", "SongList[3].Artist"), for error
// messages. A path links to its parent on the stack, so building one costs nothing until it is printed.
class JsonPath {
public:
    JsonPath() = default;

    JsonPath Member(std::string_view name) const { return JsonPath(this, name, 0, false); }
    JsonPath Element(std::size_t index) const { return JsonPath(this, {}, index, true); }

    bool IsRoot() const { return parent == nullptr; }
    std::string ToString() const;

    // Throws JsonException: "Error reading '<path>': <detail>", or the detail alone at the root.
    [[noreturn]] void ThrowError(std::string_view detail) const;

private:
    JsonPath(const JsonPath* parent, std::string_view name, std::size_t index, bool isElement)
        : parent(parent), name(name), index(index), isElement(isElement) {}

    const JsonPath* parent = nullptr;
    std::string_view name;
    std::size_t index = 0;
    bool isElement = false;
};

}  // namespace vocarix
