#pragma once

#include "ui/icons/FontIcon.h"

namespace vocarix {

// An icon of the Material Icons font.
class MaterialIcon : public FontIcon {
public:
    static constexpr const char* ElementType = "MaterialIcon";
    static constexpr const char* CodepointResourcePath = ":/icons/MaterialIcons-Regular";
    static constexpr const char* StyleClass = "materialIcon";

    // Attaches an icon to the label (the label's "icon" property, if any, is shown).
    static MaterialIcon& Attach(QLabel& label);

protected:
    bool TryGetCodepointByIconName(const std::string& iconName, std::string& codepoint) override;
    std::string GetIconFontStyleClass() const override { return StyleClass; }

private:
    using FontIcon::FontIcon;
    static IconNameToCodepointMap materialDesignIconNameToCodepointCache;
};

}  // namespace vocarix
