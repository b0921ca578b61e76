#pragma once

namespace vocarix {

enum class EPanelScaleMode { ConstantPixelSize, ConstantPhysicalSize, ScaleWithScreenSize };

// How a layout panel scales with the screen. Qt lays out in logical pixels (device pixels divided
// by the screen's scale factor), which is the constant pixel size mode.
struct PanelSettings {
    EPanelScaleMode scaleMode = EPanelScaleMode::ConstantPixelSize;
    // For ScaleWithScreenSize: 0 follows the width, 1 the height.
    float match = 0.0f;
};

}  // namespace vocarix
