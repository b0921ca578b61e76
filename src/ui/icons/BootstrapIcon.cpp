/*
 * Adapts a table of decimal codepoints to FontIcon, which expects hexadecimal text: a name is
 * looked up through the cached resource and its number converted.
 */
#include "ui/icons/BootstrapIcon.h"

#include <QLabel>
#include <charconv>
#include <cstdio>

#include "ui/icons/IconFonts.h"

namespace vocarix {

FontIcon::IconNameToCodepointMap BootstrapIcon::bootstrapIconNameToCodepointCache;

BootstrapIcon::BootstrapIcon(QLabel& label, std::string codepointResourcePath)
    : FontIcon(label), codepointResourcePath(std::move(codepointResourcePath)) {}

BootstrapIcon& BootstrapIcon::Attach(QLabel& label, std::string codepointResourcePath) {
    IconFonts::EnsureLoaded();
    // The label is the icon's Qt parent and deletes it, so callers must not.
    auto* icon = new BootstrapIcon(label, std::move(codepointResourcePath));
    icon->SetIcon(label.property(IconProperty).toString().toStdString());
    return *icon;
}

bool BootstrapIcon::TryGetCodepointByIconName(const std::string& iconName, std::string& codepoint) {
    std::string decimal;
    if (!TryGetCodepointByIconNameFromTextResource(iconName, codepointResourcePath, bootstrapIconNameToCodepointCache,
                                                   decimal)) {
        codepoint.clear();
        return false;
    }
    unsigned long value = 0;
    const auto parsed = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value, 10);
    // The entire text has to be a decimal number that fits: "61440" becomes "F000", while "12a"
    // stops at the letter and counts as not found.
    if (parsed.ec != std::errc() || parsed.ptr != decimal.data() + decimal.size()) {
        codepoint.clear();
        return false;
    }
    char hex[32];
    std::snprintf(hex, sizeof(hex), "%lX", value);
    codepoint = hex;
    return true;
}

}  // namespace vocarix
