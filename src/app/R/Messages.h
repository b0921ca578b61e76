/*
 * Gives each translation key a named compile-time constant, so that a mistyped key name in C++
 * fails to compile instead of failing a lookup at run time. A caller passes one of the constants,
 * or walks the array All at the end to visit every key, for example to compare the table with a
 * translation file. Nothing here holds translated text or mutable state. The constants and the
 * array are maintained side by side: a new key needs its constant, its entry at the same place in
 * All, and a higher array size.
 */
#pragma once

// Translation keys of the translation files in resources/translations. A key that is a C++ keyword
// gets a trailing underscore in its constant name (continue_ holds "continue").

#include <array>
#include <string_view>

namespace vocarix::R::Messages {

// The first constant is also All[0], and the last one, yes, is All[327], which makes 328 in total.
// The array size is written out, and the compiler checks it in one direction only: an entry too
// many is an error, while an entry too few leaves an empty view at the end of All. When a key is
// removed, lower the size in the same step, or a loop over All meets an empty key.
inline constexpr std::string_view aboutScene_title = "aboutScene_title";
// The table is in alphabetical order, ignoring case and with the underscore before letters, apart
// from one rating_song key further down. The words after the prefix are sorted too, so the order
// of these action_ keys says nothing about how the actions rank or where they appear. Put a new
// key at its sorted place here and in All, so that the two lists can be compared line by line.
inline constexpr std::string_view action_addToPlaylist = "action_addToPlaylist";
inline constexpr std::string_view action_doubleTap = "action_doubleTap";
inline constexpr std::string_view action_exitSong = "action_exitSong";
inline constexpr std::string_view action_longPress = "action_longPress";
inline constexpr std::string_view action_navigateRight = "action_navigateRight";
inline constexpr std::string_view action_openContextMenu = "action_openContextMenu";
// This key and action_openSongFolder have counterparts that start with songSelectScene_songMenu_.
// They are separate keys with separate entries, so changing the text of one leaves the other as it
// was.
inline constexpr std::string_view action_openSongEditor = "action_openSongEditor";
inline constexpr std::string_view action_openSongFolder = "action_openSongFolder";
inline constexpr std::string_view action_openSongMenu = "action_openSongMenu";
inline constexpr std::string_view action_randomSong = "action_randomSong";
inline constexpr std::string_view action_reloadSong = "action_reloadSong";
inline constexpr std::string_view action_removeFromPlaylist = "action_removeFromPlaylist";
inline constexpr std::string_view action_restart = "action_restart";
inline constexpr std::string_view action_skipToNextLyrics = "action_skipToNextLyrics";
inline constexpr std::string_view action_toggleFavorites = "action_toggleFavorites";
inline constexpr std::string_view action_togglePause = "action_togglePause";
inline constexpr std::string_view action_togglePlayers = "action_togglePlayers";
inline constexpr std::string_view action_webcamOnOff = "action_webcamOnOff";
// Short names such as active, add, menu or start are easily hidden by a local variable or a member
// of the same name. Writing them as Messages::active keeps the lookup on this table, and shows the
// reader that a key is meant and not a flag.
inline constexpr std::string_view active = "active";
inline constexpr std::string_view add = "add";
// Not the same key as options_songLibrary_androidInternalStorage, and the SD card key below has
// such a longer twin as well. Both forms are valid constants of the same type, so the compiler
// cannot tell when one is used in place of the other.
inline constexpr std::string_view androidInternalStorage = "androidInternalStorage";
inline constexpr std::string_view androidSdCardStorage = "androidSdCardStorage";
inline constexpr std::string_view back = "back";
inline constexpr std::string_view buildTimeStamp = "buildTimeStamp";
inline constexpr std::string_view cancel = "cancel";
// On POSIX systems close is also a global function, and so is open further down. Inside this
// namespace the constant hides the function; code that pulls the namespace in with a using
// directive can find both and then gets an ambiguous name. Qualify the constant to avoid this.
inline constexpr std::string_view close = "close";
inline constexpr std::string_view commit = "commit";
inline constexpr std::string_view companionApp_button_showMicrophone = "companionApp_button_showMicrophone";
inline constexpr std::string_view companionApp_button_showSongs = "companionApp_button_showSongs";
inline constexpr std::string_view companionApp_clientName_error_tooLong = "companionApp_clientName_error_tooLong";
inline constexpr std::string_view companionApp_connectedTo = "companionApp_connectedTo";
// This literal is also the beginning of the next one, so keys must be compared whole. A test with
// starts_with("companionApp_connecting") accepts both this key and
// companionApp_connectingWithFailedAttempts.
inline constexpr std::string_view companionApp_connecting = "companionApp_connecting";
inline constexpr std::string_view companionApp_connectingWithFailedAttempts =
    "companionApp_connectingWithFailedAttempts";
// The three error keys share the prefix companionApp_songList_error_ and differ only in the last
// word. A new error case needs its own key: joining the prefix and a reason at run time gives a
// string that no constant vouches for.
inline constexpr std::string_view companionApp_songList_error_general = "companionApp_songList_error_general";
inline constexpr std::string_view companionApp_songList_error_noSongsFound = "companionApp_songList_error_noSongsFound";
inline constexpr std::string_view companionApp_songList_error_notConnected = "companionApp_songList_error_notConnected";
inline constexpr std::string_view companionApp_songList_hide = "companionApp_songList_hide";
inline constexpr std::string_view companionApp_songList_loading = "companionApp_songList_loading";
inline constexpr std::string_view companionApp_songList_show = "companionApp_songList_show";
inline constexpr std::string_view companionApp_title = "companionApp_title";
inline constexpr std::string_view companionApp_troubleShootingHints = "companionApp_troubleShootingHints";
inline constexpr std::string_view companionApp_visualizeMicInput = "companionApp_visualizeMicInput";
inline constexpr std::string_view contentDownloadScene_archiveUrlLabel = "contentDownloadScene_archiveUrlLabel";
inline constexpr std::string_view contentDownloadScene_cancelDownloadButton =
    "contentDownloadScene_cancelDownloadButton";
// Each help topic is a pair: the key itself and the same key with _title appended. For this one
// the pair ends in archiveDownload and archiveDownload_title. Add, rename or remove both together.
// The same pattern holds for the help dialogs of the options_ keys below.
inline constexpr std::string_view contentDownloadScene_helpDialog_archiveDownload =
    "contentDownloadScene_helpDialog_archiveDownload";
inline constexpr std::string_view contentDownloadScene_helpDialog_archiveDownload_title =
    "contentDownloadScene_helpDialog_archiveDownload_title";
inline constexpr std::string_view contentDownloadScene_helpDialog_demoSongPackage =
    "contentDownloadScene_helpDialog_demoSongPackage";
inline constexpr std::string_view contentDownloadScene_helpDialog_demoSongPackage_title =
    "contentDownloadScene_helpDialog_demoSongPackage_title";
inline constexpr std::string_view contentDownloadScene_helpDialog_thirdPartyDownloads =
    "contentDownloadScene_helpDialog_thirdPartyDownloads";
inline constexpr std::string_view contentDownloadScene_helpDialog_thirdPartyDownloads_title =
    "contentDownloadScene_helpDialog_thirdPartyDownloads_title";
// The title of the help dialog itself has no topic between helpDialog and title, which sets it
// apart from the topic titles above. A topic named just "title" would therefore collide with it.
inline constexpr std::string_view contentDownloadScene_helpDialog_title = "contentDownloadScene_helpDialog_title";
inline constexpr std::string_view contentDownloadScene_startDownloadButton = "contentDownloadScene_startDownloadButton";
// The three status keys cover canceled, failed and finished. The table has no status key for a
// download that is still running, so code that builds the key from a state name has to treat that
// state separately.
inline constexpr std::string_view contentDownloadScene_status_canceled = "contentDownloadScene_status_canceled";
inline constexpr std::string_view contentDownloadScene_status_failed = "contentDownloadScene_status_failed";
inline constexpr std::string_view contentDownloadScene_status_finished = "contentDownloadScene_status_finished";
inline constexpr std::string_view contentDownloadScene_title = "contentDownloadScene_title";
// Without the underscore this declaration would not compile. Only the C++ name carries it: All[57]
// is continue_ but holds "continue", so a tool that compares constant names with keys must drop
// the trailing underscore first. The same goes for delete_ and new_, the other two such names in
// the table.
inline constexpr std::string_view continue_ = "continue";
inline constexpr std::string_view delete_ = "delete";
inline constexpr std::string_view devMode = "devMode";
// This key is complete in itself and also the stem of the three keys that follow it. Those are
// sorted by name, as easy, hard, medium, and not by level. Adding a level's number to the position
// of this key in All would take hard for the second level, so map each level to its constant by
// name.
inline constexpr std::string_view difficulty = "difficulty";
inline constexpr std::string_view difficulty_easy = "difficulty_easy";
inline constexpr std::string_view difficulty_hard = "difficulty_hard";
inline constexpr std::string_view difficulty_medium = "difficulty_medium";
inline constexpr std::string_view enabled = "enabled";
// The part after enum_scoreMode_ is in lower camel case and the keys are sorted by name, with none
// last. Neither the position nor the order gives a numeric value for a mode. If a key is built
// from a mode's name, the spelling must match to the letter, including the small first letter.
inline constexpr std::string_view enum_scoreMode_commonAverage = "enum_scoreMode_commonAverage";
inline constexpr std::string_view enum_scoreMode_individual = "enum_scoreMode_individual";
inline constexpr std::string_view enum_scoreMode_none = "enum_scoreMode_none";
// exit is no C++ keyword, so it gets no underscore, but it is also the name of a standard library
// function. Inside this namespace the constant hides that function, and a using directive for the
// namespace can make a plain exit ambiguous where cstdlib is included. Write Messages::exit for
// the key and std::exit for the function.
inline constexpr std::string_view exit = "exit";
inline constexpr std::string_view graph_button_label = "graph_button_label";
inline constexpr std::string_view graph_legend_good = "graph_legend_good";
inline constexpr std::string_view graph_legend_missed = "graph_legend_missed";
inline constexpr std::string_view graph_legend_perfect = "graph_legend_perfect";
inline constexpr std::string_view highscoreScene_title = "highscoreScene_title";
inline constexpr std::string_view i18nDemoScene_hello = "i18nDemoScene_hello";
inline constexpr std::string_view i18nDemoScene_love = "i18nDemoScene_love";
inline constexpr std::string_view i18nDemoScene_multiline = "i18nDemoScene_multiline";
inline constexpr std::string_view language = "language";
// The literal "load" is the beginning of three entries: load, loading and
// loadingScene_unexpectedErrorMessage. A search by prefix for it therefore returns more than this
// key; use equality, which for string_view compares the characters and not the addresses.
inline constexpr std::string_view load = "load";
inline constexpr std::string_view loading = "loading";
inline constexpr std::string_view loadingScene_unexpectedErrorMessage = "loadingScene_unexpectedErrorMessage";
// Buttons of this group do not all have both a description and a label. about, newSong, quit,
// settings and sing have the two; credits has only a description; jukebox and party have only a
// label. Code that appends _description to a button's name would form
// mainScene_button_jukebox_description, which is not in this table.
inline constexpr std::string_view mainScene_button_about_description = "mainScene_button_about_description";
inline constexpr std::string_view mainScene_button_about_label = "mainScene_button_about_label";
inline constexpr std::string_view mainScene_button_credits_description = "mainScene_button_credits_description";
// Here description stands where the other keys have the name of a button, so this key belongs to
// no single button. Code that splits the keys at the underscores must not take "description" for a
// button name.
inline constexpr std::string_view mainScene_button_description_noImplementation =
    "mainScene_button_description_noImplementation";
inline constexpr std::string_view mainScene_button_jukebox_label = "mainScene_button_jukebox_label";
inline constexpr std::string_view mainScene_button_newSong_description = "mainScene_button_newSong_description";
inline constexpr std::string_view mainScene_button_newSong_label = "mainScene_button_newSong_label";
inline constexpr std::string_view mainScene_button_party_label = "mainScene_button_party_label";
inline constexpr std::string_view mainScene_button_quit_description = "mainScene_button_quit_description";
inline constexpr std::string_view mainScene_button_quit_label = "mainScene_button_quit_label";
inline constexpr std::string_view mainScene_button_settings_description = "mainScene_button_settings_description";
inline constexpr std::string_view mainScene_button_settings_label = "mainScene_button_settings_label";
inline constexpr std::string_view mainScene_button_sing_description = "mainScene_button_sing_description";
inline constexpr std::string_view mainScene_button_sing_label = "mainScene_button_sing_label";
// Message and title are both marked by a suffix here, unlike the help topics, where the body key
// has none. The newVersionAvailableDialog, singScene_missingMicrophones and
// songSelectScene_noPlayerSelected keys follow this form too, so a title key is found by replacing
// _message with _title, not by appending to it.
inline constexpr std::string_view mainScene_quitDialog_message = "mainScene_quitDialog_message";
inline constexpr std::string_view mainScene_quitDialog_title = "mainScene_quitDialog_title";
inline constexpr std::string_view mainScene_title = "mainScene_title";
inline constexpr std::string_view menu = "menu";
// "new" is also the beginning of the four newVersionAvailableDialog_ keys below, so a search by
// that prefix finds five keys. The underscore in the constant's name is not part of the text to
// search for.
inline constexpr std::string_view new_ = "new";
inline constexpr std::string_view newVersionAvailableDialog_ignoreAllFutureVersions =
    "newVersionAvailableDialog_ignoreAllFutureVersions";
inline constexpr std::string_view newVersionAvailableDialog_ignoreThisVersion =
    "newVersionAvailableDialog_ignoreThisVersion";
inline constexpr std::string_view newVersionAvailableDialog_message = "newVersionAvailableDialog_message";
inline constexpr std::string_view newVersionAvailableDialog_title = "newVersionAvailableDialog_title";
inline constexpr std::string_view no = "no";
inline constexpr std::string_view ok = "ok";
inline constexpr std::string_view open = "open";
// The largest group starts here: from All[107] to All[233] there are 127 keys that begin with
// "options", and this one is the bare word. A filter that should leave it out has to test for
// "options_" with the underscore, which gives 126.
inline constexpr std::string_view options = "options";
inline constexpr std::string_view options_amplification = "options_amplification";
inline constexpr std::string_view options_analyzeBeatsWithoutTargetNote = "options_analyzeBeatsWithoutTargetNote";
inline constexpr std::string_view options_backgroundMusicEnabled = "options_backgroundMusicEnabled";
inline constexpr std::string_view options_color = "options_color";
// Twelve sections have a key ending in _button and one ending in _title, from companionApp and
// design to sound and webcam. A new section needs both. The two are not always neighbors, because
// help and other keys of the section sort between them, as they do for design and recording.
inline constexpr std::string_view options_companionApp_button = "options_companionApp_button";
inline constexpr std::string_view options_companionApp_title = "options_companionApp_title";
inline constexpr std::string_view options_connectedClientCount = "options_connectedClientCount";
// Three keys are nested here: options_delay, options_delay_calibrate and
// options_delay_calibrate_timeout. Each shorter one is a full key with its own entry and not just
// a group name, so removing it does not follow from removing the longer ones.
inline constexpr std::string_view options_delay = "options_delay";
inline constexpr std::string_view options_delay_calibrate = "options_delay_calibrate";
inline constexpr std::string_view options_delay_calibrate_timeout = "options_delay_calibrate_timeout";
inline constexpr std::string_view options_design_button = "options_design_button";
inline constexpr std::string_view options_design_helpDialog_customThemes = "options_design_helpDialog_customThemes";
inline constexpr std::string_view options_design_helpDialog_customThemes_title =
    "options_design_helpDialog_customThemes_title";
inline constexpr std::string_view options_design_helpDialog_title = "options_design_helpDialog_title";
inline constexpr std::string_view options_design_theme = "options_design_theme";
inline constexpr std::string_view options_design_title = "options_design_title";
inline constexpr std::string_view options_development_button = "options_development_button";
inline constexpr std::string_view options_development_title = "options_development_title";
inline constexpr std::string_view options_deviceNotConnected = "options_deviceNotConnected";
inline constexpr std::string_view options_downloadSongs_button = "options_downloadSongs_button";
inline constexpr std::string_view options_downloadSongs_title = "options_downloadSongs_title";
inline constexpr std::string_view options_fullscreenMode = "options_fullscreenMode";
inline constexpr std::string_view options_game_button = "options_game_button";
inline constexpr std::string_view options_game_title = "options_game_title";
// The underscore sorts before letters in this table, so options_game_title comes before
// options_gameAddress. By character code it would be the other way around, since 'A' is 65 and '_'
// is 95. For that reason a binary search over All with the usual string comparison can miss keys
// that are present; search it linearly or sort a copy first.
inline constexpr std::string_view options_gameAddress = "options_gameAddress";
// Eight error keys follow, one for each way an address can be refused or fail to be reached. They
// give a distinct reason each, so code that picks among them should handle a new reason
// explicitly; nothing in this table is a general fallback for the group. The error for a port
// field is a separate key, options_port_error_invalid.
inline constexpr std::string_view options_gameAddress_error_hasPort = "options_gameAddress_error_hasPort";
inline constexpr std::string_view options_gameAddress_error_invalidCharacter =
    "options_gameAddress_error_invalidCharacter";
inline constexpr std::string_view options_gameAddress_error_invalidHostNameLabel =
    "options_gameAddress_error_invalidHostNameLabel";
inline constexpr std::string_view options_gameAddress_error_invalidIpv4Address =
    "options_gameAddress_error_invalidIpv4Address";
inline constexpr std::string_view options_gameAddress_error_invalidIpv6Address =
    "options_gameAddress_error_invalidIpv6Address";
inline constexpr std::string_view options_gameAddress_error_notFound = "options_gameAddress_error_notFound";
inline constexpr std::string_view options_gameAddress_error_otherFamily = "options_gameAddress_error_otherFamily";
inline constexpr std::string_view options_gameAddress_error_tooLong = "options_gameAddress_error_tooLong";
inline constexpr std::string_view options_gameAddress_hint = "options_gameAddress_hint";
inline constexpr std::string_view options_graphics_button = "options_graphics_button";
inline constexpr std::string_view options_graphics_title = "options_graphics_title";
inline constexpr std::string_view options_httpServerNotSupported = "options_httpServerNotSupported";
inline constexpr std::string_view options_httpServerPortWithExampleUri = "options_httpServerPortWithExampleUri";
inline constexpr std::string_view options_internet_button = "options_internet_button";
inline constexpr std::string_view options_internet_title = "options_internet_title";
inline constexpr std::string_view options_ipAddress = "options_ipAddress";
inline constexpr std::string_view options_noiseSuppression = "options_noiseSuppression";
// Not a group name for the keys below, although it looks like one: the text "options_note" begins
// five entries, this one and the four that start with options_noteDisplayMode. Compare for
// equality when this key is meant.
inline constexpr std::string_view options_note = "options_note";
// The bare key and its three suffixed keys belong together. The suffixes none, scrollingNoteStream
// and sentenceBySentence are sorted by name, so the place of a mode in this list must not be used
// as its number.
inline constexpr std::string_view options_noteDisplayMode = "options_noteDisplayMode";
inline constexpr std::string_view options_noteDisplayMode_none = "options_noteDisplayMode_none";
inline constexpr std::string_view options_noteDisplayMode_scrollingNoteStream =
    "options_noteDisplayMode_scrollingNoteStream";
inline constexpr std::string_view options_noteDisplayMode_sentenceBySentence =
    "options_noteDisplayMode_sentenceBySentence";
inline constexpr std::string_view options_ownHost = "options_ownHost";
inline constexpr std::string_view options_ownHost_hint = "options_ownHost_hint";
inline constexpr std::string_view options_pitchDetectionAlgorithm = "options_pitchDetectionAlgorithm";
inline constexpr std::string_view options_playerProfiles_button = "options_playerProfiles_button";
// Four topics follow, each with its _title twin, and then comes the dialog's own title between
// them in sort order: options_playerProfiles_helpDialog_title stands before the
// webcamProfileImages pair. Taking the keys two at a time from here would therefore pair the wrong
// ones after the third topic; go by the names.
inline constexpr std::string_view options_playerProfiles_helpDialog_activateProfile =
    "options_playerProfiles_helpDialog_activateProfile";
inline constexpr std::string_view options_playerProfiles_helpDialog_activateProfile_title =
    "options_playerProfiles_helpDialog_activateProfile_title";
inline constexpr std::string_view options_playerProfiles_helpDialog_customProfileImages =
    "options_playerProfiles_helpDialog_customProfileImages";
inline constexpr std::string_view options_playerProfiles_helpDialog_customProfileImages_title =
    "options_playerProfiles_helpDialog_customProfileImages_title";
inline constexpr std::string_view options_playerProfiles_helpDialog_difficulty =
    "options_playerProfiles_helpDialog_difficulty";
inline constexpr std::string_view options_playerProfiles_helpDialog_difficulty_title =
    "options_playerProfiles_helpDialog_difficulty_title";
inline constexpr std::string_view options_playerProfiles_helpDialog_title = "options_playerProfiles_helpDialog_title";
inline constexpr std::string_view options_playerProfiles_helpDialog_webcamProfileImages =
    "options_playerProfiles_helpDialog_webcamProfileImages";
inline constexpr std::string_view options_playerProfiles_helpDialog_webcamProfileImages_title =
    "options_playerProfiles_helpDialog_webcamProfileImages_title";
inline constexpr std::string_view options_playerProfiles_title = "options_playerProfiles_title";
inline constexpr std::string_view options_port_error_invalid = "options_port_error_invalid";
inline constexpr std::string_view options_previewVolume = "options_previewVolume";
inline constexpr std::string_view options_recording_button = "options_recording_button";
inline constexpr std::string_view options_recording_helpDialog_amplification =
    "options_recording_helpDialog_amplification";
inline constexpr std::string_view options_recording_helpDialog_amplification_title =
    "options_recording_helpDialog_amplification_title";
// micDelay and micDelayCalibration are two topics, each with its own title. The text of the first
// is the beginning of the second, so a filter for the micDelay topic by prefix would also return
// both calibration keys, four in total.
inline constexpr std::string_view options_recording_helpDialog_micDelay = "options_recording_helpDialog_micDelay";
inline constexpr std::string_view options_recording_helpDialog_micDelay_title =
    "options_recording_helpDialog_micDelay_title";
inline constexpr std::string_view options_recording_helpDialog_micDelayCalibration =
    "options_recording_helpDialog_micDelayCalibration";
inline constexpr std::string_view options_recording_helpDialog_micDelayCalibration_title =
    "options_recording_helpDialog_micDelayCalibration_title";
inline constexpr std::string_view options_recording_helpDialog_noiseSuppression =
    "options_recording_helpDialog_noiseSuppression";
inline constexpr std::string_view options_recording_helpDialog_noiseSuppression_title =
    "options_recording_helpDialog_noiseSuppression_title";
inline constexpr std::string_view options_recording_helpDialog_sampleRate = "options_recording_helpDialog_sampleRate";
inline constexpr std::string_view options_recording_helpDialog_sampleRate_title =
    "options_recording_helpDialog_sampleRate_title";
inline constexpr std::string_view options_recording_helpDialog_title = "options_recording_helpDialog_title";
inline constexpr std::string_view options_recording_title = "options_recording_title";
inline constexpr std::string_view options_resolution = "options_resolution";
inline constexpr std::string_view options_sampleRate = "options_sampleRate";
// The suffix auto is the only fixed choice that has a key under options_sampleRate. There is no
// key for a particular number of hertz, so a concrete rate cannot be looked up by joining it to
// this prefix.
inline constexpr std::string_view options_sampleRate_auto = "options_sampleRate_auto";
inline constexpr std::string_view options_scoreMode = "options_scoreMode";
inline constexpr std::string_view options_showFps = "options_showFps";
inline constexpr std::string_view options_showLyricsOnNotes = "options_showLyricsOnNotes";
inline constexpr std::string_view options_showPitchIndicator = "options_showPitchIndicator";
inline constexpr std::string_view options_showStaticLyrics = "options_showStaticLyrics";
inline constexpr std::string_view options_songLibrary_addInternalSongFolder =
    "options_songLibrary_addInternalSongFolder";
inline constexpr std::string_view options_songLibrary_addSdCardSongFolder = "options_songLibrary_addSdCardSongFolder";
// Five keys of this section start with android right after the section prefix or name such a
// storage place: this hint, three storage names and, in the help dialog, the androidSongFolders
// pair is kept apart under helpDialog. Search both places when something about Android folders
// changes.
inline constexpr std::string_view options_songLibrary_androidFolderHint = "options_songLibrary_androidFolderHint";
inline constexpr std::string_view options_songLibrary_androidInternalStorage =
    "options_songLibrary_androidInternalStorage";
inline constexpr std::string_view options_songLibrary_androidOtherStorage = "options_songLibrary_androidOtherStorage";
inline constexpr std::string_view options_songLibrary_androidSdCardStorage = "options_songLibrary_androidSdCardStorage";
inline constexpr std::string_view options_songLibrary_button = "options_songLibrary_button";
inline constexpr std::string_view options_songLibrary_helpDialog_addSongInfo =
    "options_songLibrary_helpDialog_addSongInfo";
inline constexpr std::string_view options_songLibrary_helpDialog_addSongInfo_title =
    "options_songLibrary_helpDialog_addSongInfo_title";
inline constexpr std::string_view options_songLibrary_helpDialog_androidSongFolders =
    "options_songLibrary_helpDialog_androidSongFolders";
inline constexpr std::string_view options_songLibrary_helpDialog_androidSongFolders_title =
    "options_songLibrary_helpDialog_androidSongFolders_title";
inline constexpr std::string_view options_songLibrary_helpDialog_createSongInfo =
    "options_songLibrary_helpDialog_createSongInfo";
inline constexpr std::string_view options_songLibrary_helpDialog_createSongInfo_title =
    "options_songLibrary_helpDialog_createSongInfo_title";
inline constexpr std::string_view options_songLibrary_helpDialog_downloadSongInfo =
    "options_songLibrary_helpDialog_downloadSongInfo";
inline constexpr std::string_view options_songLibrary_helpDialog_downloadSongInfo_title =
    "options_songLibrary_helpDialog_downloadSongInfo_title";
inline constexpr std::string_view options_songLibrary_helpDialog_songFormatInfo =
    "options_songLibrary_helpDialog_songFormatInfo";
inline constexpr std::string_view options_songLibrary_helpDialog_songFormatInfo_title =
    "options_songLibrary_helpDialog_songFormatInfo_title";
inline constexpr std::string_view options_songLibrary_helpDialog_title = "options_songLibrary_helpDialog_title";
inline constexpr std::string_view options_songLibrary_noSongFoldersFoundInfo =
    "options_songLibrary_noSongFoldersFoundInfo";
// The songFolder_ keys overlap in subject with settingsProblem_ keys further down, for example
// doesNotExist here and settingsProblem_songFolderDoesNotExist there. A change in wording usually
// has to be made for both keys, since neither refers to the other.
inline constexpr std::string_view options_songLibrary_songFolder_doesNotExist =
    "options_songLibrary_songFolder_doesNotExist";
inline constexpr std::string_view options_songLibrary_songFolder_duplicate = "options_songLibrary_songFolder_duplicate";
inline constexpr std::string_view options_songLibrary_songFolder_missingValue =
    "options_songLibrary_songFolder_missingValue";
inline constexpr std::string_view options_songLibrary_songFolder_noFolder = "options_songLibrary_songFolder_noFolder";
inline constexpr std::string_view options_songLibrary_songFolder_subfolderOfOtherFolder =
    "options_songLibrary_songFolder_subfolderOfOtherFolder";
inline constexpr std::string_view options_songLibrary_songIssueDialog_errors =
    "options_songLibrary_songIssueDialog_errors";
inline constexpr std::string_view options_songLibrary_songIssueDialog_noIssues =
    "options_songLibrary_songIssueDialog_noIssues";
inline constexpr std::string_view options_songLibrary_songIssueDialog_title =
    "options_songLibrary_songIssueDialog_title";
inline constexpr std::string_view options_songLibrary_songIssueDialog_warnings =
    "options_songLibrary_songIssueDialog_warnings";
inline constexpr std::string_view options_songLibrary_title = "options_songLibrary_title";
inline constexpr std::string_view options_sound_button = "options_sound_button";
inline constexpr std::string_view options_sound_title = "options_sound_title";
inline constexpr std::string_view options_targetFps = "options_targetFps";
inline constexpr std::string_view options_udpPortOnClient = "options_udpPortOnClient";
inline constexpr std::string_view options_udpPortOnServer = "options_udpPortOnServer";
inline constexpr std::string_view options_useForSinging = "options_useForSinging";
inline constexpr std::string_view options_useImageAsCursor = "options_useImageAsCursor";
inline constexpr std::string_view options_volume = "options_volume";
inline constexpr std::string_view options_webcam_button = "options_webcam_button";
inline constexpr std::string_view options_webcam_device = "options_webcam_device";
inline constexpr std::string_view options_webcam_noWebcamsAvailable = "options_webcam_noWebcamsAvailable";
inline constexpr std::string_view options_webcam_title = "options_webcam_title";
// The capital G in BackGround is in the constant and in the literal alike. The literal has to
// agree with the translation files character by character, so correcting the spelling in this line
// alone would leave the key without a match; change it everywhere at once or not at all.
inline constexpr std::string_view options_webcam_useAsBackGroundInSingingScene =
    "options_webcam_useAsBackGroundInSingingScene";
inline constexpr std::string_view order = "order";
// The suffixes here start with a capital letter, unlike the songProperty_ keys: order_Artist, but
// songProperty_artist. Only artist, genre, language, title and year occur in both groups, so one
// key cannot be made from the other by swapping the prefix, even after adjusting the case.
inline constexpr std::string_view order_Artist = "order_Artist";
inline constexpr std::string_view order_CountCanceled = "order_CountCanceled";
inline constexpr std::string_view order_CountFinished = "order_CountFinished";
inline constexpr std::string_view order_Folder = "order_Folder";
inline constexpr std::string_view order_Genre = "order_Genre";
inline constexpr std::string_view order_Language = "order_Language";
inline constexpr std::string_view order_Title = "order_Title";
inline constexpr std::string_view order_Year = "order_Year";
inline constexpr std::string_view playlistName_allSongs = "playlistName_allSongs";
inline constexpr std::string_view playlistName_favorites = "playlistName_favorites";
inline constexpr std::string_view quit = "quit";
// Eight ratings for a sentence and eight for a song follow, at All[246] to All[253] and All[254]
// to All[261]. Within the first group the order is by name: awful, bad, cool, up to poor, which
// stands after perfect. An index computed from a score would pick a wrong text, so choose the
// constant by name.
inline constexpr std::string_view rating_sentence_awful = "rating_sentence_awful";
inline constexpr std::string_view rating_sentence_bad = "rating_sentence_bad";
inline constexpr std::string_view rating_sentence_cool = "rating_sentence_cool";
inline constexpr std::string_view rating_sentence_good = "rating_sentence_good";
inline constexpr std::string_view rating_sentence_great = "rating_sentence_great";
inline constexpr std::string_view rating_sentence_notBad = "rating_sentence_notBad";
inline constexpr std::string_view rating_sentence_perfect = "rating_sentence_perfect";
inline constexpr std::string_view rating_sentence_poor = "rating_sentence_poor";
inline constexpr std::string_view rating_song_amateur = "rating_song_amateur";
inline constexpr std::string_view rating_song_hopeful = "rating_song_hopeful";
inline constexpr std::string_view rating_song_leadSinger = "rating_song_leadSinger";
inline constexpr std::string_view rating_song_risingStar = "rating_song_risingStar";
inline constexpr std::string_view rating_song_superStar = "rating_song_superStar";
inline constexpr std::string_view rating_song_toneDeaf = "rating_song_toneDeaf";
// This is the one key out of alphabetical order: it stands at All[260], between toneDeaf and
// wannabe, where sorting would put it between amateur and hopeful. A check that the table is
// sorted has to allow for it, and moving it means moving its entry in All as well.
inline constexpr std::string_view rating_song_chorvex = "rating_song_chorvex";
inline constexpr std::string_view rating_song_wannabe = "rating_song_wannabe";
inline constexpr std::string_view refresh = "refresh";
inline constexpr std::string_view save = "save";
inline constexpr std::string_view score_goldenNotes = "score_goldenNotes";
inline constexpr std::string_view score_notes = "score_notes";
inline constexpr std::string_view score_phraseBonus = "score_phraseBonus";
inline constexpr std::string_view score_total = "score_total";
// Nine keys name one problem each. Some are close in wording but not in meaning: noMicProfiles is
// about having none, while noConnectedAndEnabledMicProfile also fits when profiles exist but none
// is usable. Test the narrower case first, or the more general message hides it.
inline constexpr std::string_view settingsProblem_duplicateSongFolders = "settingsProblem_duplicateSongFolders";
inline constexpr std::string_view settingsProblem_noConnectedAndEnabledMicProfile =
    "settingsProblem_noConnectedAndEnabledMicProfile";
inline constexpr std::string_view settingsProblem_noEnabledPlayerProfile = "settingsProblem_noEnabledPlayerProfile";
inline constexpr std::string_view settingsProblem_noMicProfiles = "settingsProblem_noMicProfiles";
inline constexpr std::string_view settingsProblem_noPlayerProfile = "settingsProblem_noPlayerProfile";
inline constexpr std::string_view settingsProblem_noSongFolders = "settingsProblem_noSongFolders";
inline constexpr std::string_view settingsProblem_songFolderDoesNotExist = "settingsProblem_songFolderDoesNotExist";
inline constexpr std::string_view settingsProblem_songFolderIsSubfolderOfOtherSongFolder =
    "settingsProblem_songFolderIsSubfolderOfOtherSongFolder";
inline constexpr std::string_view settingsProblem_thereAreSongIssues = "settingsProblem_thereAreSongIssues";
// singing sorts before singScene because case is ignored, and 'i' comes before 's'. By character
// code the capital 'S' would come first, which is a second place where a comparison by bytes
// disagrees with the table.
inline constexpr std::string_view singingResultsScene_title = "singingResultsScene_title";
inline constexpr std::string_view singScene_missingMicrophones_message = "singScene_missingMicrophones_message";
inline constexpr std::string_view singScene_missingMicrophones_title = "singScene_missingMicrophones_title";
inline constexpr std::string_view songProperty_artist = "songProperty_artist";
inline constexpr std::string_view songProperty_edition = "songProperty_edition";
inline constexpr std::string_view songProperty_genre = "songProperty_genre";
inline constexpr std::string_view songProperty_language = "songProperty_language";
inline constexpr std::string_view songProperty_lyrics = "songProperty_lyrics";
inline constexpr std::string_view songProperty_title = "songProperty_title";
inline constexpr std::string_view songProperty_year = "songProperty_year";
inline constexpr std::string_view songSelectScene_createPlaylistButton = "songSelectScene_createPlaylistButton";
inline constexpr std::string_view songSelectScene_duetLegendLabel = "songSelectScene_duetLegendLabel";
inline constexpr std::string_view songSelectScene_editPlaylistButton = "songSelectScene_editPlaylistButton";
inline constexpr std::string_view songSelectScene_localTopScoresTitle = "songSelectScene_localTopScoresTitle";
inline constexpr std::string_view songSelectScene_noMicsFound = "songSelectScene_noMicsFound";
inline constexpr std::string_view songSelectScene_noPlayerSelected_message = "songSelectScene_noPlayerSelected_message";
inline constexpr std::string_view songSelectScene_noPlayerSelected_title = "songSelectScene_noPlayerSelected_title";
// A key in its own right and also the stem of the two button keys after it. Removing this text
// does not make the button keys unused, and renaming it means renaming three constants, three
// literals and three entries in All to keep them together.
inline constexpr std::string_view songSelectScene_noSongsFound = "songSelectScene_noSongsFound";
inline constexpr std::string_view songSelectScene_noSongsFound_addSongFolderButton =
    "songSelectScene_noSongsFound_addSongFolderButton";
inline constexpr std::string_view songSelectScene_noSongsFound_downloadSongsButton =
    "songSelectScene_noSongsFound_downloadSongsButton";
inline constexpr std::string_view songSelectScene_onlineTopScoresTitle = "songSelectScene_onlineTopScoresTitle";
inline constexpr std::string_view songSelectScene_playlistDropdownTitle = "songSelectScene_playlistDropdownTitle";
inline constexpr std::string_view songSelectScene_searchExpressionError = "songSelectScene_searchExpressionError";
inline constexpr std::string_view songSelectScene_searchExpressionInfo = "songSelectScene_searchExpressionInfo";
inline constexpr std::string_view songSelectScene_searchExpressionInfo_syntaxTips =
    "songSelectScene_searchExpressionInfo_syntaxTips";
inline constexpr std::string_view songSelectScene_searchPropertyDropdownTitle =
    "songSelectScene_searchPropertyDropdownTitle";
inline constexpr std::string_view songSelectScene_searchTextFieldHint = "songSelectScene_searchTextFieldHint";
inline constexpr std::string_view songSelectScene_songMenu_openSongEditor = "songSelectScene_songMenu_openSongEditor";
inline constexpr std::string_view songSelectScene_songMenu_openSongFolder = "songSelectScene_songMenu_openSongFolder";
inline constexpr std::string_view songSelectScene_songMenu_startButton = "songSelectScene_songMenu_startButton";
inline constexpr std::string_view songSelectScene_stats_localBest = "songSelectScene_stats_localBest";
inline constexpr std::string_view songSelectScene_stats_startedFinished = "songSelectScene_stats_startedFinished";
inline constexpr std::string_view songSelectScene_stats_webBest = "songSelectScene_stats_webBest";
inline constexpr std::string_view songSelectScene_subTitle = "songSelectScene_subTitle";
inline constexpr std::string_view songSelectScene_timesCanceledInfo = "songSelectScene_timesCanceledInfo";
inline constexpr std::string_view songSelectScene_timesClearedInfo = "songSelectScene_timesClearedInfo";
inline constexpr std::string_view songSelectScene_title = "songSelectScene_title";
inline constexpr std::string_view songSelectScene_toggleSongDetailsButton = "songSelectScene_toggleSongDetailsButton";
inline constexpr std::string_view songSelectScene_videoLegendLabel = "songSelectScene_videoLegendLabel";
inline constexpr std::string_view start = "start";
inline constexpr std::string_view submit = "submit";
inline constexpr std::string_view timeUppercase = "timeUppercase";
// The uri_ constants hold keys like the rest of the table, not addresses. Passing one straight to
// code that opens a link would hand it the text "uri_howToAddAndCreateSongs"; the key has to be
// looked up first.
inline constexpr std::string_view uri_howToAddAndCreateSongs = "uri_howToAddAndCreateSongs";
inline constexpr std::string_view uri_howToAddCustomThemes = "uri_howToAddCustomThemes";
inline constexpr std::string_view uri_howToConfigureMicsAndSpeaker = "uri_howToConfigureMicsAndSpeaker";
inline constexpr std::string_view uri_howToDownloadSongs = "uri_howToDownloadSongs";
inline constexpr std::string_view uri_logFiles = "uri_logFiles";
inline constexpr std::string_view version = "version";
inline constexpr std::string_view viewMore = "viewMore";
inline constexpr std::string_view warning = "warning";
// A key that sorts after this one must also become the last entry of All, and the examples of
// fixed positions in this table stay right only for keys added behind them. Code should refer to a
// key by its constant and never by its index, since one insertion shifts every later entry.
inline constexpr std::string_view yes = "yes";

// Every constant of this table, in table order.
inline constexpr std::array<std::string_view, 328> All = {
    aboutScene_title,
    action_addToPlaylist,
    action_doubleTap,
    action_exitSong,
    action_longPress,
    action_navigateRight,
    action_openContextMenu,
    action_openSongEditor,
    action_openSongFolder,
    action_openSongMenu,
    action_randomSong,
    action_reloadSong,
    action_removeFromPlaylist,
    action_restart,
    action_skipToNextLyrics,
    action_toggleFavorites,
    action_togglePause,
    action_togglePlayers,
    action_webcamOnOff,
    active,
    add,
    androidInternalStorage,
    androidSdCardStorage,
    back,
    buildTimeStamp,
    cancel,
    close,
    commit,
    companionApp_button_showMicrophone,
    companionApp_button_showSongs,
    companionApp_clientName_error_tooLong,
    companionApp_connectedTo,
    companionApp_connecting,
    companionApp_connectingWithFailedAttempts,
    companionApp_songList_error_general,
    companionApp_songList_error_noSongsFound,
    companionApp_songList_error_notConnected,
    companionApp_songList_hide,
    companionApp_songList_loading,
    companionApp_songList_show,
    companionApp_title,
    companionApp_troubleShootingHints,
    companionApp_visualizeMicInput,
    contentDownloadScene_archiveUrlLabel,
    contentDownloadScene_cancelDownloadButton,
    contentDownloadScene_helpDialog_archiveDownload,
    contentDownloadScene_helpDialog_archiveDownload_title,
    contentDownloadScene_helpDialog_demoSongPackage,
    contentDownloadScene_helpDialog_demoSongPackage_title,
    contentDownloadScene_helpDialog_thirdPartyDownloads,
    contentDownloadScene_helpDialog_thirdPartyDownloads_title,
    contentDownloadScene_helpDialog_title,
    contentDownloadScene_startDownloadButton,
    contentDownloadScene_status_canceled,
    contentDownloadScene_status_failed,
    contentDownloadScene_status_finished,
    contentDownloadScene_title,
    continue_,
    delete_,
    devMode,
    difficulty,
    difficulty_easy,
    difficulty_hard,
    difficulty_medium,
    enabled,
    enum_scoreMode_commonAverage,
    enum_scoreMode_individual,
    enum_scoreMode_none,
    exit,
    graph_button_label,
    graph_legend_good,
    graph_legend_missed,
    graph_legend_perfect,
    highscoreScene_title,
    i18nDemoScene_hello,
    i18nDemoScene_love,
    i18nDemoScene_multiline,
    language,
    load,
    loading,
    loadingScene_unexpectedErrorMessage,
    mainScene_button_about_description,
    mainScene_button_about_label,
    mainScene_button_credits_description,
    mainScene_button_description_noImplementation,
    mainScene_button_jukebox_label,
    mainScene_button_newSong_description,
    mainScene_button_newSong_label,
    mainScene_button_party_label,
    mainScene_button_quit_description,
    mainScene_button_quit_label,
    mainScene_button_settings_description,
    mainScene_button_settings_label,
    mainScene_button_sing_description,
    mainScene_button_sing_label,
    mainScene_quitDialog_message,
    mainScene_quitDialog_title,
    mainScene_title,
    menu,
    new_,
    newVersionAvailableDialog_ignoreAllFutureVersions,
    newVersionAvailableDialog_ignoreThisVersion,
    newVersionAvailableDialog_message,
    newVersionAvailableDialog_title,
    no,
    ok,
    open,
    options,
    options_amplification,
    options_analyzeBeatsWithoutTargetNote,
    options_backgroundMusicEnabled,
    options_color,
    options_companionApp_button,
    options_companionApp_title,
    options_connectedClientCount,
    options_delay,
    options_delay_calibrate,
    options_delay_calibrate_timeout,
    options_design_button,
    options_design_helpDialog_customThemes,
    options_design_helpDialog_customThemes_title,
    options_design_helpDialog_title,
    options_design_theme,
    options_design_title,
    options_development_button,
    options_development_title,
    options_deviceNotConnected,
    options_downloadSongs_button,
    options_downloadSongs_title,
    options_fullscreenMode,
    options_game_button,
    options_game_title,
    options_gameAddress,
    options_gameAddress_error_hasPort,
    options_gameAddress_error_invalidCharacter,
    options_gameAddress_error_invalidHostNameLabel,
    options_gameAddress_error_invalidIpv4Address,
    options_gameAddress_error_invalidIpv6Address,
    options_gameAddress_error_notFound,
    options_gameAddress_error_otherFamily,
    options_gameAddress_error_tooLong,
    options_gameAddress_hint,
    options_graphics_button,
    options_graphics_title,
    options_httpServerNotSupported,
    options_httpServerPortWithExampleUri,
    options_internet_button,
    options_internet_title,
    options_ipAddress,
    options_noiseSuppression,
    options_note,
    options_noteDisplayMode,
    options_noteDisplayMode_none,
    options_noteDisplayMode_scrollingNoteStream,
    options_noteDisplayMode_sentenceBySentence,
    options_ownHost,
    options_ownHost_hint,
    options_pitchDetectionAlgorithm,
    options_playerProfiles_button,
    options_playerProfiles_helpDialog_activateProfile,
    options_playerProfiles_helpDialog_activateProfile_title,
    options_playerProfiles_helpDialog_customProfileImages,
    options_playerProfiles_helpDialog_customProfileImages_title,
    options_playerProfiles_helpDialog_difficulty,
    options_playerProfiles_helpDialog_difficulty_title,
    options_playerProfiles_helpDialog_title,
    options_playerProfiles_helpDialog_webcamProfileImages,
    options_playerProfiles_helpDialog_webcamProfileImages_title,
    options_playerProfiles_title,
    options_port_error_invalid,
    options_previewVolume,
    options_recording_button,
    options_recording_helpDialog_amplification,
    options_recording_helpDialog_amplification_title,
    options_recording_helpDialog_micDelay,
    options_recording_helpDialog_micDelay_title,
    options_recording_helpDialog_micDelayCalibration,
    options_recording_helpDialog_micDelayCalibration_title,
    options_recording_helpDialog_noiseSuppression,
    options_recording_helpDialog_noiseSuppression_title,
    options_recording_helpDialog_sampleRate,
    options_recording_helpDialog_sampleRate_title,
    options_recording_helpDialog_title,
    options_recording_title,
    options_resolution,
    options_sampleRate,
    options_sampleRate_auto,
    options_scoreMode,
    options_showFps,
    options_showLyricsOnNotes,
    options_showPitchIndicator,
    options_showStaticLyrics,
    options_songLibrary_addInternalSongFolder,
    options_songLibrary_addSdCardSongFolder,
    options_songLibrary_androidFolderHint,
    options_songLibrary_androidInternalStorage,
    options_songLibrary_androidOtherStorage,
    options_songLibrary_androidSdCardStorage,
    options_songLibrary_button,
    options_songLibrary_helpDialog_addSongInfo,
    options_songLibrary_helpDialog_addSongInfo_title,
    options_songLibrary_helpDialog_androidSongFolders,
    options_songLibrary_helpDialog_androidSongFolders_title,
    options_songLibrary_helpDialog_createSongInfo,
    options_songLibrary_helpDialog_createSongInfo_title,
    options_songLibrary_helpDialog_downloadSongInfo,
    options_songLibrary_helpDialog_downloadSongInfo_title,
    options_songLibrary_helpDialog_songFormatInfo,
    options_songLibrary_helpDialog_songFormatInfo_title,
    options_songLibrary_helpDialog_title,
    options_songLibrary_noSongFoldersFoundInfo,
    options_songLibrary_songFolder_doesNotExist,
    options_songLibrary_songFolder_duplicate,
    options_songLibrary_songFolder_missingValue,
    options_songLibrary_songFolder_noFolder,
    options_songLibrary_songFolder_subfolderOfOtherFolder,
    options_songLibrary_songIssueDialog_errors,
    options_songLibrary_songIssueDialog_noIssues,
    options_songLibrary_songIssueDialog_title,
    options_songLibrary_songIssueDialog_warnings,
    options_songLibrary_title,
    options_sound_button,
    options_sound_title,
    options_targetFps,
    options_udpPortOnClient,
    options_udpPortOnServer,
    options_useForSinging,
    options_useImageAsCursor,
    options_volume,
    options_webcam_button,
    options_webcam_device,
    options_webcam_noWebcamsAvailable,
    options_webcam_title,
    options_webcam_useAsBackGroundInSingingScene,
    order,
    order_Artist,
    order_CountCanceled,
    order_CountFinished,
    order_Folder,
    order_Genre,
    order_Language,
    order_Title,
    order_Year,
    playlistName_allSongs,
    playlistName_favorites,
    quit,
    rating_sentence_awful,
    rating_sentence_bad,
    rating_sentence_cool,
    rating_sentence_good,
    rating_sentence_great,
    rating_sentence_notBad,
    rating_sentence_perfect,
    rating_sentence_poor,
    rating_song_amateur,
    rating_song_hopeful,
    rating_song_leadSinger,
    rating_song_risingStar,
    rating_song_superStar,
    rating_song_toneDeaf,
    rating_song_chorvex,
    rating_song_wannabe,
    refresh,
    save,
    score_goldenNotes,
    score_notes,
    score_phraseBonus,
    score_total,
    settingsProblem_duplicateSongFolders,
    settingsProblem_noConnectedAndEnabledMicProfile,
    settingsProblem_noEnabledPlayerProfile,
    settingsProblem_noMicProfiles,
    settingsProblem_noPlayerProfile,
    settingsProblem_noSongFolders,
    settingsProblem_songFolderDoesNotExist,
    settingsProblem_songFolderIsSubfolderOfOtherSongFolder,
    settingsProblem_thereAreSongIssues,
    singingResultsScene_title,
    singScene_missingMicrophones_message,
    singScene_missingMicrophones_title,
    songProperty_artist,
    songProperty_edition,
    songProperty_genre,
    songProperty_language,
    songProperty_lyrics,
    songProperty_title,
    songProperty_year,
    songSelectScene_createPlaylistButton,
    songSelectScene_duetLegendLabel,
    songSelectScene_editPlaylistButton,
    songSelectScene_localTopScoresTitle,
    songSelectScene_noMicsFound,
    songSelectScene_noPlayerSelected_message,
    songSelectScene_noPlayerSelected_title,
    songSelectScene_noSongsFound,
    songSelectScene_noSongsFound_addSongFolderButton,
    songSelectScene_noSongsFound_downloadSongsButton,
    songSelectScene_onlineTopScoresTitle,
    songSelectScene_playlistDropdownTitle,
    songSelectScene_searchExpressionError,
    songSelectScene_searchExpressionInfo,
    songSelectScene_searchExpressionInfo_syntaxTips,
    songSelectScene_searchPropertyDropdownTitle,
    songSelectScene_searchTextFieldHint,
    songSelectScene_songMenu_openSongEditor,
    songSelectScene_songMenu_openSongFolder,
    songSelectScene_songMenu_startButton,
    songSelectScene_stats_localBest,
    songSelectScene_stats_startedFinished,
    songSelectScene_stats_webBest,
    songSelectScene_subTitle,
    songSelectScene_timesCanceledInfo,
    songSelectScene_timesClearedInfo,
    songSelectScene_title,
    songSelectScene_toggleSongDetailsButton,
    songSelectScene_videoLegendLabel,
    start,
    submit,
    timeUppercase,
    uri_howToAddAndCreateSongs,
    uri_howToAddCustomThemes,
    uri_howToConfigureMicsAndSpeaker,
    uri_howToDownloadSongs,
    uri_logFiles,
    version,
    viewMore,
    warning,
    yes,
};

}  // namespace vocarix::R::Messages
