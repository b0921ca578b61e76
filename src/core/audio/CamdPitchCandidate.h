#pragma once

#include <string>

namespace vocarix {

// One candidate half-tone of a CAMD analysis; every field is −1 for "none".
class CamdPitchCandidate {
public:
    CamdPitchCandidate() = default;

    void Reset() { *this = CamdPitchCandidate(); }
    void CopyValues(const CamdPitchCandidate& other) { *this = other; }

    // "(halftone:{0};error:{1};normalizedError:{2})"
    std::string ToString() const;

    // Index 0 to 60 of the half-tone (MIDI note 30 + halftone).
    int halftone = -1;
    // The difference sum of the analysis in which the candidate was found.
    float error = -1;
    float normalizedError = -1;
    float normalizedErrorWithBias = -1;
};

}  // namespace vocarix
