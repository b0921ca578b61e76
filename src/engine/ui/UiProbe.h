#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace vocarix {

// A window's state for end-to-end tests and screenshot scripts, read the way a person sees it:
// when the environment variable VOCARIX_UI_PROBE names a socket path, the app answers on that local
// socket (owner-only) one command per line with one JSON line:
//   tree               every element: name, the names of its ancestors, kind, style classes, text,
//                      check state, focus, whether it is on screen (shown and not clipped away), its
//                      rectangle in the window, and the rows of list views
//   screenshot FILE    the window as a PNG file
//   resize W H         the window's size in logical pixels
// It reads and pictures the window; it cannot press anything (tests use real input events).
class UiProbe : public QObject {
public:
    static constexpr const char* EnvironmentVariable = "VOCARIX_UI_PROBE";

    // Listens when the environment asks for it; null otherwise.
    static std::unique_ptr<UiProbe> StartIfRequested(QWidget& window);

    UiProbe(QWidget& window, const std::string& socketPath);
    ~UiProbe() override;

    // The answer to one command line (also used by tests directly).
    std::string Answer(const std::string& commandLine);
    std::string DescribeTree() const;

private:
    void OnNewConnection();

    QPointer<QWidget> window;
    QLocalServer* server = nullptr;
};

}  // namespace vocarix
