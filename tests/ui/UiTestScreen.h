#pragma once

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "core/util/FrameClock.h"
#include "engine/inject/Injector.h"
#include "engine/input/InputManager.h"
#include "engine/scene/ScheduledActionHost.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutDocument.h"
#include "ui/ScreenScheduledActions.h"
#include "ui/UiToolkit.h"

namespace vocarix::test {

// A shown 360x640 screen with the theme: a window whose layout document is built by the test, an
// injector bound to the document, and a frame clock the test advances.
class UiTestScreen {
public:
    explicit UiTestScreen(int width = 360, int height = 640) : object("UIDocument", "UIDocument") {
        static const bool initialized = [] {
            UiToolkit::Initialize();
            return true;
        }();
        (void)initialized;
        InputManager::Instance().ResetForTests();
        FrameClock::Reset();
        auto built = std::make_unique<QWidget>();
        built->setObjectName("screenRoot");
        rootLayout = new QVBoxLayout(built.get());
        rootLayout->setContentsMargins(0, 0, 0, 0);
        document = &object.AddComponent<LayoutDocument>(std::move(built),
                                                        std::vector<std::string>{UiToolkit::ThemeStyleSheetPath});
        window.resize(width, height);
        auto* windowLayout = new QVBoxLayout(&window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        windowLayout->addWidget(&document->GetRootElement());
        injector = Injector::Create(&document->GetRootElement());
        injector->Bind(document);
    }

    ~UiTestScreen() {
        if (auto* host = object.GetComponent<ScheduledActionHost>()) {
            host->StopAllScheduledActions();
        }
        // The document deletes its root element, once it is no longer the window's.
        document->GetRootElement().setParent(nullptr);
    }

    void Show() {
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QApplication::processEvents();
    }

    // Lets layouts settle (posted layout requests and geometry changes).
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }

    // One frame at the given frame time: scheduled actions whose wait is over run.
    void Frame(double timeInSeconds) {
        FrameClock::BeginFrame(timeInSeconds, 1.0 / 30.0);
        GetScreenScheduledActionHost(*document).Update();
    }

    QWidget& Root() const { return document->GetRootElement(); }
    QVBoxLayout& RootLayout() const { return *rootLayout; }

    QWidget window;
    SceneObject object;
    LayoutDocument* document = nullptr;
    std::shared_ptr<Injector> injector;

private:
    QVBoxLayout* rootLayout = nullptr;
};

}  // namespace vocarix::test
