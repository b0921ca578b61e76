/*
 * Drives the item picker element and its controls with Qt mouse and key events on a test screen.
 * Each test builds a picker through AddPicker, constructs a control on it, steps the selection by
 * a call or a button click, and compares the control's selected item with what the label shows.
 * The attributes have to be on the element before it is built, and a picker takes one control at a
 * time. The screen is declared first in each test, so it outlives the control that works on its
 * widgets.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "UiTestScreen.h"
#include "engine/i18n/SceneTranslators.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CustomElements.h"
#include "engine/ui/StyleClasses.h"
#include "ui/itempicker/BoolPickerControl.h"
#include "ui/itempicker/ColorPickerControl.h"
#include "ui/itempicker/LabeledItemPickerControl.h"
#include "ui/itempicker/NumberPickerControl.h"
#include "ui/itempicker/TranslatedLabeledItemPickerControl.h"

using namespace vocarix;

namespace {

// A picker element as a layout declares it, built by the toolkit like a loaded one.
ItemPicker& AddPicker(test::UiTestScreen& screen, std::map<const char*, QVariant> attributes = {}) {
    // Created without a parent: adding it to the root layout below hands it to the widget that
    // layout belongs to, so tests must not delete it.
    auto* element = new QWidget();
    element->setObjectName("picker");
    element->setProperty(CustomElements::ElementTypeProperty, ItemPicker::ElementType);
    // Set before Build so that the picker is created with them. The map orders its keys by
    // pointer, not by text, so nothing may depend on the order in which the properties arrive.
    for (const auto& [name, value] : attributes) {
        element->setProperty(name, value);
    }
    screen.RootLayout().addWidget(element);
    CustomElements::Build(*element);
    screen.Show();
    return *ItemPicker::Of(*element);
}

// A fatal assertion needs a void function and leaves only this helper: for a null button the click
// is skipped and the calling test runs on, already marked as failed.
void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

std::string LabelText(ItemPicker& picker) {
    return picker.ItemLabel()->text().toStdString();
}

// One step on the list a, b, c: the layout attributes, the item selected beforehand, the direction
// (next or previous) and the item expected afterwards. The start item need not be in the list.
struct ListCase {
    const char* name;
    std::map<const char*, QVariant> attributes;
    const char* start;
    bool next;
    const char* expected;
};

class ListedPickerStepTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListedPickerStepTest, StepsWithTheWrapRules) {
    const ListCase& row = GetParam();
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen, row.attributes);
    LabeledItemPickerControl<std::string> control(picker, {"a", "b", "c"});
    // SelectItem takes a value that is not in the list as it is; the unlisted rows need this to
    // start from "x", and the last row expects "x" to be still selected after the step.
    control.SelectItem(row.start);
    if (row.next) {
        control.SelectNextItem();
    } else {
        control.SelectPreviousItem();
    }
    EXPECT_EQ(control.SelectedItem(), row.expected);
    EXPECT_EQ(LabelText(picker), row.expected);
}

// Without wrapping, next on "c" stays on "c"; with wrap-around, or with just one button left, it
// goes on to "a". From an unlisted item there is no neighbour to step to, so next gives the first
// item. The lambda turns the row name into the test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, ListedPickerStepTest,
                         ::testing::Values(ListCase{"NextAtEndStays", {}, "c", true, "c"},
                                           ListCase{"PreviousAtStartStays", {}, "a", false, "a"},
                                           ListCase{"NextInside", {}, "a", true, "b"},
                                           ListCase{"WrapNextFromEnd", {{"wrap-around", true}}, "c", true, "a"},
                                           ListCase{"WrapPreviousFromStart", {{"wrap-around", true}}, "a", false, "c"},
                                           ListCase{"OneButtonCycles", {{"no-previous-button", true}}, "c", true, "a"},
                                           ListCase{"NoSelectionPreviousGivesFirst", {}, "", false, "a"},
                                           ListCase{"NoSelectionNextGivesFirst", {}, "", true, "a"},
                                           ListCase{"UnlistedNextGivesFirst", {{"wrap-around", true}}, "x", true, "a"},
                                           ListCase{"UnlistedPreviousWithoutWrapStays", {}, "x", false, "x"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemPickerTest, ButtonsStepTheSelectionAndHiddenButtonComesFromTheLayout) {
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen, {{"no-next-button", true}});
    EXPECT_TRUE(picker.GetNoNextButton());
    EXPECT_FALSE(picker.GetNoPreviousButton());
    // The list cycles although wrap-around is not set, because a single button could otherwise
    // never get back: previous from "a" gives "c", and the key press then gives "b".
    LabeledItemPickerControl<std::string> control(picker, {"a", "b", "c"});
    control.SelectItem("a");
    Click(picker.PreviousItemButton());
    EXPECT_EQ(control.SelectedItem(), "c");  // one button: always cycles

    // A navigation submit on the focused button is a trigger too.
    picker.PreviousItemButton()->setFocus();
    QTest::keyClick(picker.PreviousItemButton(), Qt::Key_Return);
    EXPECT_EQ(control.SelectedItem(), "b");
}

TEST(ItemPickerTest, SecondControlFailsAndItemsAreCopied) {
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen);
    LabeledItemPickerControl<std::string> control(picker, {"a", "b"});
    // The picker already has a control, so the second constructor throws. The first control must
    // stay usable, which the rest of the test relies on.
    EXPECT_THROW(LabeledItemPickerControl<std::string>(picker, {"x"}), std::logic_error);

    control.SelectItem("b");
    control.SetItems({"a", "c"});
    EXPECT_EQ(control.SelectedItem(), "");  // cleared: the new list lacks it
    // The result tells whether the value was found. With true as second argument a miss selects
    // the first item instead, so "zzz" returns false and leaves "a" selected.
    EXPECT_FALSE(control.TrySelectItem("zzz", true));
    EXPECT_EQ(control.SelectedItem(), "a");
    EXPECT_TRUE(control.TrySelectItem("c", false));
    EXPECT_EQ(control.SelectedItemIndex(), 1);
    std::vector<std::string> copy = control.GetItems();
    copy.push_back("d");
    EXPECT_EQ(control.GetItems().size(), 2u);
}

TEST(ItemPickerTest, BindShowsTheStoredValueAndStoresEveryChange) {
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen);
    LabeledItemPickerControl<std::string> control(picker, {"a", "b", "c"});
    std::string stored = "b";
    std::vector<std::string> writes;
    // Bind selects the value read from the getter, and that selection already goes through the
    // setter. So "b" is written before any click, and the click then adds "c". The setter only
    // records; stored stays "b".
    control.Bind([&] { return stored; }, [&](const std::string& value) { writes.push_back(value); });
    Click(picker.NextItemButton());
    EXPECT_EQ(writes, (std::vector<std::string>{"b", "c"}));
}

TEST(ItemPickerTest, LongOrMultiLineLabelsGetTheSmallFont) {
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen);
    // The limit is inclusive: 28 characters keep the normal font and 29 get the small one. A line
    // break gets it at any length, since "two\nlines" has just 9 characters. Going back to the 28
    // must take the class off again.
    const std::string exactly28(28, 'x');
    LabeledItemPickerControl<std::string> control(picker, {exactly28, exactly28 + "y", "two\nlines"});
    control.SelectItem(exactly28);
    EXPECT_FALSE(StyleClasses::Has(picker.GetElement(), "smallFont"));
    control.SelectItem(exactly28 + "y");
    EXPECT_TRUE(StyleClasses::Has(picker.GetElement(), "smallFont"));
    control.SelectItem(exactly28);
    EXPECT_FALSE(StyleClasses::Has(picker.GetElement(), "smallFont"));
    control.SelectItem("two\nlines");
    EXPECT_TRUE(StyleClasses::Has(picker.GetElement(), "smallFont"));
}

TEST(ItemPickerTest, BoolPickerShowsTranslatedYesAndNoAndFollowsALanguageChange) {
    test::UiTestScreen screen;
    SceneObject managerObject("translations");
    // Set up before the picker control, whose first label "No" is already a translated text.
    auto& translations = managerObject.AddComponent<TranslationManager>(VOCARIX_SOURCE_DIR "/resources/translations");
    ItemPicker& picker = AddPicker(screen);
    BoolPickerControl control(picker);
    EXPECT_FALSE(control.SelectedItem());
    EXPECT_EQ(LabelText(picker), "No");
    Click(picker.NextItemButton());
    EXPECT_TRUE(control.SelectedItem());
    EXPECT_EQ(LabelText(picker), "Yes");
    Click(picker.NextItemButton());
    EXPECT_TRUE(control.SelectedItem());  // no wrap

    // The label must change without a new selection: true stays selected while its text goes from
    // "Yes" to "Ja".
    EXPECT_TRUE(translations.ApplyLanguage(SystemLanguage::German));
    EXPECT_EQ(LabelText(picker), "Ja");
    Click(picker.PreviousItemButton());
    EXPECT_EQ(LabelText(picker), "Nein");
}

TEST(ItemPickerTest, ATranslatedPickerEndsItsRegistrationWithItsLife) {
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen);
    std::string suffix = "1";
    {
        // The first item is selected on construction, hence "one 1". The lambda holds suffix by
        // reference, so the new value shows up at the next translation, here the one UpdateAll
        // causes.
        TranslatedLabeledItemPickerControl<int> control(
            picker, {1, 2}, [&suffix](const int& item) { return item == 2 ? std::string() : "one " + suffix; });
        EXPECT_EQ(LabelText(picker), "one 1");
        suffix = "2";
        EXPECT_EQ(SceneTranslators::UpdateAll(), 1);
        EXPECT_EQ(LabelText(picker), "one 2");
        control.SelectItem(2);
        EXPECT_EQ(LabelText(picker), "2");  // an empty translation shows the usual text
    }
    // The count falls from 1 to 0 because the control was destroyed at the end of the block. A
    // registration left behind would call into a dead control.
    EXPECT_EQ(SceneTranslators::UpdateAll(), 0);
}

TEST(ItemPickerTest, NumberPickerClampsWrapsAndTakesTenStepsWithShift) {
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen, {{"min-value", 0.0}, {"max-value", 10.0}, {"step-value", 1.0}});
    NumberPickerControl control(picker, 9.5);
    // 9.5 + 1 would be 10.5 and is clamped to the maximum 10. A further click without wrapping
    // stays there.
    Click(picker.NextItemButton());
    EXPECT_DOUBLE_EQ(control.SelectedItem(), 10.0);
    EXPECT_EQ(LabelText(picker), "10");
    Click(picker.NextItemButton());
    EXPECT_DOUBLE_EQ(control.SelectedItem(), 10.0);
    picker.WrapAround = true;
    // A step that starts at the maximum wraps to the minimum itself: 10 goes to 0, not to 1.
    Click(picker.NextItemButton());
    EXPECT_DOUBLE_EQ(control.SelectedItem(), 0.0);

    control.SelectItem(0.5);
    EXPECT_EQ(LabelText(picker), "0.5");
    // Shift is sent both as a key and as the click's modifier. Wrapping is still on, yet 10.5
    // stops at 10, because only a step starting at the limit wraps. After the release the next
    // click is a single step again, from 10 to 9.
    QTest::keyPress(picker.NextItemButton(), Qt::Key_Shift);
    QTest::mouseClick(picker.NextItemButton(), Qt::LeftButton, Qt::ShiftModifier);
    QTest::keyRelease(picker.NextItemButton(), Qt::Key_Shift);
    EXPECT_DOUBLE_EQ(control.SelectedItem(), 10.0);  // 0.5 + 10, clamped
    QTest::mouseClick(picker.PreviousItemButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(control.SelectedItem(), 9.0);
}

TEST(ItemPickerTest, NumbersAreNotRoundedToTheStepGrid) {
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen, {{"min-value", 0.0}, {"max-value", 3.0}, {"wrap-around", true}});
    NumberPickerControl control(picker, 0.5);
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        control.SelectNextItem();
        seen.push_back(control.SelectedItem());
    }
    // No step is declared, so the steps are 1 wide. 0.5 gives 1.5 and 2.5, then 3.5 is clamped to
    // 3, and the next step wraps to 0. These values are exact in binary, so comparing with == is
    // fine.
    EXPECT_EQ(seen, (std::vector<double>{1.5, 2.5, 3.0, 0.0}));
}

TEST(ItemPickerTest, ColorPickerShowsTheColourWithoutText) {
    test::UiTestScreen screen;
    ItemPicker& picker = AddPicker(screen);
    ColorPickerControl control(picker, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    control.SelectItem({255, 0, 0, 255});
    Click(picker.NextItemButton());
    EXPECT_EQ(control.SelectedItem(), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(LabelText(picker), "");
    // The label carries the colour in a property and keeps its text empty.
    EXPECT_EQ(picker.ItemLabel()->property("backgroundColor").value<QColor>(), QColor(0, 0, 255, 255));
}

}  // namespace
