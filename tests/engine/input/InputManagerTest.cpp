// The input actions fired by real Qt events (QTest) on real widgets of a shown window.
#include "engine/input/InputManager.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/util/FrameClock.h"
#include "engine/input/InputActions.h"
#include "support/ConsoleLogRecorder.h"

using namespace vocarix;
namespace Names = R::InputActions;

namespace {

// One recorded firing, reduced to what the tests compare. The position is kept separately in the
// contexts.
struct Firing {
    std::string action;
    float value;
    // Needed to compare whole vectors of firings and to count equal ones.
    bool operator==(const Firing&) const = default;
};

// Lets a failed comparison print readable firings, such as "ui/click=1".
std::ostream& operator<<(std::ostream& stream, const Firing& firing) {
    return stream << firing.action << "=" << firing.value;
}

// Shows a small window with a button and a text field and records the firings of every named
// action. Events go in through Qt, the manager turns them into firings, and the tests compare the
// recorded sequence, so an extra, missing or swapped firing fails.
class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputManager::Instance().ResetForTests();
        window = std::make_unique<QWidget>();
        window->resize(360, 640);
        auto* layout = new QVBoxLayout(window.get());
        button = new QPushButton("Button", window.get());
        textField = new QLineEdit(window.get());
        layout->addWidget(button);
        layout->addWidget(textField);
        window->show();
        // Events sent to the window need it to be on screen, so the test stops here if it is not
        // shown in time.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Subscribes after the reset above, so the handlers belong to the actions the test is
        // going to use.
        for (std::string_view name : Names::All) {
            subscriptions.push_back(
                manager().GetInputAction(name).SubscribePerformed(0, [this](const InputActionContext& context) {
                    // Firings and contexts grow together, but the tests clear only the firings, so
                    // after that an index into one no longer fits the other.
                    firings.push_back({std::string(context.ActionName), context.Value});
                    contexts.push_back(context);
                }));
        }
    }
    void TearDown() override {
        // The handlers write into this fixture, so they are ended before the window closes and
        // can't record events caused by that.
        subscriptions.clear();
        window.reset();
        InputManager::Instance().ResetForTests();
    }

    static InputManager& manager() { return InputManager::Instance(); }
    // Gives the native window, which exists only once the widget has been shown. Keys sent to it
    // take the way of real ones, through Qt to the focused widget.
    QWindow* WindowHandle() const { return window->windowHandle(); }
    // The firings of the actions named, in order (ui/point is left out unless asked for).
    std::vector<Firing> Fired(bool withPoint = false) const {
        std::vector<Firing> result;
        for (const Firing& firing : firings) {
            // Pointer movement fires along with presses and would clutter the sequences the tests
            // compare.
            if (withPoint || firing.action != Names::ui_point) {
                result.push_back(firing);
            }
        }
        return result;
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window, so this pointer and the one to the text field dangle once the window is
    // reset.
    QPushButton* button = nullptr;
    QLineEdit* textField = nullptr;
    std::vector<Subscription> subscriptions;
    std::vector<Firing> firings;
    std::vector<InputActionContext> contexts;
};

}  // namespace

TEST_F(InputManagerTest, EscapeAndTheAndroidBackKeyAreBackOncePerPressWhereverTheyAreSent) {
    // To a text field, which passes Escape on to its parents; to the window; the Android back key.
    textField->setFocus();
    // The text field ignores Escape, so Qt offers the same event to its parents in turn. It must
    // still count as one press.
    QTest::keyClick(textField, Qt::Key_Escape);
    QTest::keyClick(WindowHandle(), Qt::Key_Escape);
    QTest::keyClick(WindowHandle(), Qt::Key_Back);
    // Each Escape is both cancel and back, while the Android key is only back, which gives 2 + 2 +
    // 1 = 5 firings.
    EXPECT_EQ(Fired(),
              (std::vector<Firing>{
                  {"ui/cancel", 1}, {"vocarix/back", 1}, {"ui/cancel", 1}, {"vocarix/back", 1}, {"vocarix/back", 1}}));
}

TEST_F(InputManagerTest, ReturnIsSubmitAndArrowsNavigateWithTheirDirectionAlsoWhenRepeating) {
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(WindowHandle(), Qt::Key_Left);
    QTest::keyClick(WindowHandle(), Qt::Key_Up);
    // Sent at a lower level than keyClick because the last argument, which marks an automatic
    // repeat, can't be set there.
    qt_handleKeyEvent(WindowHandle(), QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, {}, false);
    qt_handleKeyEvent(WindowHandle(), QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, {}, true);  // held down
    // A repeated Escape fires nothing: unlike the arrows, it counts only when first pressed.
    qt_handleKeyEvent(WindowHandle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, {}, true);
    qt_handleKeyEvent(WindowHandle(), QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, {}, false);
    QCoreApplication::processEvents();

    // One submit, then left, up, down and the repeated down make five; the repeated Escape would
    // make it more.
    ASSERT_EQ(Fired().size(), 5u);
    EXPECT_EQ(Fired()[0], (Firing{"ui/submit", 1}));
    std::vector<std::pair<float, float>> directions;
    for (const InputActionContext& context : contexts) {
        if (context.ActionName == Names::ui_navigate) {
            directions.emplace_back(context.X, context.Y);
        }
    }
    // Up is y = 1 and down is y = -1, the opposite of screen coordinates, where y grows downwards.
    EXPECT_EQ(directions, (std::vector<std::pair<float, float>>{{-1, 0}, {0, 1}, {0, -1}, {0, -1}}));
}

TEST_F(InputManagerTest, MouseButtonsAreClicksAndTheRightOneOpensTheContextMenu) {
    int buttonClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++buttonClicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(buttonClicks, 1);  // the widgets still get their events
    // A press first asks for an open context menu to close, then fires the click with 1; the
    // release fires it with 0.
    EXPECT_EQ(Fired(), (std::vector<Firing>{{"vocarix/closeContextMenu", 1}, {"ui/click", 1}, {"ui/click", 0}}));

    firings.clear();
    QTest::mouseClick(textField, Qt::RightButton);
    QTest::mouseClick(textField, Qt::MiddleButton);
    // Closing comes before opening within the same right press; in the other order the new menu
    // would be closed at once.
    EXPECT_EQ(Fired(), (std::vector<Firing>{{"vocarix/closeContextMenu", 1},
                                            {"ui/rightClick", 1},
                                            {"vocarix/openContextMenu", 1},
                                            {"ui/rightClick", 0},
                                            {"vocarix/closeContextMenu", 1},
                                            {"ui/middleClick", 1},
                                            {"ui/middleClick", 0}}));
    // A click without a position hits the center of the widget, and the manager reports it in
    // global coordinates.
    const QPointF expected = textField->mapToGlobal(textField->rect().center());
    EXPECT_EQ(manager().GetPointerPosition(), expected);
}

TEST_F(InputManagerTest, TheDeviceStateFollowsTheEventsAndTheFrame) {
    // The test moves the frame clock itself, so it decides when "this frame" ends.
    FrameClock::BeginFrame(1.0, 0.03);
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(manager().IsMouseButtonHeld(Qt::LeftButton));
    EXPECT_TRUE(manager().WasMouseButtonPressedOrReleasedInThisFrame(Qt::LeftButton));
    QTest::mouseMove(button, QPoint(3, 4));
    EXPECT_EQ(manager().GetPointerPosition(), QPointF(button->mapToGlobal(QPoint(3, 4))));
    ASSERT_FALSE(contexts.empty());
    EXPECT_EQ(contexts.back().ActionName, Names::ui_point);
    EXPECT_EQ(QPointF(contexts.back().X, contexts.back().Y), QPointF(button->mapToGlobal(QPoint(3, 4))));
    // A new frame forgets that the button was pressed in the last one, though the button is still
    // down.
    FrameClock::BeginFrame(1.03, 0.03);
    EXPECT_FALSE(manager().WasMouseButtonPressedOrReleasedInThisFrame(Qt::LeftButton));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, 4));
    EXPECT_FALSE(manager().IsAnyMouseButtonHeld());

    firings.clear();
    // QTest presses and releases the modifiers named with a key: single key events here.
    auto key = [&](QEvent::Type type, int code) {
        qt_handleKeyEvent(WindowHandle(), type, code, Qt::NoModifier);
        QCoreApplication::processEvents();
    };
    key(QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_TRUE(manager().IsShiftHeld());
    EXPECT_TRUE(manager().IsAnyKeyboardModifierHeld());
    EXPECT_TRUE(manager().GetInputAction(Names::vocarix_anyKeyboardModifier).IsPressed());
    key(QEvent::KeyPress, Qt::Key_Control);
    // Control is still down, so releasing Shift must not release the action.
    key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_TRUE(manager().IsControlHeld());
    EXPECT_TRUE(manager().GetInputAction(Names::vocarix_anyKeyboardModifier).IsPressed());
    key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_FALSE(manager().GetInputAction(Names::vocarix_anyKeyboardModifier).IsPressed());
    // Four key events give two firings each. Shift down, Control down and Shift up all report 1,
    // because a modifier is held after each of them; only Control up reports 0.
    EXPECT_EQ(Fired(), (std::vector<Firing>{{"vocarix/anyKeyboardModifier", 1},
                                            {"vocarix/anyKeyboardModifierPressedOrReleased", 1},
                                            {"vocarix/anyKeyboardModifier", 1},
                                            {"vocarix/anyKeyboardModifierPressedOrReleased", 1},
                                            {"vocarix/anyKeyboardModifier", 1},
                                            {"vocarix/anyKeyboardModifierPressedOrReleased", 1},
                                            {"vocarix/anyKeyboardModifier", 0},
                                            {"vocarix/anyKeyboardModifierPressedOrReleased", 0}}));

    // A key still held when the window loses the focus is released.
    key(QEvent::KeyPress, Qt::Key_Alt);
    EXPECT_TRUE(manager().IsAltHeld());
    QEvent deactivate(QEvent::WindowDeactivate);
    // No release of Alt is ever sent, as happens when another window takes the focus, so the
    // manager has to drop the held keys on its own.
    QCoreApplication::sendEvent(WindowHandle(), &deactivate);
    EXPECT_FALSE(manager().IsAnyKeyHeld());
    EXPECT_FALSE(manager().GetInputAction(Names::vocarix_anyKeyboardModifier).IsPressed());
}

TEST_F(InputManagerTest, AStillLongPressOpensTheContextMenuAMovingOrShortOneDoesNot) {
    // The waits of 150 ms below are three times this duration, which leaves room for a slow timer.
    manager().SetLongPressDurationInSeconds(0.05);
    // Counts over the whole test, as the firings are not cleared in between: the first press makes
    // it 1, and the later ones must leave it there.
    auto openings = [&] { return std::count(firings.begin(), firings.end(), Firing{"vocarix/openContextMenu", 1}); };

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // The distance is measured diagonally: 3 across and 4 down give 5.
    QTest::mouseMove(button, QPoint(13, 14));  // 5 pixels: still
    QTest::qWait(150);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(13, 14));
    EXPECT_EQ(openings(), 1);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(button, QPoint(16, 10));  // 6 pixels: a drag
    QTest::qWait(150);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(16, 10));
    QTest::mouseClick(button, Qt::LeftButton);
    // Waits although the button is up again, to show that the release stopped the long press and
    // did not just come before it.
    QTest::qWait(150);
    EXPECT_EQ(openings(), 1);
}

TEST_F(InputManagerTest, FingersAreClicksPointerPressesAndLongPresses) {
    manager().SetLongPressDurationInSeconds(0.05);
    QPointingDevice* touchScreen = QTest::createTouchDevice();
    // The geometry of the button is relative to the window, which is also what the touch events
    // below are sent to.
    const QPoint where = button->geometry().center();

    // GIVEN one finger that stays: a press, the pointer, then a long press
    QTest::touchEvent(window.get(), touchScreen).press(0, where);
    EXPECT_EQ(manager().GetActiveTouchCount(), 1);
    EXPECT_EQ(manager().GetPointerPosition(), QPointF(window->mapToGlobal(where)));
    // The finger stays down beyond the long press duration, so the menu opens before the release.
    QTest::qWait(150);
    QTest::touchEvent(window.get(), touchScreen).release(0, where);
    // Same order as for a mouse, except that the menu opens during the press, before the click
    // goes back to 0.
    EXPECT_EQ(Fired(),
              (std::vector<Firing>{
                  {"vocarix/closeContextMenu", 1}, {"ui/click", 1}, {"vocarix/openContextMenu", 1}, {"ui/click", 0}}));
    EXPECT_EQ(manager().GetActiveTouchCount(), 0);

    // WHEN two fingers touch THEN both are pointer presses, only the first clicks, and no long press
    firings.clear();
    QTest::touchEvent(window.get(), touchScreen).press(0, where);
    // Each touch event is sent when its temporary object ends with the statement. The first finger
    // has to be listed as stationary, so that the event describes both fingers.
    QTest::touchEvent(window.get(), touchScreen).stationary(0).press(1, where + QPoint(40, 0));
    EXPECT_EQ(manager().GetActiveTouchCount(), 2);
    QTest::qWait(150);
    QTest::touchEvent(window.get(), touchScreen).release(0, where).release(1, where + QPoint(40, 0));
    // The second finger adds only its own closing of the menu. No menu opens despite the wait,
    // because a second touch ends the long press of the first.
    EXPECT_EQ(Fired(),
              (std::vector<Firing>{
                  {"vocarix/closeContextMenu", 1}, {"ui/click", 1}, {"vocarix/closeContextMenu", 1}, {"ui/click", 0}}));
    EXPECT_FALSE(manager().IsAnyMouseButtonHeld());  // Qt's mouse events made of the touches are not mouse input
}

TEST_F(InputManagerTest, BindingsCanBeReplacedAndAnUnknownActionIsNamed) {
    // Replaces all keys of this one action. Escape no longer means back but still cancels, since
    // the bindings of the other action are separate. The change sits in the shared manager, so
    // later tests depend on the reset.
    manager().SetBindings(Names::vocarix_back, {{EInputBindingKind::KeyPress, Qt::Key_Backspace}});
    QTest::keyClick(WindowHandle(), Qt::Key_Escape);
    QTest::keyClick(WindowHandle(), Qt::Key_Backspace);
    EXPECT_EQ(Fired(), (std::vector<Firing>{{"ui/cancel", 1}, {"vocarix/back", 1}}));
    try {
        manager().GetInputAction("ui/jump");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "No input action named 'ui/jump'");
    }
}
