#pragma once

#include "engine/behavior.h"
#include "ui/color.h"
#include "ui/widget.h"
#include "ui/window_parts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace bm {
class CityScene;
class Node;
class Scene;
}  // namespace bm

namespace bm::ui {

class WindowManager;

inline constexpr std::size_t kStyleSlotCount = static_cast<std::size_t>(StyleSlot::AccentColorText) + 1;

// The screen's four ways up. On the desktop the window's aspect gives it: taller than wide is
// Portrait, otherwise LandscapeLeft.
enum class ScreenOrientation : std::uint8_t { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The looks the player can choose; the automatic one follows the operating system's night mode.
enum class Theme : std::int32_t { WhiteMode = 0, DarkMode = 1, AutomaticMode = 2 };

inline constexpr std::string_view kAccentColorSetting = "accentColor";
inline constexpr std::string_view kDeveloperSetting = "developer";

// A text style: one colour per corner (top left, top right, bottom left, bottom right).
struct TextGradient {
    Color topLeft;
    Color topRight;
    Color bottomLeft;
    Color bottomRight;
    friend bool operator==(const TextGradient&, const TextGradient&) = default;
};

// "#RRGGBB" or "#RRGGBBAA" (either case); none for anything else.
std::optional<Color> ParseColorCode(std::string_view text);
// "#RRGGBBAA", upper case.
std::string ColorCode(Color color);
// Each channel, opacity included, at `t` between a and b.
Color Mix(Color a, Color b, float t);

// The city's look: the ten style slots every themed element takes its colours from, the two
// palettes they are filled from, the chosen theme and the accent colour. One per city, found
// through the scene's services.
class UserInterfaceManager final : public Behavior {
public:
    static constexpr double kOperatingSystemCheckSeconds = 1.0;
    static constexpr double kScreenRotationCheckSeconds = 0.5;

    UserInterfaceManager(CityScene& scene, const WindowManager& windows);
    ~UserInterfaceManager() override;

    void Start() override;
    // Every window and dialog in the container takes the slots' colours (see RestyleWindows).
    void Update(double deltaSeconds) override;

    Theme SelectedTheme() const { return selectedTheme; }
    // Chooses and applies the theme; a value outside the three looks shows the white one.
    void SetSelectedTheme(std::int32_t theme);
    void OnSwitchMode();
    // Fills the slots from the white or the dark palette; any other value changes nothing.
    void UpdateUserInterface(std::int32_t theme);
    // The operating system's night mode; no answer or a failing one counts as light.
    bool IsDarkModeOS();
    // With the automatic theme: follows the night mode once no window is open.
    void CheckOperatingSystemThemeChanged();
    // Black on light accents (0.3 R + 0.59 G + 0.11 B above 0.64), white otherwise.
    static Color GetBestForegroundColorForAccentColor(Color accent);
    static void SetSingleGradient(TextGradient& style, Color color);
    // Refreshes the accent slots from the look that is showing.
    void OnNewAccentColor();
    // The dark look's accent: halfway between the white look's accent and black.
    void SetDarkAccentColor();
    // The accent the player chose (stored as "accentColor"), restyling at once.
    void SetAccentColor(Color accent);
    // Whether the look that is showing is the dark one.
    bool ShowsDarkLook() const;

    static UserInterfaceManager* FindUserInterfaceManager(Scene& scene);

    // Every 0.5 s: while a window is open the screen may not turn and the orientation the
    // menu was built for still counts; with none open it may, and the screen's orientation is
    // taken. A change rebuilds the menu (OnScreenRotated).
    void CheckScreenRotated();
    // Whether the screen may turn by itself (all four ways, or none).
    void SetAutoScreenRotation(bool enable) { autoScreenRotation = enable; }
    // The menu is rebuilt, closed, in the layout of the new orientation (never under a window).
    void OnScreenRotated();
    // The orientation of the device's screen now; none without device facts.
    std::optional<ScreenOrientation> ScreenOrientationNow() const;

    ScreenOrientation currentScreenOrientation = ScreenOrientation::Portrait;
    ScreenOrientation previousScreenOrientation = ScreenOrientation::Portrait;
    bool autoScreenRotation = true;

    // Writes every slot's colour into the interface's themed widgets (windows, dialogs, strips,
    // panels and the menu: everything on the canvas). A themed widget whose colour was set by
    // the game since (a warning, a highlight) keeps it and leaves its slot. Allocates nothing.
    void RestyleWindows();
    // The colour a slot holds now (a text style's plain colour for the four text slots).
    Color SlotColor(StyleSlot slot) const;

    // The accent of the window templates, "#2973D9FF".
    Color defaultAccentColor = WhiteLook::Accent();

    // Slots.
    Color windowBackground;
    Color buttonBackground;
    Color buttonForeground;
    Color textEdit;
    Color accentColorMaterial;
    Color accentColorForegroundMaterial;
    TextGradient headerGradient;
    TextGradient textBodyGradient;
    TextGradient buttonTextGradient;
    TextGradient accentColorTextGradient;

    // Palettes.
    Color windowBackgroundColorWhite = WhiteLook::WindowBackground();
    Color buttonBackgroundColorWhite = WhiteLook::ButtonBackground();
    Color buttonForegroundColorWhite = WhiteLook::ButtonForeground();
    Color headerColorWhite = WhiteLook::Header();
    Color textBodyColorWhite = WhiteLook::TextBody();
    Color textEditColorWhite = WhiteLook::TextEdit();
    Color accentColorWhite;
    Color windowBackgroundColorDark = {0.12f, 0.12f, 0.14f, 1.0f};
    Color buttonBackgroundColorDark = {0.18f, 0.18f, 0.21f, 1.0f};
    Color buttonForegroundColorDark = {0.93f, 0.93f, 0.94f, 1.0f};
    Color headerColorDark = {0.96f, 0.96f, 0.97f, 1.0f};
    Color textBodyColorDark = {0.85f, 0.85f, 0.87f, 1.0f};
    Color textEditColorDark = {0.22f, 0.22f, 0.25f, 1.0f};
    Color accentColorDark;

    Theme selectedTheme = Theme::WhiteMode;
    bool darkMode = false;

private:
    void Restyle(Node& node);

    CityScene& scene_;
    const WindowManager& windows_;
    // The colour each slot last gave the widgets (by StyleSlot value).
    std::array<Color, kStyleSlotCount> applied_{};
    std::set<std::string, std::less<>> loggedFailures_;
};

}  // namespace bm::ui
