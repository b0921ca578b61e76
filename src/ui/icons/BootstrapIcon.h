#pragma once

#include "ui/icons/FontIcon.h"

namespace vocarix {

// An icon of the Bootstrap Icons font. Its codepoint resource stores decimal numbers. The app
// ships neither this font nor its table: such icons show the missing-icon text until both are
// added as the resources below.
class BootstrapIcon : public FontIcon {
public:
    static constexpr const char* ElementType = "BootstrapIcon";
    static constexpr const char* CodepointResourcePath = ":/icons/BootstrapIcons";
    static constexpr const char* StyleClass = "bootstrapIcon";

    static BootstrapIcon& Attach(QLabel& label, std::string codepointResourcePath = CodepointResourcePath);

protected:
    bool TryGetCodepointByIconName(const std::string& iconName, std::string& codepoint) override;
    std::string GetIconFontStyleClass() const override { return StyleClass; }

private:
    BootstrapIcon(QLabel& label, std::string codepointResourcePath);
    std::string codepointResourcePath;
    static IconNameToCodepointMap bootstrapIconNameToCodepointCache;
};

}  // namespace vocarix
