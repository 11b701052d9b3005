// The tooltip of a building's income figure: its figures are the ones the tick and the balance
// work with.
#include "economy/income_breakdown.h"
#include "cityview/interface_pointer.h"
#include "cityview/interface_walk.h"
#include "support/company_fixture.h"
#include "ui/window_manager.h"
#include "ui/income_tooltip.h"
#include "ui/scene_text_source.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include "city_ui_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace bm {
namespace {

struct PlainTexts final : ui::TextSource {
    std::string Translate(std::string_view key) const override {
        if (key == "IncomeRentFormula") return "Rent: √<var> × <var1> tenants × 3,600 = <var2>";
        if (key == "IncomeMultiplierFormula") return "× <var> = <var1>";
        return std::string(key) + " <var>";
    }
    std::string FormatMoney(std::int64_t amount, bool) const override { return "$" + std::to_string(amount); }
    std::string FormatNumber(std::int64_t number) const override { return std::to_string(number); }
    bool RightToLeft() const override { return false; }
};

TEST(IncomeTooltipTest, AHomesFiguresAreWhatItsTicksEarnInAnHour) {
    test::ChainCity city;
    BuildingProperties& home = city.Place(BuildingType::RealEstate, 3);
    city.Persistence().SetEarningsMultiplier(1.5f);
    home.tenants = static_cast<float>(home.GetMaxTenants());
    const IncomeBreakdown breakdown = ExplainIncome(city.City(), home);
    EXPECT_EQ(breakdown.total, home.GetFinancialBalance(city.City())) << "the window's figure";
    EXPECT_EQ(breakdown.rentPerHour, home.GetRentPerHour());

    // An hour of live ticks of 5 s with the home full: what the explanation says it earns.
    city.Money().SetMoney(0);
    for (int tick = 0; tick < 720; ++tick) city.Tick(home, 5);
    const std::int64_t perTick = RentEarned(1.5f, static_cast<std::int32_t>(breakdown.rentPerHour), 5.0f);
    EXPECT_EQ(city.Money().Money(), 720 * perTick);
    EXPECT_EQ(breakdown.earnedPerHour, RentEarned(1.5f, static_cast<std::int32_t>(breakdown.rentPerHour), 3600.0f));
    EXPECT_NEAR(static_cast<double>(city.Money().Money()), static_cast<double>(breakdown.earnedPerHour), 720.0)
        << "an hour in ticks truncates once a tick";

    const std::string text = ui::DescribeIncome(PlainTexts{}, breakdown);
    EXPECT_EQ(text, "Rent: √3 × " + std::to_string(breakdown.tenants) + " tenants × 3,600 = $" +
                        std::to_string(breakdown.rentPerHour) + "\n× 1.50 = $" + std::to_string(breakdown.earnedPerHour));
}

TEST(IncomeTooltipTest, ShopFactoryAndHeadquartersPartsSumToTheirBalance) {
    test::ChainCity city;
    BuildingProperties& warehouse = city.Place(BuildingType::Warehouse);
    CompanyProperties& goods = city.Found(warehouse, "Goods");
    Product& tea = city.AddProduct(goods, "Tea", 2.0f, 5.0f);
    tea.demand = 3.0f;
    BuildingProperties& factory = city.Join(BuildingType::Factory, goods, tea.productId, 10);
    BuildingProperties& shop = city.Join(BuildingType::Commercial, goods, 0, 10);
    BuildingProperties& poorShop = city.Join(BuildingType::Commercial, goods, 0, 0);
    BuildingProperties& hq = city.Place(BuildingType::CompanyHQ, 2);
    CompanyProperties& helpers = city.Found(hq, "Helpers");
    helpers.demand = 40.0f;
    hq.employees = 3;

    for (BuildingProperties* record : {&factory, &shop, &poorShop, &hq}) {
        const IncomeBreakdown breakdown = ExplainIncome(city.City(), *record);
        std::int64_t sum = 0;
        for (const IncomeTerm& term : breakdown.terms) sum += term.perHour;
        EXPECT_EQ(breakdown.total, record->GetFinancialBalance(city.City())) << static_cast<int>(record->buildingType);
        EXPECT_EQ(breakdown.capped ? breakdown.cap : sum, breakdown.total) << static_cast<int>(record->buildingType);
    }
    const IncomeBreakdown made = ExplainIncome(city.City(), factory);
    EXPECT_EQ(made.terms[0].perHour, -10 * 20) << "wages as the tick pays them";
    EXPECT_EQ(made.terms[1].perHour, -factory.GetFactoryProductionCostPerHour(tea));
    // Without staff the shop sells nothing: the limit is what holds the balance.
    const IncomeBreakdown poor = ExplainIncome(city.City(), poorShop);
    EXPECT_TRUE(poor.capped);
    EXPECT_EQ(poor.total, 0);
    EXPECT_EQ(ui::DescribeIncome(PlainTexts{}, poor),
              "IncomeSales $54000\nIncomeWages $0\nIncomeStaffLimit $0\nIncomeBalance $0");
}

TEST(IncomeTooltipTest, TheBuildingWindowsFigureCarriesTheExplanation) {
    test::ChainCity city;
    BuildingProperties& home = city.Place(BuildingType::RealEstate, 2);
    home.tenants = 4.0f;
    struct Access final : ui::GameAccess {
        explicit Access(CityScene& scene) : scene_(scene) {}
        ui::BuildingWindowFacts GetBuildingFacts(const std::string&) const override { return {}; }
        ui::UpgradeFacts GetUpgradeFacts(const std::string&) const override { return {}; }
        void RenameBuilding(const std::string&, const std::string&) override {}
        std::int64_t Money() const override { return 0; }
        void AddMoney(std::int64_t) override {}
        void SubtractMoney(std::int64_t) override {}
        std::int64_t RewardedVideoReward() const override { return 0; }
        void UpgradeBuilding(const std::string&) override {}
        void DemolishBuilding(const std::string&) override {}
        void OpenDefaultWindow(const std::string&, bool) override {}
        CityScene* City() const override { return &scene_; }
        CityScene& scene_;
    } access(city.City());
    PlainTexts texts;
    ui::WindowEnvironment environment;
    environment.texts = &texts;
    environment.game = &access;
    ui::Text figure;
    ui::ShowIncomeTooltip(figure, environment, home.plotId);
    EXPECT_EQ(figure.tooltip, ui::DescribeIncome(texts, ExplainIncome(city.City(), home)));
    EXPECT_NE(figure.tooltip.find("× 4 tenants"), std::string::npos) << figure.tooltip;
    ui::ShowIncomeTooltip(figure, environment, "Plot (nowhere)");
    EXPECT_TRUE(figure.tooltip.empty());
    environment.game = nullptr;
    ui::ShowIncomeTooltip(figure, environment, home.plotId);
    EXPECT_TRUE(figure.tooltip.empty());
}

TEST(IncomeTooltipTest, ThePointerOnTheHomesFigureFindsItsExplanation) {
    test::CityUiWorld city;
    city.Launch();
    city.world.PlaceBuilding("Plot (1)", "Homes", BuildingType::RealEstate, 1).tenants = 3.0f;
    ASSERT_NE(city.City().GetServices().Find<ui::WindowManager>()->OpenRealEstateWindow("Plot (1)"), nullptr);
    city.Frames(30);
    const auto& figure = static_cast<const ui::Text&>(city.Driver().Get("RealEstateWindow", "textFinancialBalance"));
    ASSERT_FALSE(figure.tooltip.empty());
    std::optional<Rect> place;
    InterfaceWalk walk;
    walk.Visit(city.interface->Canvas(), [&](const ui::WidgetFrame& frame) {
        if (&frame.widget == &figure) place = ui::detail::Intersect(frame.rect, frame.clip);
    });
    ASSERT_TRUE(place.has_value());
    InterfacePointer pointer;
    pointer.Update(city.interface->Canvas(), {{place->x + place->width * 0.5f, place->y + place->height * 0.5f}});
    EXPECT_EQ(pointer.Tooltip(), &figure) << place->x << " " << place->y << " " << place->width << " " << place->height;
}

}  // namespace
}  // namespace bm
