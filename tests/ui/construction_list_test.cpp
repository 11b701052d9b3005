// The construction panel on a headless city: the strip, placement mode, revert, requirements,
// prices, pages and the panel's slide, and the loop a player plays from the menu to demolition.
#include "economy/building_behavior.h"
#include "economy/building_prefab_properties.h"
#include "platform/config.h"
#include "platform/memory_analytics.h"
#include "saving/save_load_manager.h"
#include "ui/building_item.h"
#include "ui/colors.h"
#include "ui/construction_effects.h"
#include "ui/layout.h"
#include "ui/player_message.h"
#include "ui/real_estate_window_behavior.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/window_parts.h"

#include "city_ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm::ui {
namespace {

// Adds shortcuts for the panel to the city fixture. Each test calls Launch before using them,
// because the hub, the panel and the money belong to the running city.
struct ConstructionListTest : ::testing::Test, test::CityUiWorld {
    // The panel open on the given page.
    BuildingList& OpenPage(int page) {
        Driver().Click("Menu", "OpenBuildingList");
        // The panel slides in over several frames, and the page button is pressed after that.
        Frames(3);
        Driver().Click(PanelName(), "buttonContent" + std::to_string(page));
        BuildingList* list = Strip();
        // This cannot be an ASSERT, because GoogleTest allows those only in functions that return
        // void and this one returns a reference.
        EXPECT_NE(list, nullptr);
        return *list;
    }
    // A failed ASSERT in here leaves this helper and not the test that called it, so the test goes
    // on with nothing selected.
    void Select(const std::string& entryId) { ASSERT_TRUE(Driver().Click(PanelName(), entryId)); }
    std::vector<std::string> TileIds(const BuildingList& list) {
        std::vector<std::string> ids;
        for (const BuildingItem* item : list.buildingItemsInScene) ids.push_back(item->buildingPrefabProperties->id);
        return ids;
    }
    // Asks for the price as the city stands at the moment of the call. Placing a building can
    // change it, so tests that compare money take the price before the purchase.
    std::int64_t PriceOf(const std::string& entryId) {
        return Hub().GetBuildingPrefabProperties(entryId).GetEffectivePrice(City());
    }
    // The windows in the container that have not begun to close.
    std::vector<Node*> ShownWindows() {
        std::vector<Node*> shown;
        for (Node* window : interface->Windows().GetOpenWindows()) {
            const auto* base = window->GetBehavior<BuildingWindowBehavior>();
            const auto* dialog = window->GetBehavior<TwoChoiceDialogBehavior>();
            // A closing window stays in the container until it has slid out. Windows and dialogs
            // each have their own IsClosing, so both are asked, and a node with neither behaviour
            // counts as shown.
            if ((base != nullptr && base->IsClosing()) || (dialog != nullptr && dialog->IsClosing())) continue;
            shown.push_back(window);
        }
        return shown;
    }
};

// One long run in which each step needs the state left by the one before: choose, place, revert,
// place again, upgrade and demolish. Money is compared after each step, so a charge in the wrong
// place shows up where it happens.
TEST_F(ConstructionListTest, ThePlayersLoopFromTheMenuToDemolition) {
    Launch();
    const std::int64_t start = Money();
    // The menu opens the panel of the screen's orientation, on its overview.
    ASSERT_TRUE(Driver().Click("Menu", "OpenBuildingList"));
    EXPECT_EQ(PanelName(), kBuildingListPortraitName);
    EXPECT_TRUE(Panel().isOpen);
    Frames(3);
    // Page -1 is the overview, on which no page of entries is open yet.
    EXPECT_EQ(Panel().Pages()->ShownPage(), -1);
    Driver().Click(PanelName(), "buttonContent0");
    ASSERT_NE(Strip(), nullptr);
    EXPECT_EQ(TileIds(*Strip()), (std::vector<std::string>{"Homes", "Giant"}));
    EXPECT_EQ(Driver().ReadText(PanelName(), "Homes/priceText"), std::to_string(PriceOf("Homes")));
    EXPECT_EQ(Driver().ReadText(PanelName(), "title"), "HomesTitle") << "before a choice the first tile is told of";
    EXPECT_FALSE(Hub().buildMode);

    // Picking an entry marks the plots it fits.
    Select("Homes");
    EXPECT_TRUE(Hub().buildMode);
    // The pointers are compared, so the selection must be the hub's own entry and not a copy with
    // equal values.
    EXPECT_EQ(Hub().selectedBuildingPrefabProperties, &Hub().GetBuildingPrefabProperties("Homes"));
    EXPECT_EQ(Plot("Plot (1)").Marking(), PlotMarking::Available);
    EXPECT_EQ(Plot("Plot (9)").Marking(), PlotMarking::Unavailable);
    EXPECT_EQ(Driver().ReadText(PanelName(), "title"), "HomesTitle");
    EXPECT_FALSE(Strip()->buttonRevert->interactable);
    // The chosen tile stands out, the others do not.
    for (const BuildingItem* item : Strip()->buildingItemsInScene) {
        const bool chosen = item->buildingPrefabProperties->id == "Homes";
        EXPECT_EQ(item->backgroundImage->color == kChosenTileColor, chosen) << item->buildingPrefabProperties->id;
    }

    // Placing it: charged, recorded, an effect, revert enabled.
    const std::int64_t price = PriceOf("Homes");
    // The price was read just before this tap, since the tap spends the money and may change what
    // the next building costs.
    Plot("Plot (2)").OnSelected();
    EXPECT_EQ(Money(), start - price);
    ASSERT_NE(Record("Plot (2)"), nullptr);
    EXPECT_NE(Plot("Plot (2)").GetNode().FindChild(kBuildingConstructedEffectName), nullptr);
    EXPECT_TRUE(Strip()->buttonRevert->interactable);
    EXPECT_TRUE(Hub().buildMode) << "placement goes on with the same entry";

    // Reverting it: the money back, the plot empty.
    ASSERT_TRUE(Driver().Click(PanelName(), "buttonRevert"));
    // A revert returns the full price paid and not a share of it.
    EXPECT_EQ(Money(), start);
    EXPECT_EQ(Record("Plot (2)"), nullptr);
    EXPECT_FALSE(Plot("Plot (2)").PlotOccupied());
    EXPECT_FALSE(Driver().Click(PanelName(), "buttonRevert")) << "a second revert finds the button disabled";
    EXPECT_EQ(Money(), start);

    // Placing it again and closing the panel.
    const std::int64_t secondPrice = PriceOf("Homes");
    // The price is asked for again and not reused from the first placement, so the check holds
    // even if it has changed since.
    Plot("Plot (2)").OnSelected();
    ASSERT_NE(Record("Plot (2)"), nullptr);
    EXPECT_EQ(Money(), start - secondPrice);
    Driver().Click(PanelName(), "buttonClose");
    // Placement ends and the markings return to normal as soon as the button is pressed. The
    // frames that follow are for the panel's slide alone.
    EXPECT_FALSE(Hub().buildMode);
    EXPECT_EQ(Plot("Plot (1)").Marking(), PlotMarking::Normal);
    Frames(3);

    // A tap on the building opens its window.
    ASSERT_NE(Plot("Plot (2)").buildingBehavior, nullptr);
    Plot("Plot (2)").buildingBehavior->OnSelected();
    Frame();
    ASSERT_EQ(ShownWindows().size(), 1u);
    EXPECT_EQ(ShownWindows().front()->Name(), kRealEstateWindowName);
    EXPECT_EQ(Driver().ReadText("RealEstateWindow", "textLevel"), "1");

    // Upgrading through the confirmation: the price once, one level up, the window back.
    const std::int64_t beforeUpgrade = Money();
    const std::int64_t upgradePrice = Record("Plot (2)")->GetUpgradePrice();
    ASSERT_TRUE(Driver().Click("RealEstateWindow", "buttonUpgrade"));
    ASSERT_TRUE(Driver().Click("TwoChoiceDialog", "buttonYes"));
    // A second press with no frame in between, while the dialog is already on its way out. The
    // money and the level below show that it does not upgrade twice.
    Driver().Click("TwoChoiceDialog", "buttonYes");
    EXPECT_EQ(Money(), beforeUpgrade - upgradePrice);
    EXPECT_EQ(Record("Plot (2)")->level, 2);
    // The dialog has to leave before the building's window is back with the new level, which takes
    // several frames.
    Frames(6);
    ASSERT_EQ(ShownWindows().size(), 1u);
    EXPECT_EQ(ShownWindows().front()->Name(), kRealEstateWindowName);
    EXPECT_EQ(Driver().ReadText("RealEstateWindow", "textLevel"), "2");
    // Checked again after the frames, so that a charge made late, during the change of windows,
    // would be noticed.
    EXPECT_EQ(Money(), beforeUpgrade - upgradePrice);

    // Demolishing it.
    ASSERT_TRUE(Driver().Click("RealEstateWindow", "buttonDemolish"));
    ASSERT_TRUE(Driver().Click("TwoChoiceDialog", "buttonYes"));
    EXPECT_EQ(Record("Plot (2)"), nullptr);
    EXPECT_FALSE(Plot("Plot (2)").PlotOccupied());
    // Demolition neither pays anything back nor costs anything, unlike a revert.
    EXPECT_EQ(Money(), beforeUpgrade - upgradePrice);
    Frames(4);
    EXPECT_TRUE(interface->Windows().GetOpenWindows().empty());
}

TEST_F(ConstructionListTest, TilesFollowTheSortingOrderAndShowTheEffectivePrice) {
    Launch();
    BuildingList& homes = OpenPage(0);
    // Each tile takes buildingItemWidth including a gap of 10, and the last one needs no gap after
    // it. Two tiles therefore make twice the width less 10.
    EXPECT_FLOAT_EQ(Width(*homes.strip), homes.buildingItemWidth * 2 - 10.0f);
    // The tiles stand buildingItemWidth apart.
    EXPECT_FLOAT_EQ(homes.buildingItemsInScene[1]->GetNode().Ui().position.x, homes.buildingItemWidth);

    // The prize wheel's reduction halves every price until the next construction.
    City().Persistence().SetBuildingCostsReduction(0.5f);
    // Loading the list again fills it with the reduced prices. The strip is fetched anew
    // afterwards, and the earlier reference is not used any more.
    interface->LoadConstructionList();
    BuildingList& reduced = *Strip();
    const std::int64_t half = PriceOf("Homes");
    EXPECT_EQ(reduced.FindItem("Homes")->price, half);
    Select("Homes");
    const std::int64_t before = Money();
    Plot("Plot (1)").OnSelected();
    EXPECT_EQ(Money(), before - half);
    EXPECT_FLOAT_EQ(City().Persistence().BuildingCostsReduction(), 0.0f);
    // The placement used up the reduction, and the tile on the open strip must show the full price
    // again without the test reloading the list.
    EXPECT_EQ(reduced.FindItem("Homes")->price, PriceOf("Homes"));
    EXPECT_GT(reduced.FindItem("Homes")->price, half);
    EXPECT_EQ(Record("Plot (1)")->originalBuildingPrice, half) << "later upgrades follow the reduced price";
}

TEST_F(ConstructionListTest, RequirementsGateThePlacement) {
    Launch();
    OpenPage(1);
    Select("Shop");
    EXPECT_FALSE(Hub().buildMode) << "a shop needs a residential building first";
    EXPECT_EQ(Strip()->requirements->GetText(), "ShopRequirements");
    EXPECT_EQ(Strip()->requirements->color, Colors::ColorNegative());

    // The building is put into the city without going through the panel. The requirement is judged
    // when an entry is picked, so the shop has to be selected once more.
    world.PlaceBuilding("Plot (3)", "Homes", BuildingType::RealEstate);
    Select("Shop");
    EXPECT_TRUE(Hub().buildMode);
    EXPECT_EQ(Strip()->requirements->color, Color::White());

    // One laboratory per city: demolishing it allows another.
    Driver().Click(PanelName(), "buttonBack");
    // Going back to the overview ends placement even though the panel itself stays open.
    EXPECT_FALSE(Hub().buildMode);
    Driver().Click(PanelName(), "buttonContent2");
    Select("Lab");
    ASSERT_TRUE(Hub().buildMode);
    Plot("Plot (1)").OnSelected();
    ASSERT_NE(Record("Plot (1)"), nullptr);
    // The first laboratory already stands, so picking the entry again is refused. The requirement
    // looks at the buildings in the city now and not at past purchases, so it is met again after
    // the demolition.
    Select("Lab");
    EXPECT_FALSE(Hub().buildMode);
    interface->Game().DemolishBuilding("Plot (1)");
    Select("Lab");
    EXPECT_TRUE(Hub().buildMode);

    // A requirement naming no kind is skipped with a warning.
    Select("Odd");
    EXPECT_TRUE(Hub().buildMode);
    EXPECT_TRUE(world.Logged("Unknown building kind in requirement \"buildSpaceport\" of Odd"));
    // The skipped requirement leaves no entry in the result, and an empty result counts as nothing
    // unmet.
    EXPECT_EQ(Strip()->Requirements(Hub().GetBuildingPrefabProperties("Odd")), std::vector<bool>{});
}

TEST_F(ConstructionListTest, AnEntryThatFitsNowhereMarksEveryPlotUnavailableAndBuysNothing) {
    Launch();
    OpenPage(0);
    Select("Giant");
    // Build mode comes on because the requirements are met. Whether the entry fits is a separate
    // question, answered plot by plot in the markings.
    ASSERT_TRUE(Hub().buildMode);
    for (const char* plot : {"Plot (1)", "Plot (2)", "Plot (3)", "Plot (9)"}) {
        EXPECT_EQ(Plot(plot).Marking(), PlotMarking::Unavailable) << plot;
    }
    const std::int64_t before = Money();
    Plot("Plot (1)").OnSelected();
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(Record("Plot (1)"), nullptr);
}

TEST_F(ConstructionListTest, AnUnaffordablePurchaseNamesTheMissingAmountAndChargesNothing) {
    // The city starts with 100, which is less than the price of Homes.
    Launch(100);
    OpenPage(0);
    Select("Homes");
    Plot("Plot (1)").OnSelected();
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(Record("Plot (1)"), nullptr);
    EXPECT_FALSE(Strip()->buttonRevert->interactable);
    const PlayerMessageWithButton& message = interface->Windows().GetPlayerMessageWithButton();
    EXPECT_EQ(message.textTitle->GetText(), "NoMoneyTitle");
    EXPECT_EQ(message.textDescription->GetText(), "NoMoneyDescription");
    // The target of the slide is checked and not the present position, so no frames are needed for
    // the message to arrive.
    EXPECT_GE(message.targetPos.y, 0.0f) << "the message shows";
}

TEST_F(ConstructionListTest, ARevertAfterTheBuildingWasDemolishedRefundsNothing) {
    Launch();
    OpenPage(0);
    Select("Homes");
    Plot("Plot (1)").OnSelected();
    const std::int64_t afterPurchase = Money();
    // Back to the overview (placement off, panel open): the building's window can be opened.
    interface->Game().DemolishBuilding("Plot (1)");
    // Called directly, as the button might already be disabled after the demolition. The revert
    // has to notice by itself that the building is gone, or the player would be paid for a
    // building that no longer stands.
    Strip()->Revert();
    EXPECT_EQ(Money(), afterPurchase);
    EXPECT_FALSE(Strip()->buttonRevert->interactable);
}

TEST_F(ConstructionListTest, ThePanelOpensOnlyOverAnEmptyContainerAndClosingEndsPlacement) {
    Launch();
    world.PlaceBuilding("Plot (3)", "Homes", BuildingType::RealEstate);
    interface->Windows().OpenRealEstateWindow("Plot (3)");
    Driver().Click("Menu", "OpenBuildingList");
    EXPECT_FALSE(Panel().isOpen);
    // The window is destroyed outright, and the frame that follows lets the container become empty
    // before the panel is tried again.
    interface->Windows().GetOpenWindows().front()->Destroy();
    Frame();

    // The flag blocks Open even when no window is in the way, so the two conditions are shown one
    // at a time.
    Panel().disabled = true;
    Panel().Open();
    EXPECT_FALSE(Panel().isOpen);
    Panel().disabled = false;

    BuildingList& homes = OpenPage(0);
    Select("Homes");
    Plot("Plot (1)").OnSelected();
    EXPECT_TRUE(homes.buttonRevert->interactable);
    // Closing while it slides in sends it back down and ends placement.
    Panel().SwitchOpenClose();
    // The state changes at once, while the panel is still moving. Its position is checked after
    // the frames below.
    EXPECT_FALSE(Panel().isOpen);
    EXPECT_FALSE(Hub().buildMode);
    EXPECT_EQ(Plot("Plot (2)").Marking(), PlotMarking::Normal);
    Frames(4);
    EXPECT_FLOAT_EQ(PivotPosition(Panel().GetNode()).y, BuildingListViewBehavior::kPortraitClosedHeight);
    EXPECT_EQ(Panel().Position(), Panel().ClosedPosition());
    // Opening again disables the revert of the earlier opening.
    Panel().Open();
    // Reverting belongs to one opening of the panel. The building placed earlier still stands, but
    // it can no longer be taken back for its price.
    EXPECT_FALSE(homes.buttonRevert->interactable);
    Frames(4);
    EXPECT_FLOAT_EQ(PivotPosition(Panel().GetNode()).y, Panel().openedPosition.y);
    // A canvas that changes size keeps the panel across the screen's bottom, beside the menu's
    // column in the corner.
    interface->SetCanvasSize({1600.0f, 1000.0f});
    EXPECT_FLOAT_EQ(LocalRect(Panel().GetNode()).x, 10.0f);
    // From the canvas width of 1600 come off 10 units of margin on each side and the reach of the
    // menu's column.
    EXPECT_FLOAT_EQ(LocalRect(Panel().GetNode()).width, 1600.0f - 20.0f - kMenuReachPortrait);
}

TEST_F(ConstructionListTest, ALandscapeScreenUsesTheLandscapePanel) {
    // The screen size is set before Launch, so the interface already finds a landscape screen when
    // it starts.
    device.screenWidth = 1920;
    device.screenHeight = 1080;
    Launch();
    Driver().Click("Menu", "OpenBuildingList");
    EXPECT_EQ(PanelName(), kBuildingListLandscapeName);
    EXPECT_TRUE(interface->BuildingListLandscape().isOpen);
    EXPECT_FALSE(interface->BuildingListPortrait().isOpen);
    EXPECT_EQ(interface->BuildingListLandscape().menu, interface->GetMenu());
}

TEST_F(ConstructionListTest, EffectsLastTwoSecondsAndAreOffAtTheLowestQuality) {
    Launch();
    OpenPage(0);
    Select("Homes");
    Plot("Plot (1)").OnSelected();
    Node* effect = Plot("Plot (1)").GetNode().FindChild(kBuildingConstructedEffectName);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->HasTag(kEffectTag));
    // At the building, sized to it.
    const Node& building = *Plot("Plot (1)").buildingOnPlot;
    EXPECT_NEAR(effect->WorldPosition().x, building.WorldPosition().x, 1e-4f);
    EXPECT_NEAR(effect->World().scale.x, PlotBehavior::GetBuildingSize(building).size.x, 1e-4f);
    // These frames carry the effect just past its lifetime, after which its node has left the
    // plot.
    Frames(21);
    EXPECT_EQ(Plot("Plot (1)").GetNode().FindChild(kBuildingConstructedEffectName), nullptr);

    interface->Game().UpgradeBuilding("Plot (1)");
    EXPECT_NE(Plot("Plot (1)").GetNode().FindChild(kUpgradeFinishedEffectName), nullptr);

    device.qualityLevel = 0;
    // The quality is read when an effect is due, so lowering it in a running city is enough. The
    // building is still placed and recorded without the effect.
    Plot("Plot (2)").OnSelected();
    ASSERT_NE(Record("Plot (2)"), nullptr);
    EXPECT_EQ(Plot("Plot (2)").GetNode().FindChild(kBuildingConstructedEffectName), nullptr);
}

}  // namespace
}  // namespace bm::ui

namespace bm::ui {
namespace {

TEST_F(ConstructionListTest, StackedWindowsOfTheCityGetTheDarkPaneAndGuardedOnesWait) {
    Launch();
    world.PlaceBuilding("Plot (1)", "Homes", BuildingType::RealEstate);
    world.PlaceBuilding("Plot (3)", "Homes", BuildingType::RealEstate);
    // The second argument says whether the window may open beside others. With false it needs an
    // empty container, which it has here.
    Hub().OpenDefaultWindowAccordingToBuildingType("Plot (1)", false);
    Frame();
    ASSERT_TRUE(Driver().Click("RealEstateWindow", "buttonDemolish"));
    Frame();
    // Lists the names in container order. The pane has to stand directly before the dialog, so
    // that it darkens the window below and not the dialog itself.
    const auto names = [this] {
        std::vector<std::string> list;
        for (Node* child : interface->Windows().GetOpenWindows()) list.push_back(child->Name());
        return list;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"RealEstateWindow", "DarkPane", "TwoChoiceDialog"}));

    // Guarded: another building's window waits for an empty container.
    Hub().OpenDefaultWindowAccordingToBuildingType("Plot (3)", false);
    Frame();
    EXPECT_EQ(names().size(), 3u);
    // Allowed beside the others, but its name is taken: the newer one goes.
    Hub().OpenDefaultWindowAccordingToBuildingType("Plot (3)", true);
    // The second window is let in by the flag, but the name is already in use. The frames give the
    // container time to remove the newcomer and leave the first building's window in place.
    Frames(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"RealEstateWindow", "DarkPane", "TwoChoiceDialog"}));

    // Declining closes the dialog; the pane goes in the frame the list changes.
    Driver().Click("TwoChoiceDialog", "buttonNo");
    Frames(6);
    EXPECT_EQ(names(), (std::vector<std::string>{"RealEstateWindow"}));
    // Answering no leaves the building standing.
    EXPECT_NE(Record("Plot (1)"), nullptr);
}

}  // namespace
}  // namespace bm::ui

namespace bm::ui {
namespace {

TEST_F(ConstructionListTest, MenuItemsOpenTheirWindowsAndTheLeaderboardsFollowTheBuildSwitch) {
    Launch();
    MemoryAnalytics analytics;
    // The recorder is local to the test, so it is unregistered at the end, before it goes out of
    // scope while the city still lives.
    City().GetServices().Register<Analytics>(&analytics);
    for (const char* item : {"OpenSettings", "OpenCityWindow", "OpenBuildingFinder", "Share"}) {
        ASSERT_TRUE(Driver().Click("Menu", item)) << item;
        // The settings window, the city window and the finder come up; the next item opens once
        // the window went.
        Frame();
        if (std::string_view(item) == "OpenSettings") {
            EXPECT_NE(Driver().FindWindow("SettingsWindow"), nullptr);
        }
        // Empties the container after each item, since a window left open would keep the next one
        // from coming up.
        for (Node* window : interface->Windows().GetOpenWindows()) {
            if (auto* base = window->GetBehavior<ui::BuildingWindowBehavior>()) base->CloseWindow();
        }
        Frames(6);
    }
    // One event per item, in the order of the clicks, which shows that no item opened twice or was
    // skipped.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"opened_settings_window", "opened_city_window",
                                                          "opened_building_finder_window", "opened_postcard"}));
    EXPECT_FALSE(world.Logged("Would open the settings window"));

    int overlays = 0;
    // Replaces the call that shows the leaderboards with a counter, so the test can tell whether
    // the menu got that far.
    interface->showLeaderboardsOverlay = [&overlays] { ++overlays; };
    Driver().Click("Menu", "OpenLeaderboards");
    EXPECT_EQ(overlays, 1);
    GameConfig config;
    config.leaderboardsActivated = false;
    // Until now no configuration was registered, and the leaderboards opened. With the switch off,
    // the same menu item leads to a dialog and the counter stays at 1.
    City().GetServices().Register<GameConfig>(&config);
    Driver().Click("Menu", "OpenLeaderboards");
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(Driver().ReadText("TwoChoiceDialog", "textTitle"), "Leaderboards not activated in this build");
    ASSERT_TRUE(Driver().Click("TwoChoiceDialog", "buttonUniversal"));
    Frames(6);
    EXPECT_TRUE(interface->Windows().GetOpenWindows().empty());
    // Both objects are locals of this test, so they leave the registry before they are destroyed.
    City().GetServices().Unregister<GameConfig>(&config);
    City().GetServices().Unregister<Analytics>(&analytics);
}

}  // namespace
}  // namespace bm::ui
