#include "SimEventPrinter.h"

#include <cstdio>
#include <string>

namespace vocarix::gamesim {

std::mutex SimEventPrinter::mutex;

void SimEventPrinter::Print(std::string_view eventName, nlohmann::ordered_json members) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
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
