// The building finder and the city window over a founded city.
#include "economy/company_properties.h"
#include "economy/math_utils.h"
#include "localization/translation_manager.h"
#include "platform/culture.h"
#include "ui/building_finder_window.h"
#include "ui/city_window.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/real_estate_window_behavior.h"

#include "first_launch_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm::ui {
namespace {

// A world with three placed buildings that differ in how the finder treats them: a home of variant
// 0, a shop owned by company 7, and a shop whose company 99 has no record.
struct FinderTest : ::testing::Test, test::FirstLaunchWorld {
    FinderTest() {
        StoreCity();
        Start();
        CompanyProperties acme;
        acme.id = 7;
        acme.name = "Acme";
        Persistence().AddCompanyProperties(acme);
        // The last argument is the variant; 0 here is what keeps this building out of the list.
        PlaceBuilding("Plot (1)", "ResidentialSuburbs", BuildingType::RealEstate, 1, 0).name = "Hidden Homes";
        PlaceBuilding("Plot (2)", "2_Shop", BuildingType::Commercial, 1, 1).name = "Corner Shop";
        Persistence().GetBuildingProperties("Plot (2)").companyId = 7;
        PlaceBuilding("Plot (3)", "2_Shop", BuildingType::Commercial, 1, 1).name = "Lost Shop";
        // No company with this id is ever added, so the lookup for the list name has to fail.
        Persistence().GetBuildingProperties("Plot (3)").companyId = 99;
        Frame();
    }
    BuildingFinderWindowBehavior& OpenFinder() {
        Interface().OpenBuildingFinderWindow();
        Frames(3);
        return *Driver().FindWindow(kBuildingFinderWindowName)->GetBehavior<BuildingFinderWindowBehavior>();
    }
    // Returns the shown names in order and checks the layout on the way: row i lies 60 times i
    // below the first, so a third row would be 120 lower. With no rows the loop does not run and
    // the first element is not touched.
    std::vector<std::string> Rows(const BuildingFinderWindowBehavior& finder) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < finder.itemsInScene.size(); ++i) {
            const Node* row = finder.itemsInScene[i];
            EXPECT_EQ(row->Name(), "Row" + std::to_string(i));
            EXPECT_NEAR(PivotPosition(*row).y, PivotPosition(*finder.itemsInScene[0]).y - 60.0f * static_cast<float>(i),
                        0.01f);
            names.push_back(row->GetBehavior<BuildingFinderItemBehavior>()->name->GetText());
        }
        return names;
    }
};

TEST_F(FinderTest, ListsEveryBuildingByItsListNameAndSearchesWithoutTheSpaces) {
    BuildingFinderWindowBehavior& finder = OpenFinder();
    // Records of variant 0 are left out of the hub's list; a shop whose company is gone shows
    // its own name.
    EXPECT_EQ(Rows(finder), (std::vector<std::string>{"Corner Shop(Acme)", "Lost Shop"}));
    // Two rows of 60 each.
    EXPECT_NEAR(Height(*finder.content), 120.0f, 0.01f);
    EXPECT_TRUE(Logged(LogLevel::Error, "CompanyPropertiesNotFoundException"));

    struct Case {
        std::string search;
        std::vector<std::string> rows;
    };
    // "SHOP" shows that case is ignored, and " lost" that a leading space does no harm. "corner
    // shop" finds nothing, because spaces are dropped from the search text but not from the names.
    // "acme" finds nothing, because the company in brackets is not searched. The empty text brings
    // back the full list, which also shows that earlier searches leave nothing behind.
    for (const Case& c : {Case{"SHOP", {"Corner Shop(Acme)", "Lost Shop"}}, Case{" lost", {"Lost Shop"}},
                          Case{"corner shop", {}}, Case{"acme", {}}, Case{"", {"Corner Shop(Acme)", "Lost Shop"}}}) {
        SCOPED_TRACE(c.search);
        Driver().Type(kBuildingFinderWindowName, "searchBar", c.search);
        Frame();
        EXPECT_EQ(Rows(finder), c.rows);
        EXPECT_NEAR(Height(*finder.content), 60.0f * static_cast<float>(c.rows.size()), 0.01f);
    }
}

TEST_F(FinderTest, ARowClosesTheFinderAndOpensItsBuilding) {
    OpenFinder();
    ASSERT_TRUE(Driver().Click(kBuildingFinderWindowName, "Row0"));
    Frames(5);
    EXPECT_FALSE(Shown(kBuildingFinderWindowName));
    // Either outcome proves that the row reached its building: the real shop window, or the log
    // line written in its place.
    EXPECT_TRUE(Shown("ShopWindow") || Logged("Would open the shop window"));
}

// The city has no stock exchange, so that button must leave the finder open and log no opening.
// The clicker building exists without being placed here, so its button closes the finder and opens
// the window.
TEST_F(FinderTest, ShortcutsOpenTheirBuildingAndDoNothingWhenItIsMissing) {
    OpenFinder();
    ASSERT_TRUE(Driver().Click(kBuildingFinderWindowName, "buttonStockExchange"));
    Frames(3);
    EXPECT_TRUE(Shown(kBuildingFinderWindowName));
    EXPECT_FALSE(Logged("opened_stock_exchange_window"));
    ASSERT_TRUE(Driver().Click(kBuildingFinderWindowName, "buttonClickerBuilding"));
    Frames(3);
    EXPECT_FALSE(Shown(kBuildingFinderWindowName));
    EXPECT_TRUE(Shown(kClickerWindowName));
}

struct CityWindowTest : ::testing::Test, test::FirstLaunchWorld {
    CityWindowBehavior& OpenCity() {
        Interface().OpenCityWindow();
        Frames(3);
        return *Driver().FindWindow(kCityWindowName)->GetBehavior<CityWindowBehavior>();
    }
};

// Each case builds its own world, since the culture has to be in place before the city window
// fills.
TEST_F(CityWindowTest, ShowsTheCityAndItsFoundingDayInTheCulturesShortForm) {
    struct Case {
        const char* culture;
        const char* date;
    };
    // 2023-11-14 22:13:20 UTC: the UTC day, whatever the device's offset.
    for (const Case& c : {Case{"en-US", "11/14/2023"}, Case{"de-DE", "14.11.2023"}}) {
        SCOPED_TRACE(c.culture);
        scene.reset();
        // Five hours ahead, the local time would be 03:13:20 on 15 November. Expecting the 14th
        // therefore proves that the offset is not applied.
        clock.SetUtcOffset(5 * 3600);
        StoreCity("  Old Harbour");
        assets.SetOverride("Translation", "\"Key\",\"English\",\"German\"\n");
        Start();
        std::unique_ptr<Culture> culture = CreateCulture(c.culture, log);
        // Both are made after Start, because they take the running city, and before OpenCity, so
        // that the window is filled in this case's culture.
        TranslationManager translations(City(), *culture);
        MathUtils formatting(City());
        PlaceBuilding("Plot (2)", "2_Shop", BuildingType::Commercial, 1, 1);
        CityWindowBehavior& window = OpenCity();
        // The two leading spaces are kept, so the name is shown exactly as stored.
        EXPECT_EQ(window.textCityName->GetText(), "  Old Harbour");
        EXPECT_EQ(window.textFoundingDate->GetText(), c.date);
        // The clicker building and the shop.
        EXPECT_EQ(window.textBuildings->GetText(), "2");
        EXPECT_EQ(window.textInhabitants->GetText(), "0");
        // The window is closed and given frames to go while the translations and formatting still
        // exist; they are destroyed at the end of this pass, but the scene lives on until the next
        // one.
        window.CloseWindow();
        Frames(10);
        // The scene goes at the next case's start, after this case's translations and
        // formatting have left its services.
    }
}

TEST_F(CityWindowTest, RenamingTakesTheTypedNameAndRefusesTheListSeparator) {
    StoreCity();
    Start();
    CityWindowBehavior& window = OpenCity();
    ASSERT_TRUE(Driver().Click(kCityWindowName, "buttonEditCityName"));
    EXPECT_TRUE(window.inputFieldEditName->GetNode().IsActiveSelf());
    EXPECT_EQ(window.inputFieldEditName->GetText(), "Testville");
    // The word breakJson inside the name is what gets it refused. The confirmation returns false
    // and the stored name stays as it was.
    window.inputFieldEditName->SetText("my breakJson town");
    EXPECT_FALSE(window.ConfirmNameEdit());
    EXPECT_EQ(Persistence().cityProperties->name, "Testville");
    Driver().Type(kCityWindowName, "inputFieldEditName", "Newtown ");
    ASSERT_TRUE(Driver().Click(kCityWindowName, "buttonConfirmCityName"));
    // The trailing space is kept, so the name is not trimmed on its way to the save.
    EXPECT_EQ(Persistence().cityProperties->name, "Newtown ");
    EXPECT_EQ(window.textCityName->GetText(), "Newtown ");
    EXPECT_FALSE(window.inputFieldEditName->GetNode().IsActiveSelf());
}

TEST_F(CityWindowTest, TheTwoButtonsOpenTheBalanceAndTheChiefExecutiveBesideIt) {
    StoreCity();
    Start();
    OpenCity();
    Driver().Click(kCityWindowName, "buttonFinancialBalance");
    Driver().Click(kCityWindowName, "buttonManageCeo");
    Frames(3);
    // Both open beside the city window, which stays.
    std::vector<std::string> names;
    for (Node* window : Interface().Windows().GetOpenWindows()) names.push_back(window->Name());
    // The order matters in this comparison: the city window comes first, then the dark pane, then
    // the two windows in the order in which they were opened.
    EXPECT_EQ(names, (std::vector<std::string>{"CityWindow", "DarkPane", "FinancialBalanceWindow", "HireCeoWindow"}));
    EXPECT_TRUE(Shown(kCityWindowName));
}

}  // namespace
}  // namespace bm::ui
