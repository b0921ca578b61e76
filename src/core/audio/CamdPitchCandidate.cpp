/*
 * Formats a pitch candidate as one line of text, leaving out normalizedErrorWithBias.
 */
#include "core/audio/CamdPitchCandidate.h"

#include <fmt/format.h>

namespace vocarix {

std::string CamdPitchCandidate::ToString() const {
    return fmt::format("(halftone:{};error:{};normalizedError:{})", halftone, error, normalizedError);
}

}  // namespace vocarix
