/*
 * Registers the icon font in the initialiser of a local static, which runs once even under
 * concurrent first calls; a failure is not retried.
 */
#include "ui/icons/IconFonts.h"

#include <QFontDatabase>
#include <string>

#include "core/logging/Console.h"

namespace vocarix {

void IconFonts::EnsureLoaded() {
    static const bool loaded = [] {
        if (QFontDatabase::addApplicationFont(MaterialIconsFontPath) < 0) {
            Console::LogError(std::string("Could not load the icon font ") + MaterialIconsFontPath);
            return false;
        }
        return true;
    }();
    (void)loaded;
}

}  // namespace vocarix
