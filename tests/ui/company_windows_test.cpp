// Founding companies and running a production company through its windows, as a player would.
#include "economy/company_operations.h"
#include "ui/company_windows.h"

#include "company_ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm {
namespace {

struct CompanyWindowsTest : ::testing::Test, test::CompanyUiCity {};

TEST_F(CompanyWindowsTest, FoundingRefusesBadNamesAndKeepsAWarehouseAsItIs) {
    BuildingProperties& first = Place(BuildingType::Warehouse, 1, 3);
    CompanyProperties* acme = FoundThroughWindow(first, "Acme");
    ASSERT_NE(acme, nullptr);
    EXPECT_EQ(acme->companyHqId, first.plotId);
    EXPECT_EQ(std::vector<int>({acme->price, acme->marketingBudget, acme->serviceQuality}), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(acme->demand, 0.0f);
    EXPECT_EQ(first.employees, 3) << "a warehouse keeps its employees";
    EXPECT_NE(OpenWindow("WarehouseWindow"), nullptr) << "founding opens the company's window once it is gone";
    CloseAll();

    BuildingProperties& second = Place(BuildingType::Warehouse);
    Windows().OpenStartCompanyWindow(second.plotId, false, false);
    Frame();
    for (const std::string refused : {"", "   ", "Acme", "Big breakJson Co"}) {
        Type("StartCompanyWindow", "inputName", refused);
        Click("StartCompanyWindow", "buttonStartCompany");
        EXPECT_TRUE(Invalid("StartCompanyWindow", "inputName")) << '"' << refused << '"';
        EXPECT_EQ(second.companyId, 0) << '"' << refused << '"';
        EXPECT_NE(OpenWindow("StartCompanyWindow"), nullptr);
    }
    const std::string longName(70, 'x');
    Type("StartCompanyWindow", "inputName", "acme");
    EXPECT_FALSE(Invalid("StartCompanyWindow", "inputName")) << "typing takes the mark away";
    Click("StartCompanyWindow", "buttonStartCompany");
    ASSERT_NE(second.companyId, 0) << "a name differing in case only is accepted";
    EXPECT_EQ(Persistence().GetCompanyProperties(second.companyId).name, "acme");

    // Cut like building names.
    BuildingProperties& third = Place(BuildingType::Warehouse);
    ASSERT_NE(FoundCompany(City(), third.plotId, longName).company, nullptr);
    EXPECT_EQ(Persistence().GetCompanyProperties(third.companyId).name, std::string(64, 'x'));
}

TEST_F(CompanyWindowsTest, AHeadquartersStartsWithItsServiceDefaults) {
    BuildingProperties& hq = Place(BuildingType::CompanyHQ, 1, 0);
    CompanyProperties* company = FoundThroughWindow(hq, "Helpers");
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(std::vector<int>({company->price, company->marketingBudget, company->serviceQuality}),
              std::vector<int>({7, 2, 4}));
    EXPECT_EQ(hq.employees, 1);
    EXPECT_NE(OpenWindow("CompanyWindow"), nullptr);
}

TEST_F(CompanyWindowsTest, FromBuildModeTheWindowGivesBuildModeBack) {
    BuildingProperties& home = Place(BuildingType::Warehouse);
    City().Hub().buildMode = true;
    Windows().OpenStartCompanyWindow(home.plotId, true, false);
    Frame();
    EXPECT_FALSE(City().Hub().buildMode);
    Click("StartCompanyWindow", "buttonClose");
    EXPECT_TRUE(City().Hub().buildMode);
    EXPECT_EQ(home.companyId, 0);
}

struct ProductWindowsTest : CompanyWindowsTest {
    ProductWindowsTest() {
        home = &Place(BuildingType::Warehouse);
        company = FoundThroughWindow(*home, "Acme");
        Click("WarehouseWindow", "tabProducts");
    }
    void OpenAdd(const std::string& name, const std::string& sale, const std::string& cost) {
        Click("WarehouseWindow", "buttonAdd");
        Frame();
        Type("AddProductWindow", "inputName", name);
        Type("AddProductWindow", "inputSalePrice", sale);
        Type("AddProductWindow", "inputProductionPrice", cost);
    }
    BuildingProperties* home = nullptr;
    CompanyProperties* company = nullptr;
};

TEST_F(ProductWindowsTest, APressAddsOneProductWithAbsolutePricesAtLevelOne) {
    OpenAdd("Lamp", "-12.5", "4");
    EXPECT_TRUE(Window<ui::CompanyWindowBehavior>("WarehouseWindow").CoverShown());
    // Two presses in a row: the second lands on the window sliding out.
    Driver().Click("AddProductWindow", "buttonAddProduct");
    Driver().Click("AddProductWindow", "buttonAddProduct");
    Frames(3);
    ASSERT_EQ(company->products.size(), 1u);
    const Product& lamp = company->products.front();
    EXPECT_EQ(lamp.nameId, "Lamp");
    EXPECT_EQ(lamp.salePrice, 12.5f);
    EXPECT_EQ(lamp.productionCost, 4.0f);
    EXPECT_EQ(lamp.developmentLevel, 1);
    EXPECT_FALSE(Window<ui::CompanyWindowBehavior>("WarehouseWindow").CoverShown());
    EXPECT_EQ(Read("WarehouseWindow", "Row0/textName"), "Lamp");
}

TEST_F(ProductWindowsTest, AnUnusablePriceMarksItsFieldAndAddsNothing) {
    struct Case {
        std::string name, sale, cost, marked;
    };
    for (const Case& c : std::vector<Case>{{"", "1", "1", "inputName"},
                                           {"Lamp", " ", "1", "inputSalePrice"},
                                           {"Lamp", "1", "", "inputProductionPrice"},
                                           {"Lamp", "abc", "1", "inputSalePrice"},
                                           {"Lamp", "1", "nan", "inputProductionPrice"},
                                           {"Lamp", "inf", "1", "inputSalePrice"},
                                           {"Lamp", "1e39", "1", "inputSalePrice"},
                                           {"Lamp breakJson", "1", "1", "inputName"}}) {
        OpenAdd(c.name, c.sale, c.cost);
        Click("AddProductWindow", "buttonAddProduct");
        EXPECT_TRUE(Invalid("AddProductWindow", c.marked)) << c.name << " " << c.sale << " " << c.cost;
        EXPECT_TRUE(company->products.empty());
        Click("AddProductWindow", "buttonClose");
        Frames(3);
    }
}

}  // namespace
}  // namespace bm
