/*
 * These tests drive the city's main menu at two levels: a menu built alone under a canvas node,
 * and the menu of a whole launched city whose screen changes shape. The first group sets the
 * device's screen size before creating the menu, then steps the scene frame by frame and compares
 * item positions with the menu button and with openedPosition. Item clicks end in a recording
 * target, so forwarded calls can be compared as strings. The second group changes the screen size,
 * runs some frames, and tells from the open flag and the number of menus whether the menu was
 * rebuilt.
 */
#include "ui/main_menu.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/user_interface_manager.h"

#include "city_ui_fixture.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace bm::ui {
namespace {

// Each call appends one word to a single list, so a comparison covers the order of calls as well
// as which ones came. The building list's entry also carries the orientation it was asked for.
class RecordingTarget final : public MenuTarget {
public:
    void OpenBuildingList(Menu&, bool landscape) override {
        calls.push_back(landscape ? "list:landscape" : "list:portrait");
    }
    void OpenCityWindow() override { calls.push_back("city"); }
    void OpenBuildingFinderWindow() override { calls.push_back("finder"); }
    void OpenSettingsWindow() override { calls.push_back("settings"); }
    void Share() override { calls.push_back("share"); }
    void OpenLeaderboards() override { calls.push_back("leaderboards"); }
    void OpenAchievements() override { calls.push_back("achievements"); }
    std::vector<std::string> calls;
};

struct MainMenuTest : ::testing::Test, test::UiFixture {
    MainMenuTest() {
        // Portrait is the default; a test that wants a new menu in landscape has to overwrite
        // these two values before it calls Create().
        device.screenWidth = 720;
        device.screenHeight = 1280;
        menuParent.Ui().size = canvas.Ui().size;
    }
    Menu& Create() {
        Menu& menu = InstantiateMenu(menuParent, target);
        // A frame of zero length gives the new menu its first frame without any animation time
        // passing.
        scene.Frame(0.0);
        return menu;
    }
    Vec2 Place(const Menu& menu, std::size_t item) const { return PivotPosition(*menu.items[item]); }
    Vec2 Home(const Menu& menu) const { return PivotPosition(*menu.menuButton); }
    // Allows 0.01 per axis, because a flight ends on interpolated floats that need not equal the
    // goal bit for bit.
    static bool Near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

    Node& menuParent = canvas.CreateChild("MenuParent");
    RecordingTarget target;
};

TEST_F(MainMenuTest, ANewMenuStartsClosedWithEveryItemOnTheMenuButton) {
    menuParent.CreateChild("Other");
    Menu& menu = Create();
    // "Other" was added first, so finding the menu at index 0 shows that it goes in front of its
    // siblings instead of at the end.
    EXPECT_EQ(&menuParent.Child(0), &menu.GetNode());
    ASSERT_EQ(menu.items.size(), 7u);
    EXPECT_EQ(menu.items[0]->Name(), "OpenBuildingList");
    EXPECT_FALSE(menu.open);
    for (std::size_t i = 0; i < menu.items.size(); ++i) EXPECT_TRUE(Near(Place(menu, i), Home(menu))) << i;
    // Portrait: the items fan out upwards.
    EXPECT_GT(menu.openedPosition[0].y, Home(menu).y);
    EXPECT_EQ(menu.openedPosition[0].x, Home(menu).x);
}

TEST_F(MainMenuTest, TheSharedTimerGrowsOncePerItemSoFlightsTakeAQuarterSecondOverTheItemCount) {
    Menu& menu = Create();
    menu.OnSelected();
    EXPECT_TRUE(menu.open);
    // One frame is 0.25 / 21, about 0.0119 s. With seven items each adding it to the one timer, a
    // frame moves the timer by about 0.083, so three frames reach 0.25.
    const double frame = 0.25 / 7.0 / 3.0;
    int frames = 0;
    // The cap of 100 turns an item that never arrives into a failed check below instead of an
    // endless loop.
    while (!Near(Place(menu, 0), menu.openedPosition[0]) && frames < 100) {
        scene.Frame(frame);
        ++frames;
    }
    // Every item moves while the timer has not reached 0.25: about 3 frames, not 21.
    EXPECT_LE(frames, 5);
    // The loop watched item 0 alone; one more frame gives the other six time to land.
    scene.Frame(frame);
    for (std::size_t i = 0; i < menu.items.size(); ++i) EXPECT_TRUE(Near(Place(menu, i), menu.openedPosition[i])) << i;
}

TEST_F(MainMenuTest, ASecondTapSendsTheItemsBackFromWhereTheyAre) {
    Menu& menu = Create();
    menu.OnSelected();
    scene.Frame(0.005);
    scene.Frame(0.005);
    const Vec2 midway = Place(menu, 3);
    // Two frames of 0.005 s over seven items bring the timer to 0.07 of 0.25, so item 3 is in
    // flight. Without these two checks the test could pass with an item that never left or had
    // already landed.
    ASSERT_NE(midway, Home(menu));
    ASSERT_NE(midway, menu.openedPosition[3]);
    menu.OnSelected();
    EXPECT_FALSE(menu.open);
    EXPECT_EQ(menu.originalPos[3], midway);
    EXPECT_EQ(menu.targetPos[3], Home(menu));
    for (int i = 0; i < 20; ++i) scene.Frame(0.1);
    EXPECT_TRUE(Near(Place(menu, 3), Home(menu)));
}

TEST_F(MainMenuTest, AtTheLowestQualityTheItemsJump) {
    SetQuality(0);
    Menu& menu = Create();
    menu.OpenMenu();
    // No frame runs between OpenMenu() and this check, so the positions must be set within the
    // call itself.
    for (std::size_t i = 0; i < menu.items.size(); ++i) EXPECT_TRUE(Near(Place(menu, i), menu.openedPosition[i])) << i;
    menu.CloseMenu();
    for (std::size_t i = 0; i < menu.items.size(); ++i) EXPECT_TRUE(Near(Place(menu, i), Home(menu))) << i;
}

TEST_F(MainMenuTest, ItemsForwardToTheCityViewAndTheBuildingPanelFollowsTheScreen) {
    Menu& menu = Create();
    SetQuality(0);
    menu.OpenMenu();
    for (std::string_view name : kMenuItemNames) {
        ASSERT_TRUE(menu.GetNode().FindChild(name)->GetBehavior<Button>()->Click()) << name;
    }
    EXPECT_EQ(target.calls, (std::vector<std::string>{"list:portrait", "city", "finder", "settings", "leaderboards",
                                                      "achievements", "share"}));
    device.screenWidth = 1280;
    device.screenHeight = 720;
    // The menu was built in portrait, yet the call reports landscape: the orientation is taken
    // from the screen when the list is opened, not when the menu is made.
    menu.OpenBuildingList();
    EXPECT_EQ(target.calls.back(), "list:landscape");
    menu.menuButton->GetBehavior<Button>()->Click();
    EXPECT_FALSE(menu.open);
}

TEST_F(MainMenuTest, ALandscapeScreenFansTheItemsSideways) {
    device.screenWidth = 1280;
    device.screenHeight = 720;
    Menu& menu = Create();
    // In landscape the items leave the button to the left at its own height, where portrait
    // changes only y.
    EXPECT_LT(menu.openedPosition[0].x, Home(menu).x);
    EXPECT_EQ(menu.openedPosition[0].y, Home(menu).y);
}

// The city's menu as the screen turns (on the desktop: the window's aspect crossing over).
struct TurningCity : test::CityUiWorld {
    // Looks the menu up anew on each call. A turn replaces the menu, so a reference kept across
    // one would point at the old object.
    Menu& CityMenu() { return *interface->GetMenu(); }
    int MenusUnderTheParent() {
        int menus = 0;
        for (const auto& child : interface->MenuParent().Children()) {
            // A destroyed node can still be among the children, so it is left out; otherwise a
            // rebuild could count as two menus.
            menus += !child->IsDestroyed() && child->GetBehavior<Menu>() != nullptr;
        }
        return menus;
    }
    void Turn(int width, int height) {
        device.screenWidth = width;
        device.screenHeight = height;
    }
};

TEST(MenuOnTurningTest, AnOpenMenuIsRebuiltClosedInTheNewLayoutWhenNoWindowIsOpen) {
    TurningCity city;
    city.Launch();
    city.CityMenu().OpenMenu();
    city.Frames(10);
    ASSERT_TRUE(city.CityMenu().open);
    // Copied by value, because the menu it comes from is gone after the turn.
    const float portraitFirstItemX = city.CityMenu().openedPosition[0].x;

    city.Turn(1280, 720);
    city.Frames(6);
    EXPECT_FALSE(city.CityMenu().open) << "rebuilt, so closed";
    EXPECT_EQ(city.MenusUnderTheParent(), 1);
    EXPECT_LT(city.CityMenu().openedPosition[0].x, portraitFirstItemX) << "the landscape fan goes sideways";

    // A change of size that keeps the aspect is no turn.
    city.CityMenu().OpenMenu();
    // 1280 by 720 and 1920 by 1080 are both 16:9. A rebuilt menu would be closed, so one that
    // stays open was left alone.
    city.Turn(1920, 1080);
    city.Frames(6);
    EXPECT_TRUE(city.CityMenu().open);
}

TEST(MenuOnTurningTest, ATurnWhileAWindowIsOpenWaitsForTheWindowsToClose) {
    TurningCity city;
    city.Launch();
    city.CityMenu().OpenMenu();
    Node& window = city.interface->WindowContainer().CreateChild("SomeWindow");
    city.Turn(1280, 720);
    city.Frames(10);
    EXPECT_TRUE(city.CityMenu().open) << "not rebuilt behind the window";
    auto& look = *UserInterfaceManager::FindUserInterfaceManager(city.City());
    EXPECT_FALSE(look.autoScreenRotation) << "the screen may not turn under a window";
    EXPECT_EQ(look.currentScreenOrientation, ScreenOrientation::Portrait) << "the menu's orientation still counts";
    // The screen size does not change again here: the window's going is what lets the postponed
    // rebuild happen.
    window.Destroy();
    city.Frames(6);
    EXPECT_FALSE(city.CityMenu().open);
    EXPECT_EQ(city.MenusUnderTheParent(), 1);
    EXPECT_TRUE(look.autoScreenRotation);
    EXPECT_EQ(look.previousScreenOrientation, ScreenOrientation::LandscapeLeft);
}

}  // namespace
}  // namespace bm::ui
