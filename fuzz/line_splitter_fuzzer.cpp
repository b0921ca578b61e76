// Bytes of the message channel in arbitrary chunks: every complete line comes out within the cap.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/network/MessageLineSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t MaxLineLength = 64;
    vocarix::MessageLineSplitter splitter(MaxLineLength);
    std::size_t position = 0;
    while (position < size) {
        // The first byte of each chunk tells its length, so the fuzzer explores chunk boundaries.
        const std::size_t chunk = 1 + data[position] % 16;
        const std::size_t length = std::min(chunk, size - position);
        splitter.Append(std::string_view(reinterpret_cast<const char*>(data + position), length));
        position += length;
        while (auto line = splitter.TakeLine()) {
            if (line->Text.size() > MaxLineLength || (line->IsTooLong && !line->Text.empty())) {
                std::abort();
            }
        }
    }
    return 0;
}
