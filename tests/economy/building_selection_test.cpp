/*
 * Checks which window a tap on a building asks for. A record is stored under a plot id, a behavior
 * on a scene node is tied to that plot, and OnSelected then notes the plot in the hub and requests
 * a window according to the record. The request is observed through its log line. In build mode
 * only the first half happens: the plot is selected and no window is requested.
 */
#include "economy/building_behavior.h"

#include "support/city_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// The background step is emptied so that nothing but the inherited selection code acts on the
// record during a test.
class SilentBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

protected:
    void BackgroundProcess(BuildingProperties&, std::int64_t) override {}
};

// A factory needs both a product and a company before its own window opens, a shop only a company.
// A headquarters or warehouse without a company leads to founding one instead of choosing one. A
// running upgrade takes precedence over the window of the kind.
TEST(BuildingSelectionTest, TapOpensTheWindowTheBuildingNeeds) {
    const struct {
        BuildingType kind;
        std::int32_t productId;
        std::int32_t companyId;
        std::int64_t upgradeTimeRemaining;
        const char* window;  // "" for none
    } cases[] = {
        {BuildingType::Factory, 0, 0, 0, "opened_select_company_window"},
        {BuildingType::Factory, 0, 5, 0, "opened_select_company_window"},
        {BuildingType::Factory, 3, 0, 0, "opened_select_company_window"},
        {BuildingType::Factory, 3, 5, 0, "opened_factory_window"},
        {BuildingType::Commercial, 0, 0, 0, "opened_select_company_window"},
        {BuildingType::Commercial, 0, 5, 0, "opened_shop_window"},
        {BuildingType::CompanyHQ, 0, 0, 0, "opened_start_company_window"},
        {BuildingType::CompanyHQ, 0, 5, 0, "opened_company_window"},
        {BuildingType::Warehouse, 0, 0, 0, "opened_start_company_window"},
        {BuildingType::Warehouse, 0, 5, 0, "opened_warehouse_window"},
        {BuildingType::ResearchDepartment, 0, 0, 0, "opened_research_window"},
        {BuildingType::RealEstate, 0, 0, 0, "opened_realestate_window"},
        {BuildingType::RealEstate, 0, 0, 30, "opened_upgrade_window"},
        {BuildingType::StockExchange, 0, 0, 0, "opened_stock_exchange_window"},
        {BuildingType::ClickerBuilding, 0, 0, 0, "opened_clicker_window"},
        {BuildingType::Airport, 0, 0, 0, "opened_airport_window"},
        {BuildingType::MayorMansion, 0, 0, 0, "opened_mayor_window"},
        {BuildingType::Park, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(BuildingTypeName(c.kind)));
        // A fresh world for each row keeps earlier log lines and selections out of the count
        // below.
        test::CityWorld world;
        world.Create(test::PlotRow(1));
        world.Launch();
        BuildingProperties record("Plot (1)", "B", 1, 0, c.kind);
        record.productId = c.productId;
        record.companyId = c.companyId;
        record.upgradeTimeRemaining = c.upgradeTimeRemaining;
        world.Persistence().AddBuildingProperties(record);
        auto& building = world.City().CreateNode("B").AddBehavior<SilentBehavior>(world.City());
        PlotBehavior* plot = world.Hub().GetPlotById("Plot (1)");
        building.plot = plot;

        building.OnSelected();

        // The plot is selected even for a kind that opens no window, such as the park.
        EXPECT_EQ(world.Hub().selectedPlot, plot);
        // The first character is tested because comparing the pointer with a literal would not
        // compare the text.
        if (*c.window == '\0') {
            EXPECT_FALSE(world.Logged("Window requested"));
        } else {
            EXPECT_TRUE(world.Logged(std::string("Window requested: ") + c.window));
            // Exactly one request is allowed; a second window opened on top would slip past the
            // check above.
            EXPECT_EQ(world.logCapture->Count("Window requested"), 1u);
        }
    }
}

TEST(BuildingSelectionTest, BuildModeOnlySelectsThePlot) {
    test::CityWorld world;
    world.Create(test::PlotRow(1));
    world.Launch();
    world.Persistence().AddBuildingProperties(BuildingProperties("Plot (1)", "B", 1, 0, BuildingType::RealEstate));
    auto& building = world.City().CreateNode("B").AddBehavior<SilentBehavior>(world.City());
    building.plot = world.Hub().GetPlotById("Plot (1)");
    // Outside build mode this same record would open the real estate window, so the flag alone
    // accounts for the silence.
    world.Hub().buildMode = true;
    building.OnSelected();
    EXPECT_EQ(world.Hub().selectedPlot, building.plot);
    EXPECT_FALSE(world.Logged("Window requested"));
}

}  // namespace
}  // namespace bm
