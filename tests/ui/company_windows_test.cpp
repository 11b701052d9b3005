// Founding companies and running a production company through its windows, as a player would.
#include "ui/company_windows.h"
#include "economy/company_operations.h"
#include "platform/input.h"
#include "ui/company_views.h"

#include "company_ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm {
namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with its own city of 12
// plots whose interface has already run one frame, and no company carries over from one test to
// the next.
struct CompanyWindowsTest : ::testing::Test, test::CompanyUiCity {};

TEST_F(CompanyWindowsTest, FoundingRefusesBadNamesAndKeepsAWarehouseAsItIs) {
    // The arguments of Place after the type are the level and the number of employees, here level
    // 1 and 3 employees. The 3 matters below, where founding must leave it alone.
    BuildingProperties& first = Place(BuildingType::Warehouse, 1, 3);
    CompanyProperties* acme = FoundThroughWindow(first, "Acme");
    ASSERT_NE(acme, nullptr);
    // A company points to its home by plot id, and the building points back by company id.
    // FoundThroughWindow relies on the second link to find the new company.
    EXPECT_EQ(acme->companyHqId, first.plotId);
    EXPECT_EQ(std::vector<int>({acme->price, acme->marketingBudget, acme->serviceQuality}),
              std::vector<int>({0, 0, 0}));
    EXPECT_EQ(acme->demand, 0.0f);
    EXPECT_EQ(first.employees, 3) << "a warehouse keeps its employees";
    EXPECT_NE(OpenWindow("WarehouseWindow"), nullptr) << "founding opens the company's window once it is gone";
    // Windows are looked up by name, so the first company's window is cleared away before the
    // second founding starts.
    CloseAll();

    BuildingProperties& second = Place(BuildingType::Warehouse);
    Windows().OpenStartCompanyWindow(second.plotId, false, false);
    Frame();
    // The same window serves all four rounds, because a refusal leaves it open. The names stand
    // for four separate rules: empty, blanks alone, already taken by the first company, and
    // containing the breakJson separator.
    for (const std::string refused : {"", "   ", "Acme", "Big breakJson Co"}) {
        Type("StartCompanyWindow", "inputName", refused);
        Click("StartCompanyWindow", "buttonStartCompany");
        EXPECT_TRUE(Invalid("StartCompanyWindow", "inputName")) << '"' << refused << '"';
        EXPECT_EQ(second.companyId, 0) << '"' << refused << '"';
        EXPECT_NE(OpenWindow("StartCompanyWindow"), nullptr);
    }
    const std::string longName(70, 'x');
    // The field still carries the mark of the last refused name at this point, so the next check
    // shows that typing clears it before the button is pressed again.
    Type("StartCompanyWindow", "inputName", "acme");
    EXPECT_FALSE(Invalid("StartCompanyWindow", "inputName")) << "typing takes the mark away";
    Click("StartCompanyWindow", "buttonStartCompany");
    ASSERT_NE(second.companyId, 0) << "a name differing in case only is accepted";
    EXPECT_EQ(Persistence().GetCompanyProperties(second.companyId).name, "acme");

    // Cut like building names.
    BuildingProperties& third = Place(BuildingType::Warehouse);
    // This founds directly and not through the window, so the cut cannot come from the input
    // field. 70 characters go in and 64 are stored.
    ASSERT_NE(FoundCompany(City(), third.plotId, longName).company, nullptr);
    EXPECT_EQ(Persistence().GetCompanyProperties(third.companyId).name, std::string(64, 'x'));
}

TEST_F(CompanyWindowsTest, RenamingACompanyRefusesTheSeparatorAndTakesAnyOtherName) {
    BuildingProperties& home = Place(BuildingType::Warehouse);
    CompanyProperties* company = FoundThroughWindow(home, "Acme");
    ASSERT_NE(company, nullptr);
    // Pressing edit loads the current name into the input, which is why the field can be read
    // before anything is typed.
    Click("WarehouseWindow", "buttonEditName");
    EXPECT_EQ(Driver().ReadText("WarehouseWindow", "changeName"), "Acme");
    Type("WarehouseWindow", "changeName", "Acme breakJson Ltd");
    Click("WarehouseWindow", "buttonConfirmNameEdit");
    // A refused rename keeps the edit open. The test types and confirms again further down without
    // pressing the edit button a second time.
    EXPECT_TRUE(Invalid("WarehouseWindow", "changeName"));
    EXPECT_EQ(company->name, "Acme");
    // No test of emptiness or uniqueness when renaming.
    Type("WarehouseWindow", "changeName", "");
    Click("WarehouseWindow", "buttonConfirmNameEdit");
    EXPECT_EQ(company->name, "");
    EXPECT_EQ(home.name, "Plot (1) building") << "the company is renamed, not its building";
}

TEST_F(CompanyWindowsTest, AHeadquartersStartsWithItsServiceDefaults) {
    BuildingProperties& hq = Place(BuildingType::CompanyHQ, 1, 0);
    CompanyProperties* company = FoundThroughWindow(hq, "Helpers");
    ASSERT_NE(company, nullptr);
    // The three values are price, marketing budget and service quality. A company founded on a
    // warehouse gets zeros in the same places, so the defaults depend on the type of the home
    // building.
    EXPECT_EQ(std::vector<int>({company->price, company->marketingBudget, company->serviceQuality}),
              std::vector<int>({7, 2, 4}));
    // The building was placed with 0 employees, so founding itself raised the number to 1. A
    // warehouse placed with 3 keeps 3.
    EXPECT_EQ(hq.employees, 1);
    EXPECT_NE(OpenWindow("CompanyWindow"), nullptr);
}

TEST_F(CompanyWindowsTest, FromBuildModeTheWindowGivesBuildModeBack) {
    BuildingProperties& home = Place(BuildingType::Warehouse);
    // Build mode is set by hand here, and the first flag passed to OpenStartCompanyWindow tells
    // the window that it was opened from there. The window switches the mode off while it is open
    // and restores it on closing.
    City().Hub().buildMode = true;
    Windows().OpenStartCompanyWindow(home.plotId, true, false);
    Frame();
    EXPECT_FALSE(City().Hub().buildMode);
    Click("StartCompanyWindow", "buttonClose");
    EXPECT_TRUE(City().Hub().buildMode);
    // Closing the window without pressing the start button founds nothing, so the building still
    // has company id 0.
    EXPECT_EQ(home.companyId, 0);
}

TEST_F(CompanyWindowsTest, EscClosesTheTopmostWindowThroughItsOwnClose) {
    BuildingProperties& home = Place(BuildingType::Warehouse);
    City().Hub().buildMode = true;
    Windows().OpenStartCompanyWindow(home.plotId, true, false);
    Frame();
    InputState input;
    // The city finds its input through the service registry. The object is local to this test and
    // the city outlives it, so it has to be unregistered before the test body ends.
    City().GetServices().Register<InputState>(&input);
    // Nothing here resets the flag after a frame, so the test sets it, runs one frame and clears
    // it. That makes it a single press.
    input.keyWentDown[static_cast<int>(InputKey::Escape)] = true;
    Frame();
    input.keyWentDown[static_cast<int>(InputKey::Escape)] = false;
    City().GetServices().Unregister<InputState>(&input);
    EXPECT_EQ(OpenWindow("StartCompanyWindow"), nullptr);
    EXPECT_TRUE(City().Hub().buildMode) << "closed as its close button does";
}

// Starts its tests from a founded company whose window is open on the products tab. The two
// pointers refer to records held by the city, so they must not be followed once the home is
// demolished or the company has ended.
struct ProductWindowsTest : CompanyWindowsTest {
    ProductWindowsTest() {
        home = &Place(BuildingType::Warehouse);
        company = FoundThroughWindow(*home, "Acme");
        Click("WarehouseWindow", "tabProducts");
    }
    // Needs the company's window open on its products tab, as the constructor leaves it. It fills
    // in the three inputs but does not press the add button, so a test can look at the window or
    // press in its own way.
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
    // The presets are suggestions: a tap highlights one and leaves the inputs as typed.
    EXPECT_EQ(Read("AddProductWindow", "ProductPresetsList/Row0/textName"), "Chair");
    // The fixture's table names Lamp first, yet Chair stands in Row0, so the rows do not keep the
    // order of the table. Row1 is the Lamp preset, and the highlighted index counts from zero.
    Click("AddProductWindow", "ProductPresetsList/Row1");
    EXPECT_EQ(Window<ui::AddProductWindowBehavior>("AddProductWindow").HighlightedPreset(), 1u);
    EXPECT_EQ(Read("AddProductWindow", "inputName"), "Lamp");
    EXPECT_TRUE(Window<ui::CompanyWindowBehavior>("WarehouseWindow").CoverShown());
    // Two presses in a row: the second lands on the window sliding out.
    Driver().Click("AddProductWindow", "buttonAddProduct");
    // Both presses go through the driver because the fixture's own Click runs a frame after each
    // press. With no frame between them, the second press reaches the window before it has had
    // time to leave.
    Driver().Click("AddProductWindow", "buttonAddProduct");
    Frames(3);
    ASSERT_EQ(company->products.size(), 1u);
    const Product& lamp = company->products.front();
    EXPECT_EQ(lamp.nameId, "Lamp");
    // The sign typed into the price field is dropped, so -12.5 is stored as 12.5.
    EXPECT_EQ(lamp.salePrice, 12.5f);
    EXPECT_EQ(lamp.productionCost, 4.0f);
    EXPECT_EQ(lamp.developmentLevel, 1);
    // The cover lies over the company's window while the add window is open and must go with it.
    EXPECT_FALSE(Window<ui::CompanyWindowBehavior>("WarehouseWindow").CoverShown());
    EXPECT_EQ(Read("WarehouseWindow", "Row0/textName"), "Lamp");
}

TEST_F(ProductWindowsTest, AnUnusablePriceMarksItsFieldAndAddsNothing) {
    struct Case {
        std::string name, sale, cost, marked;
    };
    // Each case names the one field that must be marked. "nan" and "inf" can be read as floating
    // point numbers and still have to be refused, and 1e39 is beyond the largest float, about
    // 3.4e38.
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
        // The refused window stays open, so it is closed and given time to leave before the next
        // round presses the add button on the window below.
        Click("AddProductWindow", "buttonClose");
        Frames(3);
    }
}

TEST_F(ProductWindowsTest, FactoryAndShopJoinThroughTheSelectionsAndShowTheirFigures) {
    OpenAdd("Lamp", "12.5", "4");
    Click("AddProductWindow", "buttonAddProduct");
    CloseAll();
    // Both buildings start without a company, and the factory without a product. That is what
    // makes a tap lead to the selection windows first.
    BuildingProperties& factory = Place(BuildingType::Factory, 1, 5);
    BuildingProperties& shop = Place(BuildingType::Commercial, 1, 5);

    // A factory without company or product asks for both, then shows its own window.
    Behavior(factory).OnSelected();
    Frame();
    EXPECT_EQ(Read("SelectCompanyWindow", "Row0/textName"), "Acme");
    // One choice leads to the next: picking the company opens the product selection, and picking
    // the product opens the factory's own window. The frames after each pick let the old window
    // leave and the next one fill.
    Click("SelectCompanyWindow", "Row0");
    Frames(3);
    EXPECT_EQ(factory.companyId, company->id);
    EXPECT_EQ(Read("ChangeProductWindow", "Row0/textName"), "Lamp");
    Click("ChangeProductWindow", "Row0");
    Frames(3);
    EXPECT_EQ(factory.productId, company->products.front().productId);
    EXPECT_EQ(Read("FactoryWindow", "textProduct"), "Lamp");
    // The factory was placed with 5 employees, and 5 × 100 gives 500.
    EXPECT_EQ(Read("FactoryWindow", "textProducedPerHour"), "500");
    CloseAll();

    // A shop only needs its company, then shows its window.
    Behavior(shop).OnSelected();
    Frame();
    Click("SelectCompanyWindow", "Row0");
    Frames(3);
    EXPECT_EQ(shop.companyId, company->id);
    EXPECT_EQ(Read("ShopWindow", "textMaxEarnings"), "500000");
    CloseAll();

    // A factory whose product left its company shows none, and still counts employees × 100.
    factory.productId = 987654;
    factory.employees = 7;
    // The window is opened by plot id and not by a tap, so the record is shown as it stands with
    // no selection in front of it.
    Windows().OpenFactoryWindow(factory.plotId);
    Frames(2);
    EXPECT_EQ(Read("FactoryWindow", "textProduct"), "NoProduct");
    EXPECT_EQ(Read("FactoryWindow", "textProducedPerHour"), "700");
}

TEST_F(CompanyWindowsTest, TheEmployeeSliderIsAPercentOfTheLevelsMaximum) {
    // At level 2 the slider stands at 50 for 20 employees, which makes the maximum 40. Moving it
    // to 75 therefore gives 30.
    BuildingProperties& shop = Place(BuildingType::Commercial, 2, 20);
    BuildingProperties& damaged = Place(BuildingType::Factory, 0, 3);
    Windows().OpenShopWindow(shop.plotId);
    Frames(2);
    auto& slider = static_cast<ui::Slider&>(Driver().Get("ShopWindow", "sliderEmployees"));
    EXPECT_EQ(slider.Value(), 50.0f);
    // The driver changes the slider without running a frame, so the record and the text must both
    // follow at once.
    Driver().SetValue("ShopWindow", "sliderEmployees", 75.0f);
    EXPECT_EQ(shop.employees, 30);
    EXPECT_EQ(Read("ShopWindow", "textEmployees"), "30");
    CloseAll();
    // A level-0 record (damaged save) holds no employees: the slider stands at 0.
    Windows().OpenFactoryWindow(damaged.plotId);
    Frames(2);
    EXPECT_EQ(static_cast<ui::Slider&>(Driver().Get("FactoryWindow", "sliderEmployees")).Value(), 0.0f);
    // With a maximum of 0, 80 percent is still 0, so moving the slider replaces the 3 employees in
    // the record with 0.
    Driver().SetValue("FactoryWindow", "sliderEmployees", 80.0f);
    EXPECT_EQ(damaged.employees, 0);
}

TEST_F(ProductWindowsTest, AWarehouseAloneEarnsNothingAndItsIncomeRowsSum) {
    Click("WarehouseWindow", "tabIncome");
    EXPECT_EQ(Read("WarehouseWindow", "Row0/textName"), "CompanyIncome");
    EXPECT_EQ(Read("WarehouseWindow", "Row0/textAmount"), "+0");
    // With no other building in the company, the list holds the total row and nothing else.
    EXPECT_EQ(Driver().Find("WarehouseWindow", "Row1"), nullptr);
    AddProduct(*company, "Lamp", 4.0f, 12.0f);
    Join(BuildingType::Factory, *company, company->products.front().productId, 10);
    Join(BuildingType::Commercial, *company, 0, 5);
    // The buildings were added behind the open window's back. Leaving the income tab and coming
    // back fills the list again.
    Click("WarehouseWindow", "tabGeneral");
    Click("WarehouseWindow", "tabIncome");
    const auto& income = *OpenWindow("WarehouseWindow")->FindDescendant("ViewIncome")->GetBehavior<ui::IncomeList>();
    // The rows are the factory, the shop and then the total, in the order the buildings joined.
    // The amounts are read as numbers from the list, which avoids parsing the signed texts.
    ASSERT_EQ(income.Amounts().size(), 3u);
    EXPECT_EQ(income.Amounts()[0] + income.Amounts()[1], income.Amounts()[2]);
    EXPECT_LT(income.Amounts()[0], 0) << "a factory costs wages and production";
}

TEST_F(ProductWindowsTest, DeletingAProductClearsItEverywhereAndEditingChangesNameAndPrice) {
    AddProduct(*company, "Lamp", 4.0f, 12.0f);
    const std::int32_t lamp = company->products.front().productId;
    BuildingProperties& otherHome = Place(BuildingType::Warehouse);
    CompanyProperties& other = Found(otherHome, "Other");
    // This factory belongs to another company but makes the first company's lamp. It shows later
    // that deleting a product searches all factories by product id and not just those of its
    // owner.
    BuildingProperties& foreignFactory = Join(BuildingType::Factory, other, lamp, 3);
    // AddProduct changed the data without telling the window, so the tabs are switched to make
    // Row0 appear.
    Click("WarehouseWindow", "tabGeneral");
    Click("WarehouseWindow", "tabProducts");

    Click("WarehouseWindow", "Row0");
    Frame();
    Type("EditProductWindow", "inputName", "Desk lamp");
    Type("EditProductWindow", "inputSalePrice", "-20");
    Click("EditProductWindow", "buttonConfirmEdit");
    Frames(3);
    EXPECT_EQ(company->products.front().nameId, "Desk lamp");
    EXPECT_EQ(company->products.front().salePrice, 20.0f);
    EXPECT_EQ(Read("WarehouseWindow", "Row0/textName"), "Desk lamp") << "the window under it is refilled";
    EXPECT_EQ(Windows().GetOpenWindows().size(), 1u) << "no second company window";

    Click("WarehouseWindow", "Row0");
    Frame();
    Click("EditProductWindow", "buttonDelete");
    // Declining closes the dialog alone. The edit window stays, and its delete button can be
    // pressed again.
    Click("TwoChoiceDialog", "buttonNo");
    EXPECT_EQ(company->products.size(), 1u);
    Click("EditProductWindow", "buttonDelete");
    Driver().Click("TwoChoiceDialog", "buttonYes");
    Frames(3);
    EXPECT_TRUE(company->products.empty());
    EXPECT_EQ(foreignFactory.productId, 0) << "whatever the factory's company";
}

TEST_F(ProductWindowsTest, DemolishingTheHomeEndsTheCompanyOnlyWhenConfirmed) {
    AddProduct(*company, "Lamp", 4.0f, 12.0f);
    BuildingProperties& shop = Join(BuildingType::Commercial, *company, 0, 5);
    // The company id and the plot id are copied now, because both records are gone after the
    // confirmed demolition and can no longer be read through the pointers.
    const std::int32_t id = company->id;
    const std::string homePlot = home->plotId;
    Click("WarehouseWindow", "tabGeneral");
    Click("WarehouseWindow", "buttonDemolish");
    Driver().Click("TwoChoiceDialog", "buttonNo");
    Frames(3);
    ASSERT_TRUE(Persistence().CompanyExists(id));
    EXPECT_EQ(company->products.size(), 1u);
    EXPECT_EQ(shop.companyId, id);
    Click("WarehouseWindow", "buttonDemolish");
    Driver().Click("TwoChoiceDialog", "buttonYes");
    Frames(3);
    EXPECT_FALSE(Persistence().CompanyExists(id));
    // The shop loses its company but stays in the city, so its record can still be read here.
    EXPECT_EQ(shop.companyId, 0);
    EXPECT_EQ(Persistence().FindBuildingProperties(homePlot), nullptr);

    // A home whose company is gone (a damaged save) still shows and demolishes its building.
    BuildingProperties& orphan = Place(BuildingType::Warehouse);
    // No company has this id, so the window has to open and demolish without finding one.
    orphan.companyId = 424242;
    const std::string orphanPlot = orphan.plotId;
    CloseAll();
    Windows().OpenWarehouseWindow(orphanPlot);
    Frame();
    Click("WarehouseWindow", "buttonDemolish");
    Driver().Click("TwoChoiceDialog", "buttonYes");
    Frames(3);
    EXPECT_EQ(Persistence().FindBuildingProperties(orphanPlot), nullptr);
}

TEST_F(ProductWindowsTest, TheGeneralViewUpgradesTheHomeAndShowsItsStorage) {
    // The upgrade is paid for by the city, so the test first makes sure there is enough money.
    Money().SetMoney(1'000'000);
    Click("WarehouseWindow", "tabGeneral");
    EXPECT_EQ(Read("WarehouseWindow", "textCapacityLabel"), "StorageCapacity");
    EXPECT_EQ(Read("WarehouseWindow", "textCapacity"), "100");
    Click("WarehouseWindow", "buttonUpgrade");
    Driver().Click("TwoChoiceDialog", "buttonYes");
    Frames(6);
    EXPECT_EQ(home->level, 2);
    // This checks that something was paid and leaves the amount open.
    EXPECT_LT(Money().Money(), 1'000'000);
}

TEST_F(ProductWindowsTest, ResearchStartsOnOpeningAndTopLevelProductsAreNotOffered) {
    // The last argument is the development level. Lamp at 3 can still be researched, while Crown
    // at 10 has reached the top.
    AddProduct(*company, "Lamp", 4.0f, 12.0f, 3);
    AddProduct(*company, "Crown", 4.0f, 12.0f, 10);
    CloseAll();
    BuildingProperties& lab = Join(BuildingType::ResearchDepartment, *company, 0);
    Windows().OpenChangeProductWindow(lab.plotId);
    Frame();
    EXPECT_EQ(Read("ChangeProductWindow", "Row0/textName"), "Lamp");
    EXPECT_EQ(Driver().Find("ChangeProductWindow", "Row1"), nullptr) << "a level-10 product is not listed";
    Click("ChangeProductWindow", "Row0");
    Frames(3);
    // The frames since the choice add up to half a second (four of 0.125 s), so the full 600 still
    // stands.
    EXPECT_EQ(lab.productResearchTimeRemaining, 600) << "level 3 takes 600 s, started on opening";
    EXPECT_EQ(Read("ResearchDepartmentWindow", "textDevelopmentLevel"), "3→4");
    CloseAll();
    // Only the top-level product left: nothing to list, the no-product texts stay hidden.
    company->products.erase(company->products.begin());
    Windows().OpenChangeProductWindow(lab.plotId);
    Frame();
    EXPECT_EQ(Driver().Find("ChangeProductWindow", "Row0"), nullptr);
    EXPECT_FALSE(OpenWindow("ChangeProductWindow")->FindDescendant("textNoProductTitle")->IsActiveSelf());
}

// No company is founded here, so the list has no rows and its empty text shows. Compare the
// research test, where a company still owns a product and the no-product title stays hidden.
TEST_F(CompanyWindowsTest, WithoutProductionCompaniesTheSelectionSaysSo) {
    BuildingProperties& shop = Place(BuildingType::Commercial, 1, 5);
    Behavior(shop).OnSelected();
    Frame();
    EXPECT_TRUE(OpenWindow("SelectCompanyWindow")->FindDescendant("textEmpty")->IsActiveSelf());
    EXPECT_EQ(Driver().Find("SelectCompanyWindow", "Row0"), nullptr);
}

}  // namespace
}  // namespace bm
