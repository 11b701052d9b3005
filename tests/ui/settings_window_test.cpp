// The settings window over a launched city, the look it chooses (themes, accent colour, the
// night mode) and the credits' way into the developer window.
#include "cityview/city_view_persistence_hooks.h"
#include "localization/translation_manager.h"
#include "engine/game_error.h"
#include "platform/input.h"
#include "platform/night_mode.h"
#include "saving/save_keys.h"
#include "ui/building_list_view_behavior.h"
#include "ui/colors.h"
#include "ui/credits_window.h"
#include "ui/main_menu.h"
#include "ui/window_parts.h"
#include "ui/settings_window.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/user_interface_manager.h"

#include "first_launch_fixture.h"
#include "support/translation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace bm::ui {
namespace {

// The tolerance absorbs float rounding in mixing and parsing, yet is far below one step of an
// eight-bit channel, 1/255 or about 0.004, so a colour that is off by a single step still fails.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

// Starts the city the way the game does: the city view's hooks, a night-mode answer, input.
struct LookWorld : test::FirstLaunchWorld {
    // The scene is destroyed first, while the registered hooks, night mode and input are still
    // alive. By default these members would go before the inherited scene.
    ~LookWorld() {
        scene.reset();
        hooks.reset();
    }
    // Applies whatever look is stored, so a test that wants a particular theme or accent has to
    // write the settings before calling this.
    void Launch() {
        StoreCity();
        CityScene& city = Create(Plots());
        hooks = std::make_unique<CityViewPersistenceHooks>(city);
        city.GetServices().Register<PersistenceHooks>(hooks.get());
        city.GetServices().Register<DeviceInfo>(&device);
        city.GetServices().Register<NightMode>(&night);
        city.GetServices().Register<InputState>(&input);
        city.Persistence().loadOnStart = true;
        Frames(2);
    }
    FixedNightMode night{false};
    InputState input;
    std::unique_ptr<CityViewPersistenceHooks> hooks;
};

// The look world as a test fixture. LookWorld itself stays free of the test base, so that the
// table of stored looks can build a fresh one for each row.
struct SettingsWindowTest : ::testing::Test, LookWorld {
    // A failed assertion here only leaves this helper. The test is marked as failed but carries on
    // with its next line.
    void OpenSettings() {
        Interface().OpenSettingsWindow();
        Frames(2);
        ASSERT_TRUE(Shown(kSettingsWindowName));
    }
    UserInterfaceManager& Manager() { return *UserInterfaceManager::FindUserInterfaceManager(City()); }
    // Closes from the top until there is nothing left to close, then gives the windows 2 s, 20
    // frames of 0.1 s, to slide out and be gone.
    void CloseEverything() {
        while (Interface().Windows().CloseTopmostWindow()) {
        }
        Frames(20);
    }
    TwoChoiceDialogBehavior* Dialog() {
        for (Node* node : Driver().OpenWindows()) {
            if (auto* dialog = node->GetBehavior<TwoChoiceDialogBehavior>()) return dialog;
        }
        return nullptr;
    }

};

TEST_F(SettingsWindowTest, TogglesShowAndWriteTheSettingsRecord) {
    Launch();
    // Set after the launch, so that the window is tested against known values and not against what
    // the load produced. The three fields are in the order music, environment sounds, automatic
    // upgrade.
    Persistence().settingsProperties = SettingsProperties{false, true, false};
    OpenSettings();
    auto& music = static_cast<Toggle&>(Driver().Get(kSettingsWindowName, "toggleMusic"));
    auto& sounds = static_cast<Toggle&>(Driver().Get(kSettingsWindowName, "toggleEnvironmentSounds"));
    auto& upgrade = static_cast<Toggle&>(Driver().Get(kSettingsWindowName, "toggleAutoUpgrade"));
    EXPECT_FALSE(music.IsOn());
    EXPECT_TRUE(sounds.IsOn());
    EXPECT_FALSE(upgrade.IsOn());
    // Nothing was written by showing the values.
    EXPECT_EQ(*Persistence().settingsProperties, (SettingsProperties{false, true, false}));

    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "toggleMusic"));
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "toggleEnvironmentSounds"));
    // Usable without a chief executive.
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "toggleAutoUpgrade"));
    EXPECT_EQ(*Persistence().settingsProperties, (SettingsProperties{true, false, true}));
    // No community link is configured: the button cannot be used.
    EXPECT_FALSE(Driver().Click(kSettingsWindowName, "buttonCommunity"));
}

// The choice is applied with a delay of 0.2 s. After one frame of 0.1 s the device still has level
// 2, and after three the new level has arrived and is stored.
TEST_F(SettingsWindowTest, QualityChoiceReachesTheDeviceAfterAFifthOfASecondAndIsKept) {
    Launch();
    OpenSettings();
    EXPECT_EQ(Driver().ReadText(kSettingsWindowName, "qualityDropdown"), "GraphicsLevel2");
    ASSERT_TRUE(Driver().SetValue(kSettingsWindowName, "qualityDropdown", 5));
    Frame(0.1);
    EXPECT_EQ(device.qualityLevel, 2);
    Frames(2, 0.1);
    EXPECT_EQ(device.qualityLevel, 5);
    // The fallback of -1 is not a level, so it tells a missing setting from a stored one.
    EXPECT_EQ(settings.GetInt(std::string(kQualityLevelSetting), -1), 5);
}

// The new theme applies at once, while the window closes and comes back by itself. Counted from
// the choice it is gone at 0.3 s, still gone at 0.6 s and back at 1.0 s, newly built in the dark
// look.
TEST_F(SettingsWindowTest, ChoosingAThemeClosesTheWindowReopensItHalfASecondLaterAndSavesIt) {
    Launch();
    OpenSettings();
    EXPECT_EQ(Driver().ReadText(kSettingsWindowName, "themeDropdown"), "WhiteMode");
    ASSERT_TRUE(Driver().SetValue(kSettingsWindowName, "themeDropdown", 1));
    Frames(3, 0.1);
    EXPECT_EQ(Manager().SelectedTheme(), Theme::DarkMode);
    EXPECT_TRUE(Near(Manager().windowBackground, Manager().windowBackgroundColorDark));
    EXPECT_FALSE(Shown(kSettingsWindowName));
    Frames(3, 0.1);
    EXPECT_FALSE(Shown(kSettingsWindowName));
    Frames(4, 0.1);
    EXPECT_TRUE(Shown(kSettingsWindowName));
    EXPECT_EQ(Driver().ReadText(kSettingsWindowName, "themeDropdown"), "DarkMode");
    // The reopened window wears the dark look.
    Node& window = *Driver().FindWindow(kSettingsWindowName);
    EXPECT_EQ(window.GetBehavior<Panel>()->color, Manager().windowBackgroundColorDark);
    EXPECT_EQ(static_cast<Text&>(Driver().Get(kSettingsWindowName, "textMusic")).color, Manager().textBodyColorDark);
    EXPECT_EQ(static_cast<Button&>(Driver().Get(kSettingsWindowName, "buttonCredits")).colors.normalColor,
              Manager().accentColorDark);
    // Losing the focus makes the game save, and the theme has to be in the settings by then.
    LoseFocus();
    EXPECT_EQ(settings.GetInt(std::string(kThemeSetting), -1), 1);
}

// A theme change has to repaint elements that already exist, outside the windows as well as
// inside, and must leave alone those whose colour the game has fixed.
TEST_F(SettingsWindowTest, TheLookReachesTheMenuAndTheStripsAndAWarningColourStays) {
    Launch();
    OpenSettings();
    auto& credits = static_cast<Button&>(Driver().Get(kSettingsWindowName, "buttonCredits"));
    // A colour the game gives a themed element (a warning) is its own from then on.
    Fixed(credits, Colors::ColorNegative());
    // The number is the position in the theme list: 0 is the white look, 1 the dark one, 2 the
    // automatic one. Set directly like this, the window stays open, so the reference to the
    // credits button remains good.
    Manager().SetSelectedTheme(1);
    Frame();
    Node& menu = Interface().GetMenu()->GetNode();
    EXPECT_EQ(menu.FindDescendant(kMenuButtonName)->GetBehavior<Button>()->colors.normalColor,
              Manager().accentColorDark);
    Node& strip = Interface().BuildingListPortrait().GetNode();
    EXPECT_EQ(strip.FindDescendant("Header")->GetBehavior<Panel>()->color, Manager().accentColorDark);
    EXPECT_EQ(credits.colors.normalColor, Colors::ColorNegative());
    EXPECT_EQ(static_cast<Text&>(Driver().Get(kSettingsWindowName, "textMusic")).color, Manager().textBodyColorDark);
    // And back, without a frame of the other look left anywhere.
    Manager().SetSelectedTheme(0);
    // One frame is all the repainting may take in either direction.
    Frame();
    EXPECT_EQ(menu.FindDescendant(kMenuButtonName)->GetBehavior<Button>()->colors.normalColor,
              Manager().accentColorWhite);
    EXPECT_EQ(Driver().FindWindow(kSettingsWindowName)->GetBehavior<Panel>()->color,
              Manager().windowBackgroundColorWhite);
}

// The night answer matters only for theme 2, which is why the first row has a night and still
// shows the white look. Theme numbers outside 0 to 2 fall back to white, and an accent that cannot
// be read falls back to the default without affecting the theme.
TEST(StoredLook, ThemeAndAccentAreAppliedAtLoadAndBadValuesFallBack) {
    struct Case {
        int storedTheme;
        bool night;
        std::string storedAccent;
        Theme selected;
        bool darkLook;
        bool defaultAccent;
    };
    const Case cases[] = {
        {0, true, "#FFFF00", Theme::WhiteMode, false, false},
        {1, false, "#FFFF00FF", Theme::DarkMode, true, false},
        {2, false, "#ffff00", Theme::AutomaticMode, false, false},
        {2, true, "#FFFF00", Theme::AutomaticMode, true, false},
        {7, true, "yellow", Theme::WhiteMode, false, true},
        {-1, false, "#FFFF0", Theme::WhiteMode, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedTheme);
        // A new world for each row, since the stored look is read while the city loads and an
        // earlier row's settings would carry over.
        LookWorld world;
        world.night.Set(c.night);
        world.settings.SetInt(std::string(kThemeSetting), c.storedTheme);
        world.settings.SetString(std::string(kAccentColorSetting), c.storedAccent);
        world.Launch();
        CityScene& city = world.City();
        UserInterfaceManager& manager = *UserInterfaceManager::FindUserInterfaceManager(city);
        EXPECT_EQ(manager.SelectedTheme(), c.selected);
        EXPECT_EQ(manager.ShowsDarkLook(), c.darkLook);
        EXPECT_TRUE(Near(manager.windowBackground,
                         c.darkLook ? manager.windowBackgroundColorDark : manager.windowBackgroundColorWhite));
        // The white accent is the stored colour itself, in either look. Only the accent in use is
        // darkened: yellow (1, 1, 0) becomes (0.5, 0.5, 0) when the dark look shows.
        const Color white = c.defaultAccent ? manager.defaultAccentColor : Color{1.0f, 1.0f, 0.0f, 1.0f};
        EXPECT_TRUE(Near(manager.accentColorWhite, white));
        EXPECT_TRUE(Near(manager.accentColorMaterial, c.darkLook ? Mix(white, Color::Black(), 0.5f) : white));
    }
}

// While a window is open the night answer is not acted on, even over 3 s of frames. It is taken up
// after the last window has closed, so the look does not change under a window in use.
TEST_F(SettingsWindowTest, AutomaticThemeFollowsTheNightOnlyOnceTheLastWindowCloses) {
    Launch();
    Manager().SetSelectedTheme(2);
    EXPECT_FALSE(Manager().ShowsDarkLook());
    OpenSettings();
    night.Set(true);
    Frames(30);
    EXPECT_FALSE(Manager().darkMode);
    EXPECT_TRUE(Near(Manager().windowBackground, Manager().windowBackgroundColorWhite));
    CloseEverything();
    Frames(12);
    EXPECT_TRUE(Manager().darkMode);
    EXPECT_TRUE(Near(Manager().windowBackground, Manager().windowBackgroundColorDark));
}

// An error from the night service must neither stop the frame nor choose the dark look. The
// service is asked again and again, so logging every failure would flood the log; a message is
// logged once, and again only when the cause differs.
TEST_F(SettingsWindowTest, AFailingNightAnswerCountsAsLightAndEachCauseIsLoggedOnce) {
    struct FailingNight final : NightMode {
        bool IsDarkMode() override {
            ++asked;
            // The first four calls fail with one cause and those from the fifth on with another.
            throw GameError(asked < 5 ? "no portal" : "bus gone");
        }
        int asked = 0;
    } failing;
    Launch();
    City().GetServices().Register<NightMode>(&failing);
    Manager().SetSelectedTheme(2);
    Frames(100);
    // More than eight calls mean that each cause came up at least four times, so a count of one in
    // the log really shows that repeats are left out.
    EXPECT_GT(failing.asked, 8);
    EXPECT_FALSE(Manager().ShowsDarkLook());
    EXPECT_EQ(logCapture->Count("no portal"), 1u);
    EXPECT_EQ(logCapture->Count("bus gone"), 1u);
}

// One picked colour feeds four things: the stored code, the dark accent, the caption colour and
// the buttons of windows already open. The picker starts from the accent in use, and reverting
// takes the same path with the default colour.
TEST_F(SettingsWindowTest, AccentColorPickedIsStoredAndTheDarkAccentIsItsHalfwayMixWithBlack) {
    Launch();
    OpenSettings();
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "buttonAccentColor"));
    Frames(2);
    ASSERT_TRUE(Shown(kSelectAccentColorWindowName));
    auto& picker = static_cast<ColorPicker&>(Driver().Get(kSelectAccentColorWindowName, "colorPalette"));
    EXPECT_TRUE(Near(picker.GetColor(), Manager().accentColorMaterial));
    picker.SetColor({1.0f, 1.0f, 0.0f, 0.5f});
    Frames(2);
    // The alpha of 0.5 is 127.5 of 255 and is rounded up to 128, hex 80.
    EXPECT_EQ(settings.GetString(std::string(kAccentColorSetting)), "#FFFF0080");
    // Black is opaque, so the alpha is mixed as well: halfway between 0.5 and 1 is 0.75.
    EXPECT_TRUE(Near(Manager().accentColorDark, {0.5f, 0.5f, 0.0f, 0.75f}));
    EXPECT_TRUE(Near(Manager().accentColorForegroundMaterial, Color::Black()));
    // Open windows follow in the next frame: accent buttons and their captions.
    auto& credits = static_cast<Button&>(Driver().Get(kSettingsWindowName, "buttonCredits"));
    EXPECT_TRUE(Near(credits.colors.normalColor, {1.0f, 1.0f, 0.0f, 0.5f}));
    EXPECT_EQ(credits.Caption()->color, Color::Black());
    ASSERT_TRUE(Driver().Click(kSelectAccentColorWindowName, "buttonRevert"));
    Frames(2);
    // Reverting stores the code of the default colour; it does not remove the setting.
    EXPECT_EQ(settings.GetString(std::string(kAccentColorSetting)), ColorCode(Manager().defaultAccentColor));
}

TEST_F(SettingsWindowTest, HoldingOnTheCreditsForTwoSecondsOpensTheDeveloperWindowAndLiftingEarlierResets) {
    Launch();
    OpenSettings();
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "buttonCredits"));
    Frames(2);
    ASSERT_TRUE(Shown(kCreditsWindowName));
    // The first frame that sees the button down only starts the count, so n frames of 0.1 s make a
    // hold of n - 1 tenths.
    input.mouseHeld[0] = true;
    Frames(20);  // held from the first of these frames for 1.9 s
    input.mouseHeld[0] = false;
    // One frame with the button up is needed for the release to be noticed. Without it the two
    // holds would run together and open the window too early.
    Frame();
    input.mouseHeld[0] = true;
    // Exactly 2.0 s is not yet enough; the frame after it opens the developer window and closes
    // the credits.
    Frames(21);  // 2.0 s
    EXPECT_FALSE(Shown(kDebugWindowName));
    Frame();
    EXPECT_TRUE(Shown(kDebugWindowName));
    EXPECT_FALSE(Shown(kCreditsWindowName));
    input.mouseHeld[0] = false;
}

TEST_F(SettingsWindowTest, KeyZOpensTheDeveloperWindowAtOnceWhoseCodeUnlocksForGood) {
    Launch();
    OpenSettings();
    Driver().Click(kSettingsWindowName, "buttonCredits");
    Frames(2);
    // The key works without any holding time: a single frame with it down is enough, and it is let
    // go before the next.
    input.keyHeld[static_cast<int>(InputKey::Z)] = true;
    Frame();
    input.keyHeld[static_cast<int>(InputKey::Z)] = false;
    Frame();
    ASSERT_TRUE(Shown(kDebugWindowName));
    Node& window = *Driver().FindWindow(kDebugWindowName);
    auto& debug = *window.GetBehavior<DebugWindowBehavior>();
    Node& hidden = *window.FindDescendant("Hidden");
    EXPECT_FALSE(hidden.IsActiveSelf());
    // No code is configured: nothing unlocks.
    debug.devCode->SetText("");
    debug.EnterDeveloperCode();
    EXPECT_EQ(settings.GetInt(std::string(kDeveloperSetting), 0), 0);
    settings.SetString(std::string(kDeveloperAccessCodeSetting), "31415926");
    // Differs from the configured code in its last digit only, so a comparison of just the
    // beginning would be caught.
    debug.devCode->SetText("31415927");
    debug.EnterDeveloperCode();
    EXPECT_EQ(settings.GetInt(std::string(kDeveloperSetting), 0), 0);
    debug.devCode->SetText("31415926");
    debug.EnterDeveloperCode();
    // Written to the settings, so the unlocking lasts beyond this window, and the hidden part
    // appears without reopening it.
    EXPECT_EQ(settings.GetInt(std::string(kDeveloperSetting), 0), 1);
    EXPECT_TRUE(hidden.IsActiveSelf());

    const std::int64_t before = MoneyNow();
    // The whole text has to be one whole number. A trailing letter, nothing at all, twenty digits,
    // which no 64-bit integer can hold, and a fraction are each refused and leave the money as it
    // was.
    for (const char* refused : {"12a", "", "99999999999999999999", "1.5"}) {
        debug.changeMoney->SetText(refused);
        debug.ChangeMoney();
        EXPECT_EQ(MoneyNow(), before) << refused;
    }
    // Negative amounts are accepted, and the field is emptied once an entry has been used.
    debug.changeMoney->SetText("-250");
    debug.ChangeMoney();
    EXPECT_EQ(MoneyNow(), -250);
    EXPECT_EQ(debug.changeMoney->GetText(), "");
}

// The reset goes by key: the theme, the accent colour, the developer flag and the desktop setting
// survive, and the other keys checked here are gone. It takes a confirmation, after which the only
// dialog left leads to quitting.
TEST_F(SettingsWindowTest, ResetKeepsTheLookDeveloperModeAndDesktopSettingsAndDeletesTheRest) {
    // All written before the launch, so that the city runs with them and the reset meets them as
    // settings of an earlier session.
    settings.SetInt("theme", 1);
    settings.SetString("accentColor", "#FFFF00FF");
    settings.SetInt("developer", 1);
    settings.SetFloat("desktop.interfaceScale", 1.25f);
    settings.SetString("unlockedAchievements", "Millionaire");
    settings.SetString("vehicleTrafficProperties", "[]");
    Launch();
    OpenSettings();
    ASSERT_TRUE(Driver().Click(kSettingsWindowName, "buttonResetProgress"));
    Frame();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(Driver().Click("TwoChoiceDialog", "buttonYes"));
    Frames(30);
    EXPECT_FALSE(Shown(kSettingsWindowName));
    TwoChoiceDialogBehavior* restart = Dialog();
    ASSERT_NE(restart, nullptr);
    auto* quit = restart->GetNode().FindDescendant("buttonUniversal");
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->GetBehavior<Button>()->Click());
    EXPECT_TRUE(hooks->QuitRequested());
    // Read after quitting was requested, so a save made on the way out must not have brought the
    // deleted keys back or lost the kept ones.
    EXPECT_EQ(settings.GetInt("theme"), 1);
    EXPECT_EQ(settings.GetString("accentColor"), "#FFFF00FF");
    EXPECT_EQ(settings.GetInt("developer"), 1);
    EXPECT_FLOAT_EQ(settings.GetFloat("desktop.interfaceScale"), 1.25f);
    EXPECT_FALSE(settings.HasKey("unlockedAchievements"));
    EXPECT_FALSE(settings.HasKey("vehicleTrafficProperties"));
    EXPECT_FALSE(settings.HasKey("firstVersionPlayed"));
}

// ------------------------------------------------------------------------------ the look alone

TEST(AccentForeground, LightAccentsGetBlackTextAndDarkOnesWhite) {
    // The choice depends on a weighted brightness and not on a plain average: yellow and blue are
    // both fully saturated, yet yellow counts 0.89 and blue 0.11. Black text is used only above
    // 0.64, so halved yellow, about 0.45, gets white.
    struct Case {
        Color accent;
        Color foreground;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 0.0f, 1.0f}, Color::Black()},   // yellow: 0.89
        {{0.0f, 0.0f, 1.0f, 1.0f}, Color::White()},   // blue: 0.11
        {{0.5f, 0.5f, 0.0f, 1.0f}, Color::White()},   // yellow halved, as the dark look shows it
        {Color::White(), Color::Black()},
        {{0.64f, 0.64f, 0.64f, 1.0f}, Color::White()},  // exactly 0.64 is not above
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserInterfaceManager::GetBestForegroundColorForAccentColor(c.accent), c.foreground)
            << ColorCode(c.accent);
    }
}

// Six digits mean an opaque colour, eight carry the alpha last, and either letter case is read.
// Anything else gives no value at all, so the caller decides on the fallback.
TEST(ColorCodes, ReadSixOrEightHexDigitsAndRefuseEverythingElse) {
    EXPECT_EQ(ParseColorCode("#FFFF00"), (Color{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(ParseColorCode("#ff000000"), (Color{1.0f, 0.0f, 0.0f, 0.0f}));
    // In turn these are empty, without the hash, too short, with a letter outside the hex digits,
    // too long, and with a space before or after, which is not trimmed.
    for (const char* bad : {"", "FFFF00", "#FFF", "#FFFF0G", "#FFFF00FF00", " #FFFF00", "#FFFF00 "}) {
        EXPECT_EQ(ParseColorCode(bad), std::nullopt) << bad;
    }
    // Writing uses eight digits in capitals even for an opaque colour. The green of 0.5 is 127.5
    // of 255 and is rounded up to hex 80.
    EXPECT_EQ(ColorCode({1.0f, 0.5f, 0.0f, 1.0f}), "#FF8000FF");
}

}  // namespace
}  // namespace bm::ui

namespace bm::ui {
namespace {

// The lines follow the columns of the table, one for each language. What the Arabic line shows
// depends on the language of the device, while the other lines stay the same.
TEST(TranslationAuthors, OneLinePerCreditedLanguageWithArabicAsTheTableShowsIt) {
    const std::string table = test::TableRow({"Key", "English", "German", "Arabic"}) +
                              test::TableRow({"TranslationAuthorship", "Team A", "Team B", "cba"});
    // In the expected text below, each bullet is a literal of its own because a hex escape takes
    // in every hex digit that follows: joined to "English", the E would become part of the last
    // escape.
    test::TranslationFixture english(table, "en-US");
    // The Arabic credit is drawn as the table keeps it (shaped, in drawing order), not turned
    // back into reading order, which a left-to-right renderer shows backwards.
    EXPECT_EQ(GetAllTranslationAuthors(*english.translations),
              "\xE2\x80\xA2" "English: Team A\n\xE2\x80\xA2" "German: Team B\n\xE2\x80\xA2" "Arabic: cba\n");
    test::TranslationFixture arabic(table, "ar-EG");
    const std::string lines = GetAllTranslationAuthors(*arabic.translations);
    // On an Arabic device the stored credit is replaced, so its letters must not appear.
    EXPECT_EQ(lines.find("Arabic: cba"), std::string::npos);
    // An Arabic device names the team in Arabic, shaped and ordered like its other texts.
    const std::string ownName = "فريق برايتميل";
    EXPECT_NE(lines.find("Arabic: " + arabic.translations->ToDrawingOrder(ownName)), std::string::npos);
    // The name in plain reading order must not appear either; only the form converted for drawing
    // is right.
    EXPECT_EQ(lines.find("Arabic: " + ownName), std::string::npos);
    EXPECT_NE(lines.find("German: Team B\n"), std::string::npos);
    // The table keeps what it stores.
    EXPECT_EQ(arabic.translations->GetTranslationDatabase().languages[2].FindTranslationObject("TranslationAuthorship")->text,
              "cba");
}

}  // namespace
}  // namespace bm::ui
