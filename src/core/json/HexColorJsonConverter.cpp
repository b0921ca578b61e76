/*
 * Converts colours to and from JSON. Read takes either a hex text, which Colors parses, or an
 * object whose channels are reduced to bytes one by one; other kinds of value are reported as
 * errors against the path.
 */
#include "core/json/HexColorJsonConverter.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/json/JsonException.h"
#include "core/logging/Console.h"
#include "core/util/Colors.h"

namespace vocarix {

namespace {

// The lowest 8 bits of an integer JSON number (two's complement for negative numbers).
bool TryGetLowestByte(const JsonValue& value, std::uint8_t& byte) {
    if (value.is_number_unsigned()) {
        // Larger numbers wrap rather than clamp: 256 gives 0 and 300 gives 44.
        byte = static_cast<std::uint8_t>(value.get<std::uint64_t>() & 0xFF);
        return true;
    }
    if (value.is_number_integer()) {
        // The conversion to unsigned is modulo 2^64, so −1 gives 255 and −2 gives 254.
        byte = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value.get<std::int64_t>()) & 0xFF);
        return true;
    }
    if (value.is_number_float()) {
        // A number written as 128.0 is accepted as 128, while 0.5 is refused. The upper bound
        // below is exclusive because 2^63 itself does not fit a signed 64-bit integer, whereas
        // −2^63 does.
        double number = value.get<double>();
        // Only integral values within the 64-bit range convert without undefined behaviour.
        if (std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0) {
            byte = static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(number)) & 0xFF);
            return true;
        }
    }
    return false;
}

}  // namespace

void HexColorJsonConverter::Write(JsonWriter& writer, Color32 color) {
    writer.WriteString("#" + Colors::ToHexColor(color));
}

Color32 HexColorJsonConverter::Read(const JsonValue& value, const JsonPath& path) {
    if (value.is_string()) {
        try {
            return Colors::CreateColor(value.get_ref<const std::string&>(), 255);
        } catch (const std::invalid_argument& error) {
            // Callers expect JSON errors, so the parser's own exception is turned into one that
            // carries the path.
            path.ThrowError(error.what());
        }
    }
    if (value.is_object()) {
        // The starting value supplies the missing channels: {"r": 0} reads as 0, 255, 255, 255 and
        // an empty object as opaque white.
        Color32 color{255, 255, 255, 255};
        // Each name is paired with a pointer into color, so the loop writes the channels in place.
        // Other members of the object are not looked at.
        for (auto [name, channel] :
             {std::pair{"r", &color.r}, std::pair{"g", &color.g}, std::pair{"b", &color.b}, std::pair{"a", &color.a}}) {
            auto member = value.find(name);
            if (member == value.end()) {
                continue;
            }
            if (!TryGetLowestByte(*member, *channel)) {
                std::string message = "Error reading '" + path.Member(name).ToString() +
                                      "': a colour channel must be an integer number, got " +
                                      JsonReader::Describe(*member);
                // The channel is unusable: the colour falls back to white and the read fails.
                Console::LogError(message);
                throw JsonException(message);
            }
        }
        return color;
    }
    path.ThrowError("expected a colour as a hex colour text or an object with r, g, b and a, got " +
                    std::string(value.type_name()));
}

}  // namespace vocarix
