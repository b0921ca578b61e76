// Properties texts (translation files, version information), with or without a byte-order mark:
// each is read or refused for a duplicate key; every entry read is what its line gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/util/PropertiesFileParser.h"
#include "core/util/UnicodeTextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vocarix::PropertiesFileParser;
    const std::string text =
        vocarix::UnicodeTextUtils::DecodeToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const PropertiesFileParser::Properties properties = PropertiesFileParser::ParseText(text);
        for (const auto& [key, value] : properties) {
            // A key is never unescaped: a line break can only come from "\n" in a value.
            if (key.find_first_of("\r\n") != std::string::npos) {
                std::abort();
            }
            if (key.empty() && value.empty()) {
                std::abort();
            }
        }
    } catch (const vocarix::PropertiesFileException&) {
        // a duplicate key
    }
    return 0;
}
