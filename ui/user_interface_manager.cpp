/*
 * Keeps the city's colours in step with the theme, the accent and the system's night mode, and has
 * the menu rebuilt when the screen's orientation changes. Theme and accent changes only fill the
 * style slots; each Update then walks the canvas and copies the slots into the widgets. The colour
 * each slot last gave out is remembered, which tells a widget still following its slot from one
 * the game has coloured. Two repeating checks poll the night mode and the orientation, and both
 * hold their changes back while a window is open.
 */
#include "ui/user_interface_manager.h"

#include "cityview/city_scene.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "platform/device_info.h"
#include "platform/night_mode.h"
#include "platform/save_store.h"
#include "ui/city_interface.h"
#include "ui/controls.h"
#include "ui/widget.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace bm::ui {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Clamping keeps each channel within two hex digits, which ColorCode's buffer counts on. 0.5 gives
// 127.5, rounded to 128, written as 80.
int Channel(float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> ParseColorCode(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Opacity starts at 1, so the seven-character form yields an opaque colour.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Both accepted lengths are odd, so text[i + 1] stays in range. In "#2973D9" the first pair
    // gives 2 * 16 + 9 = 41, a red of about 0.16.
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const auto high = HexDigit(text[i]);
        const auto low = HexDigit(text[i + 1]);
        if (!high || !low) return std::nullopt;
        channels[channel] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string ColorCode(Color color) {
    // Room for "#", eight digits and the terminating null.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b),
                  Channel(color.a));
    return text;
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

UserInterfaceManager::UserInterfaceManager(CityScene& scene, const WindowManager& windows)
    : scene_(scene),
      windows_(windows) {
    // Seeded with the colours widgets start with, so the first restyling recognises untouched
    // widgets as following their slots.
    for (std::size_t slot = 0; slot < kStyleSlotCount; ++slot) applied_[slot] = StartColor(static_cast<StyleSlot>(slot));
    scene_.GetServices().Register<UserInterfaceManager>(this);
    const std::string key(kAccentColorSetting);
    accentColorWhite = defaultAccentColor;
    if (scene_.GetSettingsStore().HasKey(key)) {
        // A stored value that does not parse falls back to the default accent, just as a missing
        // one does.
        accentColorWhite = ParseColorCode(scene_.GetSettingsStore().GetString(key)).value_or(defaultAccentColor);
    }
    // The dark accent derives from the white one, so it comes after the setting is read and before
    // the slots are filled. The white look stands until a theme is selected.
    SetDarkAccentColor();
    UpdateUserInterface(static_cast<std::int32_t>(Theme::WhiteMode));
}

// Takes the pointer back out of the services, so lookups made later don't reach a destroyed
// manager.
UserInterfaceManager::~UserInterfaceManager() { scene_.GetServices().Unregister<UserInterfaceManager>(this); }

void UserInterfaceManager::Start() {
    // Both values are set together, so the first check does not mistake the starting orientation
    // for a turn. Without device facts both stay at Portrait.
    if (const auto now = ScreenOrientationNow()) currentScreenOrientation = previousScreenOrientation = *now;
    scene_.GetScheduler().Repeat(&GetNode(), 0.0, kOperatingSystemCheckSeconds,
                                 [this] { CheckOperatingSystemThemeChanged(); });
    scene_.GetScheduler().Repeat(&GetNode(), 0.0, kScreenRotationCheckSeconds, [this] { CheckScreenRotated(); });
}

std::optional<ScreenOrientation> UserInterfaceManager::ScreenOrientationNow() const {
    const auto* device = scene_.GetServices().Find<DeviceInfo>();
    if (device == nullptr) return std::nullopt;
    return device->Portrait() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void UserInterfaceManager::CheckScreenRotated() {
    if (windows_.WindowOpened()) {
        SetAutoScreenRotation(false);
    } else {
        SetAutoScreenRotation(true);
        if (const auto now = ScreenOrientationNow()) currentScreenOrientation = *now;
    }
    // A turn made under an open window is not lost: the current value is frozen meanwhile, and the
    // first check after closing sees the difference. Portrait before and landscape after gives one
    // rebuild.
    if (currentScreenOrientation == previousScreenOrientation) return;
    OnScreenRotated();
    previousScreenOrientation = currentScreenOrientation;
}

void UserInterfaceManager::OnScreenRotated() {
    if (windows_.WindowOpened()) return;
    if (auto* interface = scene_.GetServices().Find<CityInterface>()) interface->ReloadMenu();
}

void UserInterfaceManager::Update(double /*deltaSeconds*/) { RestyleWindows(); }

void UserInterfaceManager::RestyleWindows() {
    // Starting one level above the window container also reaches the menu and strips beside it; a
    // container without a parent is walked alone.
    Node* canvas = windows_.Container().Parent();
    Restyle(canvas != nullptr ? *canvas : windows_.Container());
    // Updated only after the walk, which compares widgets with the previous colours. Done earlier,
    // widgets still showing the old theme would look recoloured by the game and leave their slots.
    // Slot 0 is None and is skipped.
    for (std::size_t slot = 1; slot < kStyleSlotCount; ++slot) applied_[slot] = SlotColor(static_cast<StyleSlot>(slot));
}

void UserInterfaceManager::Restyle(Node& node) {
    if (node.IsDestroyed()) return;
    // Every interface node carries one widget.
    if (auto* widget = node.GetBehavior<Widget>(); widget != nullptr && widget->style != StyleSlot::None) {
        if (Color* color = StyledColor(*widget)) {
            const auto slot = static_cast<std::size_t>(widget->style);
            // The first test catches widgets styled by an earlier pass, the second those newly
            // built with their starting colour. A label turned red matches neither, unless red is
            // one of those two colours.
            if (*color == applied_[slot] || *color == StartColor(widget->style)) {
                *color = SlotColor(widget->style);
            } else {
                // The game gave it a colour of its own (a warning, a highlight): that stays.
                widget->style = StyleSlot::None;
            }
        }
    }
    for (const auto& child : node.Children()) Restyle(*child);
}

Color UserInterfaceManager::SlotColor(StyleSlot slot) const {
    switch (slot) {
    case StyleSlot::None: break;
    case StyleSlot::WindowBackground: return windowBackground;
    case StyleSlot::ButtonBackground: return buttonBackground;
    case StyleSlot::ButtonForeground: return buttonForeground;
    case StyleSlot::TextEdit: return textEdit;
    case StyleSlot::AccentColor: return accentColorMaterial;
    case StyleSlot::AccentColorForeground: return accentColorForegroundMaterial;
    // Text slots can answer with one corner because SetSingleGradient gives all four the same
    // colour.
    case StyleSlot::Header: return headerGradient.topLeft;
    case StyleSlot::TextBody: return textBodyGradient.topLeft;
    case StyleSlot::ButtonText: return buttonTextGradient.topLeft;
    case StyleSlot::AccentColorText: return accentColorTextGradient.topLeft;
    }
    return Color::White();
}

void UserInterfaceManager::SetSelectedTheme(std::int32_t theme) {
    // An unknown stored value shows the white look and is what the list preselects.
    selectedTheme = theme >= 0 && theme <= 2 ? static_cast<Theme>(theme) : Theme::WhiteMode;
    OnSwitchMode();
}

void UserInterfaceManager::OnSwitchMode() {
    if (selectedTheme != Theme::AutomaticMode) {
        UpdateUserInterface(static_cast<std::int32_t>(selectedTheme));
        return;
    }
    // Remembered for the periodic check, which switches only when the system's answer differs from
    // it. A fixed theme leaves it untouched, so it says nothing about the look then.
    darkMode = IsDarkModeOS();
    UpdateUserInterface(static_cast<std::int32_t>(darkMode ? Theme::DarkMode : Theme::WhiteMode));
}

void UserInterfaceManager::UpdateUserInterface(std::int32_t theme) {
    // AutomaticMode is 2 and is turned away here; OnSwitchMode has to resolve it to white or dark
    // first.
    if (theme != 0 && theme != 1) return;
    const bool dark = theme == 1;
    const Color accent = dark ? accentColorDark : accentColorWhite;
    const Color foreground = GetBestForegroundColorForAccentColor(accent);
    accentColorMaterial = accent;
    accentColorForegroundMaterial = foreground;
    SetSingleGradient(accentColorTextGradient, foreground);
    windowBackground = dark ? windowBackgroundColorDark : windowBackgroundColorWhite;
    buttonBackground = dark ? buttonBackgroundColorDark : buttonBackgroundColorWhite;
    buttonForeground = dark ? buttonForegroundColorDark : buttonForegroundColorWhite;
    textEdit = dark ? textEditColorDark : textEditColorWhite;
    SetSingleGradient(headerGradient, dark ? headerColorDark : headerColorWhite);
    SetSingleGradient(textBodyGradient, dark ? textBodyColorDark : textBodyColorWhite);
    // Button text follows the slot filled just above, so that assignment has to come first.
    SetSingleGradient(buttonTextGradient, buttonForeground);
}

bool UserInterfaceManager::IsDarkModeOS() {
    NightMode* night = scene_.GetServices().Find<NightMode>();
    if (night == nullptr) return false;
    try {
        return night->IsDarkMode();
    } catch (const std::exception& error) {
        // Asked every second: each distinct failure is written once.
        if (loggedFailures_.insert(error.what()).second) {
            scene_.GetLog().Error("Asking for the night mode failed", error);
        }
        return false;
    }
}

void UserInterfaceManager::CheckOperatingSystemThemeChanged() {
    // The look never changes under an open window.
    if (windows_.WindowOpened()) return;
    if (selectedTheme != Theme::AutomaticMode) return;
    // A failed query counts as light, so it also takes an automatic dark look back to white.
    if (IsDarkModeOS() != darkMode) OnSwitchMode();
}

Color UserInterfaceManager::GetBestForegroundColorForAccentColor(Color accent) {
    // The weights add up to 1, so white scores 1, and opacity plays no part. "#2973D9" scores
    // about 0.41 and gets white text; pure yellow scores 0.89 and gets black.
    const float luminance = 0.3f * accent.r + 0.59f * accent.g + 0.11f * accent.b;
    return luminance > 0.64f ? Color::Black() : Color::White();
}

void UserInterfaceManager::SetSingleGradient(TextGradient& style, Color color) {
    style = {color, color, color, color};
}

bool UserInterfaceManager::ShowsDarkLook() const {
    return selectedTheme == Theme::DarkMode || (selectedTheme == Theme::AutomaticMode && darkMode);
}

void UserInterfaceManager::OnNewAccentColor() {
    // Only the accent slots are refilled, since the other slots don't depend on the accent.
    const Color accent = ShowsDarkLook() ? accentColorDark : accentColorWhite;
    const Color foreground = GetBestForegroundColorForAccentColor(accent);
    accentColorMaterial = accent;
    accentColorForegroundMaterial = foreground;
    SetSingleGradient(accentColorTextGradient, foreground);
}

void UserInterfaceManager::SetDarkAccentColor() { accentColorDark = Mix(accentColorWhite, Color::Black(), 0.5f); }

void UserInterfaceManager::SetAccentColor(Color accent) {
    accentColorWhite = accent;
    // Must precede OnNewAccentColor, which reads the dark accent when the dark look is showing.
    SetDarkAccentColor();
    OnNewAccentColor();
    // The white look's accent is what gets stored, even under the dark look; the constructor
    // derives the dark one from it again. Channels are rounded to steps of 1/255, so a reloaded
    // accent can differ slightly.
    scene_.GetSettingsStore().SetString(std::string(kAccentColorSetting), ColorCode(accent));
}

UserInterfaceManager* UserInterfaceManager::FindUserInterfaceManager(Scene& scene) {
    return scene.GetServices().Find<UserInterfaceManager>();
}

}  // namespace bm::ui
