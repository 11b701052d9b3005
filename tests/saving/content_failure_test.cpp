#include "cityview/scene_data.h"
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

}  // namespace
}  // namespace bm
