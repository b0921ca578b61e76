#pragma once

#include <cstdint>
#include <functional>

namespace vocarix {

// The app's wall clock: milliseconds since 1970-01-01 UTC. Whatever stamps or compares wall-clock
// times reads this one clock (the message channel stamps the game's messages when they arrive, the
// pitch sender advances its song estimate with it), so a test sets the time for all of them at once.
// Safe from any thread.
class UnixTimeClock {
public:
    static std::int64_t GetUnixTimeMilliseconds();
    // Tests: the clock to read instead of the system's; an empty function restores the system's.
    static void SetForTests(std::function<std::int64_t()> clock);
};

}  // namespace vocarix
