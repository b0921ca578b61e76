#pragma once

#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

class QLabel;

namespace vocarix {

// Tells the user on screen when the settings file could not be read at start-up (the file was
// kept under a backup name and defaults are used), and when the settings cannot be saved (the app
// runs with settings in memory only), saying where. The notice closes when clicked.
class SettingsLoadProblemNotice : public Component, public IInjectionFinishedListener {
public:
    static constexpr const char* ElementName = "settingsLoadProblemLabel";
    void OnInjectionFinished() override;
    QLabel* GetLabel() const { return label; }

private:
    QLabel* label = nullptr;
};

}  // namespace vocarix
