/*
 * Moves the airport's airplanes between stands and runways and pays for the flights that have
 * ended. BackgroundProcess works on the saved airplanes, while StartAirplane and LandAirplane only
 * put requests into waiting_; Update hands free runways to that queue first and then moves each
 * airplane until it is parked or gone. runwayOccupied_ and parkingSpotOccupied_ run parallel to
 * the layout's points and decide who may go where. A null model marks an airplane as removed; its
 * entry is erased only after the loop in Update, so code in between has to expect such entries.
 */
#include "cityview/airport_behavior.h"

#include "cityview/city_camera.h"
#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "cityview/environment_sounds.h"
#include "cityview/plot_behavior.h"
#include "economy/ceo_static.h"
#include "economy/money_manager.h"
#include "engine/asset_store.h"
#include "engine/log.h"
#include "engine/model_library.h"
#include "engine/node.h"
#include "features/airport_flights.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bm {

namespace {
constexpr std::string_view kEngineSound = "Audio/Environment/AirplaneEngine";
// An airplane that has not climbed away after this long gives its runway back all the same.
constexpr float kLongestDeparture = 120.0f;

// Compares each axis on its own, so the range is a box and not a sphere: with distance 1 an offset
// of 0.9 on all three axes counts as near, though the points are about 1.56 apart.
bool Within(Vec3 a, Vec3 b, float distance) {
    return std::abs(a.x - b.x) < distance && std::abs(a.y - b.y) < distance && std::abs(a.z - b.z) < distance;
}
// Does not limit the fraction; MoveArrival caps it at 1 so that an airplane cannot overshoot b.
Vec3 Blend(Vec3 a, Vec3 b, float fraction) {
    return a + (b - a) * fraction;
}
// Pitch is counted positive in the climb and is negated here for the rotation about x.
Quat Attitude(float yaw, float pitch) {
    return Quat::FromEulerDegrees({-pitch, yaw, 0.0f});
}
}  // namespace

// Returns true while the fade goes on and false once it has ended or when there is none. Update
// takes the first false after a running fade as the moment to end the sound exemption.
bool EngineSoundFade::Step(AudioSource& source, float deltaSeconds) {
    switch (kind) {
        case Kind::None:
            return false;
        case Kind::In: {
            // The rise is 0.2 per fadeTime whatever the target is: with a fadeTime of 3, a target
            // of 0.2 is reached in 3 seconds and one of 0.4 in 6.
            const float next = source.Volume() + 0.2f * deltaSeconds / fadeTime;
            if (next >= target) {
                source.SetVolume(target);
                kind = Kind::None;
                return false;
            }
            source.SetVolume(next);
            return true;
        }
        case Kind::Out: {
            // For a fade out, target holds the volume at its start, so the sound falls evenly to
            // zero in fadeTime: from 0.6 over 3 seconds it loses 0.2 a second.
            const float next = source.Volume() - target * deltaSeconds / fadeTime;
            // With a target of 0 nothing would be subtracted and the fade could go on for ever, so
            // it ends at once.
            if (next <= 0.0f || target <= 0.0f) {
                source.Stop();
                source.SetVolume(0.0f);
                kind = Kind::None;
                return false;
            }
            source.SetVolume(next);
            return true;
        }
    }
    return false;
}

AirportBehavior::AirportBehavior(CityScene& scene) : BuildingBehavior(scene), city_(scene) {
    airplanesInScene_.reserve(16);
    fadingAway_.reserve(8);
    scene.GetServices().Register<AirportBehavior>(this);
}

AirportBehavior::~AirportBehavior() {
    city_.GetServices().Unregister<AirportBehavior>(this);
}

AirportBehavior* AirportBehavior::Find(Scene& scene) {
    return scene.GetServices().Find<AirportBehavior>();
}

// Also clears every occupancy flag, so airplanes already placed would lose their claim. Marks the
// points as set, which keeps LoadPoints from replacing them with the layout's own.
void AirportBehavior::SetPoints(AirportPoints points) {
    points_ = std::move(points);
    pointsSet_ = true;
    runwayOccupied_.assign(points_.runways.size(), false);
    parkingSpotOccupied_.assign(points_.parkingSpots.size(), false);
}

// Reads the points once, on the first call. Without a runway FirstFree has nothing to offer, and
// requests stay in the queue.
void AirportBehavior::LoadPoints() {
    if (pointsSet_) return;
    const Node* layoutParent = plot != nullptr ? plot->GetNode().Parent() : nullptr;
    SetPoints(city_.AirportPointsOf(layoutParent));
    if (points_.runways.empty()) city_.GetLog().Warning("The airport's layout has no runway: no airplane moves");
}

void AirportBehavior::Start() {
    LoadPoints();
    FillParkingSpots();
    BuildingBehavior::Start();
}

void AirportBehavior::OnDestroy() {
    // No fading here: a fading engine is stepped only by Update.
    for (Airplane& airplane : airplanesInScene_) RemoveAirplane(airplane, false);
    airplanesInScene_.clear();
    waiting_.clear();
    city_.GetServices().Unregister<AirportBehavior>(this);
}

void AirportBehavior::BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) {
    SaveLoadManager& persistence = city_.Persistence();
    // Read once, so all flights that end in the same call are paid at the same multiplier.
    const float multiplier = persistence.EarningsMultiplier();
    for (AirplaneProperties& airplane : persistence.airplaneProperties) {
        if (!AdvanceFlight(airplane, time)) continue;
        // The pay is worked out from the flight's distance before EndFlight closes the flight.
        city_.MoneyLedger().AddMoney(FlightPay(airplane.currentFlightDistance, multiplier), false, MoneySource::Flights);
        EndFlight(airplane);
        LandAirplane(airplane);
    }
    if (CeoStatic* gate = CeoStatic::Find(city_)) gate->ScheduleFlightIfEmpty(buildingProperties);
}

// Skips removed airplanes that still have an entry. The pointer leads into the vector, so it must
// not be kept across an insertion or an erase.
AirportBehavior::Airplane* AirportBehavior::Lookup(std::int32_t id) {
    for (Airplane& airplane : airplanesInScene_) {
        if (airplane.id == id && airplane.model != nullptr) return &airplane;
    }
    return nullptr;
}

const AirportBehavior::Airplane* AirportBehavior::FindInScene(std::int32_t id) const {
    // The cast only lets both versions share one search; Lookup changes nothing.
    return const_cast<AirportBehavior*>(this)->Lookup(id);
}

// Returns the size of the list when nothing is free, also for an empty list. Callers must compare
// with it before using the result as an index.
std::size_t AirportBehavior::FirstFree(const std::vector<bool>& flags) const {
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (!flags[i]) return i;
    }
    return flags.size();
}

// Turns a flight's start into a queued departure, or into a note on the airplane if it is still
// arriving. A parked airplane keeps its stand until BeginDeparture gives it a runway.
void AirportBehavior::StartAirplane(const AirplaneProperties& props) {
    for (RunwayRequest& request : waiting_) {
        if (request.id != props.id) continue;
        // Waiting to land: it leaves again once parked; waiting to leave already: nothing more.
        if (!request.departure) request.departAfterParking = true;
        return;
    }
    Airplane* airplane = Lookup(props.id);
    // An airplane that found no stand is not in the scene, so there is nothing to move.
    if (airplane == nullptr) return;
    if (airplane->landing) {
        airplane->departAfterParking = true;
        return;
    }
    if (airplane->takingOff || airplane->NotParked()) return;
    waiting_.push_back({props.id, true, false, props.model, props.colorVariant});
}

// The counterpart of StartAirplane: it cancels a departure that is still queued, or queues an
// arrival if the airplane is not in the scene. One already landing or parked needs nothing.
void AirportBehavior::LandAirplane(const AirplaneProperties& props) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->id != props.id) continue;
        // Still parked, waiting to leave: it simply stays.
        if (it->departure) waiting_.erase(it);
        // The erase has invalidated the iterator, so the loop must end here. Nothing is missed, as
        // an airplane has at most one request in the queue.
        return;
    }
    if (Airplane* shown = Lookup(props.id)) {
        // Still climbing away: it comes back once it has gone.
        if (shown->takingOff) shown->arriveAfterDeparture = true;
        return;
    }
    waiting_.push_back({props.id, false, false, props.model, props.colorVariant});
}

// Rebuilds the whole scene from the saved airplanes, dropping all movements and requests under
// way. Stands go out in saved order: with 3 stands and 5 airplanes of which the second is flying,
// the first, third and fourth are parked and the fifth is only logged.
void AirportBehavior::FillParkingSpots() {
    LoadPoints();
    for (Airplane& airplane : airplanesInScene_) RemoveAirplane(airplane, false);
    airplanesInScene_.clear();
    waiting_.clear();
    std::fill(parkingSpotOccupied_.begin(), parkingSpotOccupied_.end(), false);
    std::fill(runwayOccupied_.begin(), runwayOccupied_.end(), false);
    for (const AirplaneProperties& props : city_.Persistence().airplaneProperties) {
        // Still in the air; it appears when LandAirplane queues its arrival.
        if (props.flyingTimeLeft >= 1) continue;
        const std::size_t spot = FirstFree(parkingSpotOccupied_);
        if (spot == parkingSpotOccupied_.size()) {
            city_.GetLog().Warning("No stand left for airplane " + props.name + ": it is not shown");
            continue;
        }
        parkingSpotOccupied_[spot] = true;
        Airplane airplane = MakeAirplane(props.id, props.model, props.colorVariant, points_.parkingSpots[spot]);
        airplane.parkingPosition = spot;
        airplanesInScene_.push_back(std::move(airplane));
    }
    city_.GetLog().Info("Airport: " + std::to_string(airplanesInScene_.size()) + " airplanes parked");
}

// Returns the engines of airplanes that are landing or taking off and leaves out parked ones. The
// pointers stay owned by the airplanes and last only as long as they keep their engines.
std::vector<AudioSource*> AirportBehavior::GetAllAudioListeners() const {
    std::vector<AudioSource*> sources;
    for (const Airplane& airplane : airplanesInScene_) {
        if ((airplane.landing || airplane.takingOff || airplane.aboveGround) && airplane.engine != nullptr) {
            sources.push_back(airplane.engine.get());
        }
    }
    return sources;
}

// Creates the node and a silent engine but claims no stand or runway and adds nothing to
// airplanesInScene_; that is up to the caller.
AirportBehavior::Airplane AirportBehavior::MakeAirplane(std::int32_t id, AirplaneProperties::Model model,
                                                        AirplaneProperties::ColorVariant color, const ScenePoint& at) {
    Airplane airplane;
    airplane.id = id;
    airplane.modelKind = model;
    airplane.colorVariant = color;
    Node& node = city_.CreateNode("Airplane " + std::to_string(id));
    node.AddTag("Airplane");
    const std::string path =
        std::string(kAirplaneModelFolder) + std::string(AirplaneProperties::AssetNameOf(model, color));
    // A model that cannot be loaded is logged and the airplane goes on without one, so its
    // movements and its hold on a runway still run their course.
    try {
        if (city_.Models().Has(path)) {
            node.SetModel(path);
            node.SetLocalBounds(city_.Models().Get(path).bounds);
        }
    } catch (const std::exception& error) {
        city_.GetLog().Error("Could not show airplane " + std::to_string(id), error);
    }
    airplane.model = &node;
    airplane.yaw = at.rotationY;
    node.World().position = at.position;
    node.World().rotation = Attitude(airplane.yaw, 0.0f);
    AudioDevice* device = city_.GetServices().Find<AudioDevice>();
    const auto file = city_.Assets().Resolve(kEngineSound);
    const std::string clip = file ? file->string() : std::string(kEngineSound);
    // Without an audio device a silent voice stands in, so the rest of the code can use engine
    // without a null check. The SilentAudioDevice is a temporary gone after this statement; its
    // voice must not need it.
    airplane.engine =
        device != nullptr ? device->CreateEnvironmentVoice(clip) : SilentAudioDevice().CreateEnvironmentVoice(clip);
    airplane.engine->SetVolume(0.0f);
    return airplane;
}

EnvironmentSounds* AirportBehavior::Sounds() const {
    return city_.GetServices().Find<EnvironmentSounds>();
}

float AirportBehavior::VehicleVolume() const {
    const auto* camera = city_.GetServices().Find<CityViewCameraBehavior>();
    // Without a camera behaviour the size of a default CityCamera is used.
    return CityCamera::GetVehicleVolumeBasedOnZoom(camera != nullptr ? camera->Camera().orthographicSize
                                                                     : CityCamera().orthographicSize);
}

void AirportBehavior::FadeIn(Airplane& airplane, float fadeTime) {
    AudioSource& engine = *airplane.engine;
    engine.SetVolume(0.0f);
    // The player's environment sound setting: off, the engines stay quiet.
    const auto& settings = city_.Persistence().settingsProperties;
    // Leaves the engine stopped at volume 0 with no fade set. A later FadeOut then starts from 0
    // and ends on its first step. Missing settings count as sound switched on.
    if (settings && !settings->playEnvironmentSounds) return;
    engine.Play();
    airplane.fade = {EngineSoundFade::Kind::In, fadeTime, VehicleVolume()};
    if (EnvironmentSounds* sounds = Sounds()) {
        Node* node = airplane.model;
        // Taken out first so that the engine is not listed twice when the same airplane leaves
        // again.
        sounds->Remove(&engine);
        // The callback holds the node and not the airplane, because airplanes move in memory when
        // the vector grows or is cleaned up. RemoveAirplane takes the entry out before it destroys
        // the node.
        sounds->Add({node->Name(), [node] { return node->WorldPosition(); }, &engine, false});
        // The exemption goes by node name, which contains the id, and lasts until Update sees the
        // fade end or the airplane is removed.
        sounds->Exempt(node->Name());
    }
}

void AirportBehavior::FadeOut(Airplane& airplane, float fadeTime) {
    airplane.fade = {EngineSoundFade::Kind::Out, fadeTime, airplane.engine->Volume()};
    if (EnvironmentSounds* sounds = Sounds()) sounds->Exempt(airplane.model->Name());
}

// Marks the airplane as removed but leaves its entry in place, since callers may be looping over
// the vector. It frees neither runway nor stand; the caller has to do that.
void AirportBehavior::RemoveAirplane(Airplane& airplane, bool fadeAway) {
    if (airplane.model == nullptr) return;
    if (EnvironmentSounds* sounds = Sounds()) {
        sounds->Remove(airplane.engine.get());
        sounds->EndExemption(airplane.model->Name());
    }
    if (fadeAway && airplane.engine != nullptr && airplane.engine->Volume() > 0.0f) {
        // The engine moves to fadingAway_ so that it can be heard for up to 3 more seconds after
        // the node is gone. Its volume has to be read before the move.
        EngineSoundFade fade{EngineSoundFade::Kind::Out, 3.0f, airplane.engine->Volume()};
        fadingAway_.emplace_back(std::move(airplane.engine), fade);
    } else if (airplane.engine != nullptr) {
        airplane.engine->Stop();
    }
    airplane.model->Destroy();
    airplane.model = nullptr;
}

// Returns false without touching any flag if the airplane is gone or not on a stand, so the runway
// stays free for the next request.
bool AirportBehavior::BeginDeparture(std::int32_t id, std::size_t runway) {
    Airplane* airplane = Lookup(id);
    if (airplane == nullptr || airplane->NotParked() || airplane->takingOff) return false;
    runwayOccupied_[runway] = true;
    // The stand has to be freed while parkingPosition still holds its index.
    parkingSpotOccupied_[airplane->parkingPosition] = false;
    airplane->parkingPosition = kNotParked;
    airplane->runwayNumber = runway;
    airplane->timeOnRunway = 0.0f;
    airplane->takingOff = true;
    airplane->pitch = 0.0f;
    const ScenePoint& start = points_.runways[runway].runwayStart;
    airplane->yaw = start.rotationY;
    airplane->model->World().position = start.position;
    airplane->model->World().rotation = Attitude(airplane->yaw, 0.0f);
    FadeIn(*airplane, 3.0f);
    return true;
}

void AirportBehavior::BeginArrival(const RunwayRequest& request, std::size_t runway) {
    Airplane airplane =
        MakeAirplane(request.id, request.model, request.colorVariant, points_.runways[runway].landingPosition);
    airplane.runwayNumber = runway;
    airplane.landing = true;
    airplane.departAfterParking = request.departAfterParking;
    runwayOccupied_[runway] = true;
    airplanesInScene_.push_back(std::move(airplane));
    // Works on the stored entry, as the local airplane has given up its engine in the move above.
    FadeIn(airplanesInScene_.back(), 1.0f);
}

// Strictly first come, first served: requests are started from the front until the queue is empty
// or no runway is free.
void AirportBehavior::ServeRunwayQueue() {
    while (!waiting_.empty()) {
        const std::size_t runway = FirstFree(runwayOccupied_);
        if (runway == runwayOccupied_.size()) return;
        // A copy, because pop_front destroys the queue's own element.
        const RunwayRequest request = waiting_.front();
        waiting_.pop_front();
        if (request.departure) {
            BeginDeparture(request.id, runway);
        } else {
            BeginArrival(request, runway);
        }
    }
}

// Rolls the airplane from runwayStart towards lower x, lifts it past the end of the runway, and
// gives the runway back once it is high enough.
void AirportBehavior::MoveDeparture(Airplane& airplane, float deltaSeconds) {
    const SceneRunway& runway = points_.runways[airplane.runwayNumber];
    Transform3D& transform = airplane.model->World();
    // The roll starts at 1 unit per second and speeds up with the distance rolled.
    const float rolled = std::max(runway.runwayStart.position.x - (transform.position.x - 1.0f), 0.0f);
    const Vec3 forward = transform.rotation.Rotate({0.0f, 0.0f, 1.0f});
    transform.position = transform.position + forward * (deltaSeconds * std::pow(rolled, 0.75f));
    // Climbing depends on x alone, while the nose goes up only once aboveGround is set near the
    // runway's end.
    if (transform.position.x < runway.runwayEnd.position.x) transform.position.y += kClimbRate * deltaSeconds;
    if (!airplane.aboveGround && Within(transform.position, runway.runwayEnd.position, kLiftOffDistance)) {
        airplane.aboveGround = true;
    }
    if (airplane.aboveGround && transform.position.y > 0.5f && airplane.pitch < kMaxPitch) {
        airplane.pitch = std::min(airplane.pitch + kPitchPerFrame, kMaxPitch);
    }
    transform.rotation = Attitude(airplane.yaw, airplane.pitch);
    // The time limit also covers an airplane whose step carried it past the lift-off box, so that
    // aboveGround was never set.
    if ((airplane.aboveGround && transform.position.y >= kRunwayFreedHeight) ||
        airplane.timeOnRunway > kLongestDeparture) {
        runwayOccupied_[airplane.runwayNumber] = false;
        if (airplane.arriveAfterDeparture) {
            // Served in a later Update, when this entry has been erased; BeginArrival then makes a
            // new airplane with the same id.
            waiting_.push_back({airplane.id, false, false, airplane.modelKind, airplane.colorVariant});
        }
        RemoveAirplane(airplane, true);
    }
}

// The position follows from timeOnRunway, which Update has already advanced, so the frame's length
// is not needed here.
void AirportBehavior::MoveArrival(Airplane& airplane, float /*deltaSeconds*/) {
    const SceneRunway& runway = points_.runways[airplane.runwayNumber];
    Transform3D& transform = airplane.model->World();
    // The approach comes from lower x and ends 1 unit before touchdown. rollingOut makes the
    // change to the second part final.
    if (!airplane.rollingOut && transform.position.x <= runway.touchdownPosition.position.x - 1.0f) {
        airplane.aboveGround = true;
        // A quarter of the way is covered after 1 second and the whole would take about 7.2
        // seconds, faster at first than at the end.
        const float fraction = std::min(1.0f, std::pow(airplane.timeOnRunway, 0.7f) * 0.25f);
        transform.position = Blend(runway.landingPosition.position, runway.touchdownPosition.position, fraction);
    } else {
        if (!airplane.rollingOut) {
            airplane.rollingOut = true;
            // The roll-out has its own curve, which has to begin at fraction 0, at the touchdown
            // point.
            airplane.timeOnRunway = 0.0f;
        }
        airplane.aboveGround = false;
        const float fraction = std::min(1.0f, std::pow(airplane.timeOnRunway / kRollOutSeconds, 0.8f));
        transform.position = Blend(runway.touchdownPosition.position, runway.runwayStart.position, fraction);
    }
    if (Within(transform.position, runway.runwayStart.position, 1.0f) && airplane.NotParked()) {
        SetToParkingPosition(airplane);
    }
}

void AirportBehavior::SetToParkingPosition(Airplane& airplane) {
    // The runway is freed before a stand is looked for, so it becomes available even if all stands
    // are taken and the airplane is removed.
    runwayOccupied_[airplane.runwayNumber] = false;
    airplane.landing = false;
    airplane.rollingOut = false;
    const std::size_t spot = FirstFree(parkingSpotOccupied_);
    if (spot == parkingSpotOccupied_.size()) {
        city_.GetLog().Warning("No stand left for airplane " + std::to_string(airplane.id) + ": it is not shown");
        RemoveAirplane(airplane, true);
        return;
    }
    airplane.parkingPosition = spot;
    parkingSpotOccupied_[spot] = true;
    airplane.model->World().position = points_.parkingSpots[spot].position;
    airplane.yaw = points_.parkingSpots[spot].rotationY;
    airplane.model->World().rotation = Attitude(airplane.yaw, 0.0f);
    FadeOut(airplane, 3.0f);
    if (airplane.departAfterParking) {
        airplane.departAfterParking = false;
        // A start asked for during the landing goes to the back of the queue. It needs the stand
        // set above, since BeginDeparture refuses an airplane that is not parked.
        waiting_.push_back({airplane.id, true, false, airplane.modelKind, airplane.colorVariant});
    }
}

void AirportBehavior::Update(double deltaSeconds) {
    const auto dt = static_cast<float>(deltaSeconds);
    // Has to come before the loop, because an arrival adds to airplanesInScene_ and would
    // invalidate the iteration. A runway freed in the loop is handed on in the next frame.
    ServeRunwayQueue();
    bool removed = false;
    for (Airplane& airplane : airplanesInScene_) {
        if (airplane.model == nullptr) continue;
        airplane.timeOnRunway += dt;
        if (airplane.takingOff) {
            MoveDeparture(airplane, dt);
        } else if (airplane.landing) {
            MoveArrival(airplane, dt);
        }
        // Removed during its move. Its engine may already be in fadingAway_, so the fade below
        // must not touch it.
        if (airplane.model == nullptr) {
            removed = true;
            continue;
        }
        const bool fading = airplane.fade.kind != EngineSoundFade::Kind::None;
        if (fading && !airplane.fade.Step(*airplane.engine, dt)) {
            if (EnvironmentSounds* sounds = Sounds()) {
                sounds->EndExemption(airplane.model->Name());
                // A parked airplane's engine is quiet: the camera leaves it alone.
                if (!airplane.NotParked()) sounds->Remove(airplane.engine.get());
            }
        }
    }
    // Erased after the loop, when no reference into the vector is in use.
    if (removed) std::erase_if(airplanesInScene_, [](const Airplane& airplane) { return airplane.model == nullptr; });
    if (!fadingAway_.empty()) {
        for (auto& [engine, fade] : fadingAway_) {
            // A finished engine is released here, and the null pointer marks its entry for the
            // erase below.
            if (!fade.Step(*engine, dt)) engine.reset();
        }
        std::erase_if(fadingAway_, [](const auto& entry) { return entry.first == nullptr; });
    }
}

}  // namespace bm
