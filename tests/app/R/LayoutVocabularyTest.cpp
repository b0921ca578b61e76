// The layout documents in resources/ui and the style sheet in resources/styles against the tables of
// names that code uses: every element that code looks up exists once, in the document it belongs to,
// with a widget kind the code can use; every style class that code collects or sets is there.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QUiLoader>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/R/R.h"

namespace vocarix {
namespace {

// The macro must expand to a string literal, because it is joined with the next literal at compile
// time. The resources are thus found whatever the working directory is.
const QString ResourcesDir = QStringLiteral(VOCARIX_SOURCE_DIR "/resources");
// The tables further down store the addresses of these constants, and the loaded layouts are
// looked up by their values, so a value must match the file name exactly.
const QString MainUi = QStringLiteral("main.ui");
const QString ItemPickerUi = QStringLiteral("ItemPicker.ui");
const QString AccordionItemUi = QStringLiteral("AccordionItem.ui");
const QString MessageDialogUi = QStringLiteral("MessageDialog.ui");
const QString TextInputDialogUi = QStringLiteral("TextInputDialog.ui");
const QString ContextMenuUi = QStringLiteral("ContextMenu.ui");
const QString ContextMenuItemUi = QStringLiteral("ContextMenuItem.ui");
const QString ContextMenuSeparatorUi = QStringLiteral("ContextMenuSeparator.ui");

// Passes the length along, because a string_view need not end in a null character.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList ClassesOf(const QWidget& widget) {
    // The dynamic property holds class names separated by spaces. Skipping empty parts makes a
    // widget without the property give an empty list, and a doubled space gives no empty name.
    return widget.property("class").toString().split(' ', Qt::SkipEmptyParts);
}

// Reports a failure and returns null when the file can't be opened or built. Neither report ends
// the running test, so callers have to check the result before using it. The returned pointer owns
// the whole widget tree.
std::unique_ptr<QWidget> LoadLayout(const QString& fileName) {
    QFile file(ResourcesDir + "/ui/" + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << file.fileName().toStdString();
        return nullptr;
    }
    QUiLoader loader;
    std::unique_ptr<QWidget> root(loader.load(&file));
    EXPECT_NE(root, nullptr) << fileName.toStdString() << ": " << loader.errorString().toStdString();
    return root;
}

// The root and all its descendants.
QList<QWidget*> AllElements(QWidget& root) {
    // findChildren leaves out the object it is called on, so the root is added by hand; otherwise
    // a name or class set on a document's root would be missed. The list also holds helper widgets
    // made by Qt, such as the viewport of a scroll area.
    QList<QWidget*> elements = root.findChildren<QWidget*>();
    elements.prepend(&root);
    return elements;
}

// Returns every match instead of the first, so that the caller can tell a missing name from a
// duplicate one.
QList<QWidget*> ElementsNamed(QWidget& root, const QString& name) {
    QList<QWidget*> found;
    for (QWidget* element : AllElements(root)) {
        if (element->objectName() == name) {
            found.append(element);
        }
    }
    return found;
}

// The main screen's style sheet as the app joins it: the theme, then the screen's own.
QString ReadStyleSheet() {
    QString styleSheet;
    // The order matters: between rules of equal specificity, the later one wins, so the screen's
    // own sheet can override the theme.
    for (const char* name : {"/styles/theme.qss", "/styles/main.qss"}) {
        QFile file(ResourcesDir + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        styleSheet += QString::fromUtf8(file.readAll()) + "\n";
    }
    return styleSheet;
}

QStringList LayoutFiles() {
    // Reads the folder on each call, sorted by name and without subfolders.
    return QDir(ResourcesDir + "/ui").entryList({"*.ui"}, QDir::Files, QDir::Name);
}

// Loads every layout file once per test suite.
class LayoutVocabularyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Widgets need a running QApplication, so the map is created here and not as a static
        // object, whose constructor would run before main. GoogleTest makes a new fixture object
        // for each test, hence the static pointer. A file that fails to load still gets an entry,
        // holding null.
        layouts = new std::map<QString, std::unique_ptr<QWidget>>();
        for (const QString& fileName : LayoutFiles()) {
            (*layouts)[fileName] = LoadLayout(fileName);
        }
    }

    static void TearDownTestSuite() {
        // Deletes the widget trees here, before static objects are destroyed at exit.
        delete layouts;
        layouts = nullptr;
    }

    // Lends out the shared tree, with ownership staying in the map. Null means that the file is
    // unknown or failed to load. Tests of this suite see the same widgets, so one that changes
    // them should load its own copy, as the style sheet test does.
    static QWidget* Layout(const QString& fileName) {
        auto it = layouts->find(fileName);
        return it == layouts->end() ? nullptr : it->second.get();
    }

    static std::map<QString, std::unique_ptr<QWidget>>* layouts;
};

std::map<QString, std::unique_ptr<QWidget>>* LayoutVocabularyTest::layouts = nullptr;

TEST_F(LayoutVocabularyTest, EveryLayoutFileLoads) {
    const QStringList expected = {
        MainUi,        ItemPickerUi,      AccordionItemUi,       MessageDialogUi, TextInputDialogUi,
        ContextMenuUi, ContextMenuItemUi, ContextMenuSeparatorUi};
    // The loop after this one covers only files that were found and would pass on an empty folder,
    // so the required names are checked separately. That second loop in turn covers files which
    // are not in the list.
    for (const QString& fileName : expected) {
        EXPECT_TRUE(LayoutFiles().contains(fileName)) << fileName.toStdString() << " is missing";
    }
    for (const auto& [fileName, root] : *layouts) {
        EXPECT_NE(root, nullptr) << fileName.toStdString();
    }
}

// The kinds follow what code needs from a widget, not exact classes; IsOfKind defines what each of
// them accepts.
enum class EKind { Label, Button, TextField, Toggle, ScrollView, ListView, Container, ItemPicker };

struct ElementRow {
    std::string_view name;
    EKind kind;
    // Dereferenced without a check by the test, so each row needs a file.
    const QString* file;
    std::string_view ancestor;  // empty: anywhere in the document
};

// Elements that code looks up by name, with the kind the code treats them as.
const std::vector<ElementRow>& CodeElements() {
    namespace N = R::UxmlNames;
    // Built on the first call and shared from then on. Names have to be unique within one
    // document, not across documents, so dialogTitle may have a row for the message dialog and
    // another for the text input dialog.
    static const std::vector<ElementRow> rows = {
        // connection and recording view
        {N::sceneTitle, EKind::Label, &MainUi, {}},
        {N::connectionStatusText, EKind::Label, &MainUi, {}},
        {N::connectionInfoText, EKind::Label, &MainUi, {}},
        {N::connectionThroubleshootingText, EKind::Label, &MainUi, {}},
        {N::serverErrorResponseText, EKind::Label, &MainUi, {}},
        {N::toggleRecordingButton, EKind::Button, &MainUi, N::micViewContainer},
        {N::recordingDeviceInfo, EKind::Label, &MainUi, {}},
        {N::recordingDeviceColorIndicator, EKind::Container, &MainUi, {}},
        {N::clientNameTextField, EKind::TextField, &MainUi, {}},
        {N::clientNameProblemText, EKind::Label, &MainUi, {}},
        {N::visualizeAudioLabel, EKind::Label, &MainUi, {}},
        {N::visualizeAudioToggle, EKind::Toggle, &MainUi, {}},
        {N::visualizeAudioToggleContainer, EKind::Container, &MainUi, {}},
        {N::audioWaveForm, EKind::Container, &MainUi, {}},
        {N::showMicViewButton, EKind::Button, &MainUi, {}},
        {N::micViewContainer, EKind::Container, &MainUi, {}},
        {N::showSongViewButton, EKind::Button, &MainUi, {}},
        {N::songViewContainer, EKind::Container, &MainUi, {}},
        // song list
        {N::songSearchTextField, EKind::TextField, &MainUi, N::songViewContainer},
        {N::songSearchHint, EKind::Label, &MainUi, N::songViewContainer},
        // One row per song in a list view, which lays out only the rows on screen.
        {N::songListView, EKind::ListView, &MainUi, N::songViewContainer},
        // menu
        {N::menuOverlay, EKind::Container, &MainUi, {}},
        {N::showMenuButton, EKind::Button, &MainUi, {}},
        {N::closeMenuButton, EKind::Button, &MainUi, N::menuOverlay},
        {N::hiddenCloseMenuButton, EKind::Button, &MainUi, N::menuOverlay},
        {N::recordingDeviceLabel, EKind::Label, &MainUi, N::menuOverlay},
        {N::recordingDevicePicker, EKind::ItemPicker, &MainUi, N::menuOverlay},
        {N::languageLabel, EKind::Label, &MainUi, N::menuOverlay},
        {N::languagePicker, EKind::ItemPicker, &MainUi, N::menuOverlay},
        {N::devModeLabel, EKind::Label, &MainUi, N::menuOverlay},
        {N::devModePicker, EKind::ItemPicker, &MainUi, N::menuOverlay},
        {N::semanticVersionText, EKind::Label, &MainUi, N::menuOverlay},
        {N::commitHashText, EKind::Label, &MainUi, N::menuOverlay},
        {N::buildTimeStampText, EKind::Label, &MainUi, N::menuOverlay},
        // network configuration panel
        {N::networkConfigContainer, EKind::Container, &MainUi, N::menuOverlay},
        {N::udpPortOnServerTextField, EKind::TextField, &MainUi, N::networkConfigContainer},
        {N::udpPortOnClientTextField, EKind::TextField, &MainUi, N::networkConfigContainer},
        {N::ownHostTextField, EKind::TextField, &MainUi, N::networkConfigContainer},
        {N::gameAddressTextField, EKind::TextField, &MainUi, N::networkConfigContainer},
        {N::gameAddressLabel, EKind::Label, &MainUi, N::networkConfigContainer},
        {N::udpPortOnServerLabel, EKind::Label, &MainUi, N::networkConfigContainer},
        {N::udpPortOnClientLabel, EKind::Label, &MainUi, N::networkConfigContainer},
        {N::ownHostLabel, EKind::Label, &MainUi, N::networkConfigContainer},
        {N::gameAddressProblemText, EKind::Label, &MainUi, N::networkConfigContainer},
        {N::udpPortOnServerProblemText, EKind::Label, &MainUi, N::networkConfigContainer},
        {N::udpPortOnClientProblemText, EKind::Label, &MainUi, N::networkConfigContainer},
        // item picker template
        {N::itemLabel, EKind::Label, &ItemPickerUi, {}},
        {N::itemImage, EKind::Label, &ItemPickerUi, {}},
        {N::previousItemButton, EKind::Button, &ItemPickerUi, {}},
        {N::nextItemButton, EKind::Button, &ItemPickerUi, {}},
        // accordion item template
        {N::accordionItemTitle, EKind::Label, &AccordionItemUi, {}},
        {N::toggleAccordionItemContentButton, EKind::Button, &AccordionItemUi, {}},
        {N::accordionItemContent, EKind::Container, &AccordionItemUi, {}},
        // message dialog template
        {N::dialogTitle, EKind::Label, &MessageDialogUi, {}},
        {N::dialogMessage, EKind::Label, &MessageDialogUi, N::dialogMessageContainer},
        {N::dialogMessageContainer, EKind::Container, &MessageDialogUi, {}},
        {N::dialogButtonContainer, EKind::Container, &MessageDialogUi, {}},
        {N::dialogTitleImage, EKind::Container, &MessageDialogUi, {}},
        // text input dialog template
        {N::dialogTitle, EKind::Label, &TextInputDialogUi, {}},
        {N::dialogMessage, EKind::Label, &TextInputDialogUi, {}},
        {N::invalidValueIcon, EKind::Container, &TextInputDialogUi, {}},
        {N::invalidValueLabel, EKind::Label, &TextInputDialogUi, {}},
        {N::valueTextField, EKind::TextField, &TextInputDialogUi, {}},
        {N::okButton, EKind::Button, &TextInputDialogUi, {}},
        {N::cancelButton, EKind::Button, &TextInputDialogUi, {}},
        // context menu templates
        {N::contextMenu, EKind::Container, &ContextMenuUi, {}},
        {N::contextMenuItem, EKind::Container, &ContextMenuItemUi, {}},
        {N::contextMenuButton, EKind::Button, &ContextMenuItemUi, N::contextMenuItem},
        {N::contextMenuLabel, EKind::Label, &ContextMenuItemUi, N::contextMenuItem},
        {N::contextMenuSeparator, EKind::Container, &ContextMenuSeparatorUi, {}},
    };
    return rows;
}

// Names of the table that no code looks up but that the layouts use for their structure.
const std::vector<std::pair<std::string_view, const QString*>>& StructureElements() {
    namespace N = R::UxmlNames;
    // These rows carry no kind or ancestor, so the test checks only that the name occurs once in
    // its document. An element that code starts to look up belongs in the table above, where its
    // kind is checked too.
    static const std::vector<std::pair<std::string_view, const QString*>> rows = {
        {N::titleContainer, &MainUi},
        {N::micIcon, &MainUi},
        {N::menuIcon, &MainUi},
        {N::connectionViewContainer, &MainUi},
        {N::toggleRecordingButtonContainer, &MainUi},
        {N::tabGroup, &MainUi},
        {N::tabContentContainer, &MainUi},
        {N::menuOverlayContent, &MainUi},
        {N::menuOverlayScrollView, &MainUi},
        {N::recordingDeviceContainer, &MainUi},
        {N::languageContainer, &MainUi},
        {N::devModeContainer, &MainUi},
        {N::gameAddressContainer, &MainUi},
        {N::udpPortOnServerContainer, &MainUi},
        {N::udpPortOnClientContainer, &MainUi},
        {N::ownHostContainer, &MainUi},
        {N::infoContainer, &MainUi},
        {N::previousItemIcon, &ItemPickerUi},
        {N::nextItemIcon, &ItemPickerUi},
        {N::accordionItemRoot, &AccordionItemUi},
        {N::toggleAccordionItemContentIcon, &AccordionItemUi},
        {N::dialogContent, &MessageDialogUi},
        {N::dialogTitleImageAndTextContainer, &MessageDialogUi},
        {N::dialogTitleMaterialIcon, &MessageDialogUi},
        {N::dialogContent, &TextInputDialogUi},
        {N::validationWarningContainer, &TextInputDialogUi},
    };
    return rows;
}

// qobject_cast also accepts subclasses, so a QPushButton and a QToolButton both pass as a Button.
bool IsOfKind(const QWidget& element, EKind kind) {
    switch (kind) {
        case EKind::Label:
            return qobject_cast<const QLabel*>(&element) != nullptr;
        case EKind::Button:
            // QCheckBox derives from QAbstractButton. Without the second condition, a check box
            // would pass as a plain button.
            return qobject_cast<const QAbstractButton*>(&element) != nullptr &&
                   qobject_cast<const QCheckBox*>(&element) == nullptr;
        case EKind::TextField:
            return qobject_cast<const QLineEdit*>(&element) != nullptr;
        case EKind::Toggle:
            return qobject_cast<const QCheckBox*>(&element) != nullptr;
        case EKind::ScrollView: {
            // Code appends entries to the content widget's layout.
            auto* scrollView = qobject_cast<const QScrollArea*>(&element);
            return scrollView != nullptr && scrollView->widget() != nullptr &&
                   scrollView->widget()->layout() != nullptr;
        }
        case EKind::ListView:
            return qobject_cast<const QListView*>(&element) != nullptr;
        case EKind::Container:
            // Any widget will do as a container; that it exists was settled by the caller.
            return true;
        case EKind::ItemPicker:
            // Filled at run time with the content of ItemPicker.ui and its layout: empty in the document.
            return element.layout() == nullptr && element.findChildren<QWidget*>().isEmpty();
    }
    // Reached only for a value outside the enum, since each case above returns.
    return false;
}

bool HasAncestorNamed(const QWidget& element, const QString& name) {
    // Starts at the parent, so an element doesn't count as its own ancestor. Any depth will do: a
    // field in networkConfigContainer is also inside menuOverlay if that panel is.
    for (const QWidget* parent = element.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (parent->objectName() == name) {
            return true;
        }
    }
    return false;
}

TEST_F(LayoutVocabularyTest, ElementsThatCodeLooksUpExistOnceWithTheirKindAndPlace) {
    for (const ElementRow& row : CodeElements()) {
        const QString name = ToQString(row.name);
        // Adds the file and element name to each failure reported in this pass of the loop, as the
        // checks below don't name the element themselves.
        SCOPED_TRACE(row.file->toStdString() + " / " + name.toStdString());
        QWidget* root = Layout(*row.file);
        // Ends the whole test, because without the document each further row for it would fail as
        // well.
        ASSERT_NE(root, nullptr);
        const QList<QWidget*> found = ElementsNamed(*root, name);
        // The checks below use the first match, so a row with none must be left here. Continuing
        // instead of asserting lets one run report the remaining rows too.
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " elements of this name; there must be exactly one";
            continue;
        }
        EXPECT_TRUE(IsOfKind(*found.front(), row.kind)) << "is a " << found.front()->metaObject()->className();
        if (!row.ancestor.empty()) {
            EXPECT_TRUE(HasAncestorNamed(*found.front(), ToQString(row.ancestor))) << "not inside " << row.ancestor;
        }
    }
    for (const auto& [nameView, file] : StructureElements()) {
        const QString name = ToQString(nameView);
        // Each file used in this table also occurs in the first one, whose loop has already
        // asserted that it loaded, so the pointer is used unchecked. A file that appears only in
        // this table would need its own null check.
        EXPECT_EQ(ElementsNamed(*Layout(*file), name).size(), 1) << file->toStdString() << " / " << name.toStdString();
    }
}

TEST_F(LayoutVocabularyTest, MenuOverlayIsPlacedByCodeNotByTheRootLayout) {
    QWidget* root = Layout(MainUi);
    ASSERT_NE(root, nullptr);
    auto* overlay = root->findChild<QWidget*>(ToQString(R::UxmlNames::menuOverlay));
    ASSERT_NE(overlay, nullptr);
    // The overlay must be a direct child of the root, so that its position is given in the root's
    // coordinates.
    EXPECT_EQ(overlay->parentWidget(), root);
    ASSERT_NE(root->layout(), nullptr);
    // indexOf returns -1 for a widget that the layout doesn't hold. A layout sets the geometry of
    // its items again whenever it is activated, which would overwrite a position set by code.
    EXPECT_EQ(root->layout()->indexOf(overlay), -1) << "a layout would undo the menu's left offset";
}

// Checks both directions: a class used in a layout must be in the table, which catches misspelt
// names, and the classes listed below must occur in their documents, which catches removed ones.
TEST_F(LayoutVocabularyTest, StyleClassesOfTheLayoutsAreKnownAndTheExpectedOnesArePresent) {
    QSet<QString> knownClasses;
    for (std::string_view styleClass : R::UssClasses::All) {
        knownClasses.insert(ToQString(styleClass));
    }
    // Filled during the walk over the elements, so the second half of the test needs no second
    // walk.
    std::map<QString, QSet<QString>> classesPerFile;
    for (const auto& [fileName, root] : *layouts) {
        ASSERT_NE(root, nullptr) << fileName.toStdString();
        for (QWidget* element : AllElements(*root)) {
            for (const QString& styleClass : ClassesOf(*element)) {
                EXPECT_TRUE(knownClasses.contains(styleClass))
                    << fileName.toStdString() << " / " << element->objectName().toStdString() << ": class "
                    << styleClass.toStdString() << " is not in the table of style classes";
                classesPerFile[fileName].insert(styleClass);
            }
        }
    }

    namespace C = R::UssClasses;
    // Each pair asks for the class on at least one element of the document; which element has it
    // doesn't matter.
    const std::vector<std::pair<std::string_view, const QString*>> expected = {
        {R::UssClassGroups::onlyVisibleWhenConnected, &MainUi},
        {R::UssClassGroups::onlyVisibleWhenNotConnected, &MainUi},
        {C::itemPickerButton, &ItemPickerUi},
        {C::itemPickerItemLabel, &ItemPickerUi},
        {C::accordionRoot, &AccordionItemUi},
        {C::modalDialogContainer, &MessageDialogUi},
        {C::dialogBackground, &MessageDialogUi},
        {C::dialogTitle, &MessageDialogUi},
        {C::dialogMessage, &MessageDialogUi},
        {C::modalDialogContainer, &TextInputDialogUi},
        {C::dialogBackground, &TextInputDialogUi},
        {C::dialogButton, &TextInputDialogUi},
        {C::contextMenu, &ContextMenuUi},
        {C::contextMenuSeparator, &ContextMenuSeparatorUi},
    };
    for (const auto& [styleClass, file] : expected) {
        // operator[] creates an empty set for a document without classes, so such a document ends
        // in an ordinary failure and not in a failed lookup.
        EXPECT_TRUE(classesPerFile[*file].contains(ToQString(styleClass)))
            << file->toStdString() << " has no element with the class " << styleClass;
    }
}

TEST_F(LayoutVocabularyTest, ConnectionGroupsHoldTheRecordingButtonAndTheWaveForm) {
    QWidget* root = Layout(MainUi);
    ASSERT_NE(root, nullptr);
    const QString connectedOnly = ToQString(R::UssClassGroups::onlyVisibleWhenConnected);
    auto inConnectedGroup = [&](std::string_view name) {
        auto* element = root->findChild<QWidget*>(ToQString(name));
        // Starts at the element itself, so the class counts whether it is set on the element or on
        // something around it. A name without an element gives false as well; that the names used
        // here exist is covered by the element table test.
        for (QWidget* w = element; w != nullptr; w = w->parentWidget()) {
            if (ClassesOf(*w).contains(connectedOnly)) {
                return true;
            }
        }
        return false;
    };
    // The connect handler shows this group and then decides the wave form's visibility itself.
    EXPECT_TRUE(inConnectedGroup(R::UxmlNames::toggleRecordingButton));
    EXPECT_TRUE(inConnectedGroup(R::UxmlNames::audioWaveForm));
    // These stay usable while the game is not found.
    EXPECT_FALSE(inConnectedGroup(R::UxmlNames::clientNameTextField));
    EXPECT_FALSE(inConnectedGroup(R::UxmlNames::connectionStatusText));
    EXPECT_FALSE(inConnectedGroup(R::UxmlNames::showMenuButton));
}

// The selector parts of a style sheet, comments removed.
QStringList Selectors(QString styleSheet) {
    // Comments go first, since a brace or comma inside one would upset the steps below. The lazy
    // match stops at the nearest end mark, so rules between two comments survive, and the option
    // lets a comment span lines.
    styleSheet.remove(QRegularExpression(R"(/\*.*?\*/)", QRegularExpression::DotMatchesEverythingOption));
    // Dropping the declaration blocks matters for the id check: a colour such as #ffffff would
    // otherwise look like an element name.
    styleSheet.remove(QRegularExpression(R"(\{[^}]*\})"));
    // Splits at commas only, so neighbouring rules can share a part: "A, B {} C {}" gives "A" and
    // " B  C ". That is enough for callers that search within the parts.
    return styleSheet.split(',', Qt::SkipEmptyParts);
}

TEST_F(LayoutVocabularyTest, StyleSheetStylesTheClassesCodeSetsAndNamesOnlyExistingElements) {
    const QString styleSheet = ReadStyleSheet();
    const QStringList selectors = Selectors(styleSheet);
    auto styled = [&](std::string_view styleClass) {
        // Compares text, so the sheet must use exactly this spelling, double quotes included. The
        // closing quote keeps a class such as error from matching a longer name that begins with
        // it. In the selector, ~= matches one word of the space-separated class property.
        const QString selector = QString("[class~=\"%1\"]").arg(ToQString(styleClass));
        return std::any_of(selectors.begin(), selectors.end(), [&](const QString& s) { return s.contains(selector); });
    };
    namespace C = R::UssClasses;
    for (std::string_view styleClass :
         {C::stopRecordingButton, C::smallFont, C::fpsLabel, C::tooltip, C::expanded, C::error, C::warning,
          C::materialIcon, C::bootstrapIcon, C::compactLayout, C::tallLayout}) {
        EXPECT_TRUE(styled(styleClass)) << "no rule for the class " << styleClass;
    }

    // Pools the names of all layouts, so an id in the sheet passes when any one document has it.
    QSet<QString> elementNames;
    for (const auto& [fileName, root] : *layouts) {
        for (QWidget* element : AllElements(*root)) {
            elementNames.insert(element->objectName());
        }
    }
    // Captures the name without the number sign: "#menuOverlay QLabel" gives menuOverlay.
    const QRegularExpression idSelector(R"(#([A-Za-z_]\w*))");
    for (const QString& selector : selectors) {
        // globalMatch is needed because one part can name several elements, for instance a parent
        // and a child.
        for (const QRegularExpressionMatch& match : idSelector.globalMatch(selector)) {
            EXPECT_TRUE(elementNames.contains(match.captured(1)))
                << "the style sheet names #" << match.captured(1).toStdString() << ", which no layout has";
        }
    }
}

TEST_F(LayoutVocabularyTest, StyleSheetParsesWhenAppliedToTheMainScreen) {
    // A fresh copy, because styling and resizing would change the tree that the other tests share.
    std::unique_ptr<QWidget> root = LoadLayout(MainUi);
    ASSERT_NE(root, nullptr);
    // The message handler is a plain function pointer, so its lambda can't capture anything; a
    // static list can be reached without a capture. Being static, it also keeps its content
    // between repeated runs and has to be cleared.
    static QStringList warnings;
    warnings.clear();
    // Installed after loading, so messages from building the widgets don't count against the style
    // sheet.
    QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Qt reports a style sheet it can't parse as a warning, not through a return value.
            // Debug and info messages are ignored, while warnings and anything more severe are
            // collected.
            if (type != QtDebugMsg && type != QtInfoMsg) {
                warnings.append(text);
            }
        });
    root->setStyleSheet(ReadStyleSheet());
    root->resize(400, 800);
    // Widgets are normally polished when first shown. This window stays closed, so the style is
    // applied by hand to the root and then to each descendant.
    root->ensurePolished();
    for (QWidget* element : root->findChildren<QWidget*>()) {
        element->ensurePolished();
    }
    // Renders the screen into a pixmap that is thrown away, so that warnings raised only while
    // painting are collected too.
    root->grab();
    // Restored before the check, so that later messages go to the earlier handler again. Code
    // added between the two calls must not leave the test early, or the collecting handler would
    // stay installed.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Count is deduced from the array, so one function serves tables of different lengths.
template <std::size_t Count>
void ExpectUnique(const std::array<std::string_view, Count>& table, const char* tableName) {
    std::set<std::string_view> seen;
    for (std::string_view entry : table) {
        // insert reports false in second when the entry is already there, so each repeat gives its
        // own failure and the loop carries on.
        EXPECT_TRUE(seen.insert(entry).second) << tableName << " holds " << entry << " twice";
    }
}

TEST(NameTablesTest, TablesHoldEachNameOnceAndKeepReservedWordsAsText) {
    ExpectUnique(R::UxmlNames::All, "UxmlNames");
    ExpectUnique(R::UssClasses::All, "UssClasses");
    ExpectUnique(R::UssClassGroups::All, "UssClassGroups");
    ExpectUnique(R::Messages::All, "Messages");
    ExpectUnique(R::InputActions::All, "InputActions");
    // The exact sizes make an added or removed name show up here, so this number has to change
    // together with the table.
    EXPECT_EQ(R::Messages::All.size(), 328u);
    EXPECT_EQ(R::UxmlNames::All.size(), 105u);
    // continue and new are C++ keywords, so the constants carry a trailing underscore that must
    // not reach the text itself.
    EXPECT_EQ(R::Messages::continue_, "continue");
    EXPECT_EQ(R::Messages::new_, "new");
    // A slash can't be part of an identifier, so the constant has an underscore where its text has
    // the slash.
    EXPECT_EQ(R::InputActions::vocarix_back, "vocarix/back");
    // The layout test accepts only classes from UssClasses, yet layouts use group classes as well.
    // A group class missing there would be reported as unknown.
    for (std::string_view groupClass : R::UssClassGroups::All) {
        EXPECT_NE(std::find(R::UssClasses::All.begin(), R::UssClasses::All.end(), groupClass), R::UssClasses::All.end())
            << groupClass << " is a group class but not a style class";
    }
}

}  // namespace
}  // namespace vocarix
