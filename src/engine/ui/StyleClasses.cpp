#include "engine/ui/StyleClasses.h"

#include <QPointer>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace vocarix {

namespace {

QStringList ClassList(const QWidget& element) {
    return element.property("class").toString().split(' ', Qt::SkipEmptyParts);
}

void Repolish(QWidget& element) {
    element.style()->unpolish(&element);
    element.style()->polish(&element);
    element.update();
}

void Store(QWidget& element, const QStringList& classes) {
    element.setProperty("class", classes.join(' '));
    // Rules may select descendants by an ancestor's class ([class~="expanded"] QLabel): restyle those too.
    // A restyled element may change its size at once, and a handler of that may replace children of
    // its own (the wave form's texture layer): skip the ones gone since the list was taken.
    std::vector<QPointer<QWidget>> children;
    for (QWidget* child : element.findChildren<QWidget*>()) {
        children.emplace_back(child);
    }
    Repolish(element);
    for (const QPointer<QWidget>& child : children) {
        if (child) {
            Repolish(*child);
        }
    }
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool StyleClasses::Has(const QWidget& element, std::string_view styleClass) {
    return ClassList(element).contains(ToQString(styleClass));
}

void StyleClasses::Add(QWidget& element, std::string_view styleClass) {
    QStringList classes = ClassList(element);
    const QString name = ToQString(styleClass);
    if (!classes.contains(name)) {
        classes.append(name);
        Store(element, classes);
    }
}

void StyleClasses::Remove(QWidget& element, std::string_view styleClass) {
    QStringList classes = ClassList(element);
    if (classes.removeAll(ToQString(styleClass)) > 0) {
        Store(element, classes);
    }
}

void StyleClasses::Set(QWidget& element, std::string_view styleClass, bool present) {
    if (present) {
        Add(element, styleClass);
    } else {
        Remove(element, styleClass);
    }
}

std::vector<std::string_view> StyleClasses::Split(std::string_view classes) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start < classes.size()) {
        std::size_t end = classes.find(' ', start);
        if (end == std::string_view::npos) {
            end = classes.size();
        }
        if (end > start) {
            parts.push_back(classes.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace vocarix
