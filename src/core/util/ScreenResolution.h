/*
 * Holds a screen mode as a plain value that can be compared, printed and used as a key in
 * unordered containers. Equality and hash cover the same three fields, so equal modes have equal
 * hashes.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vocarix {

// A screen mode: width and height in pixels and the refresh rate in Hz.
struct ScreenResolution {
    int Width = 0;
    int Height = 0;
    int RefreshRate = 0;

    ScreenResolution() = default;
    ScreenResolution(int width, int height, int refreshRate) : Width(width), Height(height), RefreshRate(refreshRate) {}

    // "1920 x 1080 @ 60 Hz"
    std::string ToString() const {
        return std::to_string(Width) + " x " + std::to_string(Height) + " @ " + std::to_string(RefreshRate) + " Hz";
    }

    // The factor 31 makes the order of the fields count, so 1 x 2 and 2 x 1 differ. Overflow of
    // the unsigned hash simply wraps.
    std::size_t GetHashCode() const {
        std::size_t hash = std::hash<int>{}(Width);
        hash = hash * 31 + std::hash<int>{}(Height);
        hash = hash * 31 + std::hash<int>{}(RefreshRate);
        return hash;
    }

    friend bool operator==(const ScreenResolution&, const ScreenResolution&) = default;
};

}  // namespace vocarix

template <>
struct std::hash<vocarix::ScreenResolution> {
    std::size_t operator()(const vocarix::ScreenResolution& resolution) const noexcept {
        return resolution.GetHashCode();
    }
};
