#pragma once

#include <functional>
#include <string>

class QWidget;

namespace vocarix {

// Elements of a kind that Qt Designer does not know (an item picker, an icon label) are declared
// in layouts as a plain widget with the dynamic property "elementType" naming the kind. A factory
// registered for that name turns each such element into the real thing when a layout is loaded.
class CustomElements {
public:
    using Factory = std::function<void(QWidget& element)>;

    static constexpr const char* ElementTypeProperty = "elementType";

    // Registers (or replaces) the factory of a kind.
    static void Register(const std::string& elementType, Factory factory);
    // Runs the factories for the element and everything below it; each element is built once.
    static void Build(QWidget& root);
};

}  // namespace vocarix
