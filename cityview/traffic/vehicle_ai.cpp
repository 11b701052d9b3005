/*
 * Drives one car along the network. Step first lets CheckWaypoint advance currentTarget and turn
 * the car, then DriveStep turns the status set by junctions, the bend ahead and what FindObstacle
 * reports into throttle, steering and brake for the WheelDrive. futureTarget is chosen one
 * waypoint ahead and kept, so the bend the car slows for is the one it will take. PlaceOnNetwork
 * or targets given from outside must come before the first Step, and TrackStandstill belongs after
 * the physics step because it compares resulting positions.
 */
#include "cityview/traffic/vehicle_ai.h"

#include "cityview/traffic/traffic_system.h"
#include "engine/random.h"

#include <algorithm>
#include <cmath>

namespace bm::TrafficSimulation {

namespace {
constexpr float kRadiansToDegrees = 180.0f / 3.14159265f;
// Cars lying this far off a segment still count as on it when they take their place.
constexpr float kPlacementThreshold = 1.5f;

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
// A vector of almost no length becomes zero instead of being divided by its length, so steering
// worked out from it is zero.
Vec3 Normalized(Vec3 v) {
    const float length = Length(v);
    return length > 1e-6f ? v * (1.0f / length) : Vec3{};
}
// The conjugate, which is the inverse only for a rotation of unit length.
Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
// The rotation about the vertical axis that faces along a direction on the ground.
Quat Facing(Vec3 direction) {
    // With x as the first argument, +z is 0 degrees and +x is 90, matching the cars' forward axis
    // of +z.
    return Quat::FromEulerDegrees({0.0f, std::atan2(direction.x, direction.z) * kRadiansToDegrees, 0.0f});
}
}  // namespace

// The starting limit is kept apart because DriveStep lowers the drive's own maxSpeed and needs a
// value to return to.
VehicleAI::VehicleAI(TrafficContext context, PhysicsWorld::BodyId body, WheelDrive drive)
    : context_(context), body_(body), drive_(drive), initialMaxSpeed_(drive.maxSpeed) {}

PhysicsWorld::Pose VehicleAI::Pose() const { return context_.physics.GetPose(body_); }

bool VehicleAI::ValidTarget(Target target) const {
    const auto& segments = context_.trafficSystem.segments;
    if (target.segment < 0 || static_cast<std::size_t>(target.segment) >= segments.size()) return false;
    const auto& waypoints = segments[static_cast<std::size_t>(target.segment)].waypoints;
    return target.waypoint >= 0 && static_cast<std::size_t>(target.waypoint) < waypoints.size();
}

// An invalid target gives the car's own position, so the way to it has no length and no index
// leaves its list.
Vec3 VehicleAI::WaypointOf(Target target) const {
    if (!ValidTarget(target)) return Pose().position;
    return context_.trafficSystem.segments[static_cast<std::size_t>(target.segment)]
        .waypoints[static_cast<std::size_t>(target.waypoint)];
}

// Each call is a new draw, so at a fork two calls can differ; callers store the result in
// futureTarget. The draw goes by currentTarget, which must be set before FollowingTarget is
// called.
std::int32_t VehicleAI::GetNextSegmentId() {
    const auto& segments = context_.trafficSystem.segments;
    if (currentTarget.segment < 0 || static_cast<std::size_t>(currentTarget.segment) >= segments.size()) return 0;
    const auto& next = segments[static_cast<std::size_t>(currentTarget.segment)].nextSegments;
    if (next.empty()) return 0;
    return next[static_cast<std::size_t>(context_.random.Range(0, static_cast<std::int32_t>(next.size())))];
}

std::int32_t VehicleAI::GetSegmentVehicleIsIn() const {
    const auto& segments = context_.trafficSystem.segments;
    const float threshold = context_.trafficSystem.segDetectThresh;
    const Vec3 position = Pose().position;
    const auto lies = [&](std::int32_t segment) {
        if (segment < 0 || static_cast<std::size_t>(segment) >= segments.size()) return false;
        // Waypoints lie on the ground; the car is measured where its wheels touch it.
        return segments[static_cast<std::size_t>(segment)].IsOnSegment({position.x, 0.0f, position.z}, threshold);
    };
    // currentTarget moves on while the car is still up to waypointThresh short of the waypoint, so
    // it may still lie on the previous segment. When neither fits, the current one is the answer.
    if (lies(currentTarget.segment)) return currentTarget.segment;
    if (lies(previousSegment)) return previousSegment;
    return currentTarget.segment;
}

bool VehicleAI::ExceptionWouldOccur() const {
    const auto count = static_cast<std::int32_t>(context_.trafficSystem.segments.size());
    const auto outside = [count](std::int32_t segment) { return segment < 0 || segment >= count; };
    // A previousSegment of -1 means there is none yet and is accepted.
    return outside(currentTarget.segment) || (previousSegment != -1 && outside(previousSegment));
}

Target VehicleAI::FollowingTarget(Target target) {
    const auto& segments = context_.trafficSystem.segments;
    if (!ValidTarget(target)) return target;
    const auto& waypoints = segments[static_cast<std::size_t>(target.segment)].waypoints;
    // On a segment of four waypoints, {2, 2} is followed by {2, 3}, and {2, 3} by waypoint 0 of a
    // drawn next segment.
    if (static_cast<std::size_t>(target.waypoint) + 1 < waypoints.size()) return {target.segment, target.waypoint + 1};
    return {GetNextSegmentId(), 0};
}

void VehicleAI::PlaceOnNetwork(float waypointAnticipation) {
    // Set before the early return, so cars that came with targets get the anticipation too.
    waypointThresh = waypointAnticipation;
    if (hasTarget) return;
    const PhysicsWorld::Pose pose = Pose();
    const Vec3 ground{pose.position.x, 0.0f, pose.position.z};
    const Vec3 forward = pose.rotation.Rotate({0.0f, 0.0f, 1.0f});
    const auto& segments = context_.trafficSystem.segments;
    for (const Segment& segment : segments) {
        // The first segment in list order that the car lies on and that has a waypoint ahead is
        // taken, even if a later one is closer.
        if (!segment.IsOnSegment(ground, kPlacementThreshold)) continue;
        std::optional<std::int32_t> nearest;
        float nearestDistance = 0.0f;
        for (std::size_t i = 0; i < segment.waypoints.size(); ++i) {
            const Vec3 toward = segment.waypoints[i] - ground;
            if (Dot(toward, forward) <= 0.0f) continue;  // behind the car
            const float distance = Length(toward);
            if (!nearest || distance < nearestDistance) {
                nearest = static_cast<std::int32_t>(i);
                nearestDistance = distance;
            }
        }
        if (!nearest) continue;
        currentTarget = {segment.id, *nearest};
        futureTarget = FollowingTarget(currentTarget);
        hasTarget = true;
        return;
    }
}

void VehicleAI::TakeTurn(Vec3 at, Quat rotation, Target target) {
    PhysicsWorld::Pose pose = Pose();
    // Read before the teleport, so the speed given back along the new heading is the one the car
    // arrived with.
    const float speed = Length(context_.physics.GetVelocity(body_));
    pose.position = {at.x, pose.position.y, at.z};
    pose.rotation = rotation;
    context_.physics.Teleport(body_, pose);
    const Vec3 heading = rotation.Rotate({0.0f, 0.0f, 1.0f});
    context_.physics.SetVelocity(body_, {heading.x * speed, 0.0f, heading.z * speed});
    // A turn within the same segment keeps the older previousSegment, so that
    // GetSegmentVehicleIsIn can still try it.
    if (currentTarget.segment != target.segment) previousSegment = currentTarget.segment;
    currentTarget = target;
    futureTarget = FollowingTarget(currentTarget);
}

void VehicleAI::Step(double deltaSeconds) {
    // CheckWaypoint indexes the segment without a check of its own and relies on this one.
    if (manualControl || !ValidTarget(currentTarget)) return;
    CheckWaypoint();
    DriveStep(deltaSeconds);
}

void VehicleAI::CheckWaypoint() {
    PhysicsWorld::Pose pose = Pose();
    Vec3 waypoint = WaypointOf(currentTarget);
    // Levelled to the car's height, so only the distance on the ground counts.
    waypoint.y = pose.position.y;
    const Vec3 local = Inverse(pose.rotation).Rotate(waypoint - pose.position);
    if (Length(local) >= waypointThresh) return;

    const auto& segments = context_.trafficSystem.segments;
    const auto& waypoints = segments[static_cast<std::size_t>(currentTarget.segment)].waypoints;
    if (static_cast<std::size_t>(currentTarget.waypoint) + 1 < waypoints.size()) {
        ++currentTarget.waypoint;
    } else {
        previousSegment = currentTarget.segment;
        // Takes the segment drawn earlier instead of drawing again; a new draw could contradict
        // the bend DriveStep has been slowing for.
        currentTarget = {futureTarget.segment, 0};
    }
    if (!ValidTarget(currentTarget)) return;
    // Face the new waypoint at once, keeping the speed along the new heading.
    Vec3 toward = WaypointOf(currentTarget) - pose.position;
    toward.y = 0.0f;
    if (Length(toward) > 1e-3f) {
        const float speed = Length(context_.physics.GetVelocity(body_));
        pose.rotation = Facing(toward);
        // The vertical part is kept so that the turn does not interrupt a fall or a bounce.
        const Vec3 velocity = context_.physics.GetVelocity(body_);
        context_.physics.Teleport(body_, pose);
        const Vec3 heading = Normalized(toward);
        context_.physics.SetVelocity(body_, {heading.x * speed, velocity.y, heading.z * speed});
    }
    futureTarget = FollowingTarget(currentTarget);
}

std::optional<VehicleAI::Obstacle> VehicleAI::FindObstacle() const {
    const PhysicsWorld::Pose pose = Pose();
    const Vec3 anchor = pose.position + pose.rotation.Rotate(raycastAnchor);
    const auto& layers = context_.trafficSystem.collisionLayers;
    const bool statics = std::find(layers.begin(), layers.end(), "Static") != layers.end();
    // Nothing within the rays' reach: no ray can hit.
    const float reach = raycastLength + 0.5f;
    // A box of 5.5 each way around the anchor holds every ray of length 5, whichever way it
    // points.
    const Vec3 low = anchor - Vec3{reach, reach, reach};
    const Vec3 high = anchor + Vec3{reach, reach, reach};
    context_.carGrid.Near(low, high, body_, nearCars_);
    const bool staticsNear = statics && context_.physics.AnyInBox(low, high, PhysicsWorld::kStaticGroup, body_);
    if (nearCars_.empty() && !staticsNear) return std::nullopt;
    if (rayFan_.empty() || rayFanNumber_ != raysNumber || rayFanSpacing_ != raySpacing) {
        // The rays' directions in the car's space, from the leftmost: they change only with the settings.
        rayFan_.clear();
        rayFanNumber_ = raysNumber;
        rayFanSpacing_ = raySpacing;
        // Six rays at 2 degrees give a half angle of 6, so the loop makes seven directions from -6
        // to 6. The small allowance keeps the last one despite rounding, and raySpacing has to be
        // above zero for the loop to advance.
        const float half = static_cast<float>(raysNumber) * 0.5f * raySpacing;
        for (float angle = -half; angle <= half + 1e-3f; angle += raySpacing) {
            rayFan_.push_back(Quat::FromEulerDegrees({0.0f, angle, 0.0f}).Rotate({0.0f, 0.0f, 1.0f}));
        }
    }
    // Along one ray the nearest hit counts, but the first ray from the left that hits ends the
    // search. The result is therefore not the nearest obstacle of the whole fan.
    for (const Vec3& local : rayFan_) {
        const Vec3 direction = pose.rotation.Rotate(local);
        std::optional<Obstacle> closest;
        for (const CarGrid::Box* box : nearCars_) {
            const auto distance = CarGrid::RayHit(*box, anchor, direction, raycastLength);
            if (distance && (!closest || *distance < closest->distance)) closest = Obstacle{box->car, *distance};
        }
        if (staticsNear) {
            const auto hit =
                context_.physics.RayTest(anchor, anchor + direction * raycastLength, PhysicsWorld::kStaticGroup, body_);
            if (hit && (!closest || hit->distance < closest->distance)) closest = Obstacle{nullptr, hit->distance};
        }
        if (closest && closest->distance <= 1000.0f) return closest;
    }
    return std::nullopt;
}

void VehicleAI::DriveStep(double deltaSeconds) {
    const PhysicsWorld::Pose pose = Pose();
    const Quat toLocal = Inverse(pose.rotation);
    float steering = 0.0f;
    // Each step starts from the initial limit again; otherwise the reductions below would add up
    // from step to step. Cars behind read this limit to match their speed, so what is left here
    // affects them too.
    drive_.maxSpeed = initialMaxSpeed_;
    float acceleration = 0.0f;
    float brake = 0.0f;

    // The direction from the current waypoint to the one after it, seen from the car; its x tells
    // how far the road bends sideways. On level ground the 0.3 below is a bend of about 17
    // degrees.
    const Vec3 bend = toLocal.Rotate(Normalized(WaypointOf(futureTarget) - WaypointOf(currentTarget)));
    const float dx = std::clamp(bend.x, -1.0f, 1.0f);
    // Halves the limit but does not go under the drive's minSpeed.
    const auto emergencyReduction = [&] { drive_.maxSpeed = std::max(drive_.maxSpeed * 0.5f, drive_.minSpeed); };

    if (vehicleStatus == Status::STOP) {
        // An initial limit of 50 becomes min(25, 5) = 5. The rays are not cast at all in this
        // state.
        drive_.maxSpeed = std::min(drive_.maxSpeed * 0.5f, 5.0f);
        brake = 1.0f;
        acceleration = 0.0f;
    } else {
        if (std::abs(dx) > 0.3f) drive_.maxSpeed = std::min(drive_.maxSpeed, drive_.steeringSpeedMax);
        acceleration = vehicleStatus == Status::SLOW_DOWN ? 0.3f : 1.0f;
        brake = 0.0f;
        if (const auto obstacle = FindObstacle()) {
            if (obstacle->car != nullptr) {
                const PhysicsWorld::Pose other = obstacle->car->Pose();
                const Vec3 forward = pose.rotation.Rotate({0.0f, 0.0f, 1.0f});
                // Above 0.8 the two cars head the same way, to within about 37 degrees.
                const float s = Dot(forward, other.rotation.Rotate({0.0f, 0.0f, 1.0f}));
                const WheelDrive& theirs = obstacle->car->Drive();
                if (s > 0.8f && theirs.maxSpeed < drive_.maxSpeed) {
                    // Settles a little slower than the car ahead, at any distance the rays reach.
                    // In km/h, a limit of 18 there is 5 m/s, less 0.5 is 4.5, so 16.2 here; the
                    // floor of 0.1 m/s keeps the limit above zero.
                    drive_.maxSpeed = drive_.GetSpeedUnit(std::max(theirs.GetSpeedMS(theirs.maxSpeed) - 0.5f, 0.1f));
                }
                if (s > 0.8f && obstacle->distance < emergencyBrakeThresh) {
                    emergencyReduction();
                    brake = 1.0f;
                    acceleration = 0.0f;
                } else if (s <= 0.8f && obstacle->distance < emergencyBrakeThresh) {
                    emergencyReduction();
                    const float d = Dot(forward, other.rotation.Rotate({1.0f, 0.0f, 0.0f}));
                    // The other car's right axis against this car's forward tells which way it
                    // crosses: heading left gives a positive d and -0.3, heading right gives 0.3,
                    // and nearly head-on gives -0.7. The negative throttle set with it backs this
                    // car away.
                    steering = d > 0.1f ? -0.3f : (d < -0.1f ? 0.3f : -0.7f);
                    brake = 0.0f;
                    acceleration = -0.3f;
                } else if (obstacle->distance < slowDownThresh) {
                    acceleration = 0.5f;
                }
            } else if (obstacle->distance < emergencyBrakeThresh) {
                emergencyReduction();
                brake = 1.0f;
                acceleration = 0.0f;
            } else if (obstacle->distance < slowDownThresh) {
                acceleration = 0.5f;
            }
        }
    }
    // Outside a junction this replaces the steering chosen for a crossing car, so that choice
    // takes effect only inside one. On level ground a waypoint 30 degrees to the right gives 0.5.
    if (!inIntersection) {
        const Vec3 toWaypoint = toLocal.Rotate(Normalized(WaypointOf(currentTarget) - pose.position));
        steering = std::clamp(toWaypoint.x, -1.0f, 1.0f);
    }
    drive_.Move(context_.physics, body_, deltaSeconds, acceleration, steering, brake);
}

bool VehicleAI::TrackStandstill(double deltaSeconds) {
    const Vec3 position = Pose().position;
    // Compared with the previous call, on each axis separately, so it is movement per step that
    // counts and not distance from a fixed spot. The first call has nothing to compare with and
    // leaves the time at zero; any larger movement starts it again.
    if (lastPosition_ && std::abs(position.x - lastPosition_->x) < 0.03f &&
        std::abs(position.y - lastPosition_->y) < 0.03f && std::abs(position.z - lastPosition_->z) < 0.03f) {
        stationarySeconds_ += deltaSeconds;
    } else {
        stationarySeconds_ = 0.0;
    }
    lastPosition_ = position;
    return stationarySeconds_ > 30.0;
}

}  // namespace bm::TrafficSimulation
