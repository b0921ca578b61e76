/*
 * Keeps the chosen sleep timeout and passes it on to one screen saver inhibitor. The inhibitor is
 * created on the first NeverSleep, reused for later changes and destroyed by a routine that Qt
 * runs when the application object goes down.
 */
#include <QCoreApplication>
#include <memory>

#include "engine/platform/ScreenSaverInhibitor.h"
#include "engine/platform/ScreenSleep.h"

namespace vocarix {

namespace {

ESleepTimeout currentTimeout = ESleepTimeout::SystemSetting;
std::unique_ptr<ScreenSaverInhibitor> inhibitor;

void DestroyInhibitor() {
    inhibitor.reset();
}

}  // namespace

void ScreenSleep::SetSleepTimeout(ESleepTimeout timeout) {
    currentTimeout = timeout;
    if (!inhibitor) {
        // Without an inhibitor there is nothing to release, and without an application object none
        // is created. GetSleepTimeout still returns the new value in both cases.
        if (timeout == ESleepTimeout::SystemSetting || QCoreApplication::instance() == nullptr) {
            return;
        }
        inhibitor = std::make_unique<ScreenSaverInhibitor>(QDBusConnection::sessionBus(),
                                                           QCoreApplication::applicationName().toStdString());
        // The inhibitor talks through the application's D-Bus connection: it ends before the
        // application does.
        qAddPostRoutine(DestroyInhibitor);
    }
    inhibitor->SetInhibited(timeout == ESleepTimeout::NeverSleep);
}

ESleepTimeout ScreenSleep::GetSleepTimeout() {
    return currentTimeout;
}

}  // namespace vocarix
