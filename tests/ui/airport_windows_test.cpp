/*
 * Drives the airport windows as a player would, through clicks and typed text, and checks both
 * what they show and what reaches the saved fleet and the money. SetUp prepares the catalogue, the
 * model and the destination table first, then creates and launches the city, and last places the
 * airport and sets the money. Tests that need airplanes from the start add them to the persistence
 * before opening the airport window. Frames are run between steps so that windows can open, fill
 * or go before the next look at them.
 */
#include "ui/airport_windows.h"
#include "cityview/airport_behavior.h"
#include "features/airport_operations.h"
#include "platform/device_info.h"
#include "support/city_fixture.h"
#include "ui/city_interface.h"
#include "ui/layout.h"
#include "ui/ui_driver.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

using Model = AirplaneProperties::Model;
using Color = AirplaneProperties::ColorVariant;

// An airport with three stands, a small destination table and the city's interface.
class AirportWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddCatalogueEntry("1_Airport",
                                test::CatalogueEntryJson(1000, 1, BuildingType::Airport, {{1, {"B/Airport"}}}));
        world.AddBoxModel("B/Airport", 30, 30);
        std::string table = "Name;City;Country;Latitude;Longitude\n";
        // Gives 26 rows such as "A Field;Aville; Land;10;10", one for each letter and all at the
        // same coordinates. Z gets two more rows below, so that its order by distance can be
        // checked.
        for (char c = 'A'; c <= 'Z'; ++c)
            table += std::string(1, c) + " Field;" + std::string(1, c) + "ville; Land;10;10\n";
        table += "Zed Two;Zagreb; Croatia;45.7;16.1\nZed One;Zurich; Switzerland;47.46;8.55\n";
        world.assets.SetOverride("AirportDatabase", table);
        AirportPoints points;
        points.runways.push_back(
            {{{40, 0.2f, -10}, 270}, {{8, 0.2f, -10}, 270}, {{-100, 45, -10}, 90}, {{12, 0.2f, -10}, 90}});
        // Three stands at x = 0, 5 and 10. They are the 3 in "1/3" and the limit at which the
        // fleet counts as full.
        for (int i = 0; i < 3; ++i) points.parkingSpots.push_back({{5.0f * static_cast<float>(i), 0.2f, 0}, 180});
        world.Create(PlotLayouts{{test::MakePlot("Plot (1)", {0, 0, 0}, 40, 40)}, {}, std::move(points), {}});
        // The lowest quality; the search test relies on it for its limit of 20 rows.
        device.qualityLevel = 0;
        world.City().GetServices().Register<DeviceInfo>(&device);
        world.Launch();
        world.Persistence().cityProperties.emplace();
        // Longitude comes first here: 8.5 and 47.3 lie next to Zed One at latitude 47.46 and
        // longitude 8.55, which makes it the nearest destination.
        world.Persistence().cityProperties->location = {8.5f, 47.3f};
        world.PlaceBuilding("Plot (1)", "Airport", BuildingType::Airport);
        world.Money().SetMoney(1'000'000'000);
        Frame();
    }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.City().Frame(0.1);
    }
    // Made anew from the interface's canvas on each call; it keeps no state between steps that a
    // test would have to carry along.
    ui::UiDriver Driver() { return ui::UiDriver(world.Hub().Interface().Canvas()); }
    void OpenAirport() {
        world.Hub().OpenAirportWindow("Plot (1)", false);
        Frame(5);
    }
    std::vector<AirplaneProperties>& Fleet() { return world.Persistence().airplaneProperties; }

    test::CityWorld world;
    DeviceInfo device;
};

TEST_F(AirportWindowsTest, TheFleetListShrinksTheWindowToItsRows) {
    world.Persistence().AddAirplaneProperties(AirplaneProperties(1, "AB-100", Model::M1, Color::Green));
    OpenAirport();
    ui::UiDriver driver = Driver();
    EXPECT_EQ(driver.ReadText("AirportWindow", "textAirplaneCount"), "1/3");
    EXPECT_EQ(driver.ReadText("AirportWindow", "Row0/textName"), "AB-100");
    Node* list = driver.FindWindow("AirportWindow")->FindDescendant("AirplaneList");
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(ui::Height(*list), 60.0f) << "one row of the 200 the list may show";
    // Positions grow upwards, so a control below the top has a negative y and the sign is turned.
    // The expected 310 is 140 less than the 450 that a list of the full 200 would give.
    const float buttonsTop = -driver.FindWindow("AirportWindow")->FindDescendant("buttonBuyAirplane")->Ui().position.y;
    EXPECT_FLOAT_EQ(buttonsTop, 20.0f + 3 * 70.0f + 60.0f + 20.0f) << "the controls below moved up by 140";
}

TEST_F(AirportWindowsTest, BuyingWantsAModelAndALiveryAndRefusesAFullFleet) {
    OpenAirport();
    ASSERT_TRUE(Driver().Click("AirportWindow", "buttonBuyAirplane"));
    Frame(5);
    ui::UiDriver driver = Driver();
    EXPECT_FALSE(driver.Click("BuyAirplaneWindow", "buttonBuy")) << "nothing chosen yet";
    EXPECT_NE(driver.ReadText("BuyAirplaneWindow", "ModelItem_M1/textPrice").find('6'), std::string::npos)
        << "the first airplane at a tenth";
    ASSERT_TRUE(driver.Click("BuyAirplaneWindow", "ModelItem_M3"));
    Frame();
    EXPECT_FALSE(driver.Click("BuyAirplaneWindow", "buttonBuy")) << "a model, but no livery";
    EXPECT_EQ(driver.Find("BuyAirplaneWindow", "ColorItem_Red"), nullptr) << "M3 has no red";
    ASSERT_TRUE(driver.Click("BuyAirplaneWindow", "ColorItem_DarkBlue"));
    // Fetched before the purchase, because the direct call below has to reach the same window
    // while it is closing. No frame runs in between, so the window is still there.
    auto* buyWindow = driver.FindWindow("BuyAirplaneWindow")->GetBehavior<ui::BuyAirplaneWindow>();
    ASSERT_TRUE(driver.Click("BuyAirplaneWindow", "buttonBuy"));
    buyWindow->BuyAirplane();
    ASSERT_EQ(Fleet().size(), 1u) << "a second tap while the window goes buys nothing";
    EXPECT_EQ(Fleet()[0].model, Model::M3);
    EXPECT_EQ(Fleet()[0].colorVariant, Color::DarkBlue);
    // A single charge of 14,000,000 leaves 986,000,000; a second purchase would show here as well
    // as in the fleet size.
    EXPECT_EQ(world.Money().Money(), 1'000'000'000 - 14'000'000);
    Frame(10);
    EXPECT_NE(Driver().FindWindow("AirportWindow"), nullptr) << "the airport window is back";

    // With the airplane just bought these two fill the three stands, so the next purchase is
    // refused although there is plenty of money.
    world.Persistence().AddAirplaneProperties(AirplaneProperties(7, "AB-107", Model::M1, Color::Green));
    world.Persistence().AddAirplaneProperties(AirplaneProperties(8, "AB-108", Model::M1, Color::Green));
    EXPECT_EQ(BuyAirplane(world.City(), Model::M1, Color::Green), BuyAirplaneResult::FleetFull);
}

TEST_F(AirportWindowsTest, TheSelectionSaysWhenNoAirplaneIsOnTheGround) {
    AirplaneProperties flying(1, "AB-100", Model::M1, Color::Green);
    // Time left in the air keeps the airplane out of the selection, so the fleet has one airplane
    // but the window has no row.
    flying.flyingTimeLeft = 500;
    world.Persistence().AddAirplaneProperties(flying);
    OpenAirport();
    ASSERT_TRUE(Driver().Click("AirportWindow", "buttonScheduleFlight"));
    Frame(5);
    Node* window = Driver().FindWindow("SelectAirplaneWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->FindDescendant("textNoAirplaneTitle")->IsActiveInHierarchy());
    EXPECT_EQ(window->FindDescendant("Row0"), nullptr);
}

TEST_F(AirportWindowsTest, DestinationsByLetterWithWrapAroundAndBySearch) {
    world.Persistence().AddAirplaneProperties(AirplaneProperties(1, "AB-100", Model::M1, Color::Green));
    OpenAirport();
    ASSERT_TRUE(Driver().Click("AirportWindow", "buttonScheduleFlight"));
    Frame(5);
    ASSERT_TRUE(Driver().Click("SelectAirplaneWindow", "Row0"));
    Frame(5);
    ui::UiDriver driver = Driver();
    EXPECT_EQ(driver.ReadText("SelectDestinationWindow", "textLetter"), "A");
    EXPECT_EQ(driver.ReadText("SelectDestinationWindow", "Row0/textLocation"), "Aville, Land");
    // Going back from A wraps round to Z, and going forward from Z further down returns to A.
    ASSERT_TRUE(driver.Click("SelectDestinationWindow", "buttonPreviousLetter"));
    Frame();
    EXPECT_EQ(driver.ReadText("SelectDestinationWindow", "textLetter"), "Z");
    // Nearest first: Zurich, Zagreb, then the far Zville.
    EXPECT_EQ(driver.ReadText("SelectDestinationWindow", "Row0/textName"), "Zed One");
    EXPECT_EQ(driver.ReadText("SelectDestinationWindow", "Row1/textName"), "Zed Two");
    EXPECT_EQ(driver.ReadText("SelectDestinationWindow", "Row2/textName"), "Z Field");
    ASSERT_TRUE(driver.Click("SelectDestinationWindow", "buttonNextLetter"));
    Frame();
    EXPECT_EQ(driver.ReadText("SelectDestinationWindow", "textLetter"), "A");

    // Typed in capitals to show that case does not matter. All 26 "Field" names match, more than
    // the limit, so the rows end at Row19, counted from zero.
    ASSERT_TRUE(driver.Type("SelectDestinationWindow", "searchBar", "FIELD"));
    Frame();
    EXPECT_EQ(driver.ReadText("SelectDestinationWindow", "textLetter"), "");
    Node* window = driver.FindWindow("SelectDestinationWindow");
    EXPECT_NE(window->FindDescendant("Row19"), nullptr);
    EXPECT_EQ(window->FindDescendant("Row20"), nullptr) << "20 rows at the lowest graphics quality";

    auto* destinations = window->GetBehavior<ui::SelectDestinationWindow>();
    ASSERT_TRUE(driver.Click("SelectDestinationWindow", "Row0"));
    // Calls the window directly with another row while it is closing, as a quick second tap would.
    // The destination chosen first has to stay.
    destinations->SelectDestination(1);
    EXPECT_EQ(Fleet()[0].targetDestination, "A Field") << "the second tap schedules nothing";
    EXPECT_TRUE(world.Logged("Achievement unlocked: MrWorldwide"));
}

}  // namespace
}  // namespace bm
