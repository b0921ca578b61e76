#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/common/AbstractSingletonBehaviour.h"
#include "core/logging/Console.h"
#include "engine/inject/InjectionRoles.h"

namespace vocarix {

class Settings;

// Keeps the frame rate the settings ask for, gives access to the command line and attaches the
// logger to the console while it is active.
class ApplicationManager : public AbstractSingletonBehaviour, public INeedInjection {
public:
    static constexpr const char* Tag = "ApplicationManager";
    // The frame rates the settings may ask for; -1 means the platform's own rate.
    static constexpr int PlatformDefaultFrameRate = -1;
    static constexpr int MinTargetFrameRate = 1;
    static constexpr int MaxTargetFrameRate = 240;

    static ApplicationManager* Instance();
    Component* GetInstance() override { return Instance(); }
    void Inject(Injector& injector) override;

    void Update() override;

    std::vector<std::string> GetCommandLineArguments() const;
    // The argument after the first one equal to argumentName (ignoring case); "" when absent or
    // when the name is the last argument.
    std::string GetCommandLineArgument(std::string_view argumentName) const;
    bool HasCommandLineArgument(std::string_view argumentName) const;

    int GetTargetFrameRate() const { return targetFrameRate; }

    // Arguments used instead of the real ones inside an editor; there is none in this engine.
    std::vector<std::string> simulatedCommandLineArguments;

protected:
    void StartSingleton() override;
    void OnEnableSingleton() override;
    void OnDisableSingleton() override;

private:
    int targetFrameRate = 30;
    Settings* settings = nullptr;
    Console::ReceiverId consoleReceiverId = 0;
};

}  // namespace vocarix
