/*
 * Attaches Material icons to labels and resolves their names through one cache shared by all
 * instances; the table's text is passed on unchanged, so it must already be hexadecimal.
 */
#include "ui/icons/MaterialIcon.h"

#include <QLabel>

#include "ui/icons/IconFonts.h"

namespace vocarix {

FontIcon::IconNameToCodepointMap MaterialIcon::materialDesignIconNameToCodepointCache;

MaterialIcon& MaterialIcon::Attach(QLabel& label) {
    IconFonts::EnsureLoaded();
    // Owned by the label, its Qt parent.
    auto* icon = new MaterialIcon(label);
    icon->SetIcon(label.property(IconProperty).toString().toStdString());
    return *icon;
}

bool MaterialIcon::TryGetCodepointByIconName(const std::string& iconName, std::string& codepoint) {
    return TryGetCodepointByIconNameFromTextResource(iconName, CodepointResourcePath,
                                                     materialDesignIconNameToCodepointCache, codepoint);
}

}  // namespace vocarix
