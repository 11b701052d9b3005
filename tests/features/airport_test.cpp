/*
 * Drives a placed airport through flights, purchases and runway traffic, and checks that fleet
 * records and scene models stay in step. A flight lives in two places: the record counts down
 * seconds in the background tick, while the model queues for the runway and moves only as frames
 * run. Tick advances the first and Frame the second, so a test can let hours pass with no model
 * moving, or play a take-off with the flight time held still. Departures and arrivals share one
 * queue, and a model leaves the scene once it has climbed away.
 */
#include "cityview/airport_behavior.h"
#include "cityview/environment_sounds.h"
#include "economy/ceo_static.h"
#include "features/airport_flights.h"
#include "features/airport_operations.h"
#include "support/city_fixture.h"
#include "ui/city_interface.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

using Model = AirplaneProperties::Model;
using Color = AirplaneProperties::ColorVariant;

// One runway from x 40 to x 8 at z −10 (touchdown at 12, approach from −100 at height 45) and
// three stands at z 0.
AirportPoints TestAirport(std::size_t stands = 3, bool runway = true) {
    AirportPoints points;
    if (runway) {
        points.runways.push_back(
            {{{40, 0.2f, -10}, 270}, {{8, 0.2f, -10}, 270}, {{-100, 45, -10}, 90}, {{12, 0.2f, -10}, 90}});
    }
    for (std::size_t i = 0; i < stands; ++i)
        points.parkingSpots.push_back({{5.0f * static_cast<float>(i), 0.2f, 0}, 180});
    return points;
}

// The columns run latitude before longitude, the reverse of the order in which the tests write
// Destination coordinates.
constexpr std::string_view kTable =
    "Name;City;Country;Latitude;Longitude\n"
    "Near Field;Nearby; Land;47.4582;8.5555\n"
    "Far Field;Faraway; Land;-33.9;151.2\n";

// Builds a city with a single airport on one plot and keeps pointers to its behavior and to the
// chief executive's gate. Build must come first in each test, since both pointers stay null until
// then.
class AirportTest : public ::testing::Test {
protected:
    // Order matters here: the catalogue entry and box model must exist before the building is
    // placed, and StartPending has to run before the behavior is looked up. The city location is
    // set by hand because flight distances start from it.
    void Build(AirportPoints points = TestAirport(), bool table = true) {
        world.AddCatalogueEntry("1_Airport",
                                test::CatalogueEntryJson(1000, 1, BuildingType::Airport, {{1, {"B/Airport"}}}));
        world.AddBoxModel("B/Airport", 30, 30);
        if (table) world.assets.SetOverride("AirportDatabase", std::string(kTable));
        world.Create(PlotLayouts{{test::MakePlot("Plot (1)", {0, 0, 0}, 40, 40)}, {}, std::move(points), {}});
        world.Launch();
        world.Persistence().cityProperties.emplace();
        world.Persistence().cityProperties->location = {8.5f, 47.3f};
        world.PlaceBuilding("Plot (1)", "Airport", BuildingType::Airport);
        world.City().StartPending();
        airport = AirportBehavior::Find(world.City());
        ASSERT_NE(airport, nullptr);
        gate = CeoStatic::Find(world.City());
        ASSERT_NE(gate, nullptr);
    }
    // Adds a record to the fleet only. No model appears until the stands are filled or the
    // airplane lands.
    AirplaneProperties& Add(std::int32_t id, std::int32_t flyingTimeLeft = 0, std::int32_t distance = 0) {
        AirplaneProperties plane(id, "AB-" + std::to_string(100 + id), Model::M1, Color::Green);
        plane.flyingTimeLeft = flyingTimeLeft;
        plane.currentFlightDistance = distance;
        if (flyingTimeLeft > 0) plane.targetDestination = "Far Field";
        return world.Persistence().AddAirplaneProperties(plane);
    }
    // Calls the building's background process directly, so the seconds pass for the records
    // without a single frame.
    void Tick(std::int64_t seconds, bool catchUp = false) {
        world.Hub().GetPlotById("Plot (1)")->buildingBehavior->BuildingBackgroundProcess(catchUp, seconds);
    }
    // Frames of 1/50 s until the condition holds; the seconds that took (or −1 after 120 s).
    template <class Condition>
    float RunUntil(Condition condition) {
        // The condition is tested before each frame, so 0 means it already held. Callers asking
        // for more than 0 therefore also demand that at least one frame was needed, while more
        // than -1 only rules out the timeout.
        for (int frame = 0; frame < 6000; ++frame) {
            if (condition()) return static_cast<float>(frame) / 50.0f;
            world.City().Frame(0.02);
        }
        return -1.0f;
    }
    std::vector<AirplaneProperties>& Fleet() { return world.Persistence().airplaneProperties; }

    test::CityWorld world;
    AirportBehavior* airport = nullptr;
    CeoStatic* gate = nullptr;
};

// After 99 s one second is left and nothing is paid. The next tick overshoots by far and pays
// 1,234,567 / 100 = 12,345 times 2, so 24,690.
TEST_F(AirportTest, AFlightEndsOncePaysWithTheMultiplierAndLands) {
    Build();
    world.Persistence().SetEarningsMultiplier(2.0f);
    world.Money().SetMoney(0);
    Add(1, 100, 1'234'567);
    Tick(99);
    EXPECT_EQ(world.Money().Money(), 0);
    EXPECT_EQ(Fleet()[0].flyingTimeLeft, 1);
    Tick(10'000);
    EXPECT_EQ(world.Money().Money(), 24'690);
    EXPECT_EQ(Fleet()[0].flyingTimeLeft, 0);
    EXPECT_EQ(Fleet()[0].currentFlightDistance, 0);
    EXPECT_TRUE(Fleet()[0].targetDestination.empty());
    EXPECT_EQ(airport->WaitingForRunway(), 1u) << "the arrival waits for the runway";
    Tick(10'000);
    EXPECT_EQ(world.Money().Money(), 24'690) << "paid once";
}

// Time away and ordinary ticks go through the same process, told apart by the catch-up flag.
// Without a chief executive a landed airplane stays down; once one is hired, the tick sends idle
// airplanes to a destination from the table.
TEST_F(AirportTest, OfflineTimeEndsFlightsAndTheChiefExecutiveSendsThemOutAgain) {
    Build();
    world.Money().SetMoney(0);
    Add(1, 5'000, 500'000);
    Add(2, 20'000, 800'000);
    Tick(3 * 3600, true);
    EXPECT_EQ(world.Money().Money(), 5'000);
    EXPECT_EQ(Fleet()[0].flyingTimeLeft, 0);
    EXPECT_EQ(Fleet()[1].flyingTimeLeft, 9'200);
    Tick(0, true);
    EXPECT_EQ(world.Money().Money(), 5'000) << "a later launch pays nothing more";

    ASSERT_TRUE(gate->SetHiredCeo(Ceo("Grace Okafor", 7, 3, std::int64_t{9000})));
    // Any child of the window container counts as an open window and holds back the decision.
    Node& window = world.Hub().Interface().WindowContainer().CreateChild("AnyWindow");
    ASSERT_TRUE(gate->WindowOpened());
    Tick(1);
    EXPECT_FALSE(Fleet()[0].GetIsFlying()) << "no decision while a window is open";
    window.Destroy();
    // With 5 s left, a 10 s tick first ends the flight and then makes the decision, so the
    // airplane is idle in time to be sent out again.
    Fleet()[1].flyingTimeLeft = 5;
    Tick(10);
    EXPECT_TRUE(Fleet()[0].GetIsFlying());
    EXPECT_TRUE(Fleet()[1].GetIsFlying()) << "landed and sent out again in the same tick";
    for (const AirplaneProperties& plane : Fleet()) {
        EXPECT_TRUE(plane.targetDestination == "Near Field" || plane.targetDestination == "Far Field");
        // The new flight starts with its full time; the 5 s by which the tick overshot are not
        // taken off it.
        EXPECT_EQ(plane.flyingTimeLeft, plane.GetTotalFlyingTime(plane.currentFlightDistance));
    }
}

TEST_F(AirportTest, AnEmptyTableSendsNobody) {
    Build(TestAirport(), false);
    world.assets.SetOverride("AirportDatabase", "Name;City;Country;Latitude;Longitude\nBroken;line\n");
    ASSERT_TRUE(gate->SetHiredCeo(Ceo("Grace Okafor", 7, 3, std::int64_t{9000})));
    Add(1);
    Tick(1);
    EXPECT_FALSE(Fleet()[0].GetIsFlying());
    EXPECT_TRUE(world.Logged("GOOGLE SHEETS EXCEPTION: Could not parse line 1: "));
}

TEST_F(AirportTest, BuyingRefusesAFullFleetAndShortMoney) {
    Build(TestAirport(2));
    // One unit short of two M1 airplanes: the first costs 6,000,000 and leaves 59,999,999, just
    // below the full price of 60,000,000.
    world.Money().SetMoney(6'000'000 + 60'000'000 - 1);
    // The limit follows the number of stands in the layout, here two.
    EXPECT_EQ(GetMaxAirplanes(world.City()), 2u);
    EXPECT_EQ(world.Persistence().GetBuildingProperties("Plot (1)").GetMaxAirplanes(world.City()), 2);
    EXPECT_EQ(BuyAirplane(world.City(), Model::M1, Color::Grey), BuyAirplaneResult::Bought);
    EXPECT_EQ(world.Money().Money(), 60'000'000 - 1) << "the first airplane at a tenth";
    EXPECT_EQ(BuyAirplane(world.City(), Model::M1, Color::Grey), BuyAirplaneResult::NotEnoughMoney);
    world.Money().SetMoney(1'000'000'000);
    EXPECT_EQ(BuyAirplane(world.City(), Model::M3, Color::DarkBlue), BuyAirplaneResult::Bought);
    EXPECT_EQ(BuyAirplane(world.City(), Model::M1, Color::Green), BuyAirplaneResult::FleetFull);
    ASSERT_EQ(Fleet().size(), 2u);
    EXPECT_NE(Fleet()[0].id, Fleet()[1].id);
    EXPECT_EQ(airport->AirplanesInScene().size(), 2u) << "both parked";
    EXPECT_EQ(world.City().Find("Airplane " + std::to_string(Fleet()[1].id))->Model(), "");  // no model asset here
}

// Airplanes 1 and 2 ask to leave before 3 returns, and the queue serves them in that order. Each
// movement holds the only runway until it is done, so the arrival has to wait for both departures.
TEST_F(AirportTest, DeparturesAndArrivalsQueueForOneRunwayInOrder) {
    Build();
    Add(1);
    Add(2);
    // Still in the air, so FillParkingSpots gives it no model and only two are shown.
    Add(3, 50, 100'000);
    airport->FillParkingSpots();
    ASSERT_EQ(airport->AirplanesInScene().size(), 2u);
    ASSERT_TRUE(ScheduleFlight(world.City(), 1, Destination{"Far Field", "x", {151.2f, -33.9f}}));
    ASSERT_TRUE(ScheduleFlight(world.City(), 2, Destination{"Far Field", "x", {151.2f, -33.9f}}));
    EXPECT_FALSE(ScheduleFlight(world.City(), 2, Destination{"Near Field", "x", {8.55f, 47.45f}}))
        << "a second tap schedules nothing";
    Tick(60);  // airplane 3 comes back
    EXPECT_EQ(airport->WaitingForRunway(), 3u);

    world.City().Frame(0.02);
    ASSERT_NE(airport->FindInScene(1), nullptr);
    EXPECT_TRUE(airport->FindInScene(1)->takingOff);
    EXPECT_FALSE(airport->FindInScene(2)->takingOff);
    EXPECT_TRUE(airport->RunwayOccupied()[0]);
    EXPECT_FALSE(airport->ParkingSpotOccupied()[0]) << "the stand is given up on leaving";

    float maxHeightWhileHeld = 0.0f;
    const float first = RunUntil([&] {
        // Overwritten in every frame, so it ends up holding the height from the last frame in
        // which the model existed.
        if (const auto* one = airport->FindInScene(1)) maxHeightWhileHeld = one->model->World().position.y;
        return airport->FindInScene(1) == nullptr;
    });
    ASSERT_GT(first, 0.0f);
    EXPECT_GE(maxHeightWhileHeld, 199.0f);
    EXPECT_LT(maxHeightWhileHeld, 201.0f) << "the runway is freed at height 200";
    world.City().Frame(0.02);
    ASSERT_NE(airport->FindInScene(2), nullptr);
    EXPECT_TRUE(airport->FindInScene(2)->takingOff) << "the second departure goes next";
    EXPECT_EQ(airport->FindInScene(3), nullptr) << "the arrival waits";

    ASSERT_GT(RunUntil([&] { return airport->FindInScene(3) != nullptr; }), 0.0f);
    const float parked = RunUntil([&] { return !airport->FindInScene(3)->NotParked(); });
    // Counted from the moment the arriving model appears: 25.25 s, give or take 1.5 s. Stand 0 is
    // free because airplane 1 gave it up on departure.
    EXPECT_NEAR(parked, 7.25f + 18.0f, 1.5f);
    EXPECT_EQ(airport->FindInScene(3)->parkingPosition, 0u) << "the first free stand";
    EXPECT_FALSE(airport->RunwayOccupied()[0]);
}

// The record is idle as soon as the flight ends, so a new flight can be scheduled while the model
// still waits to land. The departure must be remembered until the airplane has parked, and
// repeated requests must not add a second one or a second model.
TEST_F(AirportTest, ADepartureAskedForWhileArrivingPlaysOnceParked) {
    Build();
    Add(1, 10, 100'000);
    Tick(20);
    ASSERT_EQ(airport->WaitingForRunway(), 1u);
    ASSERT_TRUE(ScheduleFlight(world.City(), 1, Destination{"Far Field", "x", {151.2f, -33.9f}}));
    airport->StartAirplane(Fleet()[0]);  // asked twice: still one departure
    ASSERT_GT(RunUntil([&] { return airport->FindInScene(1) != nullptr && airport->FindInScene(1)->landing; }), -1.0f);
    airport->StartAirplane(Fleet()[0]);
    ASSERT_GT(RunUntil([&] { return airport->FindInScene(1) != nullptr && airport->FindInScene(1)->takingOff; }), 0.0f);
    EXPECT_EQ(airport->AirplanesInScene().size(), 1u) << "one model per airplane";
    EXPECT_EQ(world.City().FindWithTag("Airplane").size(), 1u);
}

// A purchase fills the stands anew while airplane 1 is still rolling. Its record is already
// flying, so it gets no new model, and the runway it held has to be released or the later
// departures would wait forever.
TEST_F(AirportTest, APurchaseMidMotionBlocksNoRunway) {
    Build();
    world.Money().SetMoney(1'000'000'000);
    Add(1);
    Add(2);
    airport->FillParkingSpots();
    ASSERT_TRUE(ScheduleFlight(world.City(), 1, Destination{"Far Field", "x", {151.2f, -33.9f}}));
    // Two seconds of frames, enough to be on the runway but not yet gone.
    for (int i = 0; i < 100; ++i) world.City().Frame(0.02);
    ASSERT_TRUE(airport->RunwayOccupied()[0]);
    EXPECT_EQ(BuyAirplane(world.City(), Model::M2, Color::Red), BuyAirplaneResult::Bought);
    world.City().Frame(0.02);
    EXPECT_FALSE(airport->RunwayOccupied()[0]);
    EXPECT_EQ(airport->AirplanesInScene().size(), 2u) << "the rolling one is gone, the new one parked";
    ASSERT_TRUE(ScheduleFlight(world.City(), 2, Destination{"Far Field", "x", {151.2f, -33.9f}}));
    world.City().Frame(0.02);
    EXPECT_TRUE(airport->FindInScene(2)->takingOff);
}

// Four grounded airplanes share two stands, so two go without a model and a log line says so. With
// no runway, the departure of airplane 1 and the arrival of airplane 5 both stay in the queue.
TEST_F(AirportTest, MoreAirplanesThanStandsAndNoRunwayNeverCrash) {
    Build(TestAirport(2, false));
    for (int id = 1; id <= 4; ++id) Add(id);
    Add(5, 10, 1000);
    airport->FillParkingSpots();
    EXPECT_EQ(airport->AirplanesInScene().size(), 2u);
    EXPECT_TRUE(world.Logged("it is not shown"));
    airport->StartAirplane(Fleet()[0]);
    Tick(20);
    for (int i = 0; i < 50; ++i) world.City().Frame(0.02);
    EXPECT_EQ(airport->WaitingForRunway(), 2u) << "without a runway nothing moves";
    EXPECT_EQ(airport->AirplanesInScene().size(), 2u);
}

// Fading in to 0.5 with a time of 3 s takes 0.5 * 3 / 0.2 = 7.5 s, whereas fading out takes the
// plain 3 s. Both must end exactly on their target, and the fade-out also stops the source.
TEST(EngineSoundFade, InTakesTargetTimesTOverAFifthAndOutTakesT) {
    SilentAudioSource source;
    source.SetClip("engine");
    source.SetVolume(0.0f);
    source.Play();
    EngineSoundFade fadeIn{EngineSoundFade::Kind::In, 3.0f, 0.5f};
    int frames = 0;
    while (fadeIn.Step(source, 0.01f)) ++frames;
    // The last step returns false and is not counted by the loop, hence the added 1.
    EXPECT_NEAR((frames + 1) * 0.01f, 0.5f * 3.0f / 0.2f, 0.02f);
    EXPECT_EQ(source.Volume(), 0.5f);

    EngineSoundFade fadeOut{EngineSoundFade::Kind::Out, 3.0f, source.Volume()};
    frames = 0;
    while (fadeOut.Step(source, 0.01f)) ++frames;
    EXPECT_NEAR((frames + 1) * 0.01f, 3.0f, 0.02f);
    EXPECT_EQ(source.Volume(), 0.0f);
    EXPECT_FALSE(source.IsPlaying());
}

// An engine joins the camera's sounds when its airplane starts moving and is removed together with
// the model. While it fades in it is exempt there, under the name of its scene node.
TEST_F(AirportTest, MovingEnginesAreHeardThroughTheCamerasSounds) {
    Build();
    EnvironmentSounds& sounds = *world.City().GetServices().Find<EnvironmentSounds>();
    Add(1);
    airport->FillParkingSpots();
    EXPECT_TRUE(airport->GetAllAudioListeners().empty()) << "parked airplanes are quiet";
    ASSERT_TRUE(ScheduleFlight(world.City(), 1, Destination{"Far Field", "x", {151.2f, -33.9f}}));
    world.City().Frame(0.02);
    ASSERT_EQ(airport->GetAllAudioListeners().size(), 1u);
    EXPECT_EQ(sounds.Entries().size(), 1u);
    EXPECT_TRUE(sounds.IsExempt("Airplane 1")) << "fading in";
    EXPECT_TRUE(airport->GetAllAudioListeners()[0]->IsPlaying());
    RunUntil([&] { return airport->FindInScene(1) == nullptr; });
    EXPECT_TRUE(sounds.Entries().empty());

    // With the player's environment sounds off the engines stay quiet.
    world.Persistence().settingsProperties.emplace();
    world.Persistence().settingsProperties->playEnvironmentSounds = false;
    Add(2);
    airport->FillParkingSpots();
    ASSERT_TRUE(ScheduleFlight(world.City(), 2, Destination{"Far Field", "x", {151.2f, -33.9f}}));
    world.City().Frame(0.02);
    // The source is still listed with the setting off; it just never starts playing.
    ASSERT_EQ(airport->GetAllAudioListeners().size(), 1u);
    EXPECT_FALSE(airport->GetAllAudioListeners()[0]->IsPlaying());
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// The flight ends in the records while the departing model is still climbing. The arrival has to
// wait until that model is gone, otherwise the airplane would be in the scene twice.
TEST_F(AirportTest, AFlightThatEndsWhileItsAirplaneClimbsAwayLandsAfterwards) {
    Build();
    Add(1);
    airport->FillParkingSpots();
    ASSERT_TRUE(ScheduleFlight(world.City(), 1, Destination{"Far Field", "x", {151.2f, -33.9f}}));
    world.City().Frame(0.02);
    ASSERT_TRUE(airport->FindInScene(1)->takingOff);
    // Shortens the flight by hand so that the next tick ends it in mid-climb.
    Fleet()[0].flyingTimeLeft = 1;
    Tick(5);
    EXPECT_EQ(airport->AirplanesInScene().size(), 1u) << "no second model while it climbs";
    // Between the two models there is none at all, so the null check is needed; the landing flag
    // tells the new model from the old.
    ASSERT_GT(RunUntil([&] { return airport->FindInScene(1) != nullptr && airport->FindInScene(1)->landing; }), 0.0f);
    ASSERT_GT(RunUntil([&] { return !airport->FindInScene(1)->NotParked(); }), 0.0f);
    EXPECT_EQ(world.City().FindWithTag("Airplane").size(), 1u);
}

}  // namespace
}  // namespace bm
