/*
 * Builds a screen that shows the app's controls one below the other and connects them to sample
 * data. Create sets up the scene objects, and BuildLayout makes the widget tree and gives the
 * widgets object names. Start finds them again by these names through the injector and attaches
 * the control objects, which live together in Controls. The dialogs, the context menu and the
 * tooltip can be opened by the user or through Show. The options can also have Show run a few
 * frames after the start, and a screenshot taken later, after which the program quits.
 */
#include "GalleryScreen.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

#include "core/logging/Console.h"
#include "core/util/ScheduledActionUtils.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/core/Engine.h"
#include "engine/inject/Injector.h"
#include "engine/ui/CustomElements.h"
#include "engine/ui/ElementEvents.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/ElementStyle.h"
#include "engine/ui/LayoutDocument.h"
#include "engine/ui/StyleClasses.h"
#include "ui/ScreenScheduledActions.h"
#include "ui/UiToolkit.h"
#include "ui/accordion/AccordionItemControl.h"
#include "ui/contextmenu/ContextMenuControl.h"
#include "ui/contextmenu/TooltipControl.h"
#include "ui/dialogs/MessageDialogControl.h"
#include "ui/dialogs/TextInputDialogControl.h"
#include "ui/drag/DragToMoveControl.h"
#include "ui/icons/MaterialIcon.h"
#include "ui/itempicker/BoolPickerControl.h"
#include "ui/itempicker/ColorPickerControl.h"
#include "ui/itempicker/LabeledItemPickerControl.h"
#include "ui/itempicker/NumberPickerControl.h"
#include "ui/tabs/TabGroupControl.h"

namespace vocarix {

namespace {

// Returns an empty widget that already has a QVBoxLayout. Callers rely on that type when they cast
// section->layout() to add a nested row.
QWidget* AddSection(QVBoxLayout& layout, const QString& title) {
    auto* heading = new QLabel(title);
    heading->setObjectName("gallerySectionTitle");
    StyleClasses::Add(*heading, "gallerySectionTitle");
    heading->setStyleSheet("color: #a79fcb; font-size: 13px; font-weight: bold; margin-top: 10px;");
    layout.addWidget(heading);
    auto* section = new QWidget();
    auto* sectionLayout = new QVBoxLayout(section);
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    sectionLayout->setSpacing(8);
    layout.addWidget(section);
    return section;
}

// Creates only a plain widget marked by properties; the control that drives it is attached in
// Start through ItemPicker::Of. Range properties are set on the returned widget, so they are in
// place before the control is made.
QWidget* AddPicker(QWidget& section, const char* name, const QString& caption, bool wrapAround) {
    auto* caption_label = new QLabel(caption);
    section.layout()->addWidget(caption_label);
    auto* picker = new QWidget();
    picker->setObjectName(name);
    picker->setProperty(CustomElements::ElementTypeProperty, "ItemPicker");
    picker->setProperty("wrap-around", wrapAround);
    section.layout()->addWidget(picker);
    return picker;
}

// The button has no parent yet if the layout is not installed on a widget. Qt gives it one when
// the row is added to a section's layout.
QPushButton* AddButton(QLayout& layout, const char* name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    layout.addWidget(button);
    return button;
}

}  // namespace

// Keeps the control objects alive for as long as the screen uses them. Members held by value can
// exist before their widgets do and are connected by Inject. The pickers need their widget in the
// constructor, so they are pointers that Start fills.
struct GalleryScreen::Controls {
    TabGroupControl tabGroup;
    AccordionItemControl accordion;
    std::unique_ptr<LabeledItemPickerControl<std::string>> listPicker;
    std::unique_ptr<BoolPickerControl> boolPicker;
    std::unique_ptr<NumberPickerControl> numberPicker;
    std::unique_ptr<PercentNumberPickerControl> percentPicker;
    std::unique_ptr<ColorPickerControl> colorPicker;
    DragToMoveControl drag;
    ContextMenuControl contextMenu;
    TooltipControl tooltip;
    // Holds pointers so that a dialog keeps its address when the list grows; the Close callback of
    // the message dialog depends on that.
    std::vector<std::unique_ptr<AbstractDialogControl>> dialogs;
};

GalleryScreen::GalleryScreen(Options options) : options(std::move(options)) {}

// Defined here because Controls is complete only in this file, and destroying the member that owns
// it needs the full type.
GalleryScreen::~GalleryScreen() = default;

std::vector<std::unique_ptr<SceneObject>> GalleryScreen::Create(const Options& options) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    auto document = std::make_unique<SceneObject>("UIDocument", "UIDocument");
    // The layout document must sit on the same scene object as GalleryScreen, because Start
    // fetches it with GetComponent and uses the result without a null check.
    document->AddComponent<LayoutDocument>(BuildLayout(), std::vector<std::string>{UiToolkit::ThemeStyleSheetPath});
    document->AddComponent<GalleryScreen>(options);
    roots.push_back(std::move(document));
    // The pickers' texts come from the app's translations (embedded in the gallery too).
    auto translations = std::make_unique<SceneObject>("TranslationManager");
    translations->AddComponent<TranslationManager>();
    roots.push_back(std::move(translations));
    return roots;
}

// The returned pointer owns the root, and the root owns the other widgets through Qt's parent
// links. The object names set here are looked up in Start, Show and the dialog methods, so a
// renamed widget has to be renamed there too.
std::unique_ptr<QWidget> GalleryScreen::BuildLayout() {
    auto root = std::make_unique<QWidget>();
    root->setObjectName("galleryRoot");
    StyleClasses::Add(*root, "screen");
    auto* rootLayout = new QVBoxLayout(root.get());
    rootLayout->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea();
    scroll->setObjectName("galleryScrollView");
    // The content follows the width of the view, which lets labels with word wrap break their
    // lines; no horizontal scroll bar is then needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rootLayout->addWidget(scroll);
    auto* content = new QWidget();
    content->setObjectName("galleryContent");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 12, 16, 24);
    layout->setSpacing(6);
    // The content gets its layout before this call, as Qt requires; with a layout added afterwards
    // it would not become visible.
    scroll->setWidget(content);

    auto* title = new QLabel("Controls");
    title->setObjectName("galleryTitle");
    title->setStyleSheet("font-size: 22px; font-weight: bold;");
    layout->addWidget(title);

    // Icons
    QWidget* icons = AddSection(*layout, "ICONS");
    auto* iconRow = new QHBoxLayout();
    for (const char* name : {"mic", "menu", "settings", "search", "wifi", "music_note", "no_such_icon"}) {
        auto* icon = new QLabel();
        // Gives names such as icon_mic, so that a single icon can be looked up.
        icon->setObjectName(QString("icon_") + name);
        icon->setProperty(CustomElements::ElementTypeProperty, MaterialIcon::ElementType);
        icon->setProperty(FontIcon::IconProperty, name);
        icon->setAlignment(Qt::AlignCenter);
        iconRow->addWidget(icon);
    }
    // QLayout has no addLayout, hence the cast to the type that AddSection installs.
    static_cast<QVBoxLayout*>(icons->layout())->addLayout(iconRow);

    // Tab group
    QWidget* tabs = AddSection(*layout, "TAB GROUP");
    auto* tabButtons = new QHBoxLayout();
    AddButton(*tabButtons, "micTabButton", "Microphone");
    AddButton(*tabButtons, "songsTabButton", "Songs");
    static_cast<QVBoxLayout*>(tabs->layout())->addLayout(tabButtons);
    for (const char* name : {"micTabContainer", "songsTabContainer"}) {
        // Wrapping name in a QString compares the characters; two plain char pointers would be
        // compared by address.
        auto* container = new QLabel(QString(name) == "micTabContainer" ? "The microphone view is shown."
                                                                        : "The song view is shown.");
        container->setObjectName(name);
        container->setWordWrap(true);
        tabs->layout()->addWidget(container);
    }

    // Accordion
    QWidget* accordion = AddSection(*layout, "ACCORDION");
    std::unique_ptr<QWidget> accordionItem = LayoutDocument::LoadLayout(AccordionItemControl::LayoutPath);
    // The release hands the widget over to the section, which becomes its parent and deletes it.
    accordion->layout()->addWidget(accordionItem.release());

    // Item pickers
    QWidget* pickers = AddSection(*layout, "ITEM PICKERS");
    AddPicker(*pickers, "listPicker", "Recording device", true);
    AddPicker(*pickers, "boolPicker", "Developer mode", false);
    QWidget* number = AddPicker(*pickers, "numberPicker", "Delay (ms), shift for ten steps", false);
    // The start value 150 that Start passes lies inside this range and on a step: 15 steps of 10
    // above the minimum.
    number->setProperty("min-value", 0.0);
    number->setProperty("max-value", 500.0);
    number->setProperty("step-value", 10.0);
    QWidget* percent = AddPicker(*pickers, "percentPicker", "Amplification", true);
    // Start passes 50 here, which is 10 steps of 5 above the minimum.
    percent->setProperty("min-value", 0.0);
    percent->setProperty("max-value", 100.0);
    percent->setProperty("step-value", 5.0);
    AddPicker(*pickers, "colorPicker", "Colour", true);

    // Dialogs, context menu, tooltip
    QWidget* popups = AddSection(*layout, "DIALOGS, CONTEXT MENU, TOOLTIP");
    auto* dialogButtons = new QHBoxLayout();
    AddButton(*dialogButtons, "openMessageDialogButton", "Message");
    AddButton(*dialogButtons, "openTextInputDialogButton", "Text");
    AddButton(*dialogButtons, "openPathInputDialogButton", "Path");
    static_cast<QVBoxLayout*>(popups->layout())->addLayout(dialogButtons);
    auto* contextTarget = new QLabel("Right-click here for a context menu");
    contextTarget->setObjectName("contextMenuTarget");
    contextTarget->setWordWrap(true);
    contextTarget->setMinimumHeight(48);
    contextTarget->setStyleSheet(
        "background-color: #1d1538; border: 1px dashed #51439a; border-radius: 10px; padding: 8px;");
    popups->layout()->addWidget(contextTarget);
    auto* tooltipTarget = new QPushButton("Rest the pointer here for a tooltip");
    tooltipTarget->setObjectName("tooltipTarget");
    popups->layout()->addWidget(tooltipTarget);
    // Takes up the spare height when the view is taller than the content, so the sections stay
    // together at the top.
    layout->addStretch(1);

    // Drag: a handle floating above the content.
    auto* handle = new QLabel("drag me", root.get());
    handle->setObjectName("dragHandle");
    handle->setAlignment(Qt::AlignCenter);
    // The radius is half of the fixed height of 48, which makes both ends of the handle half
    // circles.
    handle->setStyleSheet("background-color: #ff3f8e; color: #120c24; border-radius: 24px; font-weight: bold;");
    // The handle is a child of the root but in no layout, so its size and position have to be set
    // explicitly.
    handle->setFixedSize(96, 48);
    ElementStyle::SetOffset(*handle, EElementOffset::Right, 16.0);
    ElementStyle::SetOffset(*handle, EElementOffset::Top, 12.0);
    return root;
}

// Needs the finished widget tree. The injector comes first because the lookups go through it, and
// controls is filled before any callback that uses it can run.
void GalleryScreen::Start() {
    auto* document = GetComponent<LayoutDocument>();
    QWidget& root = document->GetRootElement();
    injector = Injector::Create(&root);
    // Bound before the first Inject below, since a binding added later could not serve an
    // injection that has already run.
    injector->Bind(document);
    controls = std::make_unique<Controls>();
    Controls& c = *controls;

    c.tabGroup.AddTabGroupButton(injector->GetElement<QPushButton>("micTabButton"),
                                 injector->GetElement("micTabContainer"));
    c.tabGroup.AddTabGroupButton(injector->GetElement<QPushButton>("songsTabButton"),
                                 injector->GetElement("songsTabContainer"));
    // Comes after both pairs are registered and decides which tab is open at the start.
    c.tabGroup.ShowContainer(&injector->GetElement("micTabContainer"));

    // The child injector is rooted at the accordion's own element. The title and the lines follow
    // after Inject, because the control was built without knowing its widgets.
    injector->CreateChildInjector(&injector->GetElement("accordionItemRoot"))->Inject(c.accordion);
    c.accordion.SetTitle("Network settings");
    std::vector<QWidget*> lines;
    for (const char* text : {"Own host: automatic", "Connection port: 34567", "Client port: 34568"}) {
        lines.push_back(new QLabel(text));
    }
    c.accordion.AddElements(lines);

    c.listPicker = std::make_unique<LabeledItemPickerControl<std::string>>(
        *ItemPicker::Of(injector->GetElement("listPicker")),
        std::vector<std::string>{"VirtualMic", "Built-in microphone", "USB headset with a rather long name"});
    // The text has to match an entry of the list above.
    c.listPicker->SelectItem("VirtualMic");
    c.boolPicker = std::make_unique<BoolPickerControl>(*ItemPicker::Of(injector->GetElement("boolPicker")));
    c.numberPicker =
        std::make_unique<NumberPickerControl>(*ItemPicker::Of(injector->GetElement("numberPicker")), 150.0);
    c.percentPicker =
        std::make_unique<PercentNumberPickerControl>(*ItemPicker::Of(injector->GetElement("percentPicker")), 50.0);
    c.colorPicker = std::make_unique<ColorPickerControl>(
        *ItemPicker::Of(injector->GetElement("colorPicker")),
        std::vector<Color32>{{220, 20, 60, 255}, {53, 215, 245, 255}, {62, 228, 154, 255}, {255, 198, 92, 255}});
    // Repeats the first colour of the list above; keep the two equal, so that the selected colour
    // is one the picker offers.
    c.colorPicker->SelectItem({220, 20, 60, 255});

    injector->CreateChildInjector(&injector->GetElement("dragHandle"))->Inject(c.drag);

    injector->CreateChildInjector(&injector->GetElement("contextMenuTarget"))->Inject(c.contextMenu);
    // The callback receives the popup and fills it with entries, which here only write to the log.
    c.contextMenu.FillContextMenuAction = [](ContextMenuPopupControl& popup) {
        popup.AddItem("Copy", [] { Console::Log("Copy chosen"); });
        popup.AddItem("Paste", [] { Console::Log("Paste chosen"); });
        popup.AddSeparator();
        popup.AddItem("Delete", [] { Console::Log("Delete chosen"); });
    };
    injector->CreateChildInjector(&injector->GetElement("tooltipTarget"))->Inject(c.tooltip);
    c.tooltip.TooltipText = "Tooltips stay inside the screen, whatever the edge.";

    static CompositeSubscription buttons;
    buttons.Add(ElementExtensions::RegisterCallbackButtonTriggered(
        injector->GetElement<QPushButton>("openMessageDialogButton"), [this] { OpenMessageDialog(); }));
    buttons.Add(ElementExtensions::RegisterCallbackButtonTriggered(
        injector->GetElement<QPushButton>("openTextInputDialogButton"), [this] { OpenTextInputDialog(false); }));
    // True selects the path variant of the text dialog, false above the plain one.
    buttons.Add(ElementExtensions::RegisterCallbackButtonTriggered(
        injector->GetElement<QPushButton>("openPathInputDialogButton"), [this] { OpenTextInputDialog(true); }));

    ScheduledActionHost& host = GetScreenScheduledActionHost(*document);
    // The wait of 3 frames lets the layout settle before something is opened over it. The
    // screenshot below waits 12 frames, so with both options set the opened element has 9 frames
    // to appear before the picture is taken.
    if (!options.show.empty()) {
        host.StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInFrames(3, [this] { Show(options.show); }));
    }
    // Without a screenshot path nothing here ends the program, and the gallery stays open for use
    // by hand.
    if (!options.screenshotPath.empty()) {
        host.StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInFrames(12, [this, &root] {
            // The top-level window is grabbed rather than the root, so whatever else the window
            // contains is in the picture too.
            QWidget* window = root.window();
            // A failed save is logged, and the quit below follows in either case.
            if (!window->grab().save(QString::fromStdString(options.screenshotPath))) {
                Console::LogError("Could not save the screenshot to " + options.screenshotPath);
            }
            Engine::Quit(0);
        }));
    }
}

// Drops the controls together with the dialogs they hold. Show and the dialog methods dereference
// controls, so they must not run after this.
void GalleryScreen::OnDestroy() {
    controls.reset();
}

// Needs Start to have run, since it uses the injector and the controls. A name that matches no
// branch does nothing. The context menu position follows the current size of the root: 400 by 700
// gives the point (360, 670).
void GalleryScreen::Show(const std::string& what) {
    QWidget& root = injector->GetElement("galleryRoot");
    if (what == "message") {
        OpenMessageDialog();
    } else if (what == "textInput") {
        OpenTextInputDialog(false);
    } else if (what == "pathInput") {
        OpenTextInputDialog(true);
    } else if (what == "contextMenu") {
        // Near the bottom right corner: the popup moves back inside the screen.
        controls->contextMenu.OpenContextMenu(QPointF(root.width() - 40.0, root.height() - 30.0));
    } else if (what == "tooltip") {
        controls->tooltip.ShowTooltip();
    }
}

namespace {

// Dialogs cover the whole screen above its content and follow its size.
QWidget& PlaceDialog(QWidget& root, std::unique_ptr<QWidget> dialog) {
    QWidget* element = dialog.release();
    // Gives the released widget its owner. The geometry is set afterwards because it is relative
    // to the parent; root.rect() starts at (0, 0) and so covers the whole root.
    element->setParent(&root);
    element->setGeometry(root.rect());
    // A QPointer turns null when Qt deletes the widget, so a resize after the dialog is gone skips
    // it instead of using a dangling pointer.
    QPointer<QWidget> tracked = element;
    static std::vector<Subscription> followers;
    followers.push_back(ElementEvents::RegisterGeometryChangedCallback(root, [tracked, &root] {
        if (!tracked.isNull()) {
            tracked->setGeometry(root.rect());
        }
    }));
    // A child added to a parent that is already visible stays hidden until it is shown. Raising it
    // puts it above its siblings, among them the drag handle.
    element->show();
    element->raise();
    return *element;
}

}  // namespace

// The order matters: the layout is placed under the root first, then injected into the control,
// and only then are the texts and the button set.
void GalleryScreen::OpenMessageDialog() {
    QWidget& root = injector->GetElement("galleryRoot");
    QWidget& element = PlaceDialog(root, LayoutDocument::LoadLayout(MessageDialogControl::LayoutPath));
    auto dialog = std::make_unique<MessageDialogControl>();
    injector->CreateChildInjector(&element)->Inject(*dialog);
    dialog->SetTitle("Connection lost");
    dialog->SetMessage("The game stopped answering. The app keeps looking for it in the local network.");
    // The callback takes a plain pointer because the unique_ptr is moved into the list below. The
    // move leaves the dialog at its address, so the pointer holds for as long as the list keeps
    // the dialog.
    MessageDialogControl* raw = dialog.get();
    dialog->AddButton("Close", [raw] { raw->CloseDialog(); });
    controls->dialogs.push_back(std::move(dialog));
}

void GalleryScreen::OpenTextInputDialog(bool pathInput) {
    QWidget& root = injector->GetElement("galleryRoot");
    QWidget& element = PlaceDialog(root, LayoutDocument::LoadLayout(TextInputDialogControl::LayoutPath));
    // PathInputDialogControl derives from TextInputDialogControl, so one pointer type serves both,
    // and the code below differs only in the texts and the preset value.
    std::unique_ptr<TextInputDialogControl> dialog =
        pathInput ? std::make_unique<PathInputDialogControl>() : std::make_unique<TextInputDialogControl>();
    injector->CreateChildInjector(&element)->Inject(*dialog);
    dialog->SetTitle(pathInput ? "Song folder" : "Client name");
    dialog->SetMessage(pathInput ? "The folder with your songs." : "The name the game shows for this microphone.");
    if (pathInput) {
        dialog->SetValue("/no/such/folder");
    }
    static std::vector<Subscription> submissions;
    // The callback captures nothing, so it depends neither on the dialog nor on the screen; a
    // submitted value ends in the log.
    submissions.push_back(dialog->SubmitValueEventStream().Subscribe(
        [](const std::string& value) { Console::Log("Submitted: " + value); }));
    controls->dialogs.push_back(std::move(dialog));
}

}  // namespace vocarix
