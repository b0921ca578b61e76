/*
 * Writes events to stdout, as JSON built here or as the text SimEventTextFormat returns, depending
 * on flags set through SetPlainText. One mutex guards both the flags and the output, so lines from
 * different threads do not mix.
 */
#include "SimEventPrinter.h"

#include "SimEventTextFormat.h"

#include <cstdio>
#include <string>

namespace vocarix::gamesim {

std::mutex SimEventPrinter::mutex;
bool SimEventPrinter::plainText = false;
bool SimEventPrinter::verbose = false;

void SimEventPrinter::SetPlainText(bool isPlainText, bool isVerbose) {
    std::lock_guard lock(mutex);
    plainText = isPlainText;
    verbose = isVerbose;
}

void SimEventPrinter::Print(std::string_view eventName, nlohmann::ordered_json members) {
    {
        // The lock must end with this block, because the JSON path locks the same non-recursive
        // mutex again further down, after building its line without holding it.
        std::unique_lock lock(mutex);
        if (plainText) {
            const std::optional<std::string> text = SimEventTextFormat::Format(eventName, members, verbose);
            if (text.has_value()) {
                std::fwrite(text->data(), 1, text->size(), stdout);
                std::fputc('\n', stdout);
                std::fflush(stdout);
            }
            return;
        }
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // Set first because ordered_json keeps insertion order, which puts "event" at the start of the
    // line.
    line["event"] = std::string(eventName);
    for (auto& [key, value] : members.items()) {
        line[key] = value;
    }
    // Invalid UTF-8 from a peer is replaced instead of failing the whole line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace vocarix::gamesim
