/*
 * Drives cars through a small hand-built crossing in a test city and checks how they steer, yield,
 * spawn, get saved and sound. Crossing makes the layout, Build puts a vehicle manager on it in a
 * new scene, CarOn places cars, and Run steps the scene at 60 frames a second, with a callback for
 * states that come and go between frames. Build has to come first, because it creates the scene
 * and sets the manager pointer the other helpers use. Start positions and run times are matched to
 * the layout, so changing one means checking the others. The last two tests work on plain values
 * and need no scene.
 */
#include "cityview/scene_data.h"
#include "cityview/traffic/traffic_system.h"
#include "cityview/traffic/vehicle_ai.h"
#include "cityview/traffic/vehicle_manager.h"
#include "economy/building_properties.h"
#include "cityview/city_camera_behavior.h"
#include "cityview/environment_sounds.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "saving/record_codec.h"
#include "economy/string_extensions.h"
#include "support/city_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace bm {
namespace {

using namespace TrafficSimulation;

// Two straight two-way streets crossing at the origin: lane 0 runs north (+z), lane 1 east (+x),
// each 120 long, with a junction trigger of 10 x 10 at the crossing.
SceneData Crossing(SceneIntersectionType type) {
    SceneData data;
    data.name = "test";
    data.groundMin = {-100.0f, 0.0f, -100.0f};
    data.groundMax = {100.0f, 0.0f, 100.0f};
    SceneLane north;
    north.id = 0;
    // Nine waypoints, 15 apart: waypoint i lies at -60 + 15 × i, so waypoint 4 is the crossing
    // itself. Tests use this to choose the next waypoint for a car, such as 3 (at -15) for a car
    // standing at -30.
    for (float z = -60.0f; z <= 60.0f; z += 15.0f) north.waypoints.push_back({0.0f, 0.0f, z});
    SceneLane east;
    east.id = 1;
    for (float x = -60.0f; x <= 60.0f; x += 15.0f) east.waypoints.push_back({x, 0.0f, 0.0f});
    // A short lane each street ends on, which leads nowhere: cars end their trip there.
    SceneLane endNorth{2, {{0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 90.0f}}, {}};
    SceneLane endEast{3, {{60.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}}, {}};
    north.nextLanes = {2};
    east.nextLanes = {3};
    data.lanes = {north, east, endNorth, endEast};
    SceneIntersection junction;
    junction.id = 0;
    junction.type = type;
    junction.position = {0.0f, 0.0f, 0.0f};
    junction.size = {10.0f, 0.0f, 10.0f};
    // Lane 0 goes into the first light group and lane 1 into the second, so one street is red
    // while the other may go. A stop junction has no groups, and no priority lane unless the test
    // adds one.
    if (type == SceneIntersectionType::TrafficLight) {
        junction.lightsNbr1 = {0};
        junction.lightsNbr2 = {1};
    }
    data.intersections = {junction};
    return data;
}

class TrafficTest : public ::testing::Test {
protected:
    // Builds a new scene around the given layout and starts its vehicle manager. A second call
    // replaces the scene, so car references taken before it must not be used afterwards. Stored
    // settings live in the world and carry over, which the test of unreadable car lists relies on.
    void Build(const SceneData& layout, std::int32_t quality = 2) {
        // The manager gets a pointer to the layout, so it is copied into a member; the argument is
        // often a temporary that ends with the call.
        layout_ = layout;
        world.assets.SetOverride("Models/Cars/Car_1", test::BoxModelJson(1.8f, 4.2f, 1.4f));
        world.assets.SetOverride("Models/CarParts/Wheel", test::BoxModelJson(0.3f, 0.7f, 0.7f));
        CitySceneOptions options{world.clock, world.log, world.assets, world.saveStore, world.settings, 7, "1.4.0",
                                 PlotLayouts{}};
        // The scene's own traffic is off because the fixture adds a manager with its own layout
        // and quality level.
        options.traffic = false;
        world.scene = std::make_unique<CityScene>(std::move(options));
        VehicleManager::Options managerOptions;
        managerOptions.layout = &layout_;
        managerOptions.qualityLevel = quality;
        manager = &world.scene->CreateNode("VehicleManager").AddBehavior<VehicleManager>(*world.scene, managerOptions);
        // Starting the manager here lets tests read its junctions and cars before the first frame
        // has run.
        world.scene->StartPending();
    }

    // A car standing on the lane's ground at the given waypoint's position, facing along it.
    VehicleAI& CarOn(std::int32_t lane, Vec3 at, float yawDegrees, std::int32_t nextWaypoint) {
        // The pose is raised 0.9 above the lane. Yaw 0 faces north (+z) and 90 faces east (+x), so
        // it has to match the direction of the lane.
        const PhysicsWorld::Pose pose{at + Vec3{0.0f, 0.9f, 0.0f}, Quat::FromEulerDegrees({0.0f, yawDegrees, 0.0f})};
        return manager->CreateCar(0, pose, Target{lane, nextWaypoint}, std::nullopt);
    }

    // Steps whole frames and calls the callback after each one, so it sees the state that frame
    // left behind. Run(1.0 / 60.0) gives exactly one frame, because the second pass already fails
    // t < seconds.
    void Run(double seconds, const std::function<void()>& eachFrame = {}) {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            world.scene->Frame(1.0 / 60.0);
            if (eachFrame) eachFrame();
        }
    }

    test::CityWorld world;
    SceneData layout_;
    // Null until Build has run; the scene node owns the manager, not the fixture.
    VehicleManager* manager = nullptr;
};

TEST_F(TrafficTest, CarsFollowTheirLanesThroughTheWaypoints) {
    Build(Crossing(SceneIntersectionType::Stop));
    VehicleAI& north = CarOn(0, {0.0f, 0.0f, -58.0f}, 0.0f, 1);
    // Starting askew: the driver steers back onto the lane.
    VehicleAI& east = CarOn(1, {-58.0f, 0.0f, 2.0f}, 80.0f, 1);
    Run(7.0);
    EXPECT_GT(north.Pose().position.z, -40.0f) << "the car drove north";
    EXPECT_LT(std::abs(north.Pose().position.x), 1.0f) << "and kept to its lane";
    // The car set off for waypoint 1 at z = -45, so a target of 2 or more shows that it reached
    // one waypoint and moved on to the next.
    EXPECT_GE(north.currentTarget.waypoint, 2);
    EXPECT_GT(east.Pose().position.x, -40.0f);
    // This car began 2 off the lane and turned 10 degrees further away from it, so ending within
    // 1.5 takes real steering, not just driving straight.
    EXPECT_LT(std::abs(east.Pose().position.z), 1.5f);
}

TEST_F(TrafficTest, AnEmptyStopJunctionLetsTheFirstCarThroughAndHoldsTheSecondUntilItLeaves) {
    Build(Crossing(SceneIntersectionType::Stop));
    // The trigger reaches 5 out from the crossing, so this car has 25 to drive to it and the other
    // 31. That gap decides who enters first.
    VehicleAI& first = CarOn(0, {0.0f, 0.0f, -30.0f}, 0.0f, 3);
    VehicleAI& second = CarOn(1, {-36.0f, 0.0f, 0.0f}, 90.0f, 2);
    const Intersection& junction = manager->Network().intersections[0];
    bool firstSlowed = false;
    bool secondStopped = false;
    bool secondStoppedWhileFirstInside = false;
    bool secondWentAfterFirstLeft = false;
    Run(14.0, [&] {
        // The flags only ever switch on, because slowing and stopping are passing states that
        // would be gone by the end of the run.
        firstSlowed |= first.vehicleStatus == Status::SLOW_DOWN;
        EXPECT_NE(first.vehicleStatus, Status::STOP);
        if (second.vehicleStatus == Status::STOP) {
            secondStopped = true;
            // Stopping alone is not enough: the first car must be the one inside the junction at
            // that moment, which ties the wait to its cause.
            if (!junction.vehiclesInIntersection.empty() && junction.vehiclesInIntersection.front() == &first) {
                secondStoppedWhileFirstInside = true;
            }
        }
        // Counts only after a stop has been seen, since the second car is also in GO while it is
        // still approaching.
        if (secondStopped && second.vehicleStatus == Status::GO && !first.inIntersection) secondWentAfterFirstLeft = true;
    });
    EXPECT_TRUE(firstSlowed);
    EXPECT_TRUE(secondStoppedWhileFirstInside);
    EXPECT_TRUE(secondWentAfterFirstLeft);
    EXPECT_GT(first.Pose().position.z, 10.0f) << "the first car passed";
    EXPECT_GT(second.Pose().position.x, 6.0f) << "and so did the second, after it";
}

TEST_F(TrafficTest, ACarOnAPrioritySegmentNeverStops) {
    SceneData layout = Crossing(SceneIntersectionType::Stop);
    layout.intersections[0].prioritySegments = {0};
    Build(layout);
    // The crossing car starts 21 from the trigger and the priority car 31, so the one without
    // priority is closer. The priority car still may not stop, only slow down.
    VehicleAI& crossing = CarOn(1, {-26.0f, 0.0f, 0.0f}, 90.0f, 3);
    VehicleAI& priority = CarOn(0, {0.0f, 0.0f, -36.0f}, 0.0f, 2);
    bool slowed = false;
    Run(12.0, [&] {
        EXPECT_NE(priority.vehicleStatus, Status::STOP);
        slowed |= priority.vehicleStatus == Status::SLOW_DOWN;
    });
    EXPECT_TRUE(slowed);
    EXPECT_GT(priority.Pose().position.z, 10.0f);
    // The other car must get through as well, so giving way does not leave it standing for good.
    EXPECT_GT(crossing.Pose().position.x, 6.0f);
}

TEST_F(TrafficTest, QueuedCarsOnTheRedGroupGoAnOrangePhaseAfterTheLightsSwitch) {
    Build(Crossing(SceneIntersectionType::TrafficLight));
    Intersection& junction = manager->Network().intersections[0];
    ASSERT_EQ(junction.currentRedLightsGroup, 1);  // lane 0 stands at red
    // Only 15 from the trigger, so the car arrives and stops well before the lights change.
    VehicleAI& waiting = CarOn(0, {0.0f, 0.0f, -20.0f}, 0.0f, 3);
    double elapsed = 0.0;
    double stoppedAt = -1.0;
    double wentAt = -1.0;
    Run(17.0, [&] {
        elapsed += 1.0 / 60.0;
        if (stoppedAt < 0.0 && waiting.vehicleStatus == Status::STOP) stoppedAt = elapsed;
        // Waits for a recorded stop first; otherwise the GO of the approach would be taken for the
        // departure.
        if (stoppedAt >= 0.0 && wentAt < 0.0 && waiting.vehicleStatus == Status::GO) wentAt = elapsed;
    });
    ASSERT_GE(stoppedAt, 0.0) << "the car stopped at red";
    EXPECT_LT(stoppedAt, 8.0);
    // The lights switch at 8 s; the queue moves 2 s later.
    EXPECT_NEAR(wentAt, 10.0, 0.05);
    EXPECT_TRUE(junction.vehiclesQueue.empty());
    EXPECT_GT(waiting.Pose().position.z, 5.0f);
}

TEST_F(TrafficTest, ACarThatStandsStillForMoreThanThirtySecondsIsRemoved) {
    Build(Crossing(SceneIntersectionType::Stop));
    // Heading for a segment the network does not have: it never drives.
    VehicleAI& stuck = CarOn(0, {0.0f, 0.0f, -58.0f}, 0.0f, 1);
    // The layout has segments 0 to 3 only, so 9 leads nowhere.
    stuck.currentTarget = {9, 0};
    // The two runs bracket the limit: at 29 seconds the car must still be there, at 31 it must be
    // gone.
    Run(29.0);
    EXPECT_EQ(manager->AllCarsInScene().size(), 1u);
    Run(2.0);
    EXPECT_TRUE(manager->AllCarsInScene().empty());
    // Removal has to free the vehicle in the physics world too, not only the entry in the car
    // list.
    EXPECT_EQ(manager->Physics().VehicleCount(), 0u);
}

TEST_F(TrafficTest, SpawnPointsFillTheStreetAsTheCityAndTheQualityAllow) {
    SceneData layout = Crossing(SceneIntersectionType::Stop);
    layout.carSpawns = {SceneCarSpawn{{0.0f, 0.0f, -60.0f}, 0.0f, 0, 1}, SceneCarSpawn{{-60.0f, 0.0f, 0.0f}, 90.0f, 1, 1}};
    Build(layout, 0);
    EXPECT_EQ(manager->DesiredCars(), 3) << "no city founded yet";
    // Creating the city properties is what brings the quality level into play: the same level 0
    // gives 3 cars before this line and none after it.
    world.Persistence().cityProperties.emplace();
    EXPECT_EQ(manager->DesiredCars(), 0) << "quality level 0";
    // Longer than the 15 seconds between spawns, so a car that was wrongly wanted would have had
    // time to appear.
    Run(20.0);
    EXPECT_TRUE(manager->AllCarsInScene().empty());
}

TEST_F(TrafficTest, TenBuildingsAtQualityOneWantTwentyFiveCarsAndSpawnsComeEveryFifteenSeconds) {
    SceneData layout = Crossing(SceneIntersectionType::Stop);
    // A single spawn point, so the first spawn can add one car at most and its target is known.
    layout.carSpawns = {SceneCarSpawn{{0.0f, 0.0f, -60.0f}, 0.0f, 0, 1}};
    Build(layout, 1);
    world.Persistence().cityProperties.emplace();
    for (int i = 1; i <= 10; ++i) {
        world.Persistence().AddBuildingProperties(
            BuildingProperties("Plot (" + std::to_string(i) + ")", "home", 1, 100, BuildingType::RealEstate));
    }
    EXPECT_EQ(manager->DesiredCars(), 25);
    // 14.9 seconds and then 0.2 more put the two checks on either side of the 15 second mark.
    Run(14.9);
    EXPECT_TRUE(manager->AllCarsInScene().empty());
    Run(0.2);
    ASSERT_EQ(manager->AllCarsInScene().size(), 1u);
    EXPECT_EQ(manager->AllCarsInScene().front()->currentTarget, (Target{0, 1}));
}

TEST_F(TrafficTest, SavedCarsComeBackWhereTheyWereHeadingWhereTheyHeaded) {
    Build(Crossing(SceneIntersectionType::Stop));
    // This car is here to be left out: a record on segment 0 does not count as valid, so only the
    // car on lane 1 is saved.
    CarOn(0, {0.0f, 0.0f, -58.0f}, 0.0f, 1);
    CarOn(1, {-58.0f, 0.0f, 0.0f}, 90.0f, 1);
    Run(3.0);
    manager->Save();
    const auto saved = manager->GetAllVehicleTrafficProperties();
    ASSERT_TRUE(saved && saved->size() == 1u) << "the car on segment 0 is not saved";

    // A second manager in the same scene stands for the next launch. No car is created for it by
    // hand, so the one it has after starting must come from the saved list.
    VehicleManager::Options options;
    options.layout = &layout_;
    options.qualityLevel = 2;
    auto& reloaded = world.scene->CreateNode("Again").AddBehavior<VehicleManager>(*world.scene, options);
    world.scene->StartPending();
    ASSERT_EQ(reloaded.AllCarsInScene().size(), 1u);
    const VehicleAI& back = *reloaded.AllCarsInScene().front();
    const PhysicsWorld::Pose pose = back.Pose();
    EXPECT_EQ(SerializableVector3(pose.position), saved->front().position);
    // The physics keeps a rotation as a matrix: it reads back to within a rounding step.
    EXPECT_NEAR(pose.rotation.x, saved->front().rotation.x, 1e-5f);
    EXPECT_NEAR(pose.rotation.y, saved->front().rotation.y, 1e-5f);
    EXPECT_NEAR(pose.rotation.z, saved->front().rotation.z, 1e-5f);
    EXPECT_NEAR(pose.rotation.w, saved->front().rotation.w, 1e-5f);
    // Both targets are compared, since the car needs the one it is heading for and the one after
    // it to carry on along its route.
    EXPECT_EQ(back.currentTarget, saved->front().currentTarget);
    EXPECT_EQ(back.futureTarget, saved->front().futureTarget);
}

TEST_F(TrafficTest, AStoredCarListThatIsNotReadableStartsAnEmptyStreetAndStillRuns) {
    struct Case {
        const char* what;
        std::string stored;
        std::size_t cars;
    };
    // The good record uses segment 1 on purpose, because segment 0 would make it invalid. The two
    // bad records are copies with one field changed each, so that field alone is the reason they
    // are dropped.
    VehicleTrafficProperties good;
    good.position = {0.0f, 0.9f, -50.0f};
    good.rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    good.currentTarget = {1, 1};
    good.futureTarget = {1, 2};
    VehicleTrafficProperties unknownModel = good;
    unknownModel.carPrefabIndex = 7;
    VehicleTrafficProperties offNetwork = good;
    offNetwork.currentTarget = {40, 0};
    const Case cases[] = {
        {"not JSON", StringExtensions::ToBase64("{not json"), 0},
        {"not Base64", "%%%", 0},
        {"a model that does not exist and a target off the network", EncodeList(std::vector{unknownModel, offNetwork, good}), 1},
    };
    for (const Case& c : cases) {
        // Must be stored before Build, because the manager reads the list when it starts.
        world.settings.SetString(std::string(kVehicleTrafficPropertiesSetting), c.stored);
        Build(Crossing(SceneIntersectionType::Stop));
        // Loading has to count as finished even when the text cannot be read. In the mixed list
        // the two bad records are skipped and the good one after them still gives a car.
        EXPECT_TRUE(manager->loaded) << c.what;
        EXPECT_EQ(manager->AllCarsInScene().size(), c.cars) << c.what;
    }
}

TEST_F(TrafficTest, InDeveloperModeTheArrowKeysDriveACarAndSpaceSwitchesTheStreetOffAndOn) {
    Build(Crossing(SceneIntersectionType::Stop));
    VehicleAI& car = CarOn(1, {-58.0f, 0.0f, 0.0f}, 90.0f, 1);
    VehicleAI& other = CarOn(0, {0.0f, 0.0f, -58.0f}, 0.0f, 1);
    InputState input;
    // Registered after Build, because the services belong to the scene that Build creates. The
    // scene gets only the address, so the input object has to outlive the runs below.
    world.scene->GetServices().Register<InputState>(&input);
    const auto hold = [&](InputKey key, bool held) { input.keyHeld[static_cast<int>(key)] = held; };
    // A key press lasts one frame: the flag is set, one frame sees it, and EndFrame closes the
    // input frame. Held keys are set apart from this through hold.
    const auto press = [&](InputKey key) {
        input.keyWentDown[static_cast<int>(key)] = true;
        Run(1.0 / 60.0);
        input.EndFrame();
    };

    // Reverse: a car left to its driver would go forward (east, +x).
    hold(InputKey::Down, true);
    Run(1.0);
    EXPECT_FALSE(car.manualControl) << "not without the developer setting";
    world.settings.SetInt("developer", 1);
    // Taken after the car has already driven east for a second, so it first has to lose that speed
    // before it can back up past this point.
    const float startX = car.Pose().position.x;
    Run(4.0);
    EXPECT_TRUE(car.manualControl);
    EXPECT_LT(car.Pose().position.x, startX - 0.5f) << "the driven car backs up";
    EXPECT_FALSE(other.manualControl);
    hold(InputKey::Down, false);

    // Space with no arrow held: every car off, then on again; the junction keeps its lists.
    press(InputKey::Space);
    EXPECT_FALSE(manager->CarsActive());
    EXPECT_FALSE(car.GetNode().IsActiveSelf());
    EXPECT_FALSE(car.manualControl) << "the switch hands the car back to its driver";
    const Vec3 parked = other.Pose().position;
    Run(1.0);
    // Compared exactly, without a tolerance: even a small drift would mean the car was still being
    // moved.
    EXPECT_EQ(other.Pose().position.z, parked.z) << "switched-off cars do not move";
    press(InputKey::Space);
    EXPECT_TRUE(manager->CarsActive());
    EXPECT_TRUE(other.GetNode().IsActiveSelf());

    // Driven again, then left alone: it goes back to its driver after a few seconds.
    hold(InputKey::Up, true);
    Run(0.5);
    EXPECT_TRUE(manager->TestControls().DrivenCar() != nullptr);
    hold(InputKey::Up, false);
    // The half second on top puts the check clearly past the release time.
    Run(TrafficTestControls::kReleaseSeconds + 0.5);
    EXPECT_EQ(manager->TestControls().DrivenCar(), nullptr);
    EXPECT_FALSE(car.manualControl);
}

TEST_F(TrafficTest, TheCarsNearestTheViewHaveEngineVoicesWhileEnvironmentSoundsAreOn) {
    Build(Crossing(SceneIntersectionType::Stop));
    auto& camera = world.scene->CreateNode("Camera").AddBehavior<CityViewCameraBehavior>();
    world.scene->StartPending();
    // Looking at (0, 0, -40) on lane 0.
    camera.Camera().position = Vec3{0.0f, 0.0f, -40.0f} - camera.Camera().Forward() * 200.0f;
    // The reference is kept so that the switch can be turned off again at the end of the test.
    auto& settings = world.Persistence().settingsProperties.emplace();
    settings.playEnvironmentSounds = true;
    std::vector<VehicleAI*> byDistance;
    // Listed by distance from the view point: 0, 8, 10, 16, 20 and 30. The first four entries are
    // therefore the ones that should have a voice.
    for (const float z : {-40.0f, -48.0f, -30.0f, -56.0f, -20.0f, -10.0f}) byDistance.push_back(&CarOn(0, {0.0f, 0.0f, z}, 0.0f, 2));
    CarOn(1, {60.0f, 0.0f, 0.0f}, 90.0f, 8);  // beyond hearing

    Run(1.0 / 60.0);
    const auto voices = manager->GetAllCarAudios();
    ASSERT_EQ(voices.size(), VehicleManager::kEngineVoices);
    std::set<const VehicleAI*> voiced;
    for (const AudioSource* voice : voices) {
        voiced.insert(manager->CarOfAudio(voice));
        EXPECT_TRUE(voice->IsPlaying());
        EXPECT_NE(voice->Clip().find("CarEngineIdle"), std::string::npos) << "standing cars idle";
    }
    // The four nearest to (0, 0, -40): 0, 8, 10 and 16 away; those 20 and 30 away stay silent.
    EXPECT_EQ(voiced, (std::set<const VehicleAI*>{byDistance[0], byDistance[1], byDistance[2], byDistance[3]}));
    // Each voice is also entered with the environment sounds, so the two counts have to match here
    // and both fall to zero once the setting is off.
    EXPECT_EQ(world.scene->GetServices().Find<EnvironmentSounds>()->Entries().size(), VehicleManager::kEngineVoices);

    // Driving off, the voice of the car under the view changes its clip with the speed.
    Run(5.0);
    bool cruising = false;
    for (const AudioSource* voice : manager->GetAllCarAudios()) {
        cruising |= voice->Clip().find("CarEngineCruise") != std::string::npos;
    }
    EXPECT_TRUE(cruising);

    settings.playEnvironmentSounds = false;
    Run(1.0 / 60.0);
    EXPECT_TRUE(manager->GetAllCarAudios().empty());
    EXPECT_TRUE(world.scene->GetServices().Find<EnvironmentSounds>()->Entries().empty());
}

TEST_F(TrafficTest, ATurnPointPutsTheCarOnItsTurnAndSendsItToTheTurnsTarget) {
    SceneData layout = Crossing(SceneIntersectionType::Stop);
    // On lane 0 south of the junction: take the car over to lane 1, west of the junction, heading east.
    layout.carTurns = {SceneCarTurn{{0.0f, 0.0f, -40.0f}, {6.0f, 0.0f, 6.0f}, {-50.0f, 0.0f, 0.0f}, 90.0f, 1, 1}};
    Build(layout);
    // The turn area spans z = -43 to -37, so the car has 13 to drive before it touches it.
    VehicleAI& car = CarOn(0, {0.0f, 0.0f, -56.0f}, 0.0f, 1);
    bool turned = false;
    Run(8.0, [&] {
        // Checks only the first frame on lane 1, before the car has driven away from the spot
        // where the turn put it.
        if (!turned && car.currentTarget.segment == 1) {
            turned = true;
            const PhysicsWorld::Pose pose = car.Pose();
            EXPECT_NEAR(pose.position.x, -50.0f, 0.5f);
            EXPECT_NEAR(pose.position.z, 0.0f, 0.5f);
            EXPECT_NEAR(pose.position.y, 0.9f, 0.3f) << "the car keeps its height";
            EXPECT_EQ(car.currentTarget, (Target{1, 1}));
            EXPECT_EQ(car.futureTarget, (Target{1, 2}));
            EXPECT_EQ(car.previousSegment, 0);
        }
    });
    ASSERT_TRUE(turned);
    // Waypoint 1 lies at x = -45, so the car has passed the target the turn gave it and not merely
    // been placed on the lane.
    EXPECT_GT(car.Pose().position.x, -45.0f) << "it drove on east along lane 1";
    EXPECT_LT(std::abs(car.Pose().position.z), 1.5f);
}

TEST(VehicleManagerEngineTest, TheEngineClipFollowsTheSpeedWithoutFlickeringAtTheBounds) {
    struct Case {
        std::size_t current;
        float kmh;
        std::size_t next;
    };
    // Going up takes a higher speed than coming back down. From band 0, 5 km/h stays and 6.5 moves
    // up, while band 1 holds at 3 and drops at 1. Likewise 27 moves up to band 2, which still
    // holds at 23. A jump from 0 to 40 km/h skips the middle band.
    const Case cases[] = {{0, 0.0f, 0}, {0, 5.0f, 0}, {0, 6.5f, 1}, {1, 3.0f, 1}, {1, 1.0f, 0},
                          {1, 25.0f, 1}, {1, 27.0f, 2}, {2, 23.0f, 2}, {2, 10.0f, 1}, {0, 40.0f, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(VehicleManager::NextEngineBand(c.current, c.kmh), c.next) << c.current << " at " << c.kmh;
    }
}

TEST(VehicleTrafficPropertiesTest, CarsAtTheOriginOrOnSegmentZeroAreNotSaved) {
    struct Case {
        SerializableVector3 position;
        std::int32_t segment;
        bool valid;
    };
    // Either fault alone makes a record invalid: the exact origin even on segment 3, and segment 0
    // even away from the origin. An offset of 0.001 on one axis is enough to count as a real
    // position.
    for (const Case& c : {Case{{0.0f, 0.0f, 0.0f}, 3, false}, Case{{1.0f, 0.0f, 0.0f}, 0, false},
                          Case{{0.0f, 0.0f, 0.001f}, 1, true}}) {
        VehicleTrafficProperties record;
        record.position = c.position;
        record.currentTarget.segment = c.segment;
        EXPECT_EQ(record.IsValid(), c.valid) << c.position.ToString() << " segment " << c.segment;
    }
}

}  // namespace
}  // namespace bm
