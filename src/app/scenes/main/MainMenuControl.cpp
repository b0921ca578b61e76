#include "app/scenes/main/MainMenuControl.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QWidget>
#include <algorithm>

#include "engine/input/InputActions.h"
#include "app/R/Messages.h"
#include "app/R/UxmlNames.h"
#include "app/network/ClientSideConnectRequestManager.h"
#include "app/settings/Settings.h"
#include "core/network/GameAddressUtils.h"
#include "core/logging/Console.h"
#include "core/util/PropertiesFileParser.h"
#include "engine/audio/IMicrophone.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/Injector.h"
#include "engine/input/InputManager.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/LayoutDocument.h"
#include "ui/itempicker/ItemPicker.h"
#include "ui/network/NetworkConfigControl.h"

namespace vocarix {

// Keeps the overlay as large as the screen's root and at its left offset, whenever the root's size
// changes.
class MenuOverlayPlacement : public QObject {
public:
    MenuOverlayPlacement(QWidget& overlay, std::function<int()> leftOffsetInPercent)
        : QObject(&overlay), overlay(overlay), leftOffsetInPercent(std::move(leftOffsetInPercent)) {
        overlay.parentWidget()->installEventFilter(this);
    }

    void Place() {
        const QWidget* root = overlay.parentWidget();
        const int left = root->width() * leftOffsetInPercent() / 100;
        overlay.setGeometry(left, 0, root->width(), root->height());
        // The menu takes a phone's width; beside it the hidden close area stays wide enough to tap.
        if (auto* content = overlay.findChild<QWidget*>(R::UxmlNames::menuOverlayContent.data())) {
            content->setFixedWidth(std::clamp(root->width() - MinCloseAreaWidthInPx, 1, MaxMenuWidthInPx));
        }
        overlay.raise();
    }

    // The parts of the screen laid out under the overlay. While the menu covers them they take no
    // keyboard focus: Tab and Shift+Tab go round the menu's own choices only.
    void SetCoveredScreenEnabled(bool isEnabled) {
        const QLayout* layout = overlay.parentWidget()->layout();
        for (int i = 0; layout != nullptr && i < layout->count(); ++i) {
            if (QWidget* covered = layout->itemAt(i)->widget()) {
                covered->setEnabled(isEnabled);
            }
        }
    }

    static constexpr int MaxMenuWidthInPx = 440;
    static constexpr int MinCloseAreaWidthInPx = 56;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == overlay.parentWidget() && event->type() == QEvent::Resize) {
            Place();
        }
        return false;
    }

private:
    QWidget& overlay;
    std::function<int()> leftOffsetInPercent;
};

namespace {

// A commit hash is one long word; invisible break opportunities let it wrap on a narrow menu.
std::string WithLineBreakOpportunities(const std::string& word) {
    constexpr std::size_t ChunkLength = 8;
    constexpr const char* ZeroWidthSpace = "\u200B";
    std::string result;
    for (std::size_t i = 0; i < word.size(); i += ChunkLength) {
        result += (i == 0 ? "" : ZeroWidthSpace) + word.substr(i, ChunkLength);
    }
    return result;
}

}  // namespace

MainMenuControl::MainMenuControl() = default;

MainMenuControl::~MainMenuControl() {
    subscriptions.Dispose();
}

void MainMenuControl::Inject(Injector& newInjector) {
    namespace N = R::UxmlNames;
    injector = &newInjector;
    settings = &newInjector.Get<Settings>();
    translationManager = &newInjector.Get<TranslationManager>();
    microphone = &newInjector.Get<IMicrophone>();
    clientSideConnectRequestManager = &newInjector.Get<ClientSideConnectRequestManager>();
    menuOverlay = &newInjector.GetElement<QWidget>(N::menuOverlay);
    showMenuButton = &newInjector.GetElement<QAbstractButton>(N::showMenuButton);
    closeMenuButton = &newInjector.GetElement<QAbstractButton>(N::closeMenuButton);
    hiddenCloseMenuButton = &newInjector.GetElement<QAbstractButton>(N::hiddenCloseMenuButton);
    recordingDeviceLabel = &newInjector.GetElement<QLabel>(N::recordingDeviceLabel);
    languageLabel = &newInjector.GetElement<QLabel>(N::languageLabel);
    devModeLabel = &newInjector.GetElement<QLabel>(N::devModeLabel);
    semanticVersionText = &newInjector.GetElement<QLabel>(N::semanticVersionText);
    commitHashText = &newInjector.GetElement<QLabel>(N::commitHashText);
    buildTimeStampText = &newInjector.GetElement<QLabel>(N::buildTimeStampText);
    recordingDevicePicker = &newInjector.GetElement<QWidget>(N::recordingDevicePicker);
    languagePicker = &newInjector.GetElement<QWidget>(N::languagePicker);
    devModePicker = &newInjector.GetElement<QWidget>(N::devModePicker);
}

void MainMenuControl::InitMenu(const std::string& versionPropertiesResourcePath,
                               std::function<void(bool)> onDevModeEnabledChanged) {
    // 1. The recording devices as the system lists them now.
    recordingDevicePickerControl = std::make_unique<LabeledItemPickerControl<std::string>>(
        ItemPicker::Attach(*recordingDevicePicker), microphone->GetDevices());
    recordingDevicePickerControl->SelectItem(settings->MicProfile ? settings->MicProfile->Name.value_or("") : "");
    subscriptions.Add(recordingDevicePickerControl->Selection().Subscribe(
        [this](const std::string& deviceName) { settings->SetMicProfileName(deviceName); }));

    // 2. and 3. The languages that have translations; the translations follow the setting.
    languagePickerControl = std::make_unique<LabeledItemPickerControl<SystemLanguage>>(
        ItemPicker::Attach(*languagePicker), translationManager->GetTranslatedLanguages());
    languagePickerControl->SelectItem(settings->GetLanguage());
    subscriptions.Add(languagePickerControl->Selection().Subscribe(
        [this](const SystemLanguage& language) { settings->SetLanguage(language); }));
    subscriptions.Add(ObserveEveryValueChanged([this] { return settings->GetLanguage(); },
                                               [this](const SystemLanguage& language) {
                                                   translationManager->SetCurrentLanguage(language);
                                                   translationManager->ReloadTranslationsAndUpdateScene();
                                               }));

    // 4. and 5. Developer mode.
    devModePickerControl = std::make_unique<BoolPickerControl>(ItemPicker::Attach(*devModePicker));
    devModePickerControl->SelectItem(settings->IsDevModeEnabled);
    subscriptions.Add(devModePickerControl->Selection().Subscribe(
        [this](const bool& isEnabled) { settings->IsDevModeEnabled = isEnabled; }));
    subscriptions.Add(
        ObserveEveryValueChanged([this] { return settings->IsDevModeEnabled; }, std::move(onDevModeEnabledChanged)));

    // 6. The network settings panel, created and wired in one step.
    networkConfigControl = injector->CreateAndInject<NetworkConfigControl>();
    // A game address that does not resolve is said in the panel, not only in the log.
    subscriptions.Add(ObserveEveryValueChanged(
        [this] {
            return clientSideConnectRequestManager->GetGameAddressProblem().has_value()
                       ? GameAddressUtils::Normalize(settings->GameAddress)
                       : std::string();
        },
        [this](const std::string& unreachableGameAddress) {
            networkConfigControl->SetUnreachableGameAddress(
                unreachableGameAddress.empty() ? std::nullopt : std::optional<std::string>(unreachableGameAddress));
        }));

    UpdateVersionInfoText(versionPropertiesResourcePath);

    // 7. and 8. Hidden at first; opened by the menu button, closed by its two close buttons and by
    // the back action.
    placement = new MenuOverlayPlacement(*menuOverlay, [this] { return leftOffsetInPercent; });
    HideMenu();
    subscriptions.Add(ElementExtensions::RegisterCallbackButtonTriggered(*showMenuButton, [this] { ShowMenu(); }));
    subscriptions.Add(
        ElementExtensions::RegisterCallbackButtonTriggered(*hiddenCloseMenuButton, [this] { HideMenu(); }));
    subscriptions.Add(ElementExtensions::RegisterCallbackButtonTriggered(*closeMenuButton, [this] { HideMenu(); }));
    InputAction& back = InputManager::Instance().GetInputAction(R::InputActions::vocarix_back);
    subscriptions.Add(back.SubscribePerformed(10, [this, &back](const InputActionContext& context) {
        if (context.IsPressedButton() && IsMenuShown()) {
            HideMenu();
            back.CancelNotifyForThisFrame();
        }
    }));
}

void MainMenuControl::ShowMenu() {
    leftOffsetInPercent = 0;
    menuOverlay->setEnabled(true);
    placement->SetCoveredScreenEnabled(false);
    placement->Place();
    closeMenuButton->setFocus();
}

void MainMenuControl::HideMenu() {
    leftOffsetInPercent = 100;
    // First the screen takes the keyboard again, then the focus can go back to the menu button.
    placement->SetCoveredScreenEnabled(true);
    const QWidget* focused = menuOverlay->window()->focusWidget();
    if (focused != nullptr && menuOverlay->isAncestorOf(focused)) {
        showMenuButton->setFocus();
    }
    // Out of view the menu is also out of the keyboard's reach: Tab must not walk into choices
    // nobody can see, where a key press would change a setting unnoticed.
    menuOverlay->setEnabled(false);
    placement->Place();
}

void MainMenuControl::UpdateVersionInfoText(const std::string& versionPropertiesResourcePath) {
    PropertiesFileParser::Properties properties;
    try {
        properties = PropertiesFileParser::ParseText(LayoutDocument::ReadTextFile(versionPropertiesResourcePath));
    } catch (const std::exception& exception) {
        Console::LogException(exception);
    }
    auto value = [&](const char* key) {
        const auto found = properties.find(key);
        return found == properties.end() ? std::string() : found->second;
    };
    semanticVersionText->setText(
        QString::fromStdString(TranslationManager::GetTranslation(R::Messages::version, "value", value("release"))));
    commitHashText->setText(QString::fromStdString(TranslationManager::GetTranslation(
        R::Messages::commit, "value", WithLineBreakOpportunities(value("commit_hash")))));
    buildTimeStampText->setText(Engine::IsDevelopmentBuild()
                                    ? QString::fromStdString(TranslationManager::GetTranslation(
                                          R::Messages::buildTimeStamp, "value", value("build_timestamp")))
                                    : QString());
}

void MainMenuControl::UpdateTranslation() {
    recordingDeviceLabel->setText(
        QString::fromStdString(TranslationManager::GetTranslation(R::Messages::options_recording_title)));
    languageLabel->setText(QString::fromStdString(TranslationManager::GetTranslation(R::Messages::language)));
    devModeLabel->setText(QString::fromStdString(TranslationManager::GetTranslation(R::Messages::devMode)));
    closeMenuButton->setText(QString::fromStdString(TranslationManager::GetTranslation(R::Messages::back)));
    if (recordingDevicePickerControl) {
        recordingDevicePickerControl->UpdateLabelText();
    }
    if (languagePickerControl) {
        languagePickerControl->UpdateLabelText();
    }
    if (networkConfigControl) {
        networkConfigControl->UpdateTranslation();
    }
}

}  // namespace vocarix
