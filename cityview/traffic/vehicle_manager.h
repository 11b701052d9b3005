#pragma once

#include "cityview/traffic/traffic_system.h"
#include "cityview/traffic/traffic_test_controls.h"
#include "cityview/traffic/vehicle_ai.h"
#include "cityview/traffic/vehicle_traffic_properties.h"
#include "engine/behavior.h"
#include "engine/physics_world.h"
#include "engine/random.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bm {

class AudioSource;
class CityScene;
namespace TrafficSimulation {
class CarSpawnBehavior;
class RedLightStatus;
}  // namespace TrafficSimulation
class Node;
struct SceneData;

// The cars of the city: the street network, the physics world they drive in, spawn points,
// walls, traffic lights, the step of every car and saving the cars on the street.
class VehicleManager : public Behavior {
public:
    static constexpr int kStartOrder = 110;  // after the persistence owner has loaded the city
    static constexpr const char* kTrafficNodeName = "Traffic";

    // One car model: what is drawn, the body the physics drives and the drive's settings.
    struct CarModel {
        std::string model;
        PhysicsWorld::VehicleShape shape;
        TrafficSimulation::WheelDrive drive;
    };

    struct Options {
        // The layout's streets; when absent, those of the city's active layout.
        const SceneData* layout = nullptr;
        std::optional<std::int32_t> qualityLevel;  // else the device's
    };

    VehicleManager(CityScene& scene, Options options);
    ~VehicleManager() override;

    int StartOrder() const override { return kStartOrder; }
    void Start() override;
    void Update(double deltaSeconds) override;

    // Settings taken at start from the quality level.
    bool calculateAllCarsEachFrame = true;
    std::int32_t carsToProcessPerFrame = 1;
    float waypointAnticipation = 23.0f;
    bool loaded = false;

    std::vector<CarModel> cars;
    const std::vector<TrafficSimulation::VehicleAI*>& AllCarsInScene() const { return allCarsInScene_; }
    TrafficSimulation::TrafficSystem& Network() { return network_; }
    PhysicsWorld& Physics() { return *physics_; }

    // Records of the cars on the street, the invalid ones left out; none after a failure.
    std::optional<std::vector<VehicleTrafficProperties>> GetAllVehicleTrafficProperties() const;
    void Save();
    std::int32_t RandomCarIndex();
    // How many cars the spawn points fill the street up to.
    std::int32_t DesiredCars() const;
    // A car of model index at the pose, heading for the target (spawning and loading).
    TrafficSimulation::VehicleAI& CreateCar(std::int32_t prefabIndex, PhysicsWorld::Pose pose,
                                            TrafficSimulation::Target currentTarget,
                                            std::optional<TrafficSimulation::Target> futureTarget);

    // Adds up to `count` cars spread over the lanes (a few per lane, evenly along each), for
    // benchmarks and for looking at a busy street; returns how many were added.
    std::int32_t FillStreets(std::int32_t count);

    // Switches every car off (remembering the junctions) or back on, as the test switch does.
    void SetCarsActive(bool active);
    bool CarsActive() const { return carsActive_; }
    // Where the camera looks at the ground; none without a camera looking down.
    std::optional<Vec3> ViewPoint() const;
    // The car closest to the view point (the first car without a camera); null on an empty street.
    TrafficSimulation::VehicleAI* CarNearestToView() const;
    const TrafficTestControls& TestControls() const { return testControls_; }

    // Engine sounds: the few cars nearest to where the camera looks, within hearing, have a
    // voice each while environment sounds are on; the voice's clip follows the car's speed.
    static constexpr std::size_t kEngineVoices = 4;
    static constexpr float kEngineHearingDistance = 60.0f;
    // Clips by speed: standing or crawling, town speed, faster (km/h bounds between them).
    static constexpr const char* kEngineClips[3] = {"Audio/Environment/CarEngineIdle",
                                                     "Audio/Environment/CarEngineCruise",
                                                     "Audio/Environment/CarEngineFast"};
    static constexpr float kEngineBandSpeeds[2] = {4.0f, 24.0f};
    static std::size_t EngineBand(float speedKmh);
    // The band a voice in `current` moves to: it changes only once the speed is clearly past the
    // bound (by kEngineBandMargin), so a car at a bound does not swap clips every frame.
    static std::size_t NextEngineBand(std::size_t current, float speedKmh);
    static constexpr float kEngineBandMargin = 2.0f;
    // The engine voices of the cars that have one.
    std::vector<AudioSource*> GetAllCarAudios() const;
    // The car a voice belongs to, null for a source that is no car's.
    const TrafficSimulation::VehicleAI* CarOfAudio(const AudioSource* source) const;

private:
    struct TriggerState {
        std::int32_t trigger = -1;
        std::vector<PhysicsWorld::BodyId> inside;
    };

    void BuildNetwork(const SceneData& layout);
    void LoadCars();
    void SpawnCars(double deltaSeconds);
    void StepCars(double deltaSeconds);
    void BuildCarGrid();
    void FollowBodies();
    void HandleTriggers();
    void ShowLights();
    void OnCarGone(TrafficSimulation::VehicleAI& car);
    std::int32_t QualityLevel() const;
    struct EngineVoice {
        TrafficSimulation::VehicleAI* car = nullptr;
        std::size_t band = 0;
        std::unique_ptr<AudioSource> source;
    };
    bool EnvironmentSoundsOn() const;
    void UpdateEngineSounds();
    void GiveVoice(TrafficSimulation::VehicleAI& car, std::size_t band, float volume);
    void Silence(EngineVoice& voice);

    CityScene& scene_;
    Options options_;
    std::unique_ptr<PhysicsWorld> physics_;
    TrafficSimulation::TrafficSystem network_;
    Random random_;
    std::unordered_map<PhysicsWorld::BodyId, TrafficSimulation::VehicleAI*> carsByBody_;
    std::vector<TrafficSimulation::VehicleAI*> allCarsInScene_;
    std::vector<TriggerState> intersectionTriggers_;
    std::vector<TriggerState> wallTriggers_;
    struct TurnTrigger {
        TriggerState state;
        Vec3 position;
        Quat rotation;
        TrafficSimulation::Target target;
    };
    std::vector<TurnTrigger> turnTriggers_;
    Node* trafficNode_ = nullptr;
    // The spawn points and lights under the street's node, in creation order.
    std::vector<TrafficSimulation::CarSpawnBehavior*> spawns_;
    std::vector<TrafficSimulation::RedLightStatus*> lights_;
    std::size_t rotation_ = 0;
    double sceneSeconds_ = 0.0;
    bool carsActive_ = true;
    std::vector<PhysicsWorld::BodyId> scratch_;
    TrafficSimulation::CarGrid carGrid_;
    std::vector<TrafficSimulation::CarGrid::Box> gridBoxes_;
    TrafficTestControls testControls_{*this};
    std::vector<EngineVoice> engineVoices_;
};

}  // namespace bm
