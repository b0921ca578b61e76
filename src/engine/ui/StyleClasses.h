#pragma once

#include <string_view>
#include <vector>

class QWidget;

namespace vocarix {

// Style classes of layout elements: the space-separated dynamic property "class", matched in the
// style sheet with [class~="name"]. Changing a class re-polishes the element so its style follows.
class StyleClasses {
public:
    static bool Has(const QWidget& element, std::string_view styleClass);
    static void Add(QWidget& element, std::string_view styleClass);
    static void Remove(QWidget& element, std::string_view styleClass);
    static void Set(QWidget& element, std::string_view styleClass, bool present);
    static std::vector<std::string_view> Split(std::string_view classes);
};

}  // namespace vocarix
