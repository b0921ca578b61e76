#pragma once

#include <optional>

class QWidget;

namespace vocarix {

enum class EElementOffset { Left, Top, Right, Bottom };

// Inline position and size of layout elements. An element with offsets is placed absolutely inside
// its parent, outside any layout (pop-ups, tooltips, dragged elements): left and top win over right
// and bottom; an offset that is not set is auto. Heights are fixed pixels or auto (the layout's
// natural height).
class ElementStyle {
public:
    // Sets (a value) or clears (nullopt: auto) one offset and places the element again.
    static void SetOffset(QWidget& element, EElementOffset offset, std::optional<double> pixels);
    static std::optional<double> GetOffset(const QWidget& element, EElementOffset offset);
    static void SetLeftTop(QWidget& element, double left, double top);
    // Places the element by its offsets (after its size or its parent's size changed).
    static void ApplyOffsets(QWidget& element);

    // A fixed height in pixels; nullopt or a negative value is auto.
    static void SetHeight(QWidget& element, std::optional<double> pixels);
    // The fixed height, or nullopt for auto.
    static std::optional<double> GetHeight(const QWidget& element);
};

}  // namespace vocarix
