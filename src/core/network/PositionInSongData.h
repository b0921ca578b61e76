#pragma once

#include <cstdint>
#include <string_view>

namespace vocarix {

// One song position received from the game, with the wall-clock time of its receipt.
struct PositionInSongData {
    // The position in the song in milliseconds, as the game sent it.
    double ReceivedPositionInSongInMillis = 0;
    // Milliseconds since 1970-01-01 UTC when the position was received.
    std::int64_t UnixTimeInMillisWhenReceivedPositionInSong = 0;

    PositionInSongData() = default;
    PositionInSongData(double receivedPositionInSongInMillis, std::int64_t unixTimeInMillisWhenReceivedPositionInSong)
        : ReceivedPositionInSongInMillis(receivedPositionInSongInMillis),
          UnixTimeInMillisWhenReceivedPositionInSong(unixTimeInMillisWhenReceivedPositionInSong) {}

    // The received position advanced by the time that has passed since its receipt.
    double EstimatedPositionInSongInMillis(std::int64_t nowInUnixTimeMillis) const {
        return ReceivedPositionInSongInMillis +
               static_cast<double>(nowInUnixTimeMillis - UnixTimeInMillisWhenReceivedPositionInSong);
    }

    static constexpr std::string_view JsonTypeName = "PositionInSongData";
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("ReceivedPositionInSongInMillis", self.ReceivedPositionInSongInMillis);
        visit("UnixTimeInMillisWhenReceivedPositionInSong", self.UnixTimeInMillisWhenReceivedPositionInSong);
    }

    friend bool operator==(const PositionInSongData&, const PositionInSongData&) = default;
};

}  // namespace vocarix
