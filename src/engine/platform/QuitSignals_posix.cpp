/*
 * Carries SIGTERM and SIGINT from the signal handler to a callback run by the Qt event loop. The
 * handler writes the signal number into a pipe, and a notifier on the read end logs it and calls
 * the stored function. Both ends meet in file-level state, because a signal handler takes no
 * context of its own.
 */
#include "engine/platform/QuitSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "core/logging/Console.h"

namespace vocarix {

namespace {

// A read end of -1 means that no pipe has been created yet; Install tests for this.
int signalPipe[2] = {-1, -1};
std::function<void()> quitRequested;

void OnSignal(int signalNumber) {
    // The handler interrupts whatever the thread was doing, which may be about to read errno.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // write may be called in a signal handler, unlike logging or allocating. The write end does
    // not block, so a full pipe drops the byte instead of hanging the interrupted thread.
    [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

void QuitSignals::Install(std::function<void()> onQuitRequested) {
    quitRequested = std::move(onQuitRequested);
    // A later call only replaces the callback; pipe, notifier and handlers are set up once.
    if (signalPipe[0] >= 0) {
        return;
    }
    if (::pipe(signalPipe) != 0) {
        Console::LogWarning("Could not create the signal pipe; SIGTERM and SIGINT end the app at once");
        return;
    }
    ::fcntl(signalPipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(signalPipe[1], F_SETFD, FD_CLOEXEC);
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] ssize_t bytesRead = ::read(signalPipe[0], &byte, 1);
        Console::Log(byte == SIGINT ? "SIGINT received, ending the app" : "SIGTERM received, ending the app");
        if (quitRequested) {
            quitRequested();
        }
    });
    // The handlers go in last, so a signal can only reach OnSignal when the pipe is ready.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace vocarix
