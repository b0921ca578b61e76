#pragma once

#include <cstdint>

namespace vocarix {

// The frame time as the engine's frame loop sets it: seconds since the app started, taken at the
// start of the current frame, and the seconds since the previous frame. Calls within one frame see
// the same values. Written by the frame loop on the main thread; read on the main thread.
class FrameClock {
public:
    static double GetFrameTimeInSeconds();
    static double GetDeltaTimeInSeconds();
    static std::int64_t GetFrameCount();

    // Called by the frame loop at the start of each frame (and by tests).
    static void BeginFrame(double frameTimeInSeconds, double deltaTimeInSeconds);
    static void Reset();
};

}  // namespace vocarix
