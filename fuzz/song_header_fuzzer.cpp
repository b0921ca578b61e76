// Song files of any bytes and encodings: the header reader either fails with an error or gives a
// song whose texts are valid UTF-8 and whose hash is an MD5 digest; the writer takes its header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/Console.h"
#include "core/song/ChorvexSongFileWriter.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaBuilder.h"
#include "core/util/Utf8.h"

// The reader's warnings would fill the fuzzer's output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vocarix::Console::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the character-set detector, the rest is the file.
    const bool useDetector = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<vocarix::SongIssue> issues;
    std::shared_ptr<vocarix::SongMeta> song;
    try {
        song = vocarix::SongMetaBuilder::ParseBytes(bytes, "/fuzz/song.txt", issues, std::nullopt, useDetector);
    } catch (const std::exception&) {
        return 0;
    }
    if (song->SongHash().size() != 32 || !song->Encoding().has_value()) {
        std::abort();
    }
    for (const std::string* text : {&song->Title(), &song->Artist(), &song->Mp3(), &song->Genre(), &song->Video()}) {
        if (!vocarix::Utf8::IsValid(*text)) {
            std::abort();
        }
    }
    for (const auto& issue : issues) {
        if (issue.SongMeta != song) {
            std::abort();
        }
    }
    std::string header;
    vocarix::ChorvexSongFileWriter::AppendHeader(header, *song);
    return 0;
}
