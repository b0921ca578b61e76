/*
 * Keeps the current frame's times and a running frame counter in process-wide atomics. BeginFrame
 * stores them one after another, not as a unit, so matching values depend on reading them from the
 * thread that calls it.
 */
#include "core/util/FrameClock.h"

#include <atomic>

namespace vocarix {

namespace {
std::atomic<double> frameTime{0.0};
std::atomic<double> deltaTime{0.0};
std::atomic<std::int64_t> frameCount{0};
}  // namespace

double FrameClock::GetFrameTimeInSeconds() {
    return frameTime.load(std::memory_order_relaxed);
}
double FrameClock::GetDeltaTimeInSeconds() {
    return deltaTime.load(std::memory_order_relaxed);
}
std::int64_t FrameClock::GetFrameCount() {
    return frameCount.load(std::memory_order_relaxed);
}

void FrameClock::BeginFrame(double frameTimeInSeconds, double deltaTimeInSeconds) {
    frameTime = frameTimeInSeconds;
    deltaTime = deltaTimeInSeconds;
    // The first frame after start or Reset is therefore number 1.
    ++frameCount;
}

void FrameClock::Reset() {
    frameTime = 0.0;
    deltaTime = 0.0;
    frameCount = 0;
}

}  // namespace vocarix
