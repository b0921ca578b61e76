/*
 * Provides compile-time constants for the objectName values by which code refers to elements of
 * the layouts, plus an array of them all. A mistyped identifier fails to compile, but a value that
 * no element carries shows up only at run time, when a lookup finds nothing. A constant in this
 * table is therefore no proof that the element exists, and code that looks one up has to allow for
 * a missing result. Many names share a prefix, such as gameAddress, and differ in a suffix such as
 * Label or TextField.
 */
#pragma once

// Element names (objectName) of the layout documents in resources/ui. Names shared with the game's
// layouts are kept even where this app has no element of that name.

#include <array>
#include <string_view>

namespace vocarix::R::UxmlNames {

// Identifier and value are the same here and throughout the table. Renaming an element means
// changing the identifier, the literal, the entry in All, the layout document and any style rule
// that selects it as #name.
inline constexpr std::string_view accordionItemContent = "accordionItemContent";
inline constexpr std::string_view accordionItemRoot = "accordionItemRoot";
inline constexpr std::string_view accordionItemTitle = "accordionItemTitle";
inline constexpr std::string_view audioWaveForm = "audioWaveForm";
// Qt lets many objects share one objectName, and common words such as background, container,
// overlay and row invite that. Start the lookup at the nearest known parent, because a search from
// the window could return an element of another layout.
inline constexpr std::string_view background = "background";
inline constexpr std::string_view buildTimeStampText = "buildTimeStampText";
inline constexpr std::string_view cancelButton = "cancelButton";
// The clientName prefix has just this name and clientNameTextField. There is no container or label
// constant for it, unlike gameAddress and the two udpPort prefixes, so code that treats such
// groups alike needs a special case here.
inline constexpr std::string_view clientNameProblemText = "clientNameProblemText";
inline constexpr std::string_view clientNameTextField = "clientNameTextField";
inline constexpr std::string_view closeMenuButton = "closeMenuButton";
inline constexpr std::string_view commitHashText = "commitHashText";
inline constexpr std::string_view connectionInfoText = "connectionInfoText";
inline constexpr std::string_view connectionStatusText = "connectionStatusText";
inline constexpr std::string_view connectionThroubleshootingText = "connectionThroubleshootingText";
// One of three names ending in ViewContainer, next to micViewContainer and songViewContainer.
// Those two have a counterpart in showMicViewButton and showSongViewButton, but this table has no
// such button name for the connection view.
inline constexpr std::string_view connectionViewContainer = "connectionViewContainer";
inline constexpr std::string_view container = "container";
// UssClasses has the same text as a style class. A sheet reaches this name with #contextMenu and
// the class with a property selector. Setting the objectName does not give an element the class,
// nor the other way round, so an element that needs both must be given both.
inline constexpr std::string_view contextMenu = "contextMenu";
inline constexpr std::string_view contextMenuButton = "contextMenuButton";
inline constexpr std::string_view contextMenuItem = "contextMenuItem";
// The capital first letter is part of the value, as in ContextMenuSeparatorUi. Object names are
// compared with case, so a lookup for "contextMenuItemUi" would not match. The table's sort
// ignores case, which is why this name stands between contextMenuItem and contextMenuLabel.
inline constexpr std::string_view ContextMenuItemUi = "ContextMenuItemUi";
inline constexpr std::string_view contextMenuLabel = "contextMenuLabel";
inline constexpr std::string_view contextMenuSeparator = "contextMenuSeparator";
inline constexpr std::string_view ContextMenuSeparatorUi = "ContextMenuSeparatorUi";
inline constexpr std::string_view devModeContainer = "devModeContainer";
inline constexpr std::string_view devModeLabel = "devModeLabel";
// The endings Container, Label and Picker form a set that repeats for the language and
// recordingDevice prefixes.
inline constexpr std::string_view devModePicker = "devModePicker";
inline constexpr std::string_view dialogButtonContainer = "dialogButtonContainer";
inline constexpr std::string_view dialogContent = "dialogContent";
inline constexpr std::string_view dialogMessage = "dialogMessage";
inline constexpr std::string_view dialogMessageContainer = "dialogMessageContainer";
inline constexpr std::string_view dialogTitle = "dialogTitle";
inline constexpr std::string_view dialogTitleImage = "dialogTitleImage";
inline constexpr std::string_view dialogTitleImageAndTextContainer = "dialogTitleImageAndTextContainer";
inline constexpr std::string_view dialogTitleMaterialIcon = "dialogTitleMaterialIcon";
inline constexpr std::string_view dummyButton = "dummyButton";
inline constexpr std::string_view dummyContent = "dummyContent";
// Four endings belong to this prefix: Container, Label, ProblemText and TextField. The prefixes
// udpPortOnClient and udpPortOnServer have the same four, while ownHost has no ProblemText, so
// there is no name under which to show a problem for that field.
inline constexpr std::string_view gameAddressContainer = "gameAddressContainer";
inline constexpr std::string_view gameAddressLabel = "gameAddressLabel";
inline constexpr std::string_view gameAddressProblemText = "gameAddressProblemText";
inline constexpr std::string_view gameAddressTextField = "gameAddressTextField";
// An exact lookup for closeMenuButton does not find this element. Code that has to treat both
// buttons alike must look up both names.
inline constexpr std::string_view hiddenCloseMenuButton = "hiddenCloseMenuButton";
inline constexpr std::string_view infoContainer = "infoContainer";
inline constexpr std::string_view invalidValueIcon = "invalidValueIcon";
inline constexpr std::string_view invalidValueLabel = "invalidValueLabel";
inline constexpr std::string_view itemImage = "itemImage";
inline constexpr std::string_view itemLabel = "itemLabel";
inline constexpr std::string_view languageContainer = "languageContainer";
inline constexpr std::string_view languageLabel = "languageLabel";
inline constexpr std::string_view languagePicker = "languagePicker";
inline constexpr std::string_view menuIcon = "menuIcon";
inline constexpr std::string_view menuOverlay = "menuOverlay";
inline constexpr std::string_view menuOverlayContent = "menuOverlayContent";
inline constexpr std::string_view menuOverlayScrollView = "menuOverlayScrollView";
inline constexpr std::string_view micIcon = "micIcon";
inline constexpr std::string_view micViewContainer = "micViewContainer";
inline constexpr std::string_view networkConfigContainer = "networkConfigContainer";
inline constexpr std::string_view nextItemButton = "nextItemButton";
inline constexpr std::string_view nextItemIcon = "nextItemIcon";
inline constexpr std::string_view notificationLabel = "notificationLabel";
inline constexpr std::string_view notificationOverlay = "notificationOverlay";
inline constexpr std::string_view okButton = "okButton";
inline constexpr std::string_view overlay = "overlay";
inline constexpr std::string_view ownHostContainer = "ownHostContainer";
inline constexpr std::string_view ownHostLabel = "ownHostLabel";
inline constexpr std::string_view ownHostTextField = "ownHostTextField";
inline constexpr std::string_view previousItemButton = "previousItemButton";
inline constexpr std::string_view previousItemIcon = "previousItemIcon";
// Besides the Container, Label and Picker endings, this prefix has two of its own, ColorIndicator
// and Info.
inline constexpr std::string_view recordingDeviceColorIndicator = "recordingDeviceColorIndicator";
inline constexpr std::string_view recordingDeviceContainer = "recordingDeviceContainer";
inline constexpr std::string_view recordingDeviceInfo = "recordingDeviceInfo";
inline constexpr std::string_view recordingDeviceLabel = "recordingDeviceLabel";
inline constexpr std::string_view recordingDevicePicker = "recordingDevicePicker";
inline constexpr std::string_view row = "row";
inline constexpr std::string_view sceneTitle = "sceneTitle";
inline constexpr std::string_view semanticVersionText = "semanticVersionText";
inline constexpr std::string_view serverErrorResponseText = "serverErrorResponseText";
inline constexpr std::string_view showMenuButton = "showMenuButton";
inline constexpr std::string_view showMicViewButton = "showMicViewButton";
inline constexpr std::string_view showSongViewButton = "showSongViewButton";
inline constexpr std::string_view songListView = "songListView";
inline constexpr std::string_view songSearchHint = "songSearchHint";
inline constexpr std::string_view songSearchTextField = "songSearchTextField";
inline constexpr std::string_view songViewContainer = "songViewContainer";
inline constexpr std::string_view tabContentContainer = "tabContentContainer";
inline constexpr std::string_view tabGroup = "tabGroup";
inline constexpr std::string_view titleAndDescription = "titleAndDescription";
inline constexpr std::string_view titleContainer = "titleContainer";
inline constexpr std::string_view titleImageAndText = "titleImageAndText";
inline constexpr std::string_view toggleAccordionItemContentButton = "toggleAccordionItemContentButton";
inline constexpr std::string_view toggleAccordionItemContentIcon = "toggleAccordionItemContentIcon";
// This text is the beginning of toggleRecordingButtonContainer. Qt's findChild with a string
// compares the whole name and tells the two apart, but a starts-with test or a regular expression
// without anchors would match both.
inline constexpr std::string_view toggleRecordingButton = "toggleRecordingButton";
inline constexpr std::string_view toggleRecordingButtonContainer = "toggleRecordingButtonContainer";
// The client and server names differ in a single word in the middle, and all of them have the same
// type. Passing one where the other is meant still compiles, so check the middle word when wiring
// these fields.
inline constexpr std::string_view udpPortOnClientContainer = "udpPortOnClientContainer";
inline constexpr std::string_view udpPortOnClientLabel = "udpPortOnClientLabel";
inline constexpr std::string_view udpPortOnClientProblemText = "udpPortOnClientProblemText";
inline constexpr std::string_view udpPortOnClientTextField = "udpPortOnClientTextField";
inline constexpr std::string_view udpPortOnServerContainer = "udpPortOnServerContainer";
inline constexpr std::string_view udpPortOnServerLabel = "udpPortOnServerLabel";
inline constexpr std::string_view udpPortOnServerProblemText = "udpPortOnServerProblemText";
inline constexpr std::string_view udpPortOnServerTextField = "udpPortOnServerTextField";
inline constexpr std::string_view validationWarningContainer = "validationWarningContainer";
inline constexpr std::string_view valueTextField = "valueTextField";
inline constexpr std::string_view visualizeAudioLabel = "visualizeAudioLabel";
// The enclosing element is named after the toggle, visualizeAudioToggleContainer. A name built
// from the prefix of visualizeAudioLabel plus "Container" would therefore match no constant.
inline constexpr std::string_view visualizeAudioToggle = "visualizeAudioToggle";
// The 105 in the type of All has to equal the number of constants. The compiler does not notice
// duplicates: if one name is listed twice in place of another, the count still fits, but loops
// over All never see the name that was left out. The array holds views, not copies of the text.
inline constexpr std::string_view visualizeAudioToggleContainer = "visualizeAudioToggleContainer";

// Every constant of this table, in table order.
inline constexpr std::array<std::string_view, 105> All = {
    accordionItemContent,
    accordionItemRoot,
    accordionItemTitle,
    audioWaveForm,
    background,
    buildTimeStampText,
    cancelButton,
    clientNameProblemText,
    clientNameTextField,
    closeMenuButton,
    commitHashText,
    connectionInfoText,
    connectionStatusText,
    connectionThroubleshootingText,
    connectionViewContainer,
    container,
    contextMenu,
    contextMenuButton,
    contextMenuItem,
    ContextMenuItemUi,
    contextMenuLabel,
    contextMenuSeparator,
    ContextMenuSeparatorUi,
    devModeContainer,
    devModeLabel,
    devModePicker,
    dialogButtonContainer,
    dialogContent,
    dialogMessage,
    dialogMessageContainer,
    dialogTitle,
    dialogTitleImage,
    dialogTitleImageAndTextContainer,
    dialogTitleMaterialIcon,
    dummyButton,
    dummyContent,
    gameAddressContainer,
    gameAddressLabel,
    gameAddressProblemText,
    gameAddressTextField,
    hiddenCloseMenuButton,
    infoContainer,
    invalidValueIcon,
    invalidValueLabel,
    itemImage,
    itemLabel,
    languageContainer,
    languageLabel,
    languagePicker,
    menuIcon,
    menuOverlay,
    menuOverlayContent,
    menuOverlayScrollView,
    micIcon,
    micViewContainer,
    networkConfigContainer,
    nextItemButton,
    nextItemIcon,
    notificationLabel,
    notificationOverlay,
    okButton,
    overlay,
    ownHostContainer,
    ownHostLabel,
    ownHostTextField,
    previousItemButton,
    previousItemIcon,
    recordingDeviceColorIndicator,
    recordingDeviceContainer,
    recordingDeviceInfo,
    recordingDeviceLabel,
    recordingDevicePicker,
    row,
    sceneTitle,
    semanticVersionText,
    serverErrorResponseText,
    showMenuButton,
    showMicViewButton,
    showSongViewButton,
    songListView,
    songSearchHint,
    songSearchTextField,
    songViewContainer,
    tabContentContainer,
    tabGroup,
    titleAndDescription,
    titleContainer,
    titleImageAndText,
    toggleAccordionItemContentButton,
    toggleAccordionItemContentIcon,
    toggleRecordingButton,
    toggleRecordingButtonContainer,
    udpPortOnClientContainer,
    udpPortOnClientLabel,
    udpPortOnClientProblemText,
    udpPortOnClientTextField,
    udpPortOnServerContainer,
    udpPortOnServerLabel,
    udpPortOnServerProblemText,
    udpPortOnServerTextField,
    validationWarningContainer,
    valueTextField,
    visualizeAudioLabel,
    visualizeAudioToggle,
    visualizeAudioToggleContainer,
};

}  // namespace vocarix::R::UxmlNames
