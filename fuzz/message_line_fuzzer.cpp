// A line from the game's message channel: whatever it holds, reading it never crashes or throws.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/logging/Console.h"
#include "core/network/CompanionAppMessageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (vocarix::Console::SetEchoToStderr(false), true);
    (void)quiet;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    (void)vocarix::CompanionAppMessageReader::ReadLine(line);
    return 0;
}
