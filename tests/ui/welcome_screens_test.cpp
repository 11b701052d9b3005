// A first launch: the greeting, the founding page with its name checks and the world map, and
// what founding stores.
#include "cityview/interface_scale.h"
#include "ui/first_launch.h"
#include "ui/layout.h"
#include "ui/welcome_screens.h"

#include "first_launch_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bm::ui {
namespace {

// Adds shortcuts to the first-launch world for getting to the founding page and for tapping its
// map.
struct WelcomeTest : ::testing::Test, test::FirstLaunchWorld {
    WelcomeScreenManager& Manager() { return *WelcomeScreenManager::FindWelcomeManager(City()); }
    // Starts the city itself and clicks through the greeting, so a test calls it once and does not
    // call Start() before it.
    WelcomeScreen2Behavior& FoundingPage() {
        Start();
        Frames(10);
        Driver().Click(kWelcomeScreen1Name, "buttonContinue");
        Frames(10);
        Node* page = Driver().FindWindow(kWelcomeScreen2Name);
        // A fatal assertion can be used only in a function that returns void, so this one records
        // the failure and goes on.
        EXPECT_NE(page, nullptr);
        return *page->GetBehavior<WelcomeScreen2Behavior>();
    }
    void TapMap(Vec2 fraction) {
        auto* map = dynamic_cast<Button*>(Driver().Find(kWelcomeScreen2Name, "worldMap"));
        ASSERT_NE(map, nullptr);
        // The fraction runs from the lower left corner of the map widget, not of the picture
        // inside it. It must be set before Click(), which works with the stored point.
        map->pressPoint = fraction;
        map->Click();
    }
};

TEST_F(WelcomeTest, AFirstLaunchOpensTheGreetingThenTheFoundingPage) {
    Start();
    Frame();
    EXPECT_TRUE(Manager().WelcomeScreenRunning());
    EXPECT_TRUE(Shown(kWelcomeScreen1Name));
    // The camera stays locked while the pages are up; founding the city releases it.
    EXPECT_TRUE(Interface().Windows().GetCameraLock().locked);
    // Nothing else opens over the pages.
    EXPECT_EQ(Hub().Interface().Windows().OpenClickerWindow("Clicker"), nullptr);
    // Gives the greeting time to slide in before its button is clicked.
    Frames(10);
    ASSERT_TRUE(Driver().Click(kWelcomeScreen1Name, "buttonContinue"));
    Frames(10);
    EXPECT_FALSE(Shown(kWelcomeScreen1Name));
    // The page must be gone from the canvas altogether, not merely hidden.
    EXPECT_EQ(Driver().FindWindow(kWelcomeScreen1Name), nullptr);
    EXPECT_TRUE(Shown(kWelcomeScreen2Name));
    EXPECT_TRUE(Manager().WelcomeScreenRunning());
}

TEST_F(WelcomeTest, EnterContinuesWhereAContinueButtonShows) {
    Start();
    Frames(10);
    // The result says that a continue button was pressed, not that the page moved on: it is true
    // below for the refused name as well.
    EXPECT_TRUE(PressContinue(Interface()));
    Frames(10);
    EXPECT_TRUE(Shown(kWelcomeScreen2Name));
    // The founding page's continue refuses the empty name and stays.
    EXPECT_TRUE(PressContinue(Interface()));
    Frames(3);
    EXPECT_TRUE(Shown(kWelcomeScreen2Name));
    // With the founding page still open there is no clicker to tap, so the shortcut reports false.
    EXPECT_FALSE(TapClicker(Interface()));
}

TEST_F(WelcomeTest, APlayerWithACityMeetsNoWelcomePage) {
    // Must come before Start(), which decides from the stored city whether the greeting opens.
    StoreCity();
    Start();
    EXPECT_FALSE(Manager().WelcomeScreenRunning());
    EXPECT_EQ(Driver().FindWindow(kWelcomeScreen1Name), nullptr);
    EXPECT_FALSE(Interface().Windows().WindowOpened());
}

TEST_F(WelcomeTest, PagesSlideInFromTheRightAndFadeTheirTextsInOneAfterAnother) {
    Start();
    Frame();
    Node* page = Driver().FindWindow(kWelcomeScreen1Name);
    ASSERT_NE(page, nullptr);
    auto& behavior = *page->GetBehavior<WelcomeScreen1Behavior>();
    ASSERT_EQ(behavior.textToFadeIn.size(), 3u);
    // After a single frame the page is still more than 500 units to the right of its resting
    // place.
    EXPECT_GT(PivotPosition(*page).x, behavior.targetPos.x + 500.0f);
    EXPECT_EQ(behavior.textToFadeIn[0]->color.a, 0.0f);
    Frames(3);  // arrived after 0.25 s
    EXPECT_NEAR(PivotPosition(*page).x, behavior.targetPos.x, 1.0f);
    // The fades are staggered. Counted from the start, after 9 frames only the first text has
    // begun; after 21 frames the first is fully visible, the second is under way and the third has
    // not begun.
    Frames(5);
    EXPECT_GT(behavior.textToFadeIn[0]->color.a, 0.0f);
    EXPECT_EQ(behavior.textToFadeIn[1]->color.a, 0.0f);
    Frames(12);
    EXPECT_EQ(behavior.textToFadeIn[0]->color.a, 1.0f);
    EXPECT_GT(behavior.textToFadeIn[1]->color.a, 0.0f);
    EXPECT_EQ(behavior.textToFadeIn[2]->color.a, 0.0f);
}

TEST_F(WelcomeTest, RefusedNamesKeepThePageOpenWithTheInputMarked) {
    WelcomeScreen2Behavior& page = FoundingPage();
    // The refused names are an empty one, one of blanks and a tab only, one that contains
    // "breakJson", and one of 65 characters, which is too long.
    for (const std::string& name : {std::string(), std::string("   \t "), std::string("My breakJson city"),
                                   std::string(65, 'a')}) {
        SCOPED_TRACE(name);
        page.cityNameInput->SetText(name);
        // Cleared for every name, so that the mark checked below comes from this click and not
        // from the previous name.
        page.cityNameInput->invalid = false;
        ASSERT_TRUE(Driver().Click(kWelcomeScreen2Name, "buttonContinue"));
        Frames(3);
        EXPECT_TRUE(page.cityNameInput->invalid);
        EXPECT_TRUE(Shown(kWelcomeScreen2Name));
        // A refused name must leave nothing behind in the stored data.
        EXPECT_FALSE(Persistence().cityProperties.has_value());
    }
    // Typing clears the mark.
    Driver().Type(kWelcomeScreen2Name, "cityNameInput", "B");
    EXPECT_FALSE(page.cityNameInput->invalid);
}

TEST_F(WelcomeTest, FoundingStoresTheNameAsTypedWithThePlaceTappedLast) {
    WelcomeScreen2Behavior& page = FoundingPage();
    TapMap({0.1f, 0.3f});
    TapMap({0.5f, 0.5f});  // the second tap replaces the first
    // The map is 130 degrees wide, from -61.3 to 68.7, so its middle lies at -61.3 + 0.5 * 130 =
    // 3.7. The first tap at 0.1 would have given -48.3.
    EXPECT_NEAR(page.longitude, 3.7f, 1e-4f);
    EXPECT_NEAR(page.latitude, 15.0f, 1e-4f);
    Driver().Type(kWelcomeScreen2Name, "cityNameInput", "  Port Ellen ");
    // Read before the click: the stored date has to be the moment of founding, unaffected by the
    // frames that run afterwards.
    const std::int64_t foundedAt = clock.UnixSeconds();
    ASSERT_TRUE(Driver().Click(kWelcomeScreen2Name, "buttonContinue"));
    Frames(10);
    ASSERT_TRUE(Persistence().cityProperties.has_value());
    const CityProperties& city = *Persistence().cityProperties;
    // The blanks around the name are kept, although a name made of nothing but blanks is refused.
    EXPECT_EQ(city.name, "  Port Ellen ");
    EXPECT_NEAR(city.location.longitude, 3.7f, 1e-4f);
    EXPECT_NEAR(city.location.latitude, 15.0f, 1e-4f);
    EXPECT_EQ(city.foundingDate, foundedAt);
    // The user id is created together with the city; only its length is checked, not its content.
    EXPECT_EQ(city.userId.size(), kUserIdLength);
    EXPECT_FALSE(Manager().WelcomeScreenRunning());
    EXPECT_EQ(Driver().FindWindow(kWelcomeScreen2Name), nullptr);
    EXPECT_FALSE(Interface().Windows().GetCameraLock().locked);
}

// Every point of the map's picture is a place on Earth; taps beside it go to its edge.
TEST_F(WelcomeTest, TheMapPicturesPlacesAreAllOnEarth) {
    WelcomeScreen2Behavior& page = FoundingPage();
    struct Case {
        Vec2 press;
        float longitude;
        float latitude;
    };
    // The first two presses are opposite corners of the picture. The next two lie at the widget's
    // own corners, beyond the picture's lower and upper edge, and are pulled back to the same
    // places. The last is inside: -61.3 + 0.75 * 130 = 36.2.
    for (const Case& c : {Case{{0.0f, kWorldMapPictureBottom}, -61.3f, -90.0f}, Case{{1.0f, kWorldMapPictureTop}, 68.7f, 90.0f},
                          Case{{0.0f, 0.0f}, -61.3f, -90.0f}, Case{{1.0f, 1.0f}, 68.7f, 90.0f},
                          Case{{0.75f, 0.5f}, 36.2f, 15.0f}}) {
        TapMap(c.press);
        EXPECT_NEAR(page.longitude, c.longitude, 0.01f) << c.press.x << "," << c.press.y;
        EXPECT_NEAR(page.latitude, c.latitude, 0.01f) << c.press.x << "," << c.press.y;
    }
    // The pointer is showing once a place has been tapped.
    EXPECT_TRUE(page.mapPointer->enabled);
}

TEST_F(WelcomeTest, TheRandomStartIsAPlaceOnEarth) {
    WelcomeScreen2Behavior& page = FoundingPage();
    bool westOfMinus90Seen = false;
    // The start is random, so the limits are checked over many draws. Both coordinates stop one
    // degree short of their upper end, at 89 and 179.
    for (int draw = 0; draw < 2000; ++draw) {
        page.GenerateRandomLatLong();
        ASSERT_GE(page.latitude, -90.0f);
        ASSERT_LE(page.latitude, 89.0f);
        ASSERT_GE(page.longitude, -180.0f);
        ASSERT_LE(page.longitude, 179.0f);
        // Equal to its own floor means that the latitude is a whole number of degrees.
        ASSERT_EQ(page.latitude, std::floor(page.latitude));
        // Guards against longitudes drawn from the narrower range of the latitudes, which would
        // pass all the limits above. With an even spread a quarter of the draws lie west of -90,
        // so 2000 draws without one are practically impossible.
        westOfMinus90Seen = westOfMinus90Seen || page.longitude < -90.0f;
    }
    EXPECT_TRUE(westOfMinus90Seen);
}

}  // namespace
}  // namespace bm::ui

namespace bm::ui {
namespace {

// The founding page in portrait and landscape, from 800 × 600 up: every element inside the
// screen and none over another (the map counts as its picture).
TEST_F(WelcomeTest, TheFoundingPageFitsTheScreenInBothOrientations) {
    // One page serves all the sizes, so the test also covers a page that is already open when the
    // screen changes.
    FoundingPage();
    Node& page = *Driver().FindWindow(kWelcomeScreen2Name);
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}, std::pair{800, 600},
                                       std::pair{600, 800}, std::pair{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        device.screenWidth = width;
        device.screenHeight = height;
        // The interface needs frames to take over the new screen size; measuring at once would
        // still find the old layout.
        Frames(2);
        // All limits below are in canvas units, which the interface scale derives from the screen,
        // not in pixels.
        const Vec2 canvas = InterfaceCanvasSize(device);
        ASSERT_NEAR(SizeOf(Interface().Canvas()).x, canvas.x, 0.5f);
        const Rect pageRect = LocalRect(page);
        // Shifts a rectangle from the page's coordinates to those of the canvas, so that a page
        // out of place is noticed too.
        const auto onScreen = [&](Rect r) {
            return Rect{pageRect.x + r.x, pageRect.y + r.y, r.width, r.height};
        };
        std::vector<Rect> rects;
        for (std::string_view name : {"textTitle", "textFoundCity", "cityNameInput", "buttonContinue"}) {
            rects.push_back(onScreen(LocalRect(*page.FindDescendant(name))));
        }
        Node& map = *page.FindDescendant("worldMap");
        const Rect mapRect = LocalRect(map);
        const Rect picture = LocalRect(*map.FindChild("Picture"));
        // The picture is placed relative to the map and the map relative to the page, so both
        // offsets are added before the shift to the canvas.
        rects.push_back(onScreen({mapRect.x + picture.x, mapRect.y + picture.y, picture.width, picture.height}));
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            EXPECT_GE(r.x, -0.5f) << i;
            EXPECT_GE(r.y, -0.5f) << i;
            EXPECT_LE(r.x + r.width, canvas.x + 0.5f) << i;
            EXPECT_LE(r.y + r.height, canvas.y + 0.5f) << i;
            // Starts after i, so each pair is compared once and no element with itself.
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& o = rects[j];
                // Two rectangles are apart when one ends before the other begins on at least one
                // axis. The half unit forgives rounding: an element ending at 100 and a neighbor
                // starting at 99.8 still count as apart.
                const bool apart = r.x + r.width <= o.x + 0.5f || o.x + o.width <= r.x + 0.5f ||
                                   r.y + r.height <= o.y + 0.5f || o.y + o.height <= r.y + 0.5f;
                EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
        }
        // Keeps the layout from passing by shrinking the map until it is too small to tap.
        EXPECT_GE(picture.width, 300.0f);
    }
}

}  // namespace
}  // namespace bm::ui
