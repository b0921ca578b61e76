// JSON texts from the network and from files: reading them into the records either succeeds or
// fails with a JsonException; writing a record that was read and reading it back gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/audio/MicProfile.h"
#include "core/json/JsonConverter.h"
#include "core/json/JsonException.h"
#include "core/logging/Console.h"
#include "core/network/SongListResponseReader.h"
#include "core/network/dto/ConnectResponseDto.h"
#include "core/network/dto/LoadedSongsDto.h"

namespace {

template <class Record>
void ReadWriteRead(std::string_view text) {
    try {
        Record record = vocarix::JsonConverter::FromJson<Record>(text);
        const std::string written = vocarix::JsonConverter::ToJson(record);
        Record again = vocarix::JsonConverter::FromJson<Record>(written);
        if (vocarix::JsonConverter::ToJson(again) != written) {
            std::abort();
        }
        (void)vocarix::JsonConverter::FormatJson(written);
    } catch (const vocarix::JsonException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (vocarix::Console::SetEchoToStderr(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadWriteRead<vocarix::ConnectResponseDto>(text);
    ReadWriteRead<vocarix::LoadedSongsDto>(text);
    ReadWriteRead<vocarix::MicProfile>(text);
    try {
        (void)vocarix::SongListResponseReader::Read(text);
    } catch (const vocarix::JsonException&) {
    }
    return 0;
}
