// A service company run from its window, the city's balance, and hiring and firing the chief
// executive.
#include "economy/company_operations.h"
#include "ui/balance_and_ceo_windows.h"
#include "ui/colors.h"
#include "ui/company_views.h"

#include "company_ui_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace bm {
namespace {

struct ServiceWindowsTest : ::testing::Test, test::CompanyUiCity {};

// The employee slider works in percent of the places available, while the budget and price sliders
// carry the amounts themselves. Each change must reach the building or company record at once, and
// the income rows are then worked out from the changed values.
TEST_F(ServiceWindowsTest, TheManagementSlidersSetTheCompanyAndTheIncomeRowsSum) {
    BuildingProperties& hq = Place(BuildingType::CompanyHQ, 2, 0);
    CompanyProperties* company = FoundThroughWindow(hq, "Helpers");
    ASSERT_NE(company, nullptr);
    hq.employees = 20;
    company->demand = 150.0f;
    Click("CompanyWindow", "tabManagement");
    auto slider = [&](std::string_view name) -> ui::Slider& {
        return static_cast<ui::Slider&>(Driver().Get("CompanyWindow", name));
    };
    EXPECT_EQ(slider("sliderEmployees").Value(), 50.0f) << "20 of 40 at level 2";
    EXPECT_EQ(slider("sliderPrice").Value(), 7.0f);
    // 75 percent of 40 places is 30 employees, and the salaries further down are computed from
    // that number.
    Driver().SetValue("CompanyWindow", "sliderEmployees", 75.0f);
    EXPECT_EQ(hq.employees, 30);
    EXPECT_EQ(Read("CompanyWindow", "textEmployees"), "30/40");
    // The slider can stand between whole amounts, but the budget is a whole number: 6.4 becomes 6.
    Driver().SetValue("CompanyWindow", "sliderMarketingBudget", 6.4f);
    Driver().SetValue("CompanyWindow", "sliderPrice", 9.0f);
    EXPECT_EQ(company->marketingBudget, 6);
    EXPECT_EQ(company->price, 9);
    EXPECT_EQ(Read("CompanyWindow", "textMarketingBudget"), "6/10");
    // The demand moves with every tick of the headquarters; it shows with two decimals.
    char demand[32];
    std::snprintf(demand, sizeof demand, "%.2f", static_cast<double>(company->demand));
    EXPECT_EQ(Read("CompanyWindow", "textDemand"), demand);
    EXPECT_EQ(Read("CompanyWindow", "textDemandMet"), "300.00");

    Click("CompanyWindow", "tabIncome");
    const auto& income = *OpenWindow("CompanyWindow")->FindDescendant("ViewIncome")->GetBehavior<ui::IncomeList>();
    const std::vector<std::int64_t>& rows = income.Amounts();
    ASSERT_EQ(rows.size(), 5u);
    // The last row is the total, so it is left out of the sum and compared with it. The 64-bit
    // starting value keeps the sum from being added up in int.
    EXPECT_EQ(std::accumulate(rows.begin(), rows.end() - 1, std::int64_t{0}), rows.back());
    EXPECT_EQ(rows[0], hq.GetServiceCompEarning(*company));
    EXPECT_GT(rows[0], 140 * 10 * 3600) << "about 150 customers a second at price 9";
    // Costs are negative amounts. The 30 employees set by the slider, at 20 each, give -600.
    EXPECT_EQ(rows[2], -30 * 20);
    EXPECT_EQ(Read("CompanyWindow", "Row4/textName"), "IncomeViewTotal");
    const auto& salaries = static_cast<ui::Text&>(Driver().Get("CompanyWindow", "Row2/textAmount"));
    EXPECT_EQ(salaries.color, ui::Colors::ColorNegative());
}

TEST_F(ServiceWindowsTest, TheBalanceSumsEveryRecordAndShowsNoChiefExecutiveTransparent) {
    // First variants (index 0) count like every other record.
    BuildingProperties& home = Place(BuildingType::RealEstate, 1);
    home.tenants = 10.0f;
    home.buildingPrefabVariantIndex = 0;
    const std::int64_t rent = home.GetRentPerHour();
    // A rent of zero would make the rows below agree even if the building had not been counted.
    ASSERT_GT(rent, 0);
    Windows().OpenFinancialBalanceWindow();
    Frame();
    EXPECT_EQ(Read("FinancialBalanceWindow", "textRentIncome"), "+" + std::to_string(rent));
    EXPECT_EQ(Read("FinancialBalanceWindow", "textCeoSalary"), "+0");
    // Without a chief executive the row still holds its text but is drawn with zero alpha, so the
    // text alone does not tell whether a player sees it.
    EXPECT_EQ(static_cast<ui::Text&>(Driver().Get("FinancialBalanceWindow", "textCeoSalary")).color.a, 0.0f);
    EXPECT_EQ(Read("FinancialBalanceWindow", "textTotal"), "+" + std::to_string(rent));
    CloseAll();
    Hire(3, 9000);
    Windows().OpenFinancialBalanceWindow();
    Frame();
    EXPECT_EQ(Read("FinancialBalanceWindow", "textCeoSalary"), "-9000");
    EXPECT_EQ(static_cast<ui::Text&>(Driver().Get("FinancialBalanceWindow", "textCeoSalary")).color.a, 1.0f);
    // The expected text puts a plus sign before the difference, which is right only while the rent
    // is above the salary of 9,000.
    EXPECT_EQ(Read("FinancialBalanceWindow", "textTotal"), "+" + std::to_string(rent - 9000));
}

TEST_F(ServiceWindowsTest, CandidatesAreSortedAndHiredWithoutPaymentThenFired) {
    Money().SetMoney(1000);
    Windows().OpenHireCeoWindow();
    Frame();
    EXPECT_EQ(Read("HireCeoWindow", "textCeoName"), "NoCeo");
    EXPECT_FALSE(static_cast<ui::Button&>(Driver().Get("HireCeoWindow", "buttonFireCeo")).interactable);
    // These point into the rows' behaviors and are good only while the window is open.
    std::vector<const Ceo*> listed;
    // Rows are numbered from 0 without gaps, so the first missing name ends the list.
    for (std::size_t i = 0; Driver().Find("HireCeoWindow", "Row" + std::to_string(i)) != nullptr; ++i) {
        Node* row = OpenWindow("HireCeoWindow")->FindDescendant("Row" + std::to_string(i));
        listed.push_back(&row->GetBehavior<ui::HireCeoItemBehavior>()->ceo);
    }
    ASSERT_EQ(listed.size(), 21u);
    // Neighbours are compared by competence first and by salary where that is equal, both
    // ascending. Equal pairs are allowed, as random candidates may coincide.
    for (std::size_t i = 1; i < listed.size(); ++i) {
        const bool ordered =
            listed[i - 1]->competence < listed[i]->competence ||
            (listed[i - 1]->competence == listed[i]->competence && listed[i - 1]->salary <= listed[i]->salary);
        EXPECT_TRUE(ordered) << "row " << i;
    }
    // A copy, because hiring closes the window and the pointers in the list go with its rows.
    const Ceo chosen = *listed[5];
    Click("HireCeoWindow", "Row5");
    Frames(3);
    ASSERT_TRUE(Persistence().cityProperties->ceo.has_value());
    EXPECT_EQ(Persistence().cityProperties->ceo->name, chosen.name);
    EXPECT_EQ(Persistence().cityProperties->ceo->salary, chosen.salary) << "the salary shown";
    EXPECT_EQ(Money().Money(), 1000) << "hiring costs nothing";
    EXPECT_EQ(OpenWindow("HireCeoWindow"), nullptr);

    Windows().OpenHireCeoWindow();
    Frame();
    EXPECT_EQ(Read("HireCeoWindow", "textCeoName"), chosen.name);
    Click("HireCeoWindow", "buttonFireCeo");
    // Checked without a frame in between: firing clears the city's record, and the name in the
    // open window, within the click itself.
    EXPECT_FALSE(Persistence().cityProperties->ceo.has_value());
    EXPECT_EQ(Read("HireCeoWindow", "textCeoName"), "NoCeo");
}

// The number of columns is the whole number of items that fit, but at least one: 1020 / 480 gives
// 2, 2000 / 480 gives 4, and 300 / 480 would give 0 and is raised to 1. An item width of zero also
// gives 1 instead of a division by zero.
TEST(HireCeoGridTest, AtLeastOneCandidateFitsARow) {
    struct Case {
        float listWidth, itemWidth;
        std::size_t columns;
    };
    for (const Case& c : std::vector<Case>{{1020.0f, 480.0f, 2},
                                           {480.0f, 480.0f, 1},
                                           {300.0f, 480.0f, 1},
                                           {0.0f, 480.0f, 1},
                                           {1000.0f, 0.0f, 1},
                                           {2000.0f, 480.0f, 4}}) {
        EXPECT_EQ(ui::HireCeoWindowBehavior::GridColumns(c.listWidth, c.itemWidth), c.columns)
            << c.listWidth << " / " << c.itemWidth;
    }
}

}  // namespace
}  // namespace bm
