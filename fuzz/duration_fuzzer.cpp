// Duration texts from settings and song files: every text is read or refused with a result of 0;
// nothing throws, and the default unit only matters for a text without unit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/logging/Console.h"
#include "core/util/TimeUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (vocarix::Console::SetEchoToStderr(false), true);
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    constexpr std::string_view DefaultUnits[] = {"", "ms", "s"};
    const std::string_view defaultUnit = DefaultUnits[data[0] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::int64_t duration = -1;
    const bool read = vocarix::TimeUtils::TryParseDuration(text, duration, defaultUnit);
    if (!read && duration != 0) {
        std::abort();
    }
    if (!vocarix::TimeUtils::GetTimeUnit(text).empty()) {
        std::int64_t withoutDefault = -1;
        const bool readWithoutDefault = vocarix::TimeUtils::TryParseDuration(text, withoutDefault);
        if (readWithoutDefault != read || withoutDefault != duration) {
            std::abort();
        }
    }
    return 0;
}
