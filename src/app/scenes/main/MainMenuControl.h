#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/i18n/SystemLanguage.h"
#include "core/reactive/Subscription.h"
#include "ui/itempicker/BoolPickerControl.h"
#include "ui/itempicker/LabeledItemPickerControl.h"

class QAbstractButton;
class QLabel;
class QWidget;

namespace vocarix {

class ClientSideConnectRequestManager;
class IMicrophone;
class Injector;
class NetworkConfigControl;
class Settings;
class TranslationManager;
class MenuOverlayPlacement;

// The menu of the main screen: an overlay over the whole window with the recording device, the
// language, developer mode, the network settings and the version of the app. Every choice goes
// straight into the settings. The overlay is placed by its left offset in percent of the window's
// width: 0 shows it, 100 puts it just beyond the right edge, whatever size the window has.
class MainMenuControl {
public:
    MainMenuControl();
    ~MainMenuControl();

    void Inject(Injector& injector);
    // The menu's set-up: pickers, observation of the language and developer mode, the network panel,
    // the version texts from the properties resource, the buttons; the menu starts hidden.
    // onDevModeEnabledChanged runs on the first frame and on every change of developer mode.
    void InitMenu(const std::string& versionPropertiesResourcePath, std::function<void(bool)> onDevModeEnabledChanged);

    void ShowMenu();
    void HideMenu();
    bool IsMenuShown() const { return leftOffsetInPercent == 0; }
    int GetLeftOffsetInPercent() const { return leftOffsetInPercent; }

    void UpdateVersionInfoText(const std::string& versionPropertiesResourcePath);
    // Labels and picker texts in the current language.
    void UpdateTranslation();

    LabeledItemPickerControl<std::string>* GetRecordingDevicePickerControl() const {
        return recordingDevicePickerControl.get();
    }
    LabeledItemPickerControl<SystemLanguage>* GetLanguagePickerControl() const { return languagePickerControl.get(); }
    BoolPickerControl* GetDevModePickerControl() const { return devModePickerControl.get(); }
    NetworkConfigControl* GetNetworkConfigControl() const { return networkConfigControl.get(); }

private:
    Settings* settings = nullptr;
    TranslationManager* translationManager = nullptr;
    IMicrophone* microphone = nullptr;
    ClientSideConnectRequestManager* clientSideConnectRequestManager = nullptr;
    Injector* injector = nullptr;
    QPointer<QWidget> menuOverlay;
    QPointer<QAbstractButton> showMenuButton;
    QPointer<QAbstractButton> closeMenuButton;
    QPointer<QAbstractButton> hiddenCloseMenuButton;
    QPointer<QLabel> recordingDeviceLabel;
    QPointer<QLabel> languageLabel;
    QPointer<QLabel> devModeLabel;
    QPointer<QLabel> semanticVersionText;
    QPointer<QLabel> commitHashText;
    QPointer<QLabel> buildTimeStampText;
    QPointer<QWidget> recordingDevicePicker;
    QPointer<QWidget> languagePicker;
    QPointer<QWidget> devModePicker;

    std::unique_ptr<LabeledItemPickerControl<std::string>> recordingDevicePickerControl;
    std::unique_ptr<LabeledItemPickerControl<SystemLanguage>> languagePickerControl;
    std::unique_ptr<BoolPickerControl> devModePickerControl;
    std::unique_ptr<NetworkConfigControl> networkConfigControl;
    QPointer<MenuOverlayPlacement> placement;
    int leftOffsetInPercent = 100;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
