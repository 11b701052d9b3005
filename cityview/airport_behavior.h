#pragma once

#include "cityview/scene_data.h"
#include "economy/building_behavior.h"
#include "features/airplane_properties.h"
#include "platform/audio.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace bm {

class CityScene;
class EnvironmentSounds;
class Node;

// An engine sound's fade, frame by frame: in, by 0.2 × Δt ÷ T a frame up to the target
// (target × T ÷ 0.2 s); out, by the starting volume × Δt ÷ T a frame (T s), then stopped.
struct EngineSoundFade {
    enum class Kind : std::uint8_t { None, In, Out };
    Kind kind = Kind::None;
    float fadeTime = 1.0f;
    float target = 0.0f;  // fade in: the volume to reach; fade out: the volume it started from

    // One frame; true while the fade still runs.
    bool Step(AudioSource& source, float deltaSeconds);
};

// The airport's building behaviour and its scene: the fleet's flights end and pay in its tick
// and the chief executive schedules the idle airplanes; parked airplanes stand on the stands,
// departures roll down a runway and climb away, arrivals descend, roll out and park. Runways
// and stands are held by one airplane at a time; departures and arrivals wait in one queue for
// a free runway. One per city scene, registered in its services.
class AirportBehavior final : public BuildingBehavior {
public:
    static constexpr std::size_t kNotParked = 1234;
    static constexpr float kLiftOffDistance = 4.0f;
    static constexpr float kRunwayFreedHeight = 200.0f;
    static constexpr float kClimbRate = 20.0f;     // units per second, before the runway's end
    static constexpr float kPitchPerFrame = 0.4f;  // degrees
    static constexpr float kMaxPitch = 40.0f;      // degrees
    static constexpr float kRollOutSeconds = 18.0f;

    struct Airplane {
        std::int32_t id = 0;
        Node* model = nullptr;
        std::size_t runwayNumber = 0;
        float timeOnRunway = 0.0f;
        bool takingOff = false;
        bool landing = false;
        bool aboveGround = false;
        std::size_t parkingPosition = kNotParked;
        bool NotParked() const { return parkingPosition == kNotParked; }

        float pitch = 0.0f;       // degrees, nose up
        float yaw = 0.0f;         // degrees about y
        bool rollingOut = false;  // past the touchdown point
        bool departAfterParking = false;
        bool arriveAfterDeparture = false;  // its flight ended while it was still climbing away
        AirplaneProperties::Model modelKind = AirplaneProperties::Model::M1;
        AirplaneProperties::ColorVariant colorVariant = AirplaneProperties::ColorVariant::Green;
        std::unique_ptr<AudioSource> engine;
        EngineSoundFade fade;
    };

    explicit AirportBehavior(CityScene& scene);
    ~AirportBehavior() override;

    // The scene's airport, or null while the city has none.
    static AirportBehavior* Find(Scene& scene);

    void Start() override;
    void Update(double deltaSeconds) override;
    void OnDestroy() override;

    // Plays the departure of the parked airplane with that id once a runway is free. One that
    // is arriving (or waiting to) departs once it has parked; one not in the scene: nothing.
    void StartAirplane(const AirplaneProperties& props);
    // Plays the arrival once a runway is free (nothing when it is already shown).
    void LandAirplane(const AirplaneProperties& props);
    // Rebuilds the parked airplanes from the fleet; moving ones are removed and their runways
    // freed. Airplanes beyond the stands are not shown (logged).
    void FillParkingSpots();
    // The engine sounds of the airplanes that are landing, taking off or airborne.
    std::vector<AudioSource*> GetAllAudioListeners() const;

    // The stands: their number is the fleet's limit.
    std::size_t ParkingSpotCount() const { return points_.parkingSpots.size(); }
    const AirportPoints& Points() const { return points_; }
    // Scene points to use instead of the layout's (tests).
    void SetPoints(AirportPoints points);

    const std::vector<Airplane>& AirplanesInScene() const { return airplanesInScene_; }
    const Airplane* FindInScene(std::int32_t id) const;
    const std::vector<bool>& RunwayOccupied() const { return runwayOccupied_; }
    const std::vector<bool>& ParkingSpotOccupied() const { return parkingSpotOccupied_; }
    std::size_t WaitingForRunway() const { return waiting_.size(); }

protected:
    void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) override;

private:
    struct RunwayRequest {
        std::int32_t id = 0;
        bool departure = false;
        bool departAfterParking = false;  // an arrival that is to leave again once parked
        AirplaneProperties::Model model = AirplaneProperties::Model::M1;
        AirplaneProperties::ColorVariant colorVariant = AirplaneProperties::ColorVariant::Green;
    };

    CityScene& city_;
    AirportPoints points_;
    bool pointsSet_ = false;
    std::vector<bool> runwayOccupied_;
    std::vector<bool> parkingSpotOccupied_;
    std::vector<Airplane> airplanesInScene_;
    std::deque<RunwayRequest> waiting_;
    // Engine sounds of airplanes that climbed away, fading out.
    std::vector<std::pair<std::unique_ptr<AudioSource>, EngineSoundFade>> fadingAway_;

    void LoadPoints();
    void ServeRunwayQueue();
    bool BeginDeparture(std::int32_t id, std::size_t runway);
    void BeginArrival(const RunwayRequest& request, std::size_t runway);
    void MoveDeparture(Airplane& airplane, float deltaSeconds);
    void MoveArrival(Airplane& airplane, float deltaSeconds);
    void SetToParkingPosition(Airplane& airplane);
    // Creates the airplane's model and engine sound at a point.
    Airplane MakeAirplane(std::int32_t id, AirplaneProperties::Model model, AirplaneProperties::ColorVariant color,
                          const ScenePoint& at);
    void RemoveAirplane(Airplane& airplane, bool fadeAway);
    void FadeIn(Airplane& airplane, float fadeTime);
    void FadeOut(Airplane& airplane, float fadeTime);
    float VehicleVolume() const;
    std::size_t FirstFree(const std::vector<bool>& flags) const;
    Airplane* Lookup(std::int32_t id);
    EnvironmentSounds* Sounds() const;
};

}  // namespace bm
