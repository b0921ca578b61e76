/*
 * Sends Qt mouse, key, enter and leave events to widgets on a test screen and checks how tabs,
 * accordions, dialogs, icons, drags, context menus and tooltips respond. Most tests keep one
 * order: put the element on the screen, show it, then inject the control through a child injector
 * made for that element. The tests read the outcome from control state, event subscriptions, style
 * classes and widget geometry. Time passes by explicit calls of Frame, and sizes that depend on a
 * layout pass are read after Settle. Expected positions assume a screen of 360 by 640 pixels.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QPointer>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "UiTestScreen.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputManager.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/ElementStyle.h"
#include "engine/ui/ElementUtils.h"
#include "engine/ui/PanelHelper.h"
#include "engine/ui/StyleClasses.h"
#include "ui/accordion/AccordionItemControl.h"
#include "ui/contextmenu/ContextMenuControl.h"
#include "ui/contextmenu/TooltipControl.h"
#include "ui/dialogs/TextInputDialogControl.h"
#include "ui/drag/DragToMoveControl.h"
#include "ui/icons/BootstrapIcon.h"
#include "ui/icons/MaterialIcon.h"
#include "ui/tabs/TabGroupControl.h"

using namespace vocarix;

namespace {

// Loads a layout and hands it to the screen: release gives up the loader's ownership, and the
// widget behind the root layout takes over. Callers get a reference and must not delete it.
QWidget& Load(test::UiTestScreen& screen, const char* path) {
    QWidget* element = LayoutDocument::LoadLayout(path).release();
    screen.RootLayout().addWidget(element);
    return *element;
}

TEST(TabGroupTest, ButtonsSwitchContainers) {
    test::UiTestScreen screen;
    auto* first = new QPushButton("one");
    auto* second = new QPushButton("two");
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(a),
                       static_cast<QWidget*>(b)}) {
        screen.RootLayout().addWidget(w);
    }
    screen.Show();
    TabGroupControl group;
    group.AddTabGroupButton(*first, *a);
    group.AddTabGroupButton(*second, *b);
    // A button can be added once only. The refusal must leave no trace: a second click handler
    // would make later clicks act twice.
    EXPECT_THROW(group.AddTabGroupButton(*first, *b), std::invalid_argument);
    group.ShowContainer(a);

    // Container a is already shown, so this click also checks that the button of the visible
    // container does not hide it while an empty group is not allowed.
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    QTest::mouseClick(second, Qt::LeftButton);  // one handler only, despite the refused second add
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());

    // From here on the button of the visible container works as a toggle: the first click hides b
    // and leaves nothing shown, the second brings b back.
    group.SetAllowNoContainerVisible(true);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(group.IsAnyContainerVisible());
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(b->isVisible());
    group.HideAllContainers();
    EXPECT_FALSE(group.IsAnyContainerVisible());
}

TEST(AccordionTest, MeasuresOnceAfterTheLastElementAndToggles) {
    test::UiTestScreen screen;
    QWidget& item = Load(screen, AccordionItemControl::LayoutPath);
    // The stretch takes up the spare height of the screen, so the item is not pulled larger than
    // its content.
    screen.RootLayout().addStretch(1);
    screen.Show();
    AccordionItemControl accordion;
    screen.injector->CreateChildInjector(&item)->Inject(accordion);
    EXPECT_FALSE(accordion.IsContentVisible());
    // -1 means that the content has not been measured yet.
    EXPECT_EQ(accordion.GetTargetContentHeight(), -1.0f);

    // Before any measurement: showing sets -1 (auto), hiding leaves the height.
    auto* button = item.findChild<QPushButton*>("toggleAccordionItemContentButton");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(StyleClasses::Has(item, "expanded"));
    EXPECT_FALSE(ElementStyle::GetHeight(accordion.GetContentElement()).has_value());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(accordion.IsContentVisible());

    // All three labels go in with one call while the content is hidden. The measurement is there
    // once events have settled, and it must not open the accordion: the target height is known
    // while the real height stays 0.
    std::vector<QWidget*> lines{new QLabel("one"), new QLabel("two"), new QLabel("three")};
    accordion.AddElements(lines);
    test::UiTestScreen::Settle();
    const float measured = accordion.GetTargetContentHeight();
    EXPECT_GT(measured, 60.0f);  // three lines of text
    EXPECT_EQ(accordion.GetContentElement().height(), 0);

    QTest::mouseClick(button, Qt::LeftButton);
    test::UiTestScreen::Settle();
    // The target is a float and widget heights are whole pixels, hence the cast. Toggling moves
    // between exactly this height and 0.
    EXPECT_EQ(accordion.GetContentElement().height(), static_cast<int>(measured));
    QTest::mouseClick(button, Qt::LeftButton);
    test::UiTestScreen::Settle();
    EXPECT_EQ(accordion.GetContentElement().height(), 0);
}

TEST(DialogTest, DefaultRuleEnablesOkOnlyForAValue) {
    test::UiTestScreen screen;
    QWidget& element = Load(screen, TextInputDialogControl::LayoutPath);
    screen.Show();
    TextInputDialogControl dialog;
    screen.injector->CreateChildInjector(&element)->Inject(dialog);
    std::vector<std::string> submitted;
    int closed = 0;
    // The subscriptions are declared after the variables their lambdas write to, so they are
    // destroyed before them.
    auto s1 = dialog.SubmitValueEventStream().Subscribe([&](const std::string& v) { submitted.push_back(v); });
    auto s2 = dialog.DialogClosedEventStream().Subscribe([&](const bool&) { ++closed; });

    // The empty field blocks OK from the start, but the message stays hidden until the user has
    // edited something. Typing one letter and deleting it again leads back to the same empty
    // value, this time with the message shown.
    EXPECT_FALSE(dialog.GetOkButton().isEnabled());
    EXPECT_FALSE(ElementExtensions::IsVisibleByVisibility(dialog.GetInvalidValueLabel()));
    QTest::keyClick(&dialog.GetTextField(), Qt::Key_A);
    EXPECT_TRUE(dialog.GetOkButton().isEnabled());
    EXPECT_FALSE(ElementExtensions::IsVisibleByVisibility(dialog.GetInvalidValueLabel()));
    QTest::keyClick(&dialog.GetTextField(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.GetOkButton().isEnabled());
    EXPECT_TRUE(ElementExtensions::IsVisibleByVisibility(dialog.GetInvalidValueLabel()));
    EXPECT_EQ(dialog.GetInvalidValueLabel().text(), "Enter a value please");
    EXPECT_TRUE(StyleClasses::Has(dialog.GetInvalidValueIcon(), "error"));

    QTest::keyClicks(&dialog.GetTextField(), "Anna");
    QTest::mouseClick(&dialog.GetOkButton(), Qt::LeftButton);
    EXPECT_EQ(submitted, std::vector<std::string>{"Anna"});
    EXPECT_EQ(closed, 1);
    // Closing takes the root element out of the widget tree, while the dialog can still be asked
    // for it.
    EXPECT_EQ(dialog.GetDialogRootElement().parent(), nullptr);
}

TEST(DialogTest, CancelClosesWithoutAValueAndResetRestoresTheInitialValue) {
    test::UiTestScreen screen;
    QWidget& element = Load(screen, TextInputDialogControl::LayoutPath);
    screen.Show();
    TextInputDialogControl dialog;
    screen.injector->CreateChildInjector(&element)->Inject(dialog);
    dialog.SetInitialValue("start");
    QTest::keyClicks(&dialog.GetTextField(), "xyz");
    // Goes back to the value given to SetInitialValue, not to an empty field, and validates again:
    // "start" is not empty, so OK is enabled.
    dialog.Reset();
    EXPECT_EQ(dialog.GetValue(), "start");
    EXPECT_TRUE(dialog.GetOkButton().isEnabled());

    int submitted = 0;
    int closed = 0;
    auto s1 = dialog.SubmitValueEventStream().Subscribe([&](const std::string&) { ++submitted; });
    auto s2 = dialog.DialogClosedEventStream().Subscribe([&](const bool&) { ++closed; });
    // The value is valid at this point, so a submit would be possible; cancel must raise the
    // closed event alone.
    QTest::mouseClick(&dialog.GetCancelButton(), Qt::LeftButton);
    EXPECT_EQ(submitted, 0);
    EXPECT_EQ(closed, 1);
}

TEST(DialogTest, PathDialogAcceptsExistingFoldersOnly) {
    test::UiTestScreen screen;
    QWidget& element = Load(screen, TextInputDialogControl::LayoutPath);
    screen.Show();
    PathInputDialogControl dialog;
    screen.injector->CreateChildInjector(&element)->Inject(dialog);
    // Exists on disk until the end of the test, which makes its path the accepted case; "/missing"
    // below it was never created. The dialog uses the same layout as the text dialog, with its own
    // rule and message.
    QTemporaryDir folder;
    dialog.SetValue(folder.path().toStdString());
    EXPECT_TRUE(dialog.GetOkButton().isEnabled());
    dialog.SetValue(folder.path().toStdString() + "/missing");
    EXPECT_FALSE(dialog.GetOkButton().isEnabled());
    EXPECT_EQ(dialog.GetInvalidValueLabel().text(), "File not found");
}

// A style class can make an element larger at once; a handler of its new size may replace children
// of its own (as the wave form's texture does), and the restyle must not touch the replaced ones.
TEST(StyleClassTest, ARestyleSurvivesAResizeHandlerThatReplacesAChild) {
    QFrame element;
    element.setObjectName("element");
    // The selector matches once the class property contains the word tall. Adding that class lifts
    // the minimum height above the current 100 pixels, so the element is resized while it is being
    // restyled.
    element.setStyleSheet("#element[class~=\"tall\"] { min-height: 300px; }");
    QPointer<QWidget> layer = new QWidget(&element);
    // A sibling of the replaced layer, so that the restyle has more than one child to deal with.
    new QWidget(&element);
    // Replaces the layer from inside the resize, as an event filter is called before the element
    // itself gets the event. The QPointer turns null when its widget is deleted, which keeps the
    // pointer valid to test at any time.
    struct ReplaceOnResize : QObject {
        QPointer<QWidget>* layer = nullptr;
        int replacements = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize && *layer) {
                delete layer->data();
                *layer = new QWidget(static_cast<QWidget*>(watched));
                ++replacements;
            }
            // False lets the resize go on to the element.
            return false;
        }
    } replaceOnResize;
    replaceOnResize.layer = &layer;
    element.resize(100, 100);
    element.show();
    QApplication::processEvents();
    // Installed after the first show and its events, so the counted replacements come from the
    // restyle and not from the initial sizing.
    element.installEventFilter(&replaceOnResize);

    StyleClasses::Add(element, "tall");
    EXPECT_GE(element.height(), 300);
    EXPECT_GE(replaceOnResize.replacements, 1) << "the handler ran during the restyle";
    EXPECT_TRUE(StyleClasses::Has(element, "tall"));
}

TEST(IconTest, GlyphsFromTheFontsCodepointTable) {
    test::UiTestScreen screen;
    auto* label = new QLabel();
    screen.RootLayout().addWidget(label);
    MaterialIcon& icon = MaterialIcon::Attach(*label);
    icon.SetIcon("mic");
    EXPECT_EQ(label->text(), QString(QChar(0xe029)));
    EXPECT_TRUE(StyleClasses::Has(*label, "materialIcon"));
    // An empty name clears the glyph but leaves the style classes on the label.
    icon.SetIcon("");
    EXPECT_EQ(label->text(), "");
    EXPECT_TRUE(StyleClasses::Has(*label, "fontIcon"));  // kept

    // A label without a parent, so the test deletes it itself. An unknown name shows a question
    // mark, and the icon font class is not set, so the mark is drawn in the ordinary font.
    auto* missing = new QLabel();
    MaterialIcon::Attach(*missing).SetIcon("no_such_icon");
    EXPECT_EQ(missing->text(), "?");
    EXPECT_FALSE(StyleClasses::Has(*missing, "fontIcon"));
    delete missing;

    QTemporaryDir folder;
    const QString table = folder.filePath("BootstrapIcons");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The spaces around the first entry must be ignored, and the malformed second line must not
    // keep the entry before it from being read.
    file.write("  alarm 61697  \nbroken  line 3\n");
    // Closing writes the buffered text out, so it has to happen before the icon reads the table.
    file.close();
    auto* bootstrap = new QLabel();
    BootstrapIcon::Attach(*bootstrap, table.toStdString()).SetIcon("alarm");
    EXPECT_EQ(bootstrap->text(), QString(QChar(0xF101)));  // 61697 = 0xF101
    delete bootstrap;
}

// GIVEN an absolutely placed element overflowing one edge WHEN it is moved inside THEN it touches that edge.
struct EdgeCase {
    const char* name;
    QRect geometry;
    // Places the element by its right and bottom offsets instead of left and top, so that the move
    // has to work on those offsets too.
    bool anchorFarEdges;
    QPoint expectedTopLeft;
};

class MoveInsideScreenTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(MoveInsideScreenTest, MovesByExactlyTheOverflow) {
    const EdgeCase& row = GetParam();
    test::UiTestScreen screen;
    screen.Show();
    auto* popup = new QLabel("popup", &screen.Root());
    popup->setFixedSize(row.geometry.size());
    if (row.anchorFarEdges) {
        // QRect::right() is x + width - 1, hence the extra 1. For x = -30 and width 100 it is 69,
        // and 360 - 69 - 1 gives an offset of 290: the right edge lies at 70 and the left one at
        // -30. The bottom offset works the same way with 640.
        ElementStyle::SetOffset(*popup, EElementOffset::Right, 360.0 - row.geometry.right() - 1);
        ElementStyle::SetOffset(*popup, EElementOffset::Bottom, 640.0 - row.geometry.bottom() - 1);
    } else {
        ElementStyle::SetLeftTop(*popup, row.geometry.x(), row.geometry.y());
    }
    popup->show();
    // Checks the starting place first; a wrong start would make the result below meaningless.
    ASSERT_EQ(popup->geometry(), row.geometry);
    PanelHelper panel(*screen.document);
    ElementUtils::MoveElementFullyInsideScreen(*popup, panel);
    EXPECT_EQ(popup->pos(), row.expectedTopLeft);
}

// The right case ends at 300 + 100 = 400, which is 40 past the 360 pixels, so x becomes 260. The
// corner case corrects both axes, by 60 and by 30. An element 400 wide cannot fit: it moves left
// by its overflow of 40 and stays at -40, with its right edge on the screen's.
INSTANTIATE_TEST_SUITE_P(Edges, MoveInsideScreenTest,
                         ::testing::Values(EdgeCase{"Right", QRect(300, 100, 100, 50), false, QPoint(260, 100)},
                                           EdgeCase{"Left", QRect(-30, 100, 100, 50), false, QPoint(0, 100)},
                                           EdgeCase{"Bottom", QRect(100, 610, 100, 50), false, QPoint(100, 590)},
                                           EdgeCase{"Top", QRect(100, -20, 100, 50), false, QPoint(100, 0)},
                                           EdgeCase{"BottomRightCorner", QRect(320, 620, 100, 50), false,
                                                    QPoint(260, 590)},
                                           EdgeCase{"Inside", QRect(10, 10, 100, 50), false, QPoint(10, 10)},
                                           EdgeCase{"LargerThanScreen", QRect(0, 0, 400, 50), false, QPoint(-40, 0)},
                                           EdgeCase{"RightAnchored", QRect(-30, -20, 100, 50), true, QPoint(0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps a copy of each event it is given, so tests can count and compare them later. Once canceled
// it stays so, because a new drag does not reset the flag.
class RecordingListener : public IDragListener<GeneralDragEvent> {
public:
    void OnBeginDrag(const GeneralDragEvent& e) override { begins.push_back(e); }
    void OnDrag(const GeneralDragEvent& e) override { drags.push_back(e); }
    void OnEndDrag(const GeneralDragEvent& e) override { ends.push_back(e); }
    void CancelDrag() override {
        ++cancels;
        canceled = true;
    }
    bool IsCanceled() const override { return canceled; }
    std::vector<GeneralDragEvent> begins, drags, ends;
    int cancels = 0;
    bool canceled = false;
};

// A shown screen with an 80x40 handle at (100, 100), a drag-to-move control on it and a listener.
struct DragScreen {
    // The handle is placed and shown before the control is injected for it, and the listener is
    // added last, before any pointer event.
    DragScreen() {
        screen.Show();
        handle = new QLabel("drag", &screen.Root());
        handle->setFixedSize(80, 40);
        ElementStyle::SetLeftTop(*handle, 100, 100);
        handle->show();
        screen.injector->CreateChildInjector(handle)->Inject(drag);
        drag.AddListener(listener);
    }
    // The member order matters twice: the screen is created first and destroyed last, after the
    // control that works on its handle, and the tests unpack the members by position.
    test::UiTestScreen screen;
    // Owned by the screen's root widget.
    QLabel* handle = nullptr;
    DragToMoveControl drag;
    RecordingListener listener;
};

TEST(DragTest, StartsBeyondFivePixelsAtThePressAndCancelRestoresThePosition) {
    DragScreen fixture;
    auto& [screen, handle, drag, listener] = fixture;

    // Event positions are local to the handle. It stands at (100, 100), so this press is at (110,
    // 110) on the screen.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(drag.DragState().Value(), EDragState::WaitingForDistanceThreshold);
    QTest::mouseMove(handle, QPoint(15, 10));  // exactly 5 pixels
    EXPECT_FALSE(drag.IsDragging());
    // The sixth pixel starts the drag. The begin event still reports the press as its start, not
    // the point where the threshold was passed.
    QTest::mouseMove(handle, QPoint(16, 10));
    ASSERT_TRUE(drag.IsDragging());
    ASSERT_EQ(listener.begins.size(), 1u);
    EXPECT_EQ(listener.begins[0].ScreenCoordinateInPixels.StartPosition, QPointF(110, 110));  // the press
    EXPECT_EQ(listener.begins[0].LocalCoordinateInPixels.StartPosition, QPointF(10, 10));

    // The handle has not moved yet, so local (40, 30) is (140, 130) on the screen, which is (30,
    // 20) away from the press. Centring the 80x40 handle there puts its corner at (100, 110).
    QTest::mouseMove(handle, QPoint(40, 30));
    ASSERT_FALSE(listener.drags.empty());
    EXPECT_EQ(listener.drags.back().ScreenCoordinateInPixels.Distance, QPointF(30, 20));
    EXPECT_EQ(handle->pos(), QPoint(140 - 40, 130 - 20));  // centred on the pointer

    drag.CancelDrag();
    EXPECT_TRUE(drag.IsCanceled());
    EXPECT_EQ(listener.cancels, 1);
    EXPECT_EQ(handle->pos(), QPoint(100, 100));
    // The button is still down after the cancel. The listener must hear neither the following move
    // nor an end, and only the release makes the control ready for the next press.
    const std::size_t dragsBefore = listener.drags.size();
    QTest::mouseMove(&screen.Root(), QPoint(200, 200));
    QTest::mouseRelease(&screen.Root(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(listener.drags.size(), dragsBefore);
    EXPECT_TRUE(listener.ends.empty());
    EXPECT_EQ(drag.DragState().Value(), EDragState::WaitingForPointerDown);
}

TEST(DragTest, TheBackActionCancelsARunningDragAndIsNotHandedOn) {
    DragScreen fixture;
    auto& [screen, handle, drag, listener] = fixture;
    int screenBackPresses = 0;
    // Stands for the screen's own back handling and counts the presses that the drag lets through.
    Subscription screenBack = InputManager::Instance()
                                  .GetInputAction(R::InputActions::vocarix_back)
                                  .SubscribePerformed(0, [&](const InputActionContext&) { ++screenBackPresses; });

    // Not dragging: the screen hears the back key.
    QTest::keyClick(&screen.Root(), Qt::Key_Escape);
    EXPECT_EQ(screenBackPresses, 1);

    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(handle, QPoint(40, 30));
    ASSERT_TRUE(drag.IsDragging());
    // One key press does two things here: it cancels the drag, which puts the handle back, and it
    // is used up, so the count stays at 1.
    QTest::keyClick(&screen.Root(), Qt::Key_Escape);
    EXPECT_TRUE(drag.IsCanceled());
    EXPECT_EQ(listener.cancels, 1);
    EXPECT_EQ(handle->pos(), QPoint(100, 100));
    EXPECT_EQ(screenBackPresses, 1);  // taken by the drag

    QTest::keyClick(&screen.Root(), Qt::Key_Escape);  // canceled, no longer dragging
    EXPECT_EQ(screenBackPresses, 2);
    QTest::mouseRelease(&screen.Root(), Qt::LeftButton, {}, QPoint(140, 130));
    EXPECT_TRUE(listener.ends.empty());

    drag.Dispose();  // the subscription ends with the control's
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(&screen.Root(), Qt::Key_Escape);
    EXPECT_EQ(screenBackPresses, 3);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST(DragTest, ClickIsNoDragAndFurtherButtonsAreFiltered) {
    test::UiTestScreen screen;
    screen.Show();
    auto* handle = new QLabel("drag", &screen.Root());
    handle->setFixedSize(80, 40);
    handle->show();
    DragToMoveControl drag;
    screen.injector->CreateChildInjector(handle)->Inject(drag);
    // The back button must not even begin the wait for the distance; the control stays in its idle
    // state.
    QTest::mousePress(handle, Qt::BackButton, {}, QPoint(10, 10));
    EXPECT_EQ(drag.DragState().Value(), EDragState::WaitingForPointerDown);
    QTest::mouseRelease(handle, Qt::BackButton, {}, QPoint(10, 10));
    // A press and release on the same spot never passes the threshold, so the control returns to
    // idle without a drag.
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(drag.DragState().Value(), EDragState::WaitingForPointerDown);
}

TEST(ContextMenuTest, OpensOverTheTargetNotDuringADragAndClosesOnAPressOutside) {
    test::UiTestScreen screen;
    auto* target = new QLabel("target");
    target->setFixedHeight(100);
    screen.RootLayout().addWidget(target);
    screen.RootLayout().addStretch(1);
    screen.Show();
    ContextMenuControl menu;
    screen.injector->CreateChildInjector(target)->Inject(menu);
    int chosen = 0;
    // Fills a popup as it is opened. Copy comes first, which the search for a button further down
    // relies on.
    menu.FillContextMenuAction = [&](ContextMenuPopupControl& popup) {
        popup.AddItem("Copy", [&] { ++chosen; });
        popup.AddSeparator();
        popup.AddItem("Paste", [] {});
    };

    // During a drag (pressed and moved more than 5 pixels) the secondary button opens nothing.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(target, QPoint(30, 10));
    // The left button is still held after a move of 20 pixels, so a drag is running and the press
    // is ignored. Both buttons are released afterwards so that the next click starts from a clean
    // state.
    QTest::mousePress(target, Qt::RightButton, {}, QPoint(30, 10));
    EXPECT_FALSE(ContextMenuPopupControl::IsAnyContextMenuPopupOpen());
    QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(30, 10));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(30, 10));

    QTest::mouseClick(target, Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_TRUE(ContextMenuPopupControl::IsAnyContextMenuPopupOpen());
    ContextMenuPopupControl* popup = menu.GetLastPopup();
    ASSERT_NE(popup, nullptr);
    // The popup opens 2 pixels beyond the click on both axes, 20 + 2 = 22.
    EXPECT_EQ(popup->GetPopupElement()->pos(), QPoint(22, 22));

    // Opening another closes the first.
    menu.OpenContextMenu(QPointF(50, 50));
    // The closed popup can still be asked for its state. The variable is then pointed at its
    // successor, since the steps below are about the open one.
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(ContextMenuPopupControl::OpenContextMenuPopups().size(), 1u);
    popup = menu.GetLastPopup();

    screen.Frame(0.1);  // every button is up: from now on a press outside closes it
    EXPECT_TRUE(popup->WasNoButtonOrTouchPressed());
    QWidget* element = popup->GetPopupElement();
    QTest::mouseClick(element, Qt::LeftButton, {}, QPoint(5, 5));  // inside
    EXPECT_TRUE(popup->IsOpen());
    // findChild returns the first match, here the Copy button. Choosing an entry runs its action
    // once and closes the popup.
    auto* copy = element->findChild<QPushButton*>("contextMenuButton");
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(popup->IsOpen());

    menu.OpenContextMenu(QPointF(50, 50));
    // Each new popup needs a frame with all buttons up before a press outside counts, so this one
    // gets its own.
    screen.Frame(0.2);
    QTest::mouseClick(&screen.Root(), Qt::LeftButton, {}, QPoint(340, 600));  // outside
    EXPECT_FALSE(ContextMenuPopupControl::IsAnyContextMenuPopupOpen());
}

TEST(TooltipTest, ShowsAfterTheDelayInsideTheScreenAndNeverWithoutText) {
    test::UiTestScreen screen;
    auto* target = new QPushButton("target");
    screen.RootLayout().addWidget(target);
    screen.RootLayout().addStretch(1);
    screen.Show();
    TooltipControl tooltip;
    screen.injector->CreateChildInjector(target)->Inject(tooltip);
    tooltip.TooltipText = "A tooltip text that is long enough to overflow the right edge";

    // The pointer near the right edge of the screen.
    QTest::mouseMove(&screen.Root(), QPoint(350, 20));
    // The enter event is built by hand and delivered at once by sendEvent. Its arguments are the
    // local, the window and the screen position.
    QEnterEvent enter(QPointF(10, 10), QPointF(350, 20), QPointF(350, 20));
    QApplication::sendEvent(target, &enter);
    // The delay ends between these two frames: after Frame(0.5) there must be no label yet, after
    // Frame(1.1) there must be one.
    screen.Frame(0.5);
    EXPECT_EQ(tooltip.GetLabel(), nullptr);
    screen.Frame(1.1);
    ASSERT_NE(tooltip.GetLabel(), nullptr);
    test::UiTestScreen::Settle();
    const QRect shown = tooltip.GetLabel()->geometry();
    // QRect::right() is one less than the real edge, so adding 1 gives 360, the width of the
    // screen. The top of 30 is the pointer's 20 plus 10.
    EXPECT_EQ(shown.right() + 1, 360);  // moved left by its overflow
    EXPECT_EQ(shown.top(), 30);
    // The label must let mouse events through; otherwise it could take the pointer away from the
    // target it belongs to.
    EXPECT_TRUE(tooltip.GetLabel()->testAttribute(Qt::WA_TransparentForMouseEvents));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(target, &leave);
    // The label may outlast the leave event for a moment, so two frames run before it has to be
    // gone.
    screen.Frame(1.2);
    screen.Frame(1.45);
    EXPECT_EQ(tooltip.GetLabel(), nullptr);

    tooltip.TooltipText.clear();
    // Called directly instead of through a press. With the text cleared, this way of asking for a
    // tooltip must not create a label either.
    tooltip.OnPointerDown();
    EXPECT_EQ(tooltip.GetLabel(), nullptr);
}

}  // namespace
