/*
 * Feeds pointer and geometry callbacks from a single event filter on the application. The register
 * functions store handlers in a shared hub, and the subscriptions they return remove them by id. A
 * mouse event first updates the input state, is dropped if it is a repeat, and then goes to the
 * handlers on the receiver and its ancestors in phase order. Enter, leave, move and resize reach
 * only handlers registered on the receiving widget itself. The filter never consumes an event, so
 * Qt's own handling goes on afterwards.
 */
#include "engine/ui/ElementEvents.h"

#include "engine/input/InputManager.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vocarix {

namespace {

int ButtonIndex(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 0;
        case Qt::RightButton:
            return 1;
        case Qt::MiddleButton:
            return 2;
        case Qt::NoButton:
            return -1;
        default: {
            // Further buttons in Qt's bit order: BackButton (bit 3) is the fourth button, and so on.
            int index = 0;
            // BackButton has the value 8: the loop runs for 8, 4 and 2, giving index 3. The next
            // flag, 16, gives 4.
            for (auto bits = static_cast<unsigned>(button); bits > 1; bits >>= 1) {
                ++index;
            }
            return index;
        }
    }
}

// Copied by value into the delivery lists. The callback sits behind a shared_ptr, so a handler
// that ends itself while running does not destroy the function being executed.
struct PointerHandler {
    std::uint64_t id = 0;
    QPointer<QWidget> element;
    EPointerEventType type = EPointerEventType::Move;
    EPropagationPhase phase = EPropagationPhase::BubbleUp;
    std::shared_ptr<ElementEvents::PointerCallback> callback;
};

struct GeometryHandler {
    std::uint64_t id = 0;
    QPointer<QWidget> element;
    std::shared_ptr<std::function<void()>> callback;
    bool oneShot = false;
};

// One application-wide filter: it sees every event before its receiver, which gives the
// trickle-down order and lets handlers of ancestors see events that a child accepts.
class ElementEventHub : public QObject {
public:
    // The QApplication must exist before the first call, because the hub becomes its child and its
    // event filter. The static initialiser runs once, so the filter is installed once.
    static ElementEventHub& Instance() {
        static ElementEventHub* hub = [] {
            auto* created = new ElementEventHub();
            created->setParent(qApp);
            qApp->installEventFilter(created);
            return created;
        }();
        return *hub;
    }

    // Ids come from one counter shared with the geometry handlers and are not reused, so removing
    // an id whose handler is already gone changes nothing.
    std::uint64_t AddPointerHandler(PointerHandler handler) {
        handler.id = ++lastId;
        pointerHandlers.push_back(std::move(handler));
        return lastId;
    }
    void RemovePointerHandler(std::uint64_t id) {
        std::erase_if(pointerHandlers, [id](const PointerHandler& handler) { return handler.id == id; });
    }
    std::uint64_t AddGeometryHandler(GeometryHandler handler) {
        handler.id = ++lastId;
        // Taken before the handler is moved into the list, as it serves as map key and as sender
        // of the destroyed signal.
        QWidget* element = handler.element.data();
        auto& handlers = geometryHandlers[element];
        if (handlers.empty()) {
            // Keyed by address: forget the element with it, so a later widget at the same address
            // does not inherit its handlers.
            connect(element, &QObject::destroyed, this, [this, element] { geometryHandlers.erase(element); });
        }
        handlers.push_back(std::move(handler));
        return lastId;
    }
    void RemoveGeometryHandler(QWidget* element, std::uint64_t id) {
        // A subscription may outlive its element. The destroyed connection has then erased the
        // entry, so the pointer is only looked up as a key here and not dereferenced unless the
        // entry is found.
        auto it = geometryHandlers.find(element);
        if (it == geometryHandlers.end()) {
            return;
        }
        std::erase_if(it->second, [id](const GeometryHandler& handler) { return handler.id == id; });
        if (it->second.empty()) {
            // AddGeometryHandler connects whenever it finds the list empty, so the old connection
            // has to go with the last handler or a second one would pile up.
            disconnect(it->first, &QObject::destroyed, this, nullptr);
            geometryHandlers.erase(it);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Handlers ask for the pointer and the buttons: the device state must already know this event.
        InputManager::Instance().Observe(watched, event);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
                // An application filter also sees events sent to objects that are not widgets,
                // such as the native window, so the cast needs this check.
                if (watched->isWidgetType()) {
                    OnMouseEvent(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
                }
                break;
            case QEvent::Enter:
            case QEvent::Leave:
                if (watched->isWidgetType()) {
                    OnEnterOrLeave(static_cast<QWidget*>(watched), event->type() == QEvent::Enter);
                }
                break;
            case QEvent::Resize:
            case QEvent::Move:
                if (watched->isWidgetType() && !geometryHandlers.empty()) {
                    OnGeometryChanged(static_cast<QWidget*>(watched));
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    ElementEventHub() = default;

    // Identifies a mouse event for spotting repeats. The initial type None equals no mouse event,
    // so the first one gets through.
    struct DeliveredEvent {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF globalPosition;
        bool operator==(const DeliveredEvent&) const = default;
    };

    void OnMouseEvent(QWidget* receiver, QMouseEvent* event) {
        // Qt hands an ignored mouse event on to the parent as a copy with the same time stamp:
        // that is the same pointer event, already seen.
        const DeliveredEvent delivered{event->type(), event->timestamp(), event->globalPosition()};
        if (lastDelivered == delivered) {
            // Nothing is lost for the parent: its handlers were already served through the
            // ancestor chain of the first delivery.
            return;
        }
        lastDelivered = delivered;
        // Handlers of destroyed widgets are cleared out at the next new mouse event, not at once,
        // so the other loops over this list must cope with null elements.
        std::erase_if(pointerHandlers, [](const PointerHandler& handler) { return handler.element.isNull(); });
        if (pointerHandlers.empty()) {
            return;
        }

        PointerEvent pointerEvent;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            // Qt sends a double-click event in place of the second press, so a double click
            // arrives here as Down, Up, Down, Up.
            case QEvent::MouseButtonDblClick:
                pointerEvent.type = EPointerEventType::Down;
                pointerEvent.button = ButtonIndex(event->button());
                break;
            case QEvent::MouseButtonRelease:
                pointerEvent.type = EPointerEventType::Up;
                pointerEvent.button = ButtonIndex(event->button());
                break;
            default:
                pointerEvent.type = EPointerEventType::Move;
                break;
        }
        const bool fromTouch = event->pointingDevice() != nullptr &&
                               event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
        // Touch ids are shifted by one to keep 0 for the mouse: the touch point with id 0 becomes
        // pointer 1.
        pointerEvent.pointerId = fromTouch && !event->points().isEmpty() ? 1 + event->points().first().id() : 0;
        pointerEvent.target = receiver;

        QWidget* window = receiver->window();
        // Window coordinates give successive events a common origin even when they hit different
        // widgets of the window.
        const QPointF windowPosition = receiver->mapTo(window, event->position());
        auto last = lastWindowPositions.find(pointerEvent.pointerId);
        // Going from (100, 40) to (103, 38) gives (3, -2). A pointer without a stored position
        // starts with a delta of zero.
        pointerEvent.deltaPosition =
            last != lastWindowPositions.end() ? windowPosition - last->second : QPointF(0.0, 0.0);
        lastWindowPositions[pointerEvent.pointerId] = windowPosition;

        std::vector<QWidget*> chain;  // the receiver first, then its ancestors
        for (QWidget* element = receiver; element != nullptr; element = element->parentWidget()) {
            chain.push_back(element);
        }
        std::vector<PointerHandler> trickle;
        std::vector<PointerHandler> bubble;
        for (const PointerHandler& handler : pointerHandlers) {
            if (handler.type != pointerEvent.type || handler.element.isNull()) {
                continue;
            }
            // Only handlers on the chain pass, which guarantees that the depth lookup below finds
            // its element.
            if (std::find(chain.begin(), chain.end(), handler.element.data()) == chain.end()) {
                continue;
            }
            (handler.phase == EPropagationPhase::TrickleDown ? trickle : bubble).push_back(handler);
        }
        auto depth = [&](const PointerHandler& handler) {
            return std::find(chain.begin(), chain.end(), handler.element.data()) - chain.begin();
        };
        // Depth is the index in the chain and grows upwards. With button 0, panel 1 and root 2,
        // the trickle handlers run root, panel, button and the bubble handlers button, panel,
        // root. The stable sort keeps handlers of the same element in registration order.
        std::stable_sort(trickle.begin(), trickle.end(),
                         [&](const PointerHandler& a, const PointerHandler& b) { return depth(a) > depth(b); });
        std::stable_sort(bubble.begin(), bubble.end(),
                         [&](const PointerHandler& a, const PointerHandler& b) { return depth(a) < depth(b); });
        // One list holds both phases, so every trickle-down handler runs before the first
        // bubble-up handler.
        trickle.insert(trickle.end(), bubble.begin(), bubble.end());
        Deliver(trickle, pointerEvent, windowPosition, window);
    }

    void OnEnterOrLeave(QWidget* receiver, bool entered) {
        const EPointerEventType type = entered ? EPointerEventType::Enter : EPointerEventType::Leave;
        std::vector<PointerHandler> receivers;
        // Qt sends Enter and Leave to each widget concerned separately, so ancestors are not
        // searched. The propagation phase plays no part here.
        for (const PointerHandler& handler : pointerHandlers) {
            if (handler.type == type && handler.element.data() == receiver) {
                receivers.push_back(handler);
            }
        }
        if (receivers.empty()) {
            return;
        }
        PointerEvent pointerEvent;
        pointerEvent.type = type;
        pointerEvent.target = receiver;
        QWidget* window = receiver->window();
        // A leave event carries no position, so both kinds use the current cursor position. Delta,
        // pointer id and button keep their defaults.
        const QPointF windowPosition = window->mapFromGlobal(QCursor::pos());
        Deliver(receivers, pointerEvent, windowPosition, window);
    }

    // Handlers may register or end handlers (their own too) while being called: the list is a copy,
    // and an ended handler is skipped.
    void Deliver(const std::vector<PointerHandler>& handlers, PointerEvent pointerEvent, QPointF windowPosition,
                 QWidget* window) {
        for (const PointerHandler& handler : handlers) {
            // Checked anew before each call, since an earlier callback may have deleted this
            // element or ended this handler.
            if (handler.element.isNull() || !IsRegistered(handler.id)) {
                continue;
            }
            // The ancestor chain can cross from a dialog into its parent window. A handler there
            // gets the position converted through global coordinates into its own window, not the
            // dialog's.
            QWidget* top = handler.element->window();
            pointerEvent.position =
                top == window ? windowPosition : top->mapFromGlobal(window->mapToGlobal(windowPosition));
            pointerEvent.localPosition = handler.element->mapFrom(top, pointerEvent.position);
            (*handler.callback)(pointerEvent);
        }
    }

    bool IsRegistered(std::uint64_t id) const {
        return std::any_of(pointerHandlers.begin(), pointerHandlers.end(),
                           [id](const PointerHandler& handler) { return handler.id == id; });
    }

    void OnGeometryChanged(QWidget* element) {
        auto it = geometryHandlers.find(element);
        if (it == geometryHandlers.end()) {
            return;
        }
        const std::vector<GeometryHandler> handlers = it->second;
        for (const GeometryHandler& handler : handlers) {
            // Looked up again by address each time, because an earlier callback may have deleted
            // the widget and its entry, or ended this handler.
            auto current = geometryHandlers.find(element);
            if (current == geometryHandlers.end() ||
                std::none_of(current->second.begin(), current->second.end(),
                             [&](const GeometryHandler& h) { return h.id == handler.id; })) {
                continue;
            }
            // Removed before the call: if the callback moves or resizes the element, the nested
            // geometry event no longer finds this handler. The local copy keeps the callback alive
            // meanwhile.
            if (handler.oneShot) {
                RemoveGeometryHandler(element, handler.id);
            }
            (*handler.callback)();
        }
    }

    std::uint64_t lastId = 0;
    std::vector<PointerHandler> pointerHandlers;
    std::unordered_map<QWidget*, std::vector<GeometryHandler>> geometryHandlers;
    // Last position per pointer id, so that the mouse and separate touches do not mix their
    // deltas.
    std::map<int, QPointF> lastWindowPositions;
    DeliveredEvent lastDelivered;
};

}  // namespace

Subscription ElementEvents::RegisterPointerCallback(QWidget& element, EPointerEventType type, PointerCallback callback,
                                                    EPropagationPhase phase) {
    ElementEventHub& hub = ElementEventHub::Instance();
    const std::uint64_t id = hub.AddPointerHandler(
        PointerHandler{0, &element, type, phase, std::make_shared<PointerCallback>(std::move(callback))});
    // Captures only the id, so ending the subscription after the element is gone is harmless. The
    // 0 passed above is replaced by the hub.
    return Subscription([id] { ElementEventHub::Instance().RemovePointerHandler(id); });
}

Subscription ElementEvents::RegisterGeometryChangedCallback(QWidget& element, std::function<void()> callback) {
    ElementEventHub& hub = ElementEventHub::Instance();
    const std::uint64_t id = hub.AddGeometryHandler(
        GeometryHandler{0, &element, std::make_shared<std::function<void()>>(std::move(callback))});
    QWidget* key = &element;
    return Subscription([key, id] { ElementEventHub::Instance().RemoveGeometryHandler(key, id); });
}

// Returns no subscription: the handler leaves the hub at the first geometry change or when the
// element is destroyed.
void ElementEvents::RegisterGeometryChangedOneShot(QWidget& element, std::function<void()> callback) {
    ElementEventHub::Instance().AddGeometryHandler(
        GeometryHandler{0, &element, std::make_shared<std::function<void()>>(std::move(callback)), true});
}

}  // namespace vocarix
