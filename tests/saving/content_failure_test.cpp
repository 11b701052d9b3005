#include "cityview/scene_data.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"

#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// A layout that cannot be read must not give an empty city that then saves over the stored
// one: the load fails naming the file and the line, and nothing is written.
TEST(ContentFailureTest, ADamagedLayoutStopsTheLaunchBeforeAnythingIsSaved) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    world.assets.SetOverride(std::string(kCurrentLayoutAsset),
                             "# layout\n{\"type\":\"plot\",\"name\":\"Plot (1)\",\"x\":1e999,\"z\":0}\n");
    world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{test::LaunchWorld::Suburbs("Plot (1)")});
    world.StoreLastSaveSecondsAgo(833);
    const auto before = world.Snapshot();

    CityScene& city = world.CreateFromSceneData();
    city.GetServices().Register<PersistenceHooks>(&world.hooks);
    city.Persistence().loadOnStart = true;
    city.StartPending();
    city.StartPending();

    ASSERT_TRUE(city.Persistence().LoadFailed());
    const std::string failure = *city.Persistence().LoadFailure();
    EXPECT_NE(failure.find("CityView_current"), std::string::npos) << failure;
    EXPECT_NE(failure.find(":2: not valid JSON"), std::string::npos) << failure;
    world.LoseFocus();
    EXPECT_TRUE(test::SameValues(world.Snapshot(), before));
}

// A stored name a player could never have typed still loads: cut to the rules and logged.
TEST(ContentFailureTest, AStoredNameOutsideTheRulesLoadsCut) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    CityProperties city;
    city.name = "Evil\x1b]0;owned\x07" + std::string(10'000, 'x');
    city.userId = "abcdefgh";
    world.StoreText(kCityPropertiesKey, EncodeRecord(city));
    BuildingProperties building = test::LaunchWorld::Suburbs("Plot (1)");
    building.name = "Shop\xE2\x80\xAE";
    world.StoreRecords(kBuildingPropertiesKey, std::vector<BuildingProperties>{building});
    world.Launch(test::PlotRow(1));

    ASSERT_FALSE(world.Persistence().LoadFailed());
    EXPECT_EQ(world.Persistence().cityProperties->name, "Evil]0;owned" + std::string(52, 'x'));
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").name, "Shop");
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "The stored name of the city"));
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "The stored name of the building on Plot (1)"));
}

}  // namespace
}  // namespace bm
