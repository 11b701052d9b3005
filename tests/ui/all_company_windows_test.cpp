// Every company, product, staff, balance and hiring window opened for one prepared city: each
// comes up, fills and logs no error.
#include "company_ui_fixture.h"

#include "engine/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bm {
namespace {

// Prepares one city with every kind of record the windows need, opens the windows one after
// another, and at the end looks for errors in the log. A window that opens but complains while
// filling therefore fails the test too.
TEST(AllCompanyWindowsTest, EveryWindowKindFillsForAPreparedCity) {
    test::CompanyUiCity city(16);
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse, 2);
    CompanyProperties& company = city.Found(warehouse, "Acme");
    Product& lamp = city.AddProduct(company, "Lamp", 4.0f, 12.0f, 2);
    lamp.stock = 40;
    BuildingProperties& factory = city.Join(BuildingType::Factory, company, lamp.productId, 10);
    BuildingProperties& shop = city.Join(BuildingType::Commercial, company, 0, 5);
    BuildingProperties& lab = city.Join(BuildingType::ResearchDepartment, company, lamp.productId);
    BuildingProperties& hq = city.Place(BuildingType::CompanyHQ, 1);
    city.Found(hq, "Helpers").demand = 12.0f;
    // A warehouse without a company, which is what the window for starting a company is opened on.
    BuildingProperties& unfounded = city.Place(BuildingType::Warehouse);
    BuildingProperties& loose = city.Place(BuildingType::Factory, 1, 5);  // no company yet
    BuildingProperties& home = city.Place(BuildingType::RealEstate, 2);
    home.tenants = 8.0f;
    city.Hire(4, 16000);
    // Gives the shop window a problem to show.
    shop.currentProblem = Problem{"1", ProblemType::ShopOutOfStock, "Out of stock", "No Lamp left"};
    // Lines logged while the city was being prepared must not count in the check at the end.
    city.world.logCapture->Clear();

    ui::WindowManager& windows = city.Windows();
    struct Opening {
        std::string window;
        std::function<void()> open;
        std::vector<std::string> tabs;
    };
    // The lambdas hold references and read the plot ids when they are called, so the building
    // records have to stay in place until the loop is done. FactoryWindow is listed twice on
    // purpose: once for a factory with a company and product, once for one without a company.
    const std::vector<Opening> openings{
        {"StartCompanyWindow", [&] { windows.OpenStartCompanyWindow(unfounded.plotId, false); }, {}},
        {"WarehouseWindow",
         [&] { windows.OpenWarehouseWindow(warehouse.plotId); },
         {"tabGeneral", "tabProducts", "tabInventory", "tabIncome"}},
        {"CompanyWindow", [&] { windows.OpenCompanyWindow(hq.plotId); }, {"tabGeneral", "tabManagement", "tabIncome"}},
        {"FactoryWindow", [&] { windows.OpenFactoryWindow(factory.plotId); }, {}},
        {"ShopWindow", [&] { windows.OpenShopWindow(shop.plotId); }, {}},
        {"SelectCompanyWindow", [&] { windows.OpenSelectCompanyWindow(loose.plotId); }, {}},
        {"FactoryWindow", [&] { windows.OpenFactoryWindow(loose.plotId); }, {}},
        {"ChangeProductWindow", [&] { windows.OpenChangeProductWindow(factory.plotId); }, {}},
        {"ResearchDepartmentWindow", [&] { windows.OpenResearchDepartmentWindow(lab.plotId); }, {}},
        {"FinancialBalanceWindow", [&] { windows.OpenFinancialBalanceWindow(); }, {}},
        {"HireCeoWindow", [&] { windows.OpenHireCeoWindow(); }, {}},
    };
    for (const Opening& opening : openings) {
        opening.open();
        city.Frames(3);
        // Stops the test at the first window that does not open, since the clicks on its tabs
        // would have nothing to act on.
        ASSERT_NE(city.OpenWindow(opening.window), nullptr) << opening.window;
        for (const std::string& tab : opening.tabs) city.Click(opening.window, tab);
        // Everything is closed before the next opening, so the second FactoryWindow cannot be
        // mistaken for the first.
        city.CloseAll();
    }
    // The two product windows open over the warehouse window.
    windows.OpenWarehouseWindow(warehouse.plotId);
    city.Frame();
    city.Click("WarehouseWindow", "tabProducts");
    city.Click("WarehouseWindow", "buttonAdd");
    city.Frame();
    EXPECT_NE(city.OpenWindow("AddProductWindow"), nullptr);
    EXPECT_NE(city.Driver().Find("AddProductWindow", "ProductPresetsList"), nullptr);
    city.Click("AddProductWindow", "buttonClose");
    city.Frames(3);
    // Lamp is the company's only product, so it is the first row, and the edit window has to come
    // up with its name.
    city.Click("WarehouseWindow", "Row0");
    city.Frame();
    EXPECT_EQ(city.Read("EditProductWindow", "inputName"), "Lamp");
    city.CloseAll();

    // The line's own text is the failure message, so a failed run tells which error was logged.
    for (const LogLine& line : city.world.logCapture->Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

}  // namespace
}  // namespace bm
