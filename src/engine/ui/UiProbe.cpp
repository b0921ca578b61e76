/*
 * Lets a local client inspect one window by sending it text commands. The static starter reads the
 * environment and builds the probe, the constructor opens the socket server, and each new
 * connection is wired so that a complete line goes through Answer and comes back as one line of
 * JSON. For the tree command, Describe turns a single widget into a JSON object and DescribeTree
 * collects these for the window and its descendants. The window is held by a QPointer, so it may
 * be destroyed before the probe: Answer checks for that before it runs a command.
 */
#include "engine/ui/UiProbe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProgressBar>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/logging/Console.h"

namespace vocarix {

namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// The JSON type keeps insertion order, so keys come out in the order they are set here. Keys such
// as text, checked, value and rows exist only for the widgets that have them; a reader must test
// for their presence.
Json Describe(const QWidget& widget, const QWidget& window) {
    Json element = Json::object();
    element["name"] = Utf8(widget.objectName());
    element["kind"] = widget.metaObject()->className();
    const QString classes = widget.property("class").toString();
    if (!classes.isEmpty()) {
        element["classes"] = Utf8(classes);
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        element["text"] = Utf8(label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        element["text"] = Utf8(button->text());
        if (button->isCheckable()) {
            element["checked"] = button->isChecked();
        }
    } else if (const auto* lineEdit = qobject_cast<const QLineEdit*>(&widget)) {
        element["text"] = Utf8(lineEdit->text());
        element["placeholder"] = Utf8(lineEdit->placeholderText());
    } else if (const auto* progressBar = qobject_cast<const QProgressBar*>(&widget)) {
        element["value"] = progressBar->value();
        element["maximum"] = progressBar->maximum();
    }
    // Separate from the chain above. Only column 0 directly below the view's root index is read,
    // so nested rows of a tree model do not appear.
    if (const auto* itemView = qobject_cast<const QAbstractItemView*>(&widget); itemView && itemView->model()) {
        Json rows = Json::array();
        const QAbstractItemModel& model = *itemView->model();
        for (int row = 0; row < model.rowCount(itemView->rootIndex()); ++row) {
            rows.push_back(Utf8(model.data(model.index(row, 0, itemView->rootIndex())).toString()));
        }
        element["rows"] = rows;
    }
    Json ancestors = Json::array();
    // Goes from the nearest parent outwards and stops before the window itself. A button in
    // "panel" inside "page" gets ["panel", "page"]; parents without a name leave no gap.
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &window;
         parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty()) {
            ancestors.push_back(Utf8(parent->objectName()));
        }
    }
    element["ancestors"] = ancestors;
    element["visible"] = widget.isVisible();
    // A widget scrolled out of its container still counts as visible to Qt, but its visible region
    // is empty.
    element["onScreen"] = widget.isVisible() && !widget.visibleRegion().isEmpty();
    element["focus"] = widget.hasFocus();
    element["enabled"] = widget.isEnabled();
    // mapTo needs the window to be the widget itself or one of its ancestors. A child at (10, 5)
    // in a panel at (20, 30) gets a rectangle that starts at 30, 35.
    const QPoint topLeft = widget.mapTo(&window, QPoint(0, 0));
    element["rect"] = {topLeft.x(), topLeft.y(), widget.width(), widget.height()};
    return element;
}

}  // namespace

std::unique_ptr<UiProbe> UiProbe::StartIfRequested(QWidget& window) {
    const QByteArray path = qgetenv(EnvironmentVariable);
    // An unset variable and an empty one both read as an empty array, so both leave the probe off.
    if (path.isEmpty()) {
        return nullptr;
    }
    return std::make_unique<UiProbe>(window, path.toStdString());
}

UiProbe::UiProbe(QWidget& window, const std::string& socketPath) : window(&window), server(new QLocalServer(this)) {
    // The access option applies when the socket is created, so it has to be set before listen.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // On Unix a socket file left by a crashed run would make listen fail, so the name is freed
    // first.
    QLocalServer::removeServer(QString::fromStdString(socketPath));
    if (!server->listen(QString::fromStdString(socketPath))) {
        Console::LogWarning("The UI probe cannot listen on " + socketPath + ": " + Utf8(server->errorString()));
        // The probe stays usable without a socket: Answer can still be called directly.
        return;
    }
    Console::Log("The UI probe listens on " + socketPath);
    connect(server, &QLocalServer::newConnection, this, &UiProbe::OnNewConnection);
}

UiProbe::~UiProbe() {
    server->close();
}

void UiProbe::OnNewConnection() {
    // One signal may stand for several waiting clients, so the queue is drained until it returns
    // null.
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // Data may arrive as half a line or as several lines at once. An incomplete line stays
            // in the socket's buffer until its end arrives.
            while (socket->canReadLine()) {
                const std::string line = socket->readLine().trimmed().toStdString();
                const std::string answer = Answer(line) + "\n";
                socket->write(answer.data(), static_cast<qint64>(answer.size()));
                socket->flush();
            }
        });
    }
}

std::string UiProbe::Answer(const std::string& commandLine) {
    std::istringstream words(commandLine);
    std::string command;
    words >> command;
    if (window == nullptr) {
        return Json{{"error", "the window is gone"}}.dump();
    }
    if (command == "tree") {
        return DescribeTree();
    }
    if (command == "screenshot") {
        std::string path;
        // The rest of the line is the path, so it may contain spaces: "screenshot my shot.png"
        // saves to "my shot.png". Without a path the string stays empty and the error is returned.
        std::getline(words >> std::ws, path);
        const bool saved = !path.empty() && window->grab().save(QString::fromStdString(path), "PNG");
        return saved ? Json{{"ok", true}}.dump() : Json{{"error", "cannot save " + path}}.dump();
    }
    if (command == "resize") {
        int width = 0;
        int height = 0;
        if (!(words >> width >> height) || width <= 0 || height <= 0) {
            return Json{{"error", "resize needs a width and a height"}}.dump();
        }
        // Qt keeps the size within the window's minimum and maximum, so the resulting size can
        // differ from the one asked for.
        window->resize(width, height);
        return Json{{"ok", true}}.dump();
    }
    return Json{{"error", "unknown command '" + command + "'"}}.dump();
}

std::string UiProbe::DescribeTree() const {
    Json elements = Json::array();
    elements.push_back(Describe(*window, *window));
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // The search is recursive and also finds dialogs parented to the window; these are windows
        // of their own and get no entry.
        if (widget->isWindow()) {
            continue;
        }
        elements.push_back(Describe(*widget, *window));
    }
    const QPoint position = window->mapToGlobal(QPoint(0, 0));
    Json tree = {{"window",
                  {{"x", position.x()},
                   {"y", position.y()},
                   {"width", window->width()},
                   {"height", window->height()},
                   {"devicePixelRatio", window->devicePixelRatioF()}}},
                 {"focusWidget", QApplication::focusWidget() ? Utf8(QApplication::focusWidget()->objectName()) : ""},
                 {"elements", elements}};
    // No indentation keeps the answer on one line, as the line protocol needs. Invalid UTF-8 is
    // replaced instead of throwing an exception.
    return tree.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vocarix
