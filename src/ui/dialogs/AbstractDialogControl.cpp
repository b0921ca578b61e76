#include "ui/dialogs/AbstractDialogControl.h"

#include <QWidget>

#include "engine/inject/Injector.h"

namespace vocarix {

void AbstractDialogControl::Inject(Injector& injector) {
    dialogRootElement = injector.GetRootElement();
    if (dialogRootElement == nullptr) {
        throw InjectionException("A dialog needs the root element of its layout");
    }
}

void AbstractDialogControl::CloseDialog() {
    if (closed) {
        return;
    }
    closed = true;
    dialogRootElement->hide();
    dialogRootElement->setParent(nullptr);
    // Later: the handler that closes the dialog may be running on one of its buttons.
    dialogRootElement->deleteLater();
    dialogClosedEventStream.OnNext(true);
}

}  // namespace vocarix
