/*
 * Turns an icon name into a character on a label. SetIcon stores the name, then UpdateIcon asks
 * the subclass for a hexadecimal codepoint and parses it, falling back to the missing-icon text if
 * either fails. The shared text lookup helps subclasses answer, keeping the parsed table in a map
 * that the caller supplies.
 */
#include "ui/icons/FontIcon.h"

#include <QFile>
#include <QLabel>
#include <charconv>
#include <string_view>
#include <vector>

#include "core/logging/Console.h"
#include "core/util/StringUtils.h"
#include "engine/ui/ElementExtensions.h"

namespace vocarix {

namespace {

// Every piece between separators, empty ones included ("a  b" gives three pieces).
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator) {
    // The pieces are views into text, which must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

// No icon is shown yet: UpdateIcon calls virtual functions that are still pure during this
// constructor, so SetIcon has to follow once the subclass is built.
FontIcon::FontIcon(QLabel& label) : QObject(&label), label(label) {
    setObjectName("fontIcon");
}

FontIcon* FontIcon::Of(const QLabel& label) {
    return label.findChild<FontIcon*>(QString(), Qt::FindDirectChildrenOnly);
}

void FontIcon::SetIcon(std::string iconName) {
    icon = std::move(iconName);
    UpdateIcon();
}

void FontIcon::UpdateIcon() {
    if (icon.empty()) {
        label.setText(QString());
        return;
    }
    std::string codepoint;
    unsigned int value = 0;
    const bool found = TryGetCodepointByIconName(icon, codepoint);
    // Empty text from a failed lookup yields a parse error here. Trailing characters are refused
    // by the end check, and 0x10FFFF is the highest Unicode codepoint.
    const auto parsed = std::from_chars(codepoint.data(), codepoint.data() + codepoint.size(), value, 16);
    if (!found || parsed.ec != std::errc() || parsed.ptr != codepoint.data() + codepoint.size() || value > 0x10FFFF) {
        label.setText(QString::fromUtf8(MissingIconText));
        return;
    }
    // Added only once a codepoint is valid, so the missing-icon text gets no icon font class from
    // this call.
    ElementExtensions::AddToClassListIfNew(label, {FontIconStyleClass, GetIconFontStyleClass()});
    // Qt's text rendering has no escapes: the label gets the character itself.
    const char32_t character = value;
    label.setText(QString::fromUcs4(&character, 1));
}

bool FontIcon::TryGetCodepointByIconNameFromTextResource(const std::string& iconName,
                                                         const std::string& textResourcePath,
                                                         IconNameToCodepointMap& cache, std::string& codepoint) {
    // A resource without a usable line also leaves the cache empty and is read again next time.
    if (cache.empty()) {
        QFile file(QString::fromStdString(textResourcePath));
        if (!file.open(QIODevice::ReadOnly)) {
            Console::LogError("Icon codepoint resource not found at '" + textResourcePath + "'");
            codepoint.clear();
            return false;
        }
        const std::string text = file.readAll().toStdString();
        for (std::string_view rawLine : SplitKeepingEmpty(text, '\n')) {
            const std::vector<std::string_view> parts = SplitKeepingEmpty(StringUtils::Trim(rawLine), ' ');
            // "abc e001" is stored; a blank line (one piece) or a double space (three) is skipped.
            // For a repeated name the last line wins.
            if (parts.size() == 2) {
                cache[std::string(parts[0])] = std::string(parts[1]);
            }
        }
    }
    auto it = cache.find(iconName);
    if (it == cache.end()) {
        codepoint.clear();
        return false;
    }
    codepoint = it->second;
    return true;
}

}  // namespace vocarix
