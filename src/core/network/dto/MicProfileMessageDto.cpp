/*
 * Fills the message from a MicProfile: the delegated default constructor sets the message type
 * first, then the profile's values are copied over, with the colour turned into hex text.
 */
#include "core/network/dto/MicProfileMessageDto.h"

#include "core/audio/MicProfile.h"
#include "core/util/ColorExtensions.h"
#include "core/util/Colors.h"

namespace vocarix {

MicProfileMessageDto::MicProfileMessageDto(const MicProfile& micProfile) : MicProfileMessageDto() {
    Name = micProfile.Name;
    // Always the six-digit form: the message carries no alpha.
    HexColor = Colors::ToHexColor(ColorExtensions::WithAlpha(micProfile.Color, 255));
    Amplification = micProfile.Amplification;
    NoiseSuppression = micProfile.NoiseSuppression;
    DelayInMillis = micProfile.DelayInMillis;
    SampleRate = micProfile.SampleRate;
}

}  // namespace vocarix
