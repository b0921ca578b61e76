#pragma once

#include "core/reactive/Subject.h"
#include "engine/inject/InjectionRoles.h"

class QWidget;

namespace vocarix {

class IDialogControl {
public:
    virtual ~IDialogControl() = default;
    virtual void CloseDialog() = 0;
};

// A modal dialog built from a dialog layout that the screen added to its element tree and wired
// with the dialog's root element as the root of the wiring. Closing removes the dialog's elements
// (they are deleted once control returns to the event loop) and publishes true once.
class AbstractDialogControl : public IDialogControl, public INeedInjection {
public:
    void Inject(Injector& injector) override;
    void CloseDialog() override;

    Subject<bool>& DialogClosedEventStream() { return dialogClosedEventStream; }
    QWidget& GetDialogRootElement() const { return *dialogRootElement; }
    bool IsClosed() const { return closed; }

protected:
    QWidget* dialogRootElement = nullptr;

private:
    Subject<bool> dialogClosedEventStream;
    bool closed = false;
};

}  // namespace vocarix
