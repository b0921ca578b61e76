#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CompanionMessageServer.h"
#include "ConnectRequestResponder.h"
#include "SongListHttpServer.h"
#include "SongScenario.h"

namespace vocarix::gamesim {

// Carries out the simulator's commands (one line each, from stdin), on the I/O thread.
class SimCommandInterpreter {
public:
    SimCommandInterpreter(ConnectRequestResponder& connectRequestResponder, CompanionMessageServer& messageServer,
                          SongScenario& songScenario, std::function<void()> quit);

    void Execute(const std::string& commandLine);
    static std::string Help();

private:
    void SendToApps(const std::string& line);

    ConnectRequestResponder& connectRequestResponder;
    CompanionMessageServer& messageServer;
    SongScenario& songScenario;
    std::function<void()> quit;
};

}  // namespace vocarix::gamesim
