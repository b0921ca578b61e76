#pragma once

#include <string>
#include <unordered_map>

#include <QObject>

class QLabel;

namespace vocarix {

// A label that shows one glyph of an icon font, chosen by the icon's name. Declared in layouts as
// a QLabel with the dynamic properties "elementType" (the font's kind, e.g. "MaterialIcon") and
// "icon" (the name); made in code with the subclasses' Create. The object lives as a child of its
// label.
class FontIcon : public QObject {
public:
    using IconNameToCodepointMap = std::unordered_map<std::string, std::string>;

    static constexpr const char* MissingIconText = "?";
    static constexpr const char* FontIconStyleClass = "fontIcon";
    static constexpr const char* IconProperty = "icon";

    ~FontIcon() override = default;

    const std::string& GetIcon() const { return icon; }
    // Shows the glyph of the named icon; the empty name shows nothing (style classes added earlier stay).
    void SetIcon(std::string iconName);
    QLabel& GetLabel() const { return label; }

    // The icon attached to a label, or null.
    static FontIcon* Of(const QLabel& label);

    // Looks a name up in a codepoint resource ("name codepoint" per line), filling the cache on first
    // use. A missing resource is logged and leaves the cache empty, so the next call tries again.
    static bool TryGetCodepointByIconNameFromTextResource(const std::string& iconName,
                                                          const std::string& textResourcePath,
                                                          IconNameToCodepointMap& cache, std::string& codepoint);

protected:
    explicit FontIcon(QLabel& label);
    void UpdateIcon();

    // The codepoint in hexadecimal.
    virtual bool TryGetCodepointByIconName(const std::string& iconName, std::string& codepoint) = 0;
    virtual std::string GetIconFontStyleClass() const = 0;

private:
    QLabel& label;
    std::string icon;
};

}  // namespace vocarix
