// The city view's answers to what loading and saving ask: the menu, the construction strips and
// the windows of the launch go through the hub's interface.
#include "cityview/city_view_persistence_hooks.h"

#include "cityview/city_view_manager.h"
#include "economy/building_prefab_properties.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"
#include "ui/building_item.h"
#include "ui/building_list.h"
#include "ui/building_list_pages.h"
#include "ui/building_list_view_behavior.h"
#include "ui/controls.h"
#include "ui/city_interface.h"
#include "ui/construction_context.h"
#include "ui/critical_error_behavior.h"
#include "ui/main_menu.h"
#include "ui/ui_driver.h"

#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

struct CityViewHooksWorld : test::LaunchWorld {
    CityViewHooksWorld() { AddSimpleCatalogue(); }
    // The scene's services hold a plain pointer to the hooks, so the scene has to go first. Left
    // to the language, this struct's own members would be destroyed before the scene in its base.
    ~CityViewHooksWorld() {
        scene.reset();
        cityViewHooks.reset();
    }
    // The hooks need the scene to exist and must be registered before StartPending runs the load
    // that asks them. Quitting is only counted, so that the test process goes on.
    void LaunchWithCityViewHooks(int plots) {
        CityScene& city = Create(test::PlotRow(plots));
        cityViewHooks = std::make_unique<CityViewPersistenceHooks>(city);
        cityViewHooks->onQuit = [this] { ++quits; };
        city.GetServices().Register<PersistenceHooks>(cityViewHooks.get());
        city.Persistence().loadOnStart = true;
        city.StartPending();
        city.StartPending();
    }
    std::unique_ptr<CityViewPersistenceHooks> cityViewHooks;
    int quits = 0;
};

TEST(CityViewHooksTest, LoadingTheConstructionListPricesTheShownStripAnew) {
    CityViewHooksWorld world;
    world.LaunchWithCityViewHooks(4);
    ASSERT_FALSE(world.Persistence().LoadFailed());
    ui::CityInterface& interface = world.Hub().Interface();
    interface.OpenBuildingList(*interface.GetMenu(), false);
    world.Run(0.5);
    // The strip shows one page at a time and the page's button ends in its number, so the page is
    // worked out from the building instead of being written down here.
    const int page = ui::ConstructionPageOf(world.Hub().GetBuildingPrefabProperties("Suburbs"));
    Node* pageButton = interface.FindBuildingListView().Pages()->ShownPageNode()->FindDescendant(
        "buttonContent" + std::to_string(page));
    ASSERT_NE(pageButton, nullptr);
    pageButton->GetBehavior<ui::Button>()->Click();
    world.Run(0.5);
    ui::BuildingList* strip = interface.FindBuildingList();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->FindItem("Suburbs"), nullptr);
    // Taken before any record is added, as the price to compare with once the city has grown.
    const std::int64_t emptyCityPrice = strip->FindItem("Suburbs")->price;

    // The city grows behind the strip's back; loading the list prices it for the city as it is.
    for (const char* plot : {"Plot (0)", "Plot (1)", "Plot (2)"}) {
        BuildingProperties record = test::LaunchWorld::Suburbs(plot, 3, 250'000);
        record.buildingPrefabVariantIndex = 1;
        world.Persistence().AddBuildingProperties(record);
    }
    // The strip stays open throughout. The item is looked up again afterwards because loading the
    // list may replace the items, and an earlier pointer could then be stale.
    world.cityViewHooks->LoadConstructionList();
    const std::int64_t price = world.Hub().GetBuildingPrefabProperties("Suburbs").GetEffectivePrice(world.City());
    ASSERT_NE(strip->FindItem("Suburbs"), nullptr);
    EXPECT_EQ(strip->FindItem("Suburbs")->price, price);
    EXPECT_GT(price, emptyCityPrice);
}

TEST(CityViewHooksTest, AFailedLoadShowsTheErrorAndARebuiltClosedMenu) {
    CityViewHooksWorld world;
    // The record is well-formed JSON, but its level is a word where a number belongs, which makes
    // the load fail while reading the record.
    world.StoreText(kBuildingPropertiesKey, StringExtensions::ToBase64("{\"level\":\"high\"}breakJson"));
    world.LaunchWithCityViewHooks(1);
    ASSERT_TRUE(world.Persistence().LoadFailed());
    ui::CityInterface& interface = world.Hub().Interface();
    auto* panel = interface.Canvas().GetBehaviorInDescendants<ui::CriticalErrorBehavior>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ShownText(), *world.Persistence().LoadFailure());
    EXPECT_EQ(world.Persistence().FallbackHooks().MenuReloads(), 0) << "the stand-in is not asked";

    ASSERT_NE(interface.GetMenu(), nullptr);
    // The menu is opened first, so that finding it closed afterwards shows that the reload really
    // had an effect.
    interface.GetMenu()->OpenMenu();
    world.cityViewHooks->ReloadMenu();
    world.Run(0.1);
    ASSERT_NE(interface.GetMenu(), nullptr);
    EXPECT_FALSE(interface.GetMenu()->open);
    int menus = 0;
    // Adds one for each direct child that carries a menu. Exactly one may be left: the old menu
    // has to be gone, not merely hidden behind the new one.
    for (const auto& child : interface.MenuParent().Children()) menus += child->GetBehavior<ui::Menu>() != nullptr;
    EXPECT_EQ(menus, 1);
    // The menu the interface hands out must be the one that really hangs in the tree.
    EXPECT_EQ(&interface.MenuParent().Children().front()->GetBehavior<ui::Menu>()->GetNode(), &interface.GetMenu()->GetNode());
}

TEST(CityViewHooksTest, TheRestartQuestionIsARealDialogWhoseButtonEndsTheGame) {
    CityViewHooksWorld world;
    world.StoreLastSaveSecondsAgo(86'400);
    world.LaunchWithCityViewHooks(1);
    world.Run(0.5);

    world.Persistence().ResetProgress();
    world.Run(1.5);
    // The click goes through the canvas as a player's would, after 1.5 s for the dialog to appear.
    // By then one quit has been asked for and the save store is empty.
    ui::UiDriver(world.Hub().Interface().Canvas()).Click("TwoChoiceDialog", "buttonUniversal");
    EXPECT_EQ(world.quits, 1);
    EXPECT_TRUE(world.cityViewHooks->QuitRequested());
    EXPECT_TRUE(world.saveStore.All().empty());
}

}  // namespace
}  // namespace bm
