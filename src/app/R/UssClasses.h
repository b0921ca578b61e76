/*
 * Holds the text of the style class names as compile-time string_view constants whose identifier
 * and value are spelled the same, plus an array listing them all. C++ code and the style sheets
 * meet only through that text: the compiler checks the identifier, but not whether any sheet has a
 * rule for the value. The constants are sorted by name ignoring case, and the array repeats that
 * order. Six of them also appear in UssClassGroups with equal text, so a renamed value has to
 * change in both tables and in the sheets.
 */
#pragma once

// Style classes (the space-separated dynamic property "class") of the layout documents and of the
// elements that code creates; styled in resources/styles with [class~="name"] selectors. The app's
// own beyond the game's: "screen" (the root of a screen's layout), "landscapeLayout", "compactLayout"
// and "tallLayout" (set on the main screen's root for the window's shape).

#include <array>
#include <string_view>

namespace vocarix::R::UssClasses {

// Being inline constexpr, each constant is one entity for all files that include the header and
// needs no start-up code, so other static initializers may use it. The views point at string
// literals, which live as long as the program, so a view can be kept without copying its text.
inline constexpr std::string_view accordionRoot = "accordionRoot";
inline constexpr std::string_view asset = "asset";
inline constexpr std::string_view bootstrapIcon = "bootstrapIcon";
inline constexpr std::string_view centerHorizontalByMargin = "centerHorizontalByMargin";
inline constexpr std::string_view centerVerticalByMargin = "centerVerticalByMargin";
// This text is the beginning of the next one. A ~= selector compares whole words, so a rule for
// characterQuickJumpCharacter does not reach an element that has only
// characterQuickJumpCharacterButton. An element that needs both rules must carry both words.
inline constexpr std::string_view characterQuickJumpCharacter = "characterQuickJumpCharacter";
inline constexpr std::string_view characterQuickJumpCharacterButton = "characterQuickJumpCharacterButton";
inline constexpr std::string_view comboBoxButton = "comboBoxButton";
inline constexpr std::string_view comboBoxTextField = "comboBoxTextField";
// Qt does not re-evaluate property selectors by itself when a dynamic property changes on a widget
// that is already styled. Code that adds or removes this word, landscapeLayout or tallLayout must
// have the style recomputed for the root and for descendants whose rules depend on it, or the old
// look stays.
inline constexpr std::string_view compactLayout = "compactLayout";
// UxmlNames has a constant with the same identifier and text, but that one is an objectName. The
// same holds for contextMenuSeparator, dialogMessage, dialogTitle, dialogTitleImage and overlay.
// Qualify these names, since a using-directive for both namespaces makes them ambiguous.
inline constexpr std::string_view contextMenu = "contextMenu";
inline constexpr std::string_view contextMenuSeparator = "contextMenuSeparator";
inline constexpr std::string_view controlLabel = "controlLabel";
inline constexpr std::string_view creditsEntryCharacter = "creditsEntryCharacter";
inline constexpr std::string_view creditsGoldBanner = "creditsGoldBanner";
inline constexpr std::string_view creditsRegularBanner = "creditsRegularBanner";
inline constexpr std::string_view currentLyrics = "currentLyrics";
inline constexpr std::string_view currentNoteLyrics = "currentNoteLyrics";
inline constexpr std::string_view dangerButton = "dangerButton";
inline constexpr std::string_view dialogBackground = "dialogBackground";
inline constexpr std::string_view dialogButton = "dialogButton";
inline constexpr std::string_view dialogMessage = "dialogMessage";
inline constexpr std::string_view dialogTextButton = "dialogTextButton";
inline constexpr std::string_view dialogTitle = "dialogTitle";
inline constexpr std::string_view dialogTitleImage = "dialogTitleImage";
inline constexpr std::string_view ellipsis = "ellipsis";
// Classes combine: an element with the property "dialogMessage error" matches the rules for both
// words, whichever comes first. If both rules set the same attribute, the selectors' specificity
// and the order of rules in the sheet decide, not the order of the words.
inline constexpr std::string_view error = "error";
inline constexpr std::string_view expanded = "expanded";
inline constexpr std::string_view fieldProblemText = "fieldProblemText";
inline constexpr std::string_view focusableNavigatorRoot = "focusableNavigatorRoot";
inline constexpr std::string_view fontIcon = "fontIcon";
inline constexpr std::string_view fpsLabel = "fpsLabel";
inline constexpr std::string_view goldenNote = "goldenNote";
inline constexpr std::string_view iconImage = "iconImage";
inline constexpr std::string_view iconImageTextSized = "iconImageTextSized";
inline constexpr std::string_view innerTimeBarSentenceEntryContainer = "innerTimeBarSentenceEntryContainer";
inline constexpr std::string_view inputLegendBar = "inputLegendBar";
inline constexpr std::string_view inputLegendLabel = "inputLegendLabel";
inline constexpr std::string_view itemPickerButton = "itemPickerButton";
inline constexpr std::string_view itemPickerItemLabel = "itemPickerItemLabel";
inline constexpr std::string_view landscapeLayout = "landscapeLayout";
inline constexpr std::string_view largeFont = "largeFont";
inline constexpr std::string_view largerFont = "largerFont";
inline constexpr std::string_view lyricsContainer = "lyricsContainer";
inline constexpr std::string_view mainSceneButton = "mainSceneButton";
inline constexpr std::string_view mainSceneButtonSpacer = "mainSceneButtonSpacer";
inline constexpr std::string_view marginBottomSmall = "marginBottomSmall";
inline constexpr std::string_view marginBottomSmaller = "marginBottomSmaller";
inline constexpr std::string_view materialIcon = "materialIcon";
inline constexpr std::string_view middleCenterText = "middleCenterText";
inline constexpr std::string_view modalDialogContainer = "modalDialogContainer";
inline constexpr std::string_view nextLyrics = "nextLyrics";
inline constexpr std::string_view noBackground = "noBackground";
// The text equals the UssClassGroups constant, as it does for onlyVisibleWhenNotConnected. One
// word in the class property serves both styling and group collection, so taking it off an element
// to change the look also keeps the element from being collected.
inline constexpr std::string_view onlyVisibleWhenConnected = "onlyVisibleWhenConnected";
inline constexpr std::string_view onlyVisibleWhenNotConnected = "onlyVisibleWhenNotConnected";
inline constexpr std::string_view optionsLabelAndItemPicker = "optionsLabelAndItemPicker";
inline constexpr std::string_view optionsOverviewButton = "optionsOverviewButton";
inline constexpr std::string_view optionsOverviewButtonRow = "optionsOverviewButtonRow";
inline constexpr std::string_view optionsSceneMainContainer = "optionsSceneMainContainer";
inline constexpr std::string_view optionsSceneTitleAndImageContainer = "optionsSceneTitleAndImageContainer";
inline constexpr std::string_view optionsSceneTitleContainer = "optionsSceneTitleContainer";
inline constexpr std::string_view optionsSceneTopRow = "optionsSceneTopRow";
inline constexpr std::string_view outline = "outline";
inline constexpr std::string_view outlineOnFocus = "outlineOnFocus";
inline constexpr std::string_view overlay = "overlay";
inline constexpr std::string_view placeholderVisible = "placeholderVisible";
inline constexpr std::string_view previousNoteLyrics = "previousNoteLyrics";
inline constexpr std::string_view roundButton = "roundButton";
inline constexpr std::string_view roundCorners = "roundCorners";
inline constexpr std::string_view scoreRow = "scoreRow";
inline constexpr std::string_view screen = "screen";
inline constexpr std::string_view scrollingNoteStreamSentenceSeparator = "scrollingNoteStreamSentenceSeparator";
inline constexpr std::string_view searchPropertyContainer = "searchPropertyContainer";
inline constexpr std::string_view settingsProblemHintIcon = "settingsProblemHintIcon";
inline constexpr std::string_view singingLyrics = "singingLyrics";
// Small, Smaller and Smallest are three unrelated words to a selector. There is no fallback from
// one to the next, so shared attributes must be repeated or the selectors listed together.
inline constexpr std::string_view singingResultUiSmall = "singingResultUiSmall";
inline constexpr std::string_view singingResultUiSmaller = "singingResultUiSmaller";
inline constexpr std::string_view singingResultUiSmallest = "singingResultUiSmallest";
inline constexpr std::string_view singScenePlayerUi = "singScenePlayerUi";
inline constexpr std::string_view singScenePlayerUiSmall = "singScenePlayerUiSmall";
inline constexpr std::string_view smallControl = "smallControl";
// The sort ignores case: after "small" comes e here and F in smallFont, and e precedes f. A
// case-sensitive sort would swap the two, because capitals rank before lowercase letters. The
// position in the table says nothing about which font is larger.
inline constexpr std::string_view smallerFont = "smallerFont";
inline constexpr std::string_view smallFont = "smallFont";
inline constexpr std::string_view songArchiveInfoLabel = "songArchiveInfoLabel";
inline constexpr std::string_view songDetailOverlayLabel = "songDetailOverlayLabel";
inline constexpr std::string_view songIssueMessage = "songIssueMessage";
inline constexpr std::string_view songIssueSongMetaTitle = "songIssueSongMetaTitle";
inline constexpr std::string_view songListElement = "songListElement";
inline constexpr std::string_view squareButton = "squareButton";
// The ending Class is part of the value, so layouts and sheets must write startButtonClass in
// full.
inline constexpr std::string_view startButtonClass = "startButtonClass";
inline constexpr std::string_view stopRecordingButton = "stopRecordingButton";
inline constexpr std::string_view svg = "svg";
inline constexpr std::string_view tallLayout = "tallLayout";
inline constexpr std::string_view textColorTint = "textColorTint";
inline constexpr std::string_view textFieldHint = "textFieldHint";
inline constexpr std::string_view textOutline = "textOutline";
inline constexpr std::string_view timeBar = "timeBar";
inline constexpr std::string_view tinyFont = "tinyFont";
inline constexpr std::string_view titleImage = "titleImage";
inline constexpr std::string_view titleSubText = "titleSubText";
inline constexpr std::string_view titleText = "titleText";
inline constexpr std::string_view tooltip = "tooltip";
inline constexpr std::string_view transparentBackgroundColor = "transparentBackgroundColor";
// Code that tests for a class must split the property at spaces before comparing. A plain
// substring search for "warning" would also succeed on an element that has only "warningBanner".
inline constexpr std::string_view warning = "warning";
inline constexpr std::string_view warningBanner = "warningBanner";
inline constexpr std::string_view wideControl = "wideControl";
inline constexpr std::string_view wordWrap = "wordWrap";
// A constant added anywhere in the table also needs an entry in All and a higher count. With 109
// entries and the size left at 108 the build fails. With the size raised to 109 and no new entry,
// the last element is an empty view. With neither changed the code compiles, but loops over All
// miss the new name.
inline constexpr std::string_view xxlFont = "xxlFont";

// Every constant of this table, in table order.
inline constexpr std::array<std::string_view, 108> All = {
    accordionRoot,
    asset,
    bootstrapIcon,
    centerHorizontalByMargin,
    centerVerticalByMargin,
    characterQuickJumpCharacter,
    characterQuickJumpCharacterButton,
    comboBoxButton,
    comboBoxTextField,
    compactLayout,
    contextMenu,
    contextMenuSeparator,
    controlLabel,
    creditsEntryCharacter,
    creditsGoldBanner,
    creditsRegularBanner,
    currentLyrics,
    currentNoteLyrics,
    dangerButton,
    dialogBackground,
    dialogButton,
    dialogMessage,
    dialogTextButton,
    dialogTitle,
    dialogTitleImage,
    ellipsis,
    error,
    expanded,
    fieldProblemText,
    focusableNavigatorRoot,
    fontIcon,
    fpsLabel,
    goldenNote,
    iconImage,
    iconImageTextSized,
    innerTimeBarSentenceEntryContainer,
    inputLegendBar,
    inputLegendLabel,
    itemPickerButton,
    itemPickerItemLabel,
    landscapeLayout,
    largeFont,
    largerFont,
    lyricsContainer,
    mainSceneButton,
    mainSceneButtonSpacer,
    marginBottomSmall,
    marginBottomSmaller,
    materialIcon,
    middleCenterText,
    modalDialogContainer,
    nextLyrics,
    noBackground,
    onlyVisibleWhenConnected,
    onlyVisibleWhenNotConnected,
    optionsLabelAndItemPicker,
    optionsOverviewButton,
    optionsOverviewButtonRow,
    optionsSceneMainContainer,
    optionsSceneTitleAndImageContainer,
    optionsSceneTitleContainer,
    optionsSceneTopRow,
    outline,
    outlineOnFocus,
    overlay,
    placeholderVisible,
    previousNoteLyrics,
    roundButton,
    roundCorners,
    scoreRow,
    screen,
    scrollingNoteStreamSentenceSeparator,
    searchPropertyContainer,
    settingsProblemHintIcon,
    singingLyrics,
    singingResultUiSmall,
    singingResultUiSmaller,
    singingResultUiSmallest,
    singScenePlayerUi,
    singScenePlayerUiSmall,
    smallControl,
    smallerFont,
    smallFont,
    songArchiveInfoLabel,
    songDetailOverlayLabel,
    songIssueMessage,
    songIssueSongMetaTitle,
    songListElement,
    squareButton,
    startButtonClass,
    stopRecordingButton,
    svg,
    tallLayout,
    textColorTint,
    textFieldHint,
    textOutline,
    timeBar,
    tinyFont,
    titleImage,
    titleSubText,
    titleText,
    tooltip,
    transparentBackgroundColor,
    warning,
    warningBanner,
    wideControl,
    wordWrap,
    xxlFont,
};

}  // namespace vocarix::R::UssClasses
