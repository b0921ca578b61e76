// Note lines of any text: the voice reader either fails with a line error (or the note's own error
// for a negative length) or gives voices that the writer writes in a form that reads back into the
// same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logging/Console.h"
#include "core/song/ChorvexSongFileWriter.h"
#include "core/song/ChorvexSongFileWriterException.h"
#include "core/song/SongMeta.h"
#include "core/song/Voice.h"
#include "core/song/VoicesBuilder.h"
#include "core/song/VoicesBuilderException.h"
#include "core/util/TextFileReader.h"
#include "core/util/Utf8.h"

namespace {

// The voices of the text, or none when it cannot be read.
std::optional<std::vector<std::shared_ptr<vocarix::Voice>>> ReadVoices(const std::string& text, bool isRelative) {
    vocarix::TextFileReader reader(text, "UTF-8", false);
    try {
        return vocarix::VoicesBuilder(reader, "/fuzz/song.txt", "UTF-8", isRelative).GetVoices();
    } catch (const vocarix::VoicesBuilderException&) {
        return std::nullopt;
    } catch (const std::invalid_argument&) {
        // A note of negative length.
        return std::nullopt;
    }
}

// The song text the writer makes of the voices, or none for voices without notes.
std::optional<std::string> Write(const std::vector<std::shared_ptr<vocarix::Voice>>& voices) {
    vocarix::SongMeta song("/fuzz", "song.txt", "", "A", 300, "a.mp3", "T", {}, "UTF-8");
    song.SetVoicesLoader([voices](const vocarix::SongMeta&) { return voices; });
    try {
        return vocarix::ChorvexSongFileWriter::GetTxtFileContent(song);
    } catch (const vocarix::ChorvexSongFileWriterException&) {
        return std::nullopt;
    }
}

}  // namespace

// The reader's warnings would fill the fuzzer's output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vocarix::Console::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool isRelative = (data[0] & 1) != 0;
    const std::string text =
        vocarix::Utf8::ReplaceIllFormed(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const auto voices = ReadVoices(text, isRelative);
    if (!voices) {
        return 0;
    }
    const auto written = Write(*voices);
    if (!written) {
        return 0;
    }
    // What the writer wrote reads back; its second writing is the same as the third.
    const auto reread = ReadVoices(*written, false);
    if (!reread) {
        std::abort();
    }
    const auto second = Write(*reread);
    if (!second) {
        return 0;
    }
    const auto rereadAgain = ReadVoices(*second, false);
    if (!rereadAgain || Write(*rereadAgain) != second) {
        std::abort();
    }
    return 0;
}
