/*
 * Reads the wall clock through a replaceable source: a test clock when one is set, otherwise
 * TimeUtils; the mutex guards the shared pointer.
 */
#include "core/util/UnixTimeClock.h"

#include "core/util/TimeUtils.h"

#include <memory>
#include <mutex>
#include <utility>

namespace vocarix {

namespace {

std::mutex clockMutex;
std::shared_ptr<const std::function<std::int64_t()>> testClock;

}  // namespace

std::int64_t UnixTimeClock::GetUnixTimeMilliseconds() {
    std::shared_ptr<const std::function<std::int64_t()>> clock;
    {
        std::lock_guard lock(clockMutex);
        clock = testClock;
    }
    // Called outside the lock, so the clock may itself use this class; the copied pointer keeps it
    // alive if it is replaced meanwhile.
    if (clock) {
        return (*clock)();
    }
    return TimeUtils::GetUnixTimeMilliseconds();
}

void UnixTimeClock::SetForTests(std::function<std::int64_t()> clock) {
    std::lock_guard lock(clockMutex);
    testClock = clock ? std::make_shared<const std::function<std::int64_t()>>(std::move(clock)) : nullptr;
}

}  // namespace vocarix
