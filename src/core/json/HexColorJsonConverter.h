#pragma once

#include "core/json/JsonPath.h"
#include "core/json/JsonReader.h"
#include "core/json/JsonWriter.h"
#include "core/util/Color32.h"

namespace vocarix {

// Writes an 8-bit colour as "#" and its hex colour text (six digits when opaque, eight otherwise).
// Reads that text (alpha 255 when it has no alpha digits) or an object with the members "r", "g",
// "b" and "a", each an integer of which the lowest 8 bits count (255 for a missing member).
class HexColorJsonConverter {
public:
    static void Write(JsonWriter& writer, Color32 color);
    // Throws JsonException naming the member at `path` when the value is no colour.
    static Color32 Read(const JsonValue& value, const JsonPath& path);
};

}  // namespace vocarix
