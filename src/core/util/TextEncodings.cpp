/*
 * Converts between UTF-8 and named encodings through ICU, with UTF-16 as the step in between, and
 * recognizes encodings by their byte order mark or by ICU's detector. Names go through
 * OpenConverter, which turns an unusable one into UnknownEncodingException; DecodeToUtf8 handles
 * UTF-8 itself and skips that step. ICU functions report through a UErrorCode and do nothing when
 * it already holds a failure, so several calls can share one check, but a failed status must be
 * reset before it is used again. Smart pointers close converters and detectors when an exception
 * passes through as well.
 */
#include "core/util/TextEncodings.h"

#include "core/util/StringUtils.h"
#include "core/util/UnknownEncodingException.h"
#include "core/util/Utf8.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vocarix {

namespace {

// Bounds the detector's work on large files; the rest of the bytes has no influence on the guess.
constexpr std::size_t DetectorInputLimitInBytes = 64 * 1024;

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPointer = std::unique_ptr<UConverter, ConverterCloser>;

struct DetectorCloser {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

// Opens a converter owned by the caller. The exceptions carry the name as the caller spelled it,
// not the adjusted one.
ConverterPointer OpenConverter(std::string_view name) {
    // An empty name would open the platform's default converter; "UTF8" is the song files' own
    // spelling of UTF-8.
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        throw UnknownEncodingException(std::string(name));
    }
    // The name goes to ICU as a C string, which would end at an embedded zero character; the test
    // above rejects such names instead of opening a converter for their first part.
    const std::string nameText = StringUtils::EqualsIgnoreCase(name, "UTF8") ? "UTF-8" : std::string(name);
    UErrorCode status = U_ZERO_ERROR;
    ConverterPointer converter(ucnv_open(nameText.c_str(), &status));
    if (U_FAILURE(status) || !converter) {
        throw UnknownEncodingException(std::string(name));
    }
    return converter;
}

// Decodes in one call, with a second one if the first guess at the size was too small. ICU's
// default for undecodable bytes is to substitute them, so a failure here is not caused by a stray
// byte.
std::u16string ToUtf16(UConverter* converter, std::string_view bytes) {
    std::u16string utf16(bytes.size() + 16, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(converter, utf16.data(), static_cast<int32_t>(utf16.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // On overflow ICU still returns the full length needed, so the second try fits; the extra
        // unit leaves room for the terminator. Status and converter both start afresh, as the text
        // is decoded again from its first byte.
        utf16.assign(static_cast<std::size_t>(length) + 1, u'\0');
        status = U_ZERO_ERROR;
        ucnv_reset(converter);
        length = ucnv_toUChars(converter, utf16.data(), static_cast<int32_t>(utf16.size()), bytes.data(),
                               static_cast<int32_t>(bytes.size()), &status);
    }
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Cannot decode the text: ") + u_errorName(status));
    }
    // Cuts the spare room and the terminator off, leaving just the decoded units.
    utf16.resize(static_cast<std::size_t>(length));
    return utf16;
}

std::string Utf16ToUtf8(const std::u16string& utf16) {
    // Three bytes per UTF-16 unit are enough: a single unit needs at most three, and a surrogate
    // pair needs four for its two units. The one more is for the terminator.
    std::string utf8(utf16.size() * 3 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // Unpaired surrogates have no UTF-8 form; they become U+FFFD instead of making the call fail.
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length,
                       reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), 0xFFFD,
                       nullptr, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Cannot convert the text to UTF-8: ") + u_errorName(status));
    }
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

}  // namespace

std::string TextEncodings::GetCanonicalName(std::string_view name) {
    ConverterPointer converter = OpenConverter(name);
    UErrorCode status = U_ZERO_ERROR;
    // The name belongs to the converter, which therefore has to stay open until the result has
    // been copied into the returned string.
    const char* internalName = ucnv_getName(converter.get(), &status);
    if (U_FAILURE(status) || internalName == nullptr) {
        throw UnknownEncodingException(std::string(name));
    }
    // The MIME name wins, the IANA name is next, and ICU's internal name remains for converters
    // that have neither. Each round has its own status, so a failed lookup does not block the next
    // one.
    for (const char* standard : {"MIME", "IANA"}) {
        UErrorCode standardStatus = U_ZERO_ERROR;
        const char* standardName = ucnv_getStandardName(internalName, standard, &standardStatus);
        if (U_SUCCESS(standardStatus) && standardName != nullptr) {
            return standardName;
        }
    }
    return internalName;
}

std::optional<TextEncodings::ByteOrderMark> TextEncodings::FindByteOrderMark(std::string_view bytes) {
    auto startsWith = [bytes](std::initializer_list<unsigned char> mark) {
        return bytes.size() >= mark.size() &&
               std::equal(mark.begin(), mark.end(), bytes.begin(), [](unsigned char expected, char actual) {
                   // Compared as unsigned, because a signed char holds the byte 0xFF as -1 and
                   // would not equal 255.
                   return static_cast<unsigned char>(actual) == expected;
               });
    };
    if (startsWith({0x00, 0x00, 0xFE, 0xFF})) {
        return ByteOrderMark{"UTF-32BE", 4};
    }
    // Must come before the UTF-16LE test: FF FE 00 00 also begins with FF FE, and the shorter mark
    // would hide this one.
    if (startsWith({0xFF, 0xFE, 0x00, 0x00})) {
        return ByteOrderMark{"UTF-32LE", 4};
    }
    if (startsWith({0xEF, 0xBB, 0xBF})) {
        return ByteOrderMark{"UTF-8", 3};
    }
    if (startsWith({0xFE, 0xFF})) {
        return ByteOrderMark{"UTF-16BE", 2};
    }
    if (startsWith({0xFF, 0xFE})) {
        return ByteOrderMark{"UTF-16LE", 2};
    }
    return std::nullopt;
}

std::string TextEncodings::DecodeToUtf8(std::string_view bytes, std::string_view encoding) {
    // UTF-8 needs no converter: well-formed bytes are copied, others are repaired. A mark at the
    // start is kept here, so callers cut it off beforehand.
    if (encoding == Utf8 || StringUtils::EqualsIgnoreCase(encoding, "UTF8") ||
        StringUtils::EqualsIgnoreCase(encoding, "UTF-8")) {
        return Utf8::IsValid(bytes) ? std::string(bytes) : Utf8::ReplaceIllFormed(bytes);
    }
    ConverterPointer converter = OpenConverter(encoding);
    return Utf16ToUtf8(ToUtf16(converter.get(), bytes));
}

std::string TextEncodings::EncodeFromUtf8(std::string_view utf8Text, std::string_view encoding) {
    ConverterPointer converter = OpenConverter(encoding);
    // u_strFromUTF8 fails on ill-formed input, so the text is repaired first.
    const std::string valid = Utf8::IsValid(utf8Text) ? std::string(utf8Text) : Utf8::ReplaceIllFormed(utf8Text);
    // UTF-8 never has fewer bytes than UTF-16 has units for the same text, so its size plus a
    // terminator is enough.
    std::u16string utf16(valid.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t utf16Length = 0;
    u_strFromUTF8(reinterpret_cast<UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), &utf16Length,
                  valid.data(), static_cast<int32_t>(valid.size()), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Cannot read the UTF-8 text: ") + u_errorName(status));
    }
    // ICU's macro gives an upper bound for the output, so no retry is needed. For 5 units and at
    // most 2 bytes per character it yields (5 + 10) * 2 = 30, and 16 are added for 46 bytes.
    std::string encoded(
        static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(utf16Length, ucnv_getMaxCharSize(converter.get()))) + 16,
        '\0');
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), encoded.data(), static_cast<int32_t>(encoded.size()),
                                           reinterpret_cast<const UChar*>(utf16.data()), utf16Length, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Cannot encode the text: ") + u_errorName(status));
    }
    encoded.resize(static_cast<std::size_t>(length));
    return encoded;
}

std::optional<TextEncodings::DetectedEncoding> TextEncodings::Detect(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const std::string_view input = bytes.substr(0, std::min(bytes.size(), DetectorInputLimitInBytes));
    // The detector refers to these bytes without copying them, so they must stay alive until the
    // detection is done.
    ucsdet_setText(detector.get(), input.data(), static_cast<int32_t>(input.size()), &status);
    // The match belongs to the detector; name and confidence are copied out before the detector
    // closes.
    const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || match == nullptr) {
        return std::nullopt;
    }
    const char* name = ucsdet_getName(match, &status);
    const int32_t confidenceInPercent = ucsdet_getConfidence(match, &status);
    if (U_FAILURE(status) || name == nullptr) {
        return std::nullopt;
    }
    DetectedEncoding detected;
    detected.detectedName = name;
    // ICU counts in whole percent: 73 becomes 0.73.
    detected.confidence = confidenceInPercent / 100.0;
    try {
        detected.encoding = GetCanonicalName(name);
    } catch (const UnknownEncodingException&) {
        // Some of the detector's names (such as "IBM424_rtl") name no converter.
    }
    return detected;
}

}  // namespace vocarix
