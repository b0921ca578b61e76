/*
 * Takes the frame rate from the settings once at the start and sets it again in an update that
 * finds another value in the engine. Injection has to come before the start hook for the settings
 * to count. While enabled, it passes console messages to the log through one receiver. Both
 * argument lookups read the list from GetCommandLineArguments, which chooses its source by where
 * the app runs.
 */
#include "app/common/ApplicationManager.h"

#include "app/common/PlatformUtils.h"
#include "app/common/SceneObjectUtils.h"
#include "app/settings/Settings.h"
#include "core/logging/Console.h"
#include "core/logging/Log.h"
#include "core/util/StringUtils.h"
#include "engine/core/Engine.h"
#include "engine/inject/Injector.h"

namespace vocarix {

ApplicationManager* ApplicationManager::Instance() {
    return SceneObjectUtils::FindComponentWithTag<ApplicationManager>(Tag);
}

void ApplicationManager::Inject(Injector& injector) {
    settings = &injector.Get<Settings>();
}

void ApplicationManager::StartSingleton() {
    // Without injected settings the rate keeps the member's initial value of 30.
    if (settings != nullptr) {
        targetFrameRate = settings->TargetFps;
        // -1 asks for the platform's own rate; beyond 240 frames per second a core stays busy for
        // nothing, and 0 or less would stop the frames.
        if (targetFrameRate != PlatformDefaultFrameRate &&
            (targetFrameRate < MinTargetFrameRate || targetFrameRate > MaxTargetFrameRate)) {
            Console::LogWarning("TargetFps " + std::to_string(targetFrameRate) + " of the settings is outside " +
                                std::to_string(MinTargetFrameRate) + "-" + std::to_string(MaxTargetFrameRate) +
                                ". Using " + std::to_string(Settings::DefaultTargetFps) + " instead.");
            targetFrameRate = Settings::DefaultTargetFps;
        }
    }
    Engine::SetVSyncCount(0);
    Engine::SetTargetFrameRate(targetFrameRate);
}

void ApplicationManager::Update() {
    if (Engine::GetTargetFrameRate() != targetFrameRate) {
        Engine::SetTargetFrameRate(targetFrameRate);
    }
}

void ApplicationManager::OnEnableSingleton() {
    // An id of 0 means not attached. Without this check a second enable would add another receiver
    // and lose the id needed to remove the first.
    if (consoleReceiverId == 0) {
        consoleReceiverId = Console::AddReceiver(&Log::HandleConsoleLog);
    }
}

void ApplicationManager::OnDisableSingleton() {
    if (consoleReceiverId != 0) {
        Console::RemoveReceiver(consoleReceiverId);
        consoleReceiverId = 0;
    }
}

std::vector<std::string> ApplicationManager::GetCommandLineArguments() const {
    if (Engine::IsEditor()) {
        return simulatedCommandLineArguments;
    }
    if (PlatformUtils::IsStandalone) {
        return Engine::GetCommandLine();
    }
    return {};
}

std::string ApplicationManager::GetCommandLineArgument(std::string_view argumentName) const {
    const std::vector<std::string> arguments = GetCommandLineArguments();
    // The last argument has no value after it, so the loop ends before it. Adding 1 to i, instead
    // of subtracting from the size, keeps an empty list from wrapping around. With the arguments
    // app, -x, 5 the name -X gives 5, and the name 5 gives an empty string.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (StringUtils::EqualsIgnoreCase(arguments[i], argumentName)) {
            return arguments[i + 1];
        }
    }
    return "";
}

bool ApplicationManager::HasCommandLineArgument(std::string_view argumentName) const {
    for (const std::string& argument : GetCommandLineArguments()) {
        if (StringUtils::EqualsIgnoreCase(argument, argumentName)) {
            return true;
        }
    }
    return false;
}

}  // namespace vocarix
