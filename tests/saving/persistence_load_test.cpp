/*
 * Checks a whole launch and the save that follows it: what each key turns into, the order of the
 * load steps, and what a focus loss writes back. A typical test fills the stores, launches a small
 * layout, and looks at the persistence object and the hooks that record calls to the interface.
 * Where saving matters, it then loses focus and decodes the stored text, or feeds it to a second
 * world. The stores must be filled before Launch, because that is when they are read.
 */
#include "economy/money_manager.h"
#include "engine/random.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"

#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

class LaunchTest : public ::testing::Test {
protected:
    // Stops short of launching, so that each test can store its own records first.
    void SetUp() override { world.AddSimpleCatalogue(); }

    std::vector<ScenePlot> Plots() {
        std::vector<ScenePlot> plots = test::PlotRow(3);
        // The fourth plot comes with a default building, which has no price in the catalogue; the
        // price repair test depends on that.
        plots.push_back(test::MakePlot("Park Plot", {100, 0, 0}, 20, 20, 0, "Park", "B/Park"));
        return plots;
    }
    SaveLoadManager& Persistence() { return world.Persistence(); }

    test::LaunchWorld world;
};

TEST_F(LaunchTest, FirstLaunchFindsEveryKeyAbsentAndStartsEmpty) {
    // Taken before the launch, because with no stored time the last time online must equal the
    // launch moment, which also gives the logged span of 0.
    const DateTime launchMoment = world.clock.Now();
    world.Launch(test::PlotRow(2));
    SaveLoadManager& persistence = Persistence();

    EXPECT_FALSE(persistence.LoadFailed());
    EXPECT_FALSE(persistence.cityProperties.has_value());
    EXPECT_EQ(persistence.buildingProperties.Size(), 0u);
    EXPECT_EQ(persistence.companyProperties.Size(), 0u);
    EXPECT_TRUE(persistence.airplaneProperties.empty());
    EXPECT_TRUE(persistence.plotProperties.properties.empty());
    ASSERT_TRUE(persistence.settingsProperties.has_value());
    EXPECT_EQ(*persistence.settingsProperties, SettingsProperties{});
    EXPECT_EQ(world.Money().Money(), 0);
    // The multipliers must start at 1, as a missing key read as 0 would wipe out whatever is
    // multiplied by them.
    EXPECT_EQ(persistence.Multiplier(), 1);
    EXPECT_FLOAT_EQ(persistence.EarningsMultiplier(), 1.0f);
    EXPECT_EQ(persistence.LastTimeOnline(), launchMoment);
    EXPECT_EQ(persistence.WheelTickets(), 0);
    EXPECT_TRUE(world.Logged("Time passed since last opening: 0"));
    EXPECT_EQ(world.hooks.welcomeSlides, 1);
    EXPECT_EQ(world.hooks.menuReloads, 1);
    world.Run(1.0);
    EXPECT_EQ(world.hooks.dailyRewardWindows, 0);
}

TEST_F(LaunchTest, LoadRunsItsStepsInOrder) {
    world.Launch(Plots());
    // These are only beginnings of lines, because several go on with a measured time that differs
    // from run to run.
    const std::vector<std::string> expected = {
        "Starting Loading Process",
        "Loading: Declaring Cloud Variables, Time passed (ms): ",
        "Size BuildingProperties: ",
        "Size CompanyProperties: ",
        "Loading: Parsing Properties, Time passed (ms): ",
        "Loading: Preparing Plots, Set Buildings, Time passed (ms): ",
        "Time passed since last opening: ",
        "Loading: Catch Up Time Offline Process, Time passed (ms): ",
        "Catch Up Time (ms): ",
        "Last Time Online: ",
        "Finished Daily Reward!",
    };
    // Walks through the log once and moves on to the next expected step when a line starts with
    // the current one. Other lines may come in between, but a step logged too early is passed over
    // and then counts as missing. On a failure, next is the index of the first step not found.
    std::size_t next = 0;
    for (const LogLine& line : world.logCapture->Lines()) {
        if (next < expected.size() && line.text.rfind(expected[next], 0) == 0) ++next;
    }
    EXPECT_EQ(next, expected.size()) << "missing or out of order: " << expected[std::min(next, expected.size() - 1)];
    EXPECT_EQ(world.hooks.notificationChannels, 1);
    EXPECT_EQ(world.hooks.mansionBindings, 1);
    EXPECT_EQ(world.hooks.constructionListLoads, 1);
}

TEST_F(LaunchTest, SaveBeforeFoundingWritesRosevilleAndTheNextLaunchFindsIt) {
    world.Launch(test::PlotRow(1));
    // No city has been founded yet, so the save itself has to create one, with a default name, the
    // current time as its founding date and a generated user id.
    world.LoseFocus();
    ASSERT_TRUE(Persistence().cityProperties.has_value());
    const auto stored = DecodeRecord<CityProperties>(world.StoredText(kCityPropertiesKey).value_or(""));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->name, "Roseville");
    EXPECT_EQ(stored->location, (CityLocation{0.0f, 0.0f}));
    EXPECT_EQ(stored->foundingDate, world.clock.UnixSeconds());
    EXPECT_EQ(stored->userId.size(), kUserIdLength);
    EXPECT_EQ(world.saveStore.SaveCount(), 1);

    test::LaunchWorld next;
    next.AddSimpleCatalogue();
    // Copying each value with its policy into a new world plays the part of closing and reopening
    // the game.
    for (const StoredValue& value : world.saveStore.All()) next.StoreValue(value.key, value.value, value.policy);
    next.Launch(test::PlotRow(1));
    ASSERT_TRUE(next.Persistence().cityProperties.has_value());
    EXPECT_EQ(next.Persistence().cityProperties->name, "Roseville");
    EXPECT_EQ(next.Persistence().cityProperties->userId, stored->userId);
    // The saved default city counts as founded, so the player does not see the welcome slides
    // again.
    EXPECT_EQ(next.hooks.welcomeSlides, 0);
}

TEST_F(LaunchTest, BuildingListsAreStoredInTheListEnvelope) {
    world.Launch(test::PlotRow(1));
    world.LoseFocus();
    // An empty list is still written, as empty text, so the key is present after a save.
    EXPECT_EQ(world.StoredText(kBuildingPropertiesKey), std::string());

    BuildingProperties record = test::LaunchWorld::Suburbs("Plot (1)");
    Persistence().AddBuildingProperties(record);
    world.LoseFocus();
    std::string decoded;
    ASSERT_TRUE(StringExtensions::TryDecodeBase64Into(*world.StoredText(kBuildingPropertiesKey), decoded));
    // The comparison is exact: the JSON of the record, then the marker, which follows the last
    // record too.
    EXPECT_EQ(decoded, ToJson(record) + "breakJson");
}

TEST_F(LaunchTest, RecordsRoundTripThroughSaveAndLoad) {
    // The level of 3, the price of 4500 and the fractional tenants differ from the plain record
    // beside it, so a field lost or swapped on the way shows up.
    BuildingProperties shop = test::LaunchWorld::Suburbs("Plot (2)", 3, 4500);
    shop.tenants = 12.5f;
    world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{test::LaunchWorld::Suburbs("Plot (1)"), shop});
    CompanyProperties company;
    company.name = "Acme";
    company.id = 77;
    world.StoreRecords(kCompanyPropertiesKey, std::vector<CompanyProperties>{company});
    AirplaneProperties plane;
    plane.id = 5;
    plane.name = "Blue Bird";
    plane.model = AirplaneProperties::Model::M2;
    world.StoreRecords(kAirplanePropertiesKey, std::vector<AirplaneProperties>{plane});
    PlotProperties plots;
    plots.Add("Plot (1)", 11);
    world.StoreRecord(kPlotPropertiesKey, plots);
    SettingsProperties settings{false, true, true};
    world.StoreRecord(kSettingsPropertiesKey, settings);

    world.Launch(test::PlotRow(3));
    SaveLoadManager& persistence = Persistence();
    ASSERT_FALSE(persistence.LoadFailed()) << *persistence.LoadFailure();
    ASSERT_EQ(persistence.buildingProperties.Size(), 2u);
    EXPECT_EQ(persistence.GetBuildingProperties("Plot (2)").level, 3);
    EXPECT_EQ(persistence.GetBuildingProperties("Plot (2)").originalBuildingPrice, 4500);
    EXPECT_EQ(persistence.GetCompanyProperties(77).name, "Acme");
    EXPECT_EQ(persistence.GetAirplaneProperties(5).model, AirplaneProperties::Model::M2);
    EXPECT_EQ(persistence.GetPlotId("Plot (1)"), 11);
    EXPECT_EQ(*persistence.settingsProperties, settings);
    // Loading the record is not enough; the launch must also have put a building on its plot.
    EXPECT_NE(world.Hub().GetPlotById("Plot (2)")->buildingBehavior, nullptr);

    // The texts are read before the save so they can be compared after it. Equal text means that
    // loading and encoding again changed nothing in these lists.
    const std::string companies = *world.StoredText(kCompanyPropertiesKey);
    const std::string airplanes = *world.StoredText(kAirplanePropertiesKey);
    world.LoseFocus();
    EXPECT_EQ(*world.StoredText(kCompanyPropertiesKey), companies);
    EXPECT_EQ(*world.StoredText(kAirplanePropertiesKey), airplanes);
    EXPECT_EQ(DecodeRecord<PlotProperties>(*world.StoredText(kPlotPropertiesKey))->properties.size(), 1u);
}

TEST_F(LaunchTest, MissingOriginalPriceIsRepairedFromTheCatalogueButNotForDefaultBuildings) {
    // Three records without a price take three paths: the first is filled in with 1000 from the
    // catalogue, the default building keeps 0 without an error, and the one whose entry no longer
    // exists keeps 0 with an error. None of them may fail the load.
    BuildingProperties old = test::LaunchWorld::Suburbs("Plot (1)", 1, 0);
    BuildingProperties park("Park Plot", "Park", 1, 0, BuildingType::Park);
    BuildingProperties retired = test::LaunchWorld::Suburbs("Plot (2)", 1, 0);
    retired.buildingPropertiesId = "RetiredEntry";
    world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{old, park, retired});
    world.Launch(Plots());
    EXPECT_EQ(Persistence().GetBuildingProperties("Plot (1)").originalBuildingPrice, 1000);
    EXPECT_EQ(Persistence().GetBuildingProperties("Park Plot").originalBuildingPrice, 0);
    EXPECT_FALSE(world.Logged("No catalogue price for the building on Park Plot")) << "a default building has none";
    EXPECT_EQ(Persistence().GetBuildingProperties("Plot (2)").originalBuildingPrice, 0);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "No catalogue price for the building on Plot (2): no catalogue entry \"RetiredEntry\""));
    EXPECT_FALSE(Persistence().LoadFailed());
}

TEST_F(LaunchTest, AnEmptyNamedChiefExecutiveLoadsAsNone) {
    Random random(7);
    CityProperties city("Springfield", 1.5f, 2.5f, world.clock, random);
    world.StoreRecord(kCityPropertiesKey, city);
    world.Launch(test::PlotRow(1));
    ASSERT_TRUE(Persistence().cityProperties.has_value());
    EXPECT_FALSE(Persistence().cityProperties->ceo.has_value());

    // The other direction: a chief executive with a name must be written out and come back as a
    // value, not as none.
    Persistence().cityProperties->ceo = Ceo("Ada", 3, 2, 9000);
    world.LoseFocus();
    const auto stored = DecodeRecord<CityProperties>(*world.StoredText(kCityPropertiesKey));
    ASSERT_TRUE(stored && stored->ceo);
    EXPECT_EQ(stored->ceo->name, "Ada");
}

TEST_F(LaunchTest, NegativeMoneyAfterTheCatchUpBecomesZero) {
    // Negative money is a readable value, so the load goes on and the balance is raised to 0
    // instead of showing an error.
    world.StoreMoney(-500);
    world.Launch(test::PlotRow(1));
    EXPECT_EQ(world.Money().Money(), 0);
}

TEST_F(LaunchTest, AchievementsFollowTheMoneyAtLaunch) {
    // Both limits are inclusive: 999,999 unlocks nothing and 1,000,000 unlocks the first. At
    // 1,000,000,000 both are unlocked, the smaller one first, since the whole list is compared.
    const struct {
        std::int64_t money;
        std::vector<std::string> achievements;
    } cases[] = {
        {999'999, {}},
        {1'000'000, {"Millionaire"}},
        {999'999'999, {"Millionaire"}},
        {1'000'000'000, {"Millionaire", "Billionaire"}},
    };
    for (const auto& c : cases) {
        // A new world for each amount keeps achievements unlocked by an earlier case out of the
        // list.
        test::LaunchWorld launch;
        launch.StoreMoney(c.money);
        launch.Launch(test::PlotRow(1));
        EXPECT_EQ(launch.hooks.achievements, c.achievements) << c.money;
    }
}

TEST_F(LaunchTest, AMaxLevelBuildingUnlocksTheDeveloperAchievement) {
    // Level 5 is the top level for this building, and reaching it in the stored record is enough;
    // no upgrade has to happen during the session.
    world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{test::LaunchWorld::Suburbs("Plot (1)", 5)});
    world.Launch(test::PlotRow(1));
    EXPECT_EQ(world.hooks.achievements, std::vector<std::string>{"RealEstateDeveloper"});
}

TEST_F(LaunchTest, SaveWritesLastTimeOnlineAndAsksTheStoreToSave) {
    world.Launch(test::PlotRow(1));
    // Moves the clock away from the launch moment. Without this, the last time online would match
    // even if the save never updated it.
    world.clock.Advance(125.0);
    world.LoseFocus();
    EXPECT_EQ(Persistence().LastTimeOnline(), world.clock.Now());
    EXPECT_EQ(world.saveStore.SaveCount(), 1);
    // One save must reach the vehicles and the notification plan exactly once each.
    EXPECT_EQ(world.hooks.vehicleSaves, 1);
    EXPECT_EQ(world.hooks.notificationPlans, 1);
    // A focus gain saves nothing.
    Persistence().OnApplicationFocus(true);
    EXPECT_EQ(world.saveStore.SaveCount(), 1);
}

TEST_F(LaunchTest, ThemeIsAppliedAtLoadAndSavedFromTheInterface) {
    world.settings.SetInt("theme", 2);
    world.Launch(test::PlotRow(1));
    EXPECT_EQ(world.hooks.appliedTheme, 2);
    // The interface now differs from the loaded theme of 2, so finding 1 after the save shows that
    // the selection is written, not the value read at launch.
    world.hooks.selectedTheme = 1;
    world.LoseFocus();
    EXPECT_EQ(world.settings.GetInt("theme", 0), 1);
}

TEST_F(LaunchTest, CheaterAtMoreThanTenMillionClicks) {
    world.Launch(test::PlotRow(1));
    SaveLoadManager& persistence = Persistence();
    // The limit itself is allowed: 10,000,000 clicks pass, and one more makes the player a
    // cheater.
    persistence.SetTimesClicked(10'000'000);
    EXPECT_FALSE(persistence.IsCheater());
    persistence.SetTimesClicked(10'000'001);
    EXPECT_TRUE(persistence.IsCheater());
    // Brings the clicks back below the limit, so that the flag alone decides the next check.
    persistence.SetTimesClicked(0);
    persistence.SetCaughtCheating(true);
    EXPECT_TRUE(persistence.IsCheater());
}

TEST_F(LaunchTest, UserIdIsGeneratedOnlyWhenMissing) {
    world.Launch(test::PlotRow(1));
    // Without a city there is nowhere to keep an id, so the call gives empty text and generates
    // nothing.
    EXPECT_EQ(Persistence().GetUserIdAndGenerateIfNeeded(), "");
    Persistence().cityProperties.emplace();
    const std::string id = Persistence().GetUserIdAndGenerateIfNeeded();
    EXPECT_EQ(id.size(), kUserIdLength);
    // The second call must return the stored id, since a new one on each call would give the
    // player a different identity every time.
    EXPECT_EQ(Persistence().GetUserIdAndGenerateIfNeeded(), id);
}

TEST_F(LaunchTest, InhabitantsAreTheTruncatedTenantsOfThePlotsBuildings) {
    BuildingProperties first = test::LaunchWorld::Suburbs("Plot (1)", 2);
    first.tenants = 3.7f;
    BuildingProperties second = test::LaunchWorld::Suburbs("Plot (2)", 2);
    second.tenants = 2.2f;
    // A record without a plot of the layout is not part of the city's count.
    BuildingProperties stray = test::LaunchWorld::Suburbs("Elsewhere", 2);
    stray.tenants = 50.0f;
    world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{first, second, stray});
    world.Launch(test::PlotRow(3));
    // The load's catch-up (0 s) leaves the tenants as stored.
    EXPECT_EQ(CityProperties::GetInhabitants(world.City()), 5);
    // This comes to 3 although only two plots of the row hold a stored building, so the count does
    // not follow the same rule as the inhabitants.
    EXPECT_EQ(CityProperties::GetBuildingCount(world.City()), 3u);
}

TEST_F(LaunchTest, NothingIsSavedBeforeLoadingBegan) {
    // The city is created and its pending starts are run, but no load is begun. A save at this
    // point would write empty state over a stored city, so it must leave the store untouched.
    world.Create(test::PlotRow(1));
    world.City().StartPending();
    world.Persistence().Save();
    EXPECT_EQ(world.saveStore.SaveCount(), 0);
    EXPECT_TRUE(world.saveStore.All().empty());
}

}  // namespace
}  // namespace bm
