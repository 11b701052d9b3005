/*
 * Builds the settings window and the accent colour window, and carries the player's choices to the
 * scene. The builders create the widgets under fixed names first and add the behaviors last; each
 * Start then finds its widgets by those names and attaches listeners. Switches write straight to
 * the scene's settings record, while quality, theme and accent colour go through the scheduler
 * after a short delay. InstallSettingsInterface has to run before the window can be opened by its
 * kind, because it registers the template.
 */
#include "ui/settings_window.h"

#include "cityview/city_scene.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "platform/browser.h"
#include "platform/config.h"
#include "platform/device_info.h"
#include "platform/save_store.h"
#include "saving/save_load_manager.h"
#include "saving/settings_properties.h"
#include "ui/city_interface.h"
#include "ui/clicker_window.h"
#include "ui/colors.h"
#include "ui/credits_window.h"
#include "ui/desktop_settings_section.h"
#include "cityview/desktop_settings.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/user_interface_manager.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <array>
#include <string>

namespace bm::ui {

namespace {

// Two columns with padding on both sides and between them fill the width: kHalf is (1040 - 60) / 2
// = 490, and 20 + 490 + 20 + 490 + 20 = 1040.
constexpr float kPadding = 20.0f;
constexpr float kRowHeight = 90.0f;
constexpr float kWidth = 1040.0f;
constexpr float kHalf = (kWidth - 3 * kPadding) / 2;
// Translation keys in the order of the theme numbers: the dropdown's index is passed to
// SetSelectedTheme as it is, and SelectedTheme is cast back to an index. Reordering the names
// would make the list show one theme and apply another.
constexpr std::array<std::string_view, 3> kThemeNames{"WhiteMode", "DarkMode", "AutomaticMode"};
inline constexpr std::string_view kCommunityService = "community_url";

// Null when no descendant has the name, so callers test the result before use. A name that differs
// between a builder and a Start therefore raises no error; the widget just stays unconnected.
template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

// Creates the record with its default values when there is none yet, so a mere read can bring it
// into being. Callers here fetch it again for each change instead of keeping the reference, which
// would dangle if the record were replaced.
SettingsProperties& Record(CityScene& scene) {
    auto& settings = scene.Persistence().settingsProperties;
    if (!settings) settings.emplace();
    return *settings;
}

// Without a GameConfig the link is empty; callers pass the result through IsWebAddress before
// using it.
std::string CommunityLink(CityScene& scene) {
    const auto* config = scene.GetServices().Find<GameConfig>();
    return config == nullptr ? std::string() : config->Service(kCommunityService);
}

// Rows from the top of the content, each kRowHeight + kPadding high.
struct Rows {
    // Positions count upwards from the bottom of the content, so height must be the full content
    // height. With 1120 for ten rows, row 0 has its bottom at 1120 - 110 = 1010 and its top at
    // 1100, leaving the padding above it; row 9 has its bottom at 20.
    Node& content;
    float height;
    int row = 0;
    Rect Left() const { return {kPadding, Bottom(), kHalf, kRowHeight}; }
    Rect Right() const { return {2 * kPadding + kHalf, Bottom(), kHalf, kRowHeight}; }
    Rect Whole() const { return {kPadding, Bottom(), kWidth - 2 * kPadding, kRowHeight}; }
    float Bottom() const { return height - static_cast<float>(row + 1) * (kRowHeight + kPadding); }
};

// The label takes the left column. The toggle is a square at the far end of the right one: x is
// 530 + 490 - 90 = 930, so it ends at 1020, one padding before the edge. Moves rows on by one, so
// the caller must not do it again.
void AddToggleRow(Rows& rows, std::string labelName, std::string label, std::string toggleName) {
    AddText(rows.content, std::move(labelName), rows.Left(), std::move(label));
    Rect right = rows.Right();
    right.x += right.width - kRowHeight;
    right.width = kRowHeight;
    AddWidget<Toggle>(rows.content, std::move(toggleName), right);
    ++rows.row;
}

}  // namespace

// ---------------------------------------------------------------------------- toggles

void GameplaySettingsBehavior::Start() {
    // Each toggle gets its value before its listener, so showing the record does not write back to
    // it. The listeners capture the window behavior by reference, not this object, so that
    // behavior must exist for as long as the toggles can report a change.
    const Node& node = GetNode();
    toggleMusic = Find<Toggle>(node, "toggleMusic");
    toggleEnvironmentSounds = Find<Toggle>(node, "toggleEnvironmentSounds");
    toggleAutoUpgrade = Find<Toggle>(node, "toggleAutoUpgrade");
    const SettingsProperties& record = Record(CityOf(*this));
    SettingsWindowBehavior& window = window_;
    if (toggleMusic != nullptr) {
        toggleMusic->SetIsOn(record.playMusic, false);
        toggleMusic->AddListener([&window](bool on) { window.PlayMusicChanged(on); });
    }
    if (toggleEnvironmentSounds != nullptr) {
        toggleEnvironmentSounds->SetIsOn(record.playEnvironmentSounds, false);
        toggleEnvironmentSounds->AddListener([&window](bool on) { window.PlayEnvironmentSoundsChanged(on); });
    }
    if (toggleAutoUpgrade != nullptr) {
        toggleAutoUpgrade->SetIsOn(record.autoUpgrade, false);
        toggleAutoUpgrade->AddListener([&window](bool on) { window.UpgradeBuildingsAutomatically(on); });
    }
}

// ---------------------------------------------------------------------------- settings window

void SettingsWindowBehavior::Start() {
    // Pointers and listeners are set before the base class's Start, so whatever that sets off
    // already finds them. A widget that is not there leaves its pointer null and is passed over
    // here and in the methods that use it.
    const Node& window = GetNode();
    productInformation = Find<Text>(window, "productInformation");
    qualityDropdown = Find<Dropdown>(window, "qualityDropdown");
    themeDropdown = Find<Dropdown>(window, "themeDropdown");
    autoUpgradeText = Find<Text>(window, "autoUpgradeText");
    autoUpgradeCheckbox = Find<Toggle>(window, "toggleAutoUpgrade");
    inputCode = Find<InputField>(window, "inputCode");
    buttonAccentColor = Find<Button>(window, "buttonAccentColor");
    buttonCredits = Find<Button>(window, "buttonCredits");
    buttonCommunity = Find<Button>(window, "buttonCommunity");
    buttonResetProgress = Find<Button>(window, "buttonResetProgress");
    // The index handed to the listener is ignored; SetQuality and SetTheme read the dropdown
    // themselves, after checking filling_.
    if (qualityDropdown != nullptr) qualityDropdown->AddListener([this](std::int32_t) { SetQuality(); });
    if (themeDropdown != nullptr) themeDropdown->AddListener([this](std::int32_t) { SetTheme(); });
    if (buttonAccentColor != nullptr) buttonAccentColor->AddListener([this] { OpenSelectAccentColorWindow(); });
    if (buttonCredits != nullptr) buttonCredits->AddListener([this] { OpenCredits(); });
    if (buttonCommunity != nullptr) {
        buttonCommunity->AddListener([this] { JoinDiscord(); });
        // Without a configured link there is nowhere to go.
        buttonCommunity->interactable = IsWebAddress(CommunityLink(scene_));
    }
    if (buttonResetProgress != nullptr) buttonResetProgress->AddListener([this] { ResetProgress(); });
    if (auto* submit = Find<Button>(window, "buttonSubmitCode")) submit->AddListener([this] { SubmitCode(); });
    BuildingWindowBehavior::Start();
}

// Runs after the base update on each frame, so a checkbox or label that was disabled or hidden in
// between is switched back on here.
void SettingsWindowBehavior::Update(double deltaSeconds) {
    BuildingWindowBehavior::Update(deltaSeconds);
    // The automatic upgrades can be switched with or without a chief executive.
    if (autoUpgradeCheckbox != nullptr) {
        autoUpgradeCheckbox->interactable = true;
        autoUpgradeCheckbox->GetNode().SetActive(true);
    }
    if (autoUpgradeText != nullptr) autoUpgradeText->GetNode().SetActive(true);
}

void SettingsWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    if (productInformation != nullptr) {
        // The translated text carries a placeholder with index 0, which takes the application
        // version.
        std::string text = Environment().Texts().Translate("ProductInformation");
        FillPlaceholderInPlace(text, scene_.ApplicationVersion(), 0);
        productInformation->SetText(std::move(text));
    }
    // While this is set, SetQuality and SetTheme return at once. A listener set off by refilling
    // the lists would otherwise count as a choice by the player, and a theme choice closes this
    // window.
    filling_ = true;
    InstantiateQualityDropdown();
    InstantiateThemeDropdown();
    filling_ = false;
}

void SettingsWindowBehavior::InstantiateQualityDropdown() {
    if (qualityDropdown == nullptr) return;
    // Cleared first, since the window can be filled more than once and the entries would pile up.
    // The option's index is the quality level itself, with keys from GraphicsLevel0 to
    // GraphicsLevel5.
    qualityDropdown->options.clear();
    for (std::int32_t level = 0; level < kQualityLevels; ++level) {
        qualityDropdown->options.push_back(Environment().Texts().Translate("GraphicsLevel" + std::to_string(level)));
    }
    const auto* device = scene_.GetServices().Find<DeviceInfo>();
    // Level 2 is shown when no device information is registered.
    qualityDropdown->SetValue(device != nullptr ? device->qualityLevel : 2, false);
}

void SettingsWindowBehavior::InstantiateThemeDropdown() {
    if (themeDropdown == nullptr) return;
    themeDropdown->options.clear();
    for (std::string_view name : kThemeNames) themeDropdown->options.push_back(Environment().Texts().Translate(name));
    const auto* manager = UserInterfaceManager::FindUserInterfaceManager(scene_);
    // Without an interface manager the first entry, WhiteMode, is shown.
    themeDropdown->SetValue(manager != nullptr ? static_cast<std::int32_t>(manager->SelectedTheme()) : 0, false);
}

// The level is read and clamped to 0 to 5 now, not when the delay ends. The delayed step captures
// only the scene and the level, so it uses nothing of this window.
void SettingsWindowBehavior::SetQuality() {
    if (filling_ || qualityDropdown == nullptr) return;
    const std::int32_t level = std::clamp(qualityDropdown->Value(), 0, kQualityLevels - 1);
    CityScene& scene = scene_;
    scene_.GetScheduler().Delay(&GetNode(), kChoiceDelaySeconds, [&scene, level] {
        // Where desktop settings are registered they take the level alone, and neither the device
        // information nor the settings store is written here. Otherwise the level goes to both:
        // the first is what the dropdown shows next time, the second keeps the choice.
        if (auto* desktop = scene.GetServices().Find<DesktopSettings>()) {
            desktop->SetQualityLevel(level);
            return;
        }
        if (auto* device = scene.GetServices().Find<DeviceInfo>()) device->qualityLevel = level;
        scene.GetSettingsStore().SetInt(std::string(kQualityLevelSetting), level);
    });
}

// Unlike the quality change, the delayed step uses this object, for the scene, the environment and
// the closing, so the behavior must still exist when it runs.
void SettingsWindowBehavior::SetTheme() {
    if (filling_ || themeDropdown == nullptr) return;
    const std::int32_t theme = themeDropdown->Value();
    scene_.GetScheduler().Delay(&GetNode(), kChoiceDelaySeconds, [this, theme] {
        if (auto* manager = UserInterfaceManager::FindUserInterfaceManager(scene_)) manager->SetSelectedTheme(theme);
        // The reopening is requested while this window is still open, and closing it is the last
        // step. The new window then builds its widgets with the new theme already selected.
        Environment().Windows().ReopenSettingsWindow();
        CloseWindow();
    });
}

// The dialog is a window of its own, so its answer may come after this one is gone. Both callbacks
// therefore hold a handle and test it before touching this object. The dialog's own handle is kept
// so that either answer can close it.
void SettingsWindowBehavior::ResetProgress() {
    const TextSource& texts = Environment().Texts();
    auto alive = Handle();
    confirmResetProgress =
        Environment()
            .Windows()
            .OpenTwoChoiceDialogWindow(
                texts.Translate("ResetProgressConfirmationTitle"), texts.Translate("ResetProgressConfirmationMessage"),
                texts.Translate("Yes"), texts.Translate("No"),
                [this, alive] {
                    if (alive) ConfirmReset();
                },
                [this, alive] {
                    if (alive) CancelReset();
                })
            .Handle();
}

// Both windows are told to close before the progress is reset. The dialog is fetched through its
// handle, which gives null if it has already gone.
void SettingsWindowBehavior::ConfirmReset() {
    CloseWindow();
    if (TwoChoiceDialogBehavior* dialog = confirmResetProgress.Get()) dialog->CloseWindow();
    scene_.Persistence().ResetProgress();
}

// Only the dialog closes; the settings window stays open and nothing is reset.
void SettingsWindowBehavior::CancelReset() {
    if (TwoChoiceDialogBehavior* dialog = confirmResetProgress.Get()) dialog->CloseWindow();
}

// The new window receives a handle to this one instead of a pointer, as either can be closed
// before the other.
void SettingsWindowBehavior::OpenSelectAccentColorWindow() {
    Node& window = BuildSelectAccentColorWindow(Environment().Windows().Container(), Environment());
    if (auto* accent = window.GetBehavior<SelectAccentColorWindowBehavior>()) accent->settingsWindowBehavior = Handle();
}

// The link is read and checked again on each click, while the button's interactable state was
// decided once in Start. Without a browser service the address is only logged.
void SettingsWindowBehavior::JoinDiscord() {
    const std::string link = CommunityLink(scene_);
    if (!IsWebAddress(link)) {
        scene_.GetLog().Info("No community link is configured");
        return;
    }
    if (auto* browser = scene_.GetServices().Find<Browser>()) {
        browser->OpenUrl(link);
    } else {
        scene_.GetLog().Info("Would open " + link);
    }
}

void SettingsWindowBehavior::OpenCredits() { BuildCreditsWindow(Environment().Windows().Container(), Environment()); }

// This and the two methods below change only the record in memory; they start no save.
void SettingsWindowBehavior::PlayMusicChanged(bool on) { Record(scene_).playMusic = on; }

void SettingsWindowBehavior::PlayEnvironmentSoundsChanged(bool on) { Record(scene_).playEnvironmentSounds = on; }

void SettingsWindowBehavior::UpgradeBuildingsAutomatically(bool on) { Record(scene_).autoUpgrade = on; }

// Widget names here must match those looked up in the two Start methods. Rows are placed from top
// to bottom, with rows.row as the cursor that must move on after each finished row.
Node& BuildSettingsWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kSettingsWindowName), texts.Translate("SettingsWindowTitle"));
    const bool desktop = CityOf(skeleton.scroll).GetServices().Find<DesktopSettings>() != nullptr;
    // The content height is fixed before any row is placed, because positions are measured from
    // it. A new row needs this count raised too, or the last rows can slip below the content's
    // lower edge.
    const int rowCount = 10 + (desktop ? kDesktopSettingsRows : 0);
    Rows rows{skeleton.content, static_cast<float>(rowCount) * (kRowHeight + kPadding) + kPadding};
    skeleton.content.Ui().size.y = rows.height;

    // The panel covers the whole content, so its rows use the same coordinates as the others. It
    // must not block input, because its area also spans the dropdowns and buttons outside it.
    Panel& gameplay = AddWidget<Panel>(skeleton.content, "GameplaySettings", {});
    gameplay.blocksInput = false;
    Stretch(gameplay.GetNode());
    Rows toggles{gameplay.GetNode(), rows.height};
    AddToggleRow(toggles, "textMusic", texts.Translate("PlayMusic"), "toggleMusic");
    AddToggleRow(toggles, "textEnvironmentSounds", texts.Translate("PlayEnvironmentSounds"), "toggleEnvironmentSounds");
    AddToggleRow(toggles, "autoUpgradeText", texts.Translate("UpgradeAutomatically"), "toggleAutoUpgrade");
    // The toggles were counted by their own cursor; taking it over makes the next row start below
    // them, at row 3.
    rows.row = toggles.row;

    AddText(skeleton.content, "textQuality", rows.Left(), texts.Translate("GraphicsQuality"));
    AddWidget<Dropdown>(skeleton.content, "qualityDropdown", rows.Right());
    ++rows.row;
    AddText(skeleton.content, "textTheme", rows.Left(), texts.Translate("Theme"));
    AddWidget<Dropdown>(skeleton.content, "themeDropdown", rows.Right());
    ++rows.row;
    // The section is given its upper edge: Bottom() plus one row and one padding equals height -
    // row * 110, so after five rows it starts 550 below the top. The cursor moves on only if the
    // section was really added.
    if (desktop && AddDesktopSettingsSection(skeleton.content, texts, rows.Bottom() + kRowHeight + kPadding, kWidth,
                                             kRowHeight, kPadding)) {
        rows.row += kDesktopSettingsRows;
    }
    AddTextButton(skeleton.content, "buttonAccentColor", rows.Left(), texts.Translate("AccentColor"));
    AddTextButton(skeleton.content, "buttonCredits", rows.Right(), texts.Translate("Credits"));
    ++rows.row;
    AddTextButton(skeleton.content, "buttonCommunity", rows.Left(), texts.Translate("Community"));
    Button& reset = AddTextButton(skeleton.content, "buttonResetProgress", rows.Right(),
                                  texts.Translate("ResetProgressConfirmationTitle"));
    Fixed(reset, Colors::ColorNegative());
    ++rows.row;
    InputField& code = AddWidget<InputField>(skeleton.content, "inputCode", rows.Left());
    code.placeholder = texts.Translate("EnterCode");
    AddTextButton(skeleton.content, "buttonSubmitCode", rows.Right(), texts.Translate("Okay"));
    ++rows.row;
    // Left empty here; FillUserInterface puts in the text with the version.
    AddText(skeleton.content, "productInformation", rows.Whole(), "", 24.0f, TextAlignment::MiddleCenter);

    CityScene& scene = CityOf(skeleton.scroll);
    // The window's behavior comes first, because the one for the switches takes a reference to it.
    auto& window = skeleton.window.AddBehavior<SettingsWindowBehavior>(scene, environment);
    gameplay.GetNode().AddBehavior<GameplaySettingsBehavior>(window);
    return skeleton.window;
}

// ---------------------------------------------------------------------------- accent colour

void SelectAccentColorWindowBehavior::Start() {
    // The current accent colour is put into the picker before the listener is attached, so opening
    // the window restyles nothing.
    colorPalette = Find<ColorPicker>(GetNode(), "colorPalette");
    if (const auto* manager = UserInterfaceManager::FindUserInterfaceManager(scene_);
        manager != nullptr && colorPalette != nullptr) {
        colorPalette->SetColor(manager->accentColorMaterial, false);
    }
    if (colorPalette != nullptr) colorPalette->AddListener([this](Color color) { ChangeAccentColor(color); });
    if (auto* revert = Find<Button>(GetNode(), "buttonRevert")) revert->AddListener([this] { RevertToOriginal(); });
    BuildingWindowBehavior::Start();
}

// Each reported colour schedules its own change and cancels none before it, so dragging across the
// picker can queue several. The step captures the scene and the colour, not this window.
void SelectAccentColorWindowBehavior::ChangeAccentColor(Color newColor) {
    CityScene& scene = scene_;
    scene_.GetScheduler().Delay(&GetNode(), kChangeDelaySeconds, [&scene, newColor] {
        if (auto* manager = UserInterfaceManager::FindUserInterfaceManager(scene)) manager->SetAccentColor(newColor);
    });
}

// The picker is set with its second argument false and the change is then made explicitly, so the
// colour takes the same delayed path as a choice and is applied even without a picker.
void SelectAccentColorWindowBehavior::RevertToOriginal() {
    if (const auto* manager = UserInterfaceManager::FindUserInterfaceManager(scene_)) {
        const Color original = manager->defaultAccentColor;
        if (colorPalette != nullptr) colorPalette->SetColor(original, false);
        ChangeAccentColor(original);
    }
}

Node& BuildSelectAccentColorWindow(Node& container, const WindowEnvironment& environment) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(kSelectAccentColorWindowName),
                                                  texts.Translate("AccentColor"));
    // The height is 600 + 90 + 60 = 750: the button spans 20 to 110, the picker 130 to 730, with
    // 20 left above.
    const float height = 600.0f + kRowHeight + 3 * kPadding;
    skeleton.content.Ui().size.y = height;
    AddWidget<ColorPicker>(skeleton.content, "colorPalette",
                           {kPadding, kRowHeight + 2 * kPadding, kWidth - 2 * kPadding, 600.0f});
    AddTextButton(skeleton.content, "buttonRevert", {kPadding, kPadding, kHalf, kRowHeight}, texts.Translate("Revert"));
    skeleton.window.AddBehavior<SelectAccentColorWindowBehavior>(CityOf(skeleton.scroll), environment);
    return skeleton.window;
}

// ---------------------------------------------------------------------------- installation

void InstallSettingsInterface(CityInterface& interface) {
    // Checked before anything is added, so a canvas in another kind of scene throws and leaves the
    // interface as it was.
    auto* scene = dynamic_cast<CityScene*>(&interface.Canvas().GetScene());
    if (scene == nullptr) throw GameError("The city's interface needs a city scene");
    interface.Canvas().AddBehavior<UserInterfaceManager>(*scene, interface.Windows());
    interface.Windows().RegisterTemplate(WindowKind::Settings, BuildSettingsWindow);
}

}  // namespace bm::ui
