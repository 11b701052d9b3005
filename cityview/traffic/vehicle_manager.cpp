/*
 * Runs the city's street traffic: it builds the street network and its physics triggers from scene
 * data, restores saved cars, spawns new ones and drives them frame by frame. Start must finish
 * before Update or Save do anything, since both return while loaded is false. In each active frame
 * the cars decide their controls, physics moves the bodies, the nodes copy the bodies' poses, and
 * the triggers then report which cars entered or left. A car's end comes through its node's
 * destruction, and OnCarGone then takes it out of the lists, the intersections, the engine voices
 * and the physics world. Positions in cars, network_.segments and network_.intersections serve as
 * identifiers throughout, so those containers must keep their order once cars exist.
 */
#include "cityview/traffic/vehicle_manager.h"

#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "cityview/environment_sounds.h"
#include "cityview/city_view_manager.h"
#include "cityview/scene_data.h"
#include "cityview/traffic/traffic_scene_objects.h"
#include "engine/asset_store.h"
#include "engine/log.h"
#include "engine/model_library.h"
#include "engine/node.h"
#include "platform/audio.h"
#include "platform/device_info.h"
#include "platform/input.h"
#include "platform/save_store.h"
#include "saving/record_codec.h"
#include "saving/save_load_manager.h"
#include "saving/settings_properties.h"
#include "ui/user_interface_manager.h"

#include <algorithm>
#include <cmath>

namespace bm {

using namespace TrafficSimulation;

namespace {
constexpr const char* kCarModelFolder = "Models/Cars";
constexpr const char* kWheelModel = "CarParts/Wheel";
// Traffic lights stand beside the lane's last waypoint, to its right and a little back.
constexpr float kLightSideOffset = 3.2f;
constexpr float kLightBackOffset = 1.0f;
// A spawn point waits while a car is still this close to it.
constexpr float kSpawnClearance = 6.0f;
// Height of the plots' boxes in the physics world, standing for whatever building is there.
constexpr float kPlotBoxHeight = 6.0f;

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// How high the body's centre rides above the ground when its springs are at rest.
float RideHeight(const PhysicsWorld::VehicleShape& shape) {
    // FollowBodies lowers the car's node by this same height, so the sum must match the one used
    // when a car is placed. A half height of 0.6 adds 0.3 to the rest length and the wheel radius.
    return shape.halfExtents.y * 0.5f + shape.suspensionRest + shape.wheelRadius;
}

// The drive of each model in the folder's order, so the street shows different cars.
WheelDrive DriveFor(std::size_t index) {
    // Both cycles depend on the index alone: index 5 gives all wheel drive (5 % 3 = 2) with a top
    // speed of 46 (42 + 4 * 1), and index 3 gives rear wheel drive with 54.
    WheelDrive drive;
    constexpr DriveType kTypes[] = {DriveType::RearWheelDrive, DriveType::FrontWheelDrive, DriveType::AllWheelDrive};
    drive.driveType = kTypes[index % 3];
    drive.maxSpeed = 42.0f + 4.0f * static_cast<float>(index % 4);
    return drive;
}
}  // namespace

// The random generator starts from a constant, so the same sequence of calls draws the same cars
// in each run. Nothing is loaded here; the manager is only registered, and Start does the rest.
VehicleManager::VehicleManager(CityScene& scene, Options options)
    : scene_(scene), options_(options), physics_(std::make_unique<PhysicsWorld>()), random_(0x7ea771c0ull) {
    scene_.GetServices().Register<VehicleManager>(this);
}

VehicleManager::~VehicleManager() {
    // Cars are destroyed with the scene's nodes; they must not call back into a manager that is gone.
    for (VehicleAI* car : allCarsInScene_) car->onDestroyed = nullptr;
    for (CarSpawnBehavior* spawn : spawns_) spawn->onDestroyed = nullptr;
    for (RedLightStatus* light : lights_) light->onDestroyed = nullptr;
    // The voices are registered with EnvironmentSounds by raw pointer, so they must be withdrawn
    // before engineVoices_ frees their sources.
    for (EngineVoice& voice : engineVoices_) Silence(voice);
    scene_.GetServices().Unregister<VehicleManager>(this);
}

std::int32_t VehicleManager::QualityLevel() const {
    // An explicit option wins over the device's level, and a default DeviceInfo answers when no
    // device service is registered. The value can be negative, so callers clamp it before using it
    // as a factor.
    if (options_.qualityLevel) return *options_.qualityLevel;
    if (const auto* device = scene_.GetServices().Find<DeviceInfo>()) return device->qualityLevel;
    return DeviceInfo{}.qualityLevel;
}

void VehicleManager::Start() {
    rotation_ = 0;
    const std::int32_t quality = std::max(QualityLevel(), 0);
    // Better devices step more cars per frame and use a shorter anticipation. Quality 0 gives 1
    // car and 23, quality 2 gives 9 cars and 7, because 23 / 3 is an integer division done before
    // the cast.
    carsToProcessPerFrame = 4 * quality + 1;
    waypointAnticipation = static_cast<float>(23 / (quality + 1));

    // A model's position in cars is the prefab index written into saved cars. A file added to,
    // removed from or reordered in this folder therefore changes which model a saved index means.
    for (const TextAsset& asset : scene_.Assets().LoadFolder(kCarModelFolder)) {
        CarModel model;
        model.model = "Cars/" + asset.name;
        try {
            const Vec3 size = scene_.Models().SizeAt(model.model, {});
            // The width and length come from the model while the half height is fixed. The wheels
            // sit 0.15 inside the sides and 0.75 inside the ends: a model 1.8 wide and 4 long gets
            // wheels at x = ±0.75 and z = ±1.25, with positive z at the front.
            model.shape.halfExtents = {size.x * 0.5f, 0.6f, size.z * 0.5f};
            const float x = size.x * 0.5f - 0.15f;
            const float z = size.z * 0.5f - 0.75f;
            model.shape.wheels = {{-x, 0.0f, z}, {x, 0.0f, z}, {-x, 0.0f, -z}, {x, 0.0f, -z}};
        } catch (const std::exception& error) {
            scene_.GetLog().Warning("The car model " + model.model + " cannot be used: " + error.what());
            continue;
        }
        // The index counts accepted models only, so a model skipped above shifts the drives of
        // those after it.
        model.drive = DriveFor(cars.size());
        cars.push_back(std::move(model));
    }

    // Without scene data (a city given its plots directly) the streets stay empty.
    const SceneData* layout =
        options_.layout != nullptr ? options_.layout : scene_.LayoutSceneData(scene_.Hub().UsesLegacyLayout());
    trafficNode_ = &scene_.CreateNode(kTrafficNodeName);
    trafficNode_->AddTag(TrafficSystem::kTag);
    if (layout != nullptr) BuildNetwork(*layout);
    // The saved cars come after the network because LoadCars checks their targets against its
    // segments. With no network no target passes, and no saved car is restored.
    LoadCars();
    // Set last, so that a Save arriving earlier cannot replace the stored cars with an empty list.
    loaded = true;
}

void VehicleManager::BuildNetwork(const SceneData& layout) {
    network_ = TrafficSystem::FromSceneData(layout);
    physics_->AddGround(layout.groundMin, layout.groundMax);
    for (const ScenePlot& plot : layout.plots) {
        // The box is centred half its height above the plot, so it stands on the plot's position
        // and reaches 6 units up.
        physics_->AddStaticBox(plot.position + Vec3{0.0f, kPlotBoxHeight * 0.5f, 0.0f},
                               {plot.colliderSize.x * 0.5f, kPlotBoxHeight * 0.5f, plot.colliderSize.z * 0.5f}, {});
    }
    // One trigger is added per intersection in the same order, and HandleTriggers relies on index
    // i meaning the same intersection in both lists. Skipping an intersection here would send
    // cars' entries to the wrong one.
    for (const Intersection& intersection : network_.intersections) {
        TriggerState state;
        // Raised by 1 with a half height of 1.5, the volume reaches from 0.5 below the
        // intersection's position to 2.5 above it, so a car body riding above the ground passes
        // through it.
        state.trigger = physics_->AddTrigger(intersection.position + Vec3{0.0f, 1.0f, 0.0f},
                                             {intersection.size.x * 0.5f, 1.5f, intersection.size.z * 0.5f});
        intersectionTriggers_.push_back(std::move(state));
    }
    // Walls just beyond the grass on every side.
    const Vec3 min = layout.groundMin;
    const Vec3 max = layout.groundMax;
    const float depth = 5.0f;
    const Vec3 centre{(min.x + max.x) * 0.5f, 1.0f, (min.z + max.z) * 0.5f};
    // Each wall is 10 thick, with its inner face on the ground's edge. The extra 2 * depth on both
    // ends makes neighbouring walls overlap at the corners: for ground from -50 to 50 in x, this
    // one runs from -60 to 60, leaving no diagonal gap.
    const Vec3 halfX{(max.x - min.x) * 0.5f + 2.0f * depth, 2.0f, depth};
    const Vec3 halfZ{depth, 2.0f, (max.z - min.z) * 0.5f + 2.0f * depth};
    const Vec3 walls[4][2] = {{{centre.x, 1.0f, min.z - depth}, halfX},
                              {{centre.x, 1.0f, max.z + depth}, halfX},
                              {{min.x - depth, 1.0f, centre.z}, halfZ},
                              {{max.x + depth, 1.0f, centre.z}, halfZ}};
    for (const auto& wall : walls) {
        TriggerState state;
        state.trigger = physics_->AddTrigger(wall[0], wall[1]);
        trafficNode_->CreateChild("DestroyCarWall").AddBehavior<DestroyCarWallBehavior>(state.trigger);
        wallTriggers_.push_back(std::move(state));
    }
    for (const SceneCarTurn& turn : layout.carTurns) {
        TurnTrigger entry;
        // The trigger lies where the turn begins, while entry.position and entry.rotation are the
        // pose handed to the car's TakeTurn, together with the waypoint it should head for next.
        entry.state.trigger = physics_->AddTrigger(turn.position + Vec3{0.0f, 1.0f, 0.0f},
                                                   {turn.size.x * 0.5f, 1.5f, turn.size.z * 0.5f});
        entry.position = turn.turnPosition;
        entry.rotation = Quat::FromEulerDegrees({0.0f, turn.turnRotationY, 0.0f});
        entry.target = Target{turn.segment, turn.waypoint};
        Node& node = trafficNode_->CreateChild("CarTurn");
        node.World().position = turn.position;
        node.AddBehavior<CarTurnBehavior>(entry.state.trigger, entry.position, entry.rotation, entry.target);
        turnTriggers_.push_back(std::move(entry));
    }
    for (const SceneCarSpawn& spawn : layout.carSpawns) {
        Node& node = trafficNode_->CreateChild("CarSpawn");
        node.World().position = spawn.position;
        node.World().rotation = Quat::FromEulerDegrees({0.0f, spawn.rotationY, 0.0f});
        auto& behavior = node.AddBehavior<CarSpawnBehavior>(Target{spawn.segment, spawn.waypoint});
        // The list holds raw pointers to behaviors owned by their nodes, so each must remove
        // itself when it is destroyed. The destructor clears this callback because the nodes can
        // outlive the manager.
        behavior.onDestroyed = [this](ListedTrafficObject& gone) { std::erase(spawns_, &gone); };
        spawns_.push_back(&behavior);
    }
    for (std::size_t i = 0; i < network_.intersections.size(); ++i) {
        const Intersection& intersection = network_.intersections[i];
        if (intersection.intersectionType != IntersectionType::TRAFFIC_LIGHT) continue;
        // Places one light per usable lane. Lane numbers come from the data and are checked before
        // indexing, and a lane with fewer than two waypoints has no final direction to face, so it
        // gets no light.
        const auto place = [&](const std::vector<std::int32_t>& lanes, std::int32_t group) {
            for (const std::int32_t lane : lanes) {
                if (lane < 0 || static_cast<std::size_t>(lane) >= network_.segments.size()) continue;
                const auto& points = network_.segments[static_cast<std::size_t>(lane)].waypoints;
                if (points.size() < 2) continue;
                const Vec3 end = points.back();
                Vec3 along = end - points[points.size() - 2];
                const float length = Length(along);
                // Two coinciding last waypoints would make the division below produce infinities
                // or not-a-number values, so such a lane is skipped.
                if (length < 1e-3f) continue;
                along = along * (1.0f / length);
                // A quarter turn in the ground plane: a lane running along +z (0, 0, 1) has +x (1,
                // 0, 0) as its right. Its light then stands at the end point plus (3.2, 0, -1).
                const Vec3 right{along.z, 0.0f, -along.x};
                Node& light = trafficNode_->CreateChild("TrafficLight");
                light.World().position = end + right * kLightSideOffset - along * kLightBackOffset;
                // atan2 takes x first because yaw is measured from +z: a lane along +z gives 0
                // degrees and one along +x gives 90. The factor turns radians into degrees.
                light.World().rotation = Quat::FromEulerDegrees({0.0f, std::atan2(along.x, along.z) * 57.29578f, 0.0f});
                // Drawn like the cars: every light of a colour in one instanced call.
                light.AddTag(kMovingModelTag);
                // The intersection's index is stored with the light, and ShowLights uses it with
                // the group to find the light's colour.
                auto& status = light.AddBehavior<RedLightStatus>(group, static_cast<std::int32_t>(i));
                status.onDestroyed = [this](ListedTrafficObject& gone) { std::erase(lights_, &gone); };
                lights_.push_back(&status);
                light.SetModel(RedLightStatus::kGreenModel);
            }
        };
        place(intersection.lightsNbr1, 1);
        place(intersection.lightsNbr2, 2);
    }
    ShowLights();
}

// Both the physics body and the node are created here and linked through carsByBody_; OnCarGone
// undoes each step. An index outside cars throws from at(), so callers check or derive it from
// cars.size(). The pose is that of the body's centre, not of the ground under it.
VehicleAI& VehicleManager::CreateCar(std::int32_t prefabIndex, PhysicsWorld::Pose pose, Target currentTarget,
                                     std::optional<Target> futureTarget) {
    const CarModel& model = cars.at(static_cast<std::size_t>(prefabIndex));
    const PhysicsWorld::BodyId body = physics_->AddVehicle(model.shape, pose);
    Node& node = trafficNode_->CreateChild("Car");
    node.AddTag(VehicleAI::kTag);
    node.AddTag(kMovingModelTag);
    node.SetModel(model.model);
    auto& car = node.AddBehavior<VehicleAI>(TrafficContext{network_, *physics_, random_, carsByBody_, carGrid_}, body, model.drive);
    car.prefabIndex = prefabIndex;
    // The ray starts 0.1 ahead of the car's nose, which keeps its origin outside the car's own
    // box.
    car.raycastAnchor = {0.0f, 0.0f, model.shape.halfExtents.z + 0.1f};
    car.currentTarget = currentTarget;
    car.hasTarget = true;
    car.PlaceOnNetwork(waypointAnticipation);
    // A restored car passes its saved futureTarget and so continues the route it had chosen.
    // Otherwise the current target stands in, and it remains if the segment index lies outside the
    // network.
    car.futureTarget = futureTarget ? *futureTarget : car.currentTarget;
    if (!futureTarget) {
        // The waypoint after the first one, as the car would pick it on reaching the first.
        const auto& segments = network_.segments;
        if (currentTarget.segment >= 0 && static_cast<std::size_t>(currentTarget.segment) < segments.size()) {
            const auto& points = segments[static_cast<std::size_t>(currentTarget.segment)].waypoints;
            // On a segment of 4 waypoints, a car heading for waypoint 2 gets waypoint 3 next,
            // while one heading for waypoint 3 gets waypoint 0 of the segment that
            // GetNextSegmentId picks.
            car.futureTarget = static_cast<std::size_t>(currentTarget.waypoint) + 1 < points.size()
                                   ? Target{currentTarget.segment, currentTarget.waypoint + 1}
                                   : Target{car.GetNextSegmentId(), 0};
        }
    }
    // The wheels' shapes stand on the ground under the car node, which follows the body.
    for (std::size_t wheel = 0; wheel < physics_->WheelCount(body); ++wheel) {
        const Vec3 at = physics_->WheelLocalPosition(body, wheel);
        Node& shape = node.CreateChild(at.x < 0.0f ? "WheelLeft" : "WheelRight");
        // The wheel keeps its sideways and lengthwise offset from the body but has height 0, since
        // the car node itself is held at ground level. FollowBodies later tells front wheels from
        // rear ones by this z.
        shape.World().position = {at.x, 0.0f, at.z};
        shape.AddTag(kMovingModelTag);
        shape.SetModel(kWheelModel);
    }
    car.onDestroyed = [this](VehicleAI& gone) { OnCarGone(gone); };
    carsByBody_[body] = &car;
    allCarsInScene_.push_back(&car);
    return car;
}

// Runs from the car's onDestroyed, while the object can still be read. Every holder of the car's
// pointer drops it first, and the body is removed last because carsByBody_ is keyed by it.
void VehicleManager::OnCarGone(VehicleAI& car) {
    testControls_.Forget(car);
    for (EngineVoice& voice : engineVoices_) {
        if (voice.car == &car) Silence(voice);
    }
    // Silence clears voice.car, and that null marks the entries to erase; erasing inside the loop
    // above would invalidate its iteration.
    std::erase_if(engineVoices_, [](const EngineVoice& voice) { return voice.car == nullptr; });
    for (Intersection& intersection : network_.intersections) intersection.Forget(car);
    carsByBody_.erase(car.Body());
    allCarsInScene_.erase(std::remove(allCarsInScene_.begin(), allCarsInScene_.end(), &car), allCarsInScene_.end());
    physics_->RemoveVehicle(car.Body());
}

void VehicleManager::LoadCars() {
    const std::string stored = scene_.GetSettingsStore().GetString(std::string(kVehicleTrafficPropertiesSetting), "");
    if (stored.empty()) return;
    std::vector<VehicleTrafficProperties> records;
    try {
        records = DecodeList<VehicleTrafficProperties>(stored);
    } catch (const std::exception& error) {
        // A damaged list must not keep the street empty for the whole run: start without it.
        scene_.GetLog().Warning(std::string("The saved cars cannot be read; starting without them: ") + error.what());
        return;
    }
    // Targets are later used as indices into segments and waypoints, so both numbers must lie in
    // range. A record that fails is dropped on its own and the remaining ones still load.
    const auto inNetwork = [this](Target target) {
        return target.segment >= 0 && static_cast<std::size_t>(target.segment) < network_.segments.size() &&
               target.waypoint >= 0 &&
               static_cast<std::size_t>(target.waypoint) <
                   network_.segments[static_cast<std::size_t>(target.segment)].waypoints.size();
    };
    for (const VehicleTrafficProperties& record : records) {
        if (record.carPrefabIndex < 0 || static_cast<std::size_t>(record.carPrefabIndex) >= cars.size()) {
            scene_.GetLog().Warning("A saved car names model " + std::to_string(record.carPrefabIndex) +
                                    ", which does not exist; it is left out");
            continue;
        }
        if (!inNetwork(record.currentTarget) || !inNetwork(record.futureTarget)) {
            scene_.GetLog().Warning("A saved car heads for a waypoint outside the street network; it is left out");
            continue;
        }
        CreateCar(record.carPrefabIndex, {record.position.ToVector3(), record.rotation.ToQuaternion()},
                  record.currentTarget, record.futureTarget);
    }
}

// The 0 for an empty list is not a valid index; SpawnCars returns early in that case and so does
// not use it.
std::int32_t VehicleManager::RandomCarIndex() {
    return cars.empty() ? 0 : random_.Range(0, static_cast<std::int32_t>(cars.size()));
}

std::int32_t VehicleManager::DesiredCars() const {
    const SaveLoadManager& persistence = scene_.Persistence();
    // Without city properties the street aims for 3 cars. Otherwise 4 buildings give 13, and 20
    // buildings would give 45 but are capped at 30 on quality 1. Quality 0 makes the cap 0, so no
    // car is spawned.
    if (!persistence.cityProperties) return 3;
    const auto buildings = static_cast<std::int32_t>(persistence.buildingProperties.Size());
    return std::min(2 * buildings + 5, 30 * std::max(QualityLevel(), 0));
}

void VehicleManager::SpawnCars(double deltaSeconds) {
    if (cars.empty()) return;
    // Not a walk over the street's children: a car created here joins them.
    for (CarSpawnBehavior* spawn : spawns_) {
        Node* child = &spawn->GetNode();
        if (child->IsDestroyed()) continue;
        spawn->timer += deltaSeconds;
        // The timer is reset only when a car is created. A spawn point held back by the limit or
        // by a nearby car keeps its elapsed time and spawns in the first frame where both allow
        // it.
        if (spawn->timer <= CarSpawnBehavior::kSpawnSeconds) continue;
        // Checked again for each spawn point because CreateCar lengthens allCarsInScene_ at once,
        // so several points due in the same frame cannot together exceed the limit.
        if (static_cast<std::int32_t>(allCarsInScene_.size()) >= DesiredCars()) continue;
        const Vec3 at = child->World().position;
        const bool blocked = std::any_of(allCarsInScene_.begin(), allCarsInScene_.end(), [&](const VehicleAI* car) {
            const Vec3 position = car->Pose().position;
            // Height is left out of the distance, because the body's centre rides above the spawn
            // point's ground position.
            return Length(Vec3{position.x - at.x, 0.0f, position.z - at.z}) < kSpawnClearance;
        });
        if (blocked) continue;
        const std::int32_t index = RandomCarIndex();
        const float ride = RideHeight(cars[static_cast<std::size_t>(index)].shape);
        CreateCar(index, {at + Vec3{0.0f, ride, 0.0f}, child->World().rotation}, spawn->target, std::nullopt);
        spawn->timer = 0.0;
    }
}

// The grid holds car pointers and poses from the start of the frame. It has to be rebuilt before
// cars step, since cars may have moved or been destroyed since the last build.
void VehicleManager::BuildCarGrid() {
    gridBoxes_.clear();
    for (VehicleAI* car : allCarsInScene_) {
        const PhysicsWorld::Pose pose = car->Pose();
        // A body the physics lost (not a number) would fall in no cell; no ray can meet it anyway.
        if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.z)) continue;
        gridBoxes_.push_back({car, car->Body(), pose.position, pose.rotation,
                              cars[static_cast<std::size_t>(car->prefabIndex)].shape.halfExtents});
    }
    carGrid_.Build(gridBoxes_);
}

void VehicleManager::StepCars(double deltaSeconds) {
    if (allCarsInScene_.empty()) return;
    BuildCarGrid();
    if (calculateAllCarsEachFrame) {
        for (VehicleAI* car : allCarsInScene_) car->Step(deltaSeconds);
        return;
    }
    // The turn passes round the list across frames. With 20 cars and 9 per frame, the first frame
    // steps cars 0 to 8, the second 9 to 17, and the third 18, 19 and then 0 to 6.
    std::int32_t stepped = 0;
    std::size_t looked = 0;
    // Counting the cars looked at ends the loop after one lap, even when the list is shorter than
    // the frame's quota.
    while (stepped < carsToProcessPerFrame && looked < allCarsInScene_.size()) {
        // Checked before use because the list may have shrunk since the last frame, which would
        // leave rotation_ past its end.
        if (rotation_ >= allCarsInScene_.size()) rotation_ = 0;
        VehicleAI* car = allCarsInScene_[rotation_++];
        ++looked;
        if (car->calculatedThisFrame) continue;
        car->Step(deltaSeconds);
        car->calculatedThisFrame = true;
        ++stepped;
    }
    for (VehicleAI* car : allCarsInScene_) car->calculatedThisFrame = false;
}

void VehicleManager::FollowBodies() {
    for (VehicleAI* car : allCarsInScene_) {
        Node& node = car->GetNode();
        const PhysicsWorld::Pose pose = car->Pose();
        const float ride = RideHeight(cars[static_cast<std::size_t>(car->prefabIndex)].shape);
        // The offset is turned with the body, so on a tilted car the node moves down along the
        // car's own vertical axis rather than the world's.
        node.World().position = pose.position + pose.rotation.Rotate({0.0f, -ride, 0.0f});
        node.World().rotation = pose.rotation;
        if (!car->Drive().animateWheels) continue;
        const Quat steer = Quat::FromEulerDegrees({0.0f, car->Drive().currentSteering * car->Drive().maxAngle, 0.0f});
        for (const auto& wheel : node.Children()) {
            // Only the front wheels, those with positive z from CreateCar, turn with the steering
            // angle.
            if (wheel->World().position.z > 0.0f) wheel->World().rotation = steer;
        }
    }
}

// Compares the bodies now in each volume with those of the previous call, so that entering and
// leaving are each handled once. If inside holds 4 and 7 and the query returns 7 and 9, then 9
// enters, 4 leaves and 7 causes nothing. The loops share scratch_, so its content must be copied
// to inside before the next query.
void VehicleManager::HandleTriggers() {
    for (std::size_t i = 0; i < intersectionTriggers_.size(); ++i) {
        TriggerState& state = intersectionTriggers_[i];
        physics_->VehiclesInTrigger(state.trigger, scratch_);
        for (const PhysicsWorld::BodyId body : scratch_) {
            if (std::find(state.inside.begin(), state.inside.end(), body) != state.inside.end()) continue;
            if (const auto car = carsByBody_.find(body); car != carsByBody_.end()) {
                network_.intersections[i].OnCarEnter(*car->second, sceneSeconds_);
            }
        }
        for (const PhysicsWorld::BodyId body : state.inside) {
            if (std::find(scratch_.begin(), scratch_.end(), body) != scratch_.end()) continue;
            // A destroyed car's body also vanishes from the query, but it is no longer in
            // carsByBody_, and OnCarGone has already made the intersections forget it.
            if (const auto car = carsByBody_.find(body); car != carsByBody_.end()) {
                network_.intersections[i].OnCarLeave(*car->second);
            }
        }
        state.inside = scratch_;
    }
    for (TurnTrigger& turn : turnTriggers_) {
        physics_->VehiclesInTrigger(turn.state.trigger, scratch_);
        for (const PhysicsWorld::BodyId body : scratch_) {
            if (std::find(turn.state.inside.begin(), turn.state.inside.end(), body) != turn.state.inside.end()) continue;
            const auto car = carsByBody_.find(body);
            // A manually driven car is still recorded as inside, so handing it back while it
            // stands in the volume does not trigger the turn; it must leave and enter again.
            if (car == carsByBody_.end() || car->second->manualControl) continue;
            car->second->TakeTurn(turn.position, turn.rotation, turn.target);
        }
        turn.state.inside = scratch_;
    }
    for (TriggerState& wall : wallTriggers_) {
        physics_->VehiclesInTrigger(wall.trigger, scratch_);
        for (const PhysicsWorld::BodyId body : scratch_) {
            // No earlier state is needed here, as touching a wall ends the car. The lookup skips
            // bodies whose car is already unlisted.
            if (const auto car = carsByBody_.find(body); car != carsByBody_.end()) car->second->GetNode().Destroy();
        }
    }
}

void VehicleManager::ShowLights() {
    for (RedLightStatus* light : lights_) {
        Node* child = &light->GetNode();
        if (light->intersection < 0 || static_cast<std::size_t>(light->intersection) >= network_.intersections.size()) {
            continue;
        }
        // A light is red exactly when its group is the one its intersection currently holds at
        // red; the other group shows green.
        const bool red =
            network_.intersections[static_cast<std::size_t>(light->intersection)].currentRedLightsGroup ==
            light->lightGroupId;
        const char* model = red ? RedLightStatus::kRedModel : RedLightStatus::kGreenModel;
        // The model is set only on a change, so the call in each frame costs little while the
        // lights stay as they are.
        if (child->Model() != model) child->SetModel(model);
    }
}

void VehicleManager::Update(double deltaSeconds) {
    if (!loaded) return;
    sceneSeconds_ += deltaSeconds;
    for (Intersection& intersection : network_.intersections) intersection.Update(deltaSeconds);
    ShowLights();
    if (const auto* input = scene_.GetServices().Find<InputState>();
        input != nullptr && scene_.GetSettingsStore().GetInt(std::string(ui::kDeveloperSetting), 0) == 1) {
        testControls_.Frame(*input, deltaSeconds);
    }
    // Runs before the check of carsActive_, because this call is also what silences the voices
    // once the street is switched off.
    UpdateEngineSounds();
    if (!carsActive_) return;
    SpawnCars(deltaSeconds);
    // An empty street has nothing to simulate: a long frame (a benchmark's, a slow machine's)
    // must not pay for hundreds of physics steps of nothing.
    if (allCarsInScene_.empty()) return;
    // The order matters: cars set their controls, physics applies them, the nodes take the
    // resulting poses, and the triggers are queried against the moved bodies.
    StepCars(deltaSeconds);
    physics_->Step(deltaSeconds);
    FollowBodies();
    HandleTriggers();
    // Stuck cars are gathered first and destroyed afterwards, since OnCarGone removes a car from
    // allCarsInScene_ and would disturb a loop over it.
    std::vector<VehicleAI*> stuck;
    for (VehicleAI* car : allCarsInScene_) {
        if (car->TrackStandstill(deltaSeconds)) stuck.push_back(car);
    }
    for (VehicleAI* car : stuck) car->GetNode().Destroy();
}

// An empty list and nullopt differ: the first means there are no cars to save, the second that
// collecting them failed. Records that are not valid are left out without failing the rest.
std::optional<std::vector<VehicleTrafficProperties>> VehicleManager::GetAllVehicleTrafficProperties() const {
    try {
        std::vector<VehicleTrafficProperties> records;
        for (const VehicleAI* car : allCarsInScene_) {
            if (car->GetNode().IsDestroyed()) continue;
            const PhysicsWorld::Pose pose = car->Pose();
            VehicleTrafficProperties record;
            record.carPrefabIndex = car->prefabIndex;
            record.position = SerializableVector3(pose.position);
            record.rotation = SerializableQuaternion(pose.rotation);
            record.currentTarget = car->currentTarget;
            record.futureTarget = car->futureTarget;
            if (record.IsValid()) records.push_back(record);
        }
        return records;
    } catch (const std::exception& error) {
        scene_.GetLog().Warning(std::string("The cars could not be collected for saving: ") + error.what());
        return std::nullopt;
    }
}

void VehicleManager::Save() {
    if (!loaded) return;
    // After a failure the previously stored list is left in place, whereas an empty street
    // overwrites it with an empty list.
    if (const auto records = GetAllVehicleTrafficProperties()) {
        scene_.GetSettingsStore().SetString(std::string(kVehicleTrafficPropertiesSetting), EncodeList(*records));
    }
}

std::size_t VehicleManager::EngineBand(float speedKmh) {
    if (speedKmh < kEngineBandSpeeds[0]) return 0;
    return speedKmh < kEngineBandSpeeds[1] ? 1 : 2;
}

std::size_t VehicleManager::NextEngineBand(std::size_t current, float speedKmh) {
    const std::size_t band = EngineBand(speedKmh);
    // The margin keeps a car near a threshold from switching clips back and forth. With a
    // threshold of 30 and a margin of 3, say, the band rises at 33 and falls at 27. A higher band
    // implies current is at most 1 and a lower one that it is at least 1, so both lookups stay
    // within the two thresholds.
    if (band > current && speedKmh < kEngineBandSpeeds[current] + kEngineBandMargin) return current;
    if (band < current && speedKmh > kEngineBandSpeeds[current - 1] - kEngineBandMargin) return current;
    return band;
}

std::vector<AudioSource*> VehicleManager::GetAllCarAudios() const {
    std::vector<AudioSource*> sources;
    // The pointers stay owned by engineVoices_ and are valid only until a voice is silenced, which
    // the next update or a car's destruction may do.
    for (const EngineVoice& voice : engineVoices_) sources.push_back(voice.source.get());
    return sources;
}

const VehicleAI* VehicleManager::CarOfAudio(const AudioSource* source) const {
    for (const EngineVoice& voice : engineVoices_) {
        if (voice.source.get() == source) return voice.car;
    }
    return nullptr;
}

bool VehicleManager::EnvironmentSoundsOn() const {
    const auto& settings = scene_.Persistence().settingsProperties;
    // Both the player's setting and the hub must allow the sounds; missing settings count as off.
    return settings && settings->playEnvironmentSounds && scene_.Hub().EnvironmentSoundsEnabled();
}

void VehicleManager::Silence(EngineVoice& voice) {
    if (voice.source == nullptr) return;
    voice.source->Stop();
    // EnvironmentSounds holds a raw pointer to the source, so it is removed there before reset
    // frees it. The entry itself stays in engineVoices_ with a null car until the caller erases
    // it.
    if (auto* sounds = scene_.GetServices().Find<EnvironmentSounds>()) sounds->Remove(voice.source.get());
    voice.source.reset();
    voice.car = nullptr;
}

void VehicleManager::GiveVoice(VehicleAI& car, std::size_t band, float volume) {
    // The band is the index into the clips, so it must come from EngineBand or NextEngineBand. If
    // the asset cannot be resolved, the clip's own name is passed on as the path.
    const std::string_view clip = kEngineClips[band];
    const auto file = scene_.Assets().Resolve(clip);
    const std::string path = file ? file->string() : std::string(clip);
    AudioDevice* device = scene_.GetServices().Find<AudioDevice>();
    EngineVoice voice;
    voice.car = &car;
    voice.band = band;
    voice.source =
        device != nullptr ? device->CreateEnvironmentVoice(path) : SilentAudioDevice().CreateEnvironmentVoice(path);
    voice.source->SetVolume(volume);
    voice.source->Play();
    if (auto* sounds = scene_.GetServices().Find<EnvironmentSounds>()) {
        // Heard from the car's first part (a wheel), as the camera measures car sounds.
        Node* node = &car.GetNode();
        // The registered function captures the node's pointer, so the voice has to be silenced
        // before the node is gone; OnCarGone sees to that. Moving the voice into the list
        // afterwards keeps the source's address, so the pointer given here remains good.
        sounds->Add({node->Name(),
                     [node] {
                         return node->Children().empty() ? node->WorldPosition()
                                                         : node->Children().front()->WorldPosition();
                     },
                     voice.source.get(), true});
    }
    engineVoices_.push_back(std::move(voice));
}

void VehicleManager::UpdateEngineSounds() {
    const auto* camera = scene_.GetServices().Find<CityViewCameraBehavior>();
    const std::optional<Vec3> view = ViewPoint();
    // Nobody to hear them (no camera, sounds off, the street switched off): every voice goes.
    if (camera == nullptr || !view || !carsActive_ || !EnvironmentSoundsOn()) {
        for (EngineVoice& voice : engineVoices_) Silence(voice);
        engineVoices_.clear();
        return;
    }
    std::vector<std::pair<float, VehicleAI*>> heard;
    for (VehicleAI* car : allCarsInScene_) {
        if (car->GetNode().IsDestroyed()) continue;
        const Vec3 at = car->Pose().position;
        // Distance is measured on the ground from the point the camera looks at, not from the
        // camera itself, so height does not affect which cars are heard.
        const float distance = Length(Vec3{at.x - view->x, 0.0f, at.z - view->z});
        if (distance <= kEngineHearingDistance) heard.emplace_back(distance, car);
    }
    const std::size_t count = std::min(heard.size(), kEngineVoices);
    // Only the nearest count cars need ordering; the resize below then discards the rest. With
    // fewer cars in range than voices, all of them stay.
    std::partial_sort(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(count), heard.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    heard.resize(count);
    const auto speedOf = [](const VehicleAI& car) {
        const Vec3 v = car.Physics().GetVelocity(car.Body());
        return car.Drive().GetSpeedUnit(Length(v));
    };
    // Voices of cars no longer among the nearest, or whose speed changed the clip, go; their
    // volume carries over to the new clip.
    struct Kept {
        VehicleAI* car;
        float volume;
        std::size_t band;
    };
    std::vector<Kept> kept;
    for (EngineVoice& voice : engineVoices_) {
        const bool near = std::any_of(heard.begin(), heard.end(), [&](const auto& h) { return h.second == voice.car; });
        // near is tested first because it shows that the voice's car is among the live cars
        // gathered above, and only then is its speed read. A voice whose car stays near and keeps
        // its band plays on without a restart.
        if (near && NextEngineBand(voice.band, speedOf(*voice.car)) == voice.band) continue;
        if (near) kept.push_back({voice.car, voice.source->Volume(), NextEngineBand(voice.band, speedOf(*voice.car))});
        Silence(voice);
    }
    std::erase_if(engineVoices_, [](const EngineVoice& voice) { return voice.car == nullptr; });
    // New voices start at the volume for the current zoom, so a car coming into range does not
    // begin at an unrelated loudness.
    const float startVolume = CityCamera::GetVehicleVolumeBasedOnZoom(camera->Camera().orthographicSize);
    for (const auto& [distance, car] : heard) {
        const bool voiced = std::any_of(engineVoices_.begin(), engineVoices_.end(),
                                        [car = car](const EngineVoice& voice) { return voice.car == car; });
        if (voiced) continue;
        float volume = startVolume;
        std::size_t band = EngineBand(speedOf(*car));
        for (const Kept& k : kept) {
            if (k.car == car) {
                volume = k.volume;
                band = k.band;
            }
        }
        GiveVoice(*car, band, volume);
    }
}

std::optional<Vec3> VehicleManager::ViewPoint() const {
    const auto* camera = scene_.GetServices().Find<CityViewCameraBehavior>();
    if (camera == nullptr) return std::nullopt;
    const CityCamera& view = camera->Camera();
    const Vec3 forward = view.Forward();
    // A view that is level or points upwards does not meet the ground ahead of it, and a forward.y
    // near 0 would make the division below explode.
    if (forward.y > -1e-4f) return std::nullopt;
    // Follows the view direction to height 0. A camera at (0, 50, 0) looking along (0, -0.5,
    // 0.866) needs 50 / 0.5 = 100 units and meets the ground at (0, 0, 86.6).
    return view.position + forward * (-view.position.y / forward.y);
}

VehicleAI* VehicleManager::CarNearestToView() const {
    VehicleAI* nearest = nullptr;
    float nearestDistance = 0.0f;
    const std::optional<Vec3> view = ViewPoint();
    for (VehicleAI* car : allCarsInScene_) {
        if (car->GetNode().IsDestroyed()) continue;
        // Without a point on the ground there is nothing to measure from, so the first live car is
        // returned. The result is null when no live car exists.
        if (!view) return car;
        const Vec3 at = car->Pose().position;
        const float distance = Length(Vec3{at.x - view->x, 0.0f, at.z - view->z});
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = car;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::int32_t VehicleManager::FillStreets(std::int32_t count) {
    if (cars.empty() || trafficNode_ == nullptr) return 0;
    std::int32_t placed = 0;
    // Eight places along every lane, taken lane by lane: the first pass puts one car in the
    // middle of each lane's first eighth, the next pass the second eighth, and so on.
    for (float along = 0.0625f; placed < count && along < 1.0f; along += 0.125f) {
        for (const Segment& segment : network_.segments) {
            if (placed >= count || segment.waypoints.size() < 2) continue;
            const Vec3 a = segment.waypoints.front();
            const Vec3 b = segment.waypoints.back();
            const Vec3 d = b - a;
            // Cycles through the models in order instead of drawing at random, so a given count
            // yields the same mix of cars.
            const std::int32_t index = placed % static_cast<std::int32_t>(cars.size());
            const float ride = RideHeight(cars[static_cast<std::size_t>(index)].shape);
            const float yaw = std::atan2(d.x, d.z) * 57.29578f;
            CreateCar(index, {a + d * along + Vec3{0.0f, ride, 0.0f}, Quat::FromEulerDegrees({0.0f, yaw, 0.0f})},
                      {segment.id, static_cast<std::int32_t>(segment.waypoints.size() - 1)}, std::nullopt);
            ++placed;
        }
    }
    return placed;
}

void VehicleManager::SetCarsActive(bool active) {
    // Repeating the current state does nothing, so a second switch-off does not save the network's
    // state again over the first.
    if (active == carsActive_) return;
    // The network's state is saved before the cars' nodes are switched off and resumed only after
    // they are active again. In between Update returns before any physics step, so the bodies keep
    // their poses.
    if (!active) network_.SaveTrafficSystem();
    carsActive_ = active;
    for (VehicleAI* car : allCarsInScene_) car->GetNode().SetActive(active);
    if (active) network_.ResumeTrafficSystem();
}

}  // namespace bm
