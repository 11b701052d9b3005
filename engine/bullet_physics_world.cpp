// The scene's physics on Bullet: a discrete dynamics world with a ghost-pair broadphase, one
// rigid body with a btRaycastVehicle per car, ghost objects for triggers.
#include "engine/physics_world.h"

#include "engine/game_error.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace bm {

namespace {
btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform ToBullet(const PhysicsWorld::Pose& pose) { return btTransform(ToBullet(pose.rotation), ToBullet(pose.position)); }

// Closest hit along a ray, one body left out (the car that casts it).
struct ClosestExcept : btCollisionWorld::ClosestRayResultCallback {
    ClosestExcept(const btVector3& from, const btVector3& to, const btCollisionObject* ignored)
        : ClosestRayResultCallback(from, to), ignored_(ignored) {}
    // Bullet asks this for each object whose bounds the ray may cross, before the exact test. A
    // null ignored_ matches no object, so RayTest can use the same callback without a car to leave
    // out; what is left still goes through the group and mask test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignored_) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* ignored_;
};
// The wheels' rays against the city's flat ground at height 0, in closed form: the streets are
// the only thing cars drive on, and asking the whole world for four rays per car and step was
// most of the traffic's cost.
struct FlatGroundRaycaster : btVehicleRaycaster {
    explicit FlatGroundRaycaster(void* groundObject) : ground(groundObject) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        // A null result tells the wheel it hangs in the air: no ground was added yet, the ray
        // starts below the surface, or it ends at or above it. Past this check from.y is at least
        // 0 and to.y below 0, so the divisor below is above zero.
        if (ground == nullptr || from.y() < 0.0f || to.y() >= 0.0f) return nullptr;
        // A ray from height 0.6 to -0.2 meets the ground at 0.6 / 0.8 = 0.75 of its length.
        const btScalar fraction = from.y() / (from.y() - to.y());
        result.m_hitPointInWorld = from.lerp(to, fraction);
        result.m_hitNormalInWorld = btVector3(0.0f, 1.0f, 0.0f);
        result.m_distFraction = fraction;
        return ground;
    }
    void* ground;
};
}  // namespace

struct PhysicsWorld::Impl {
    // No motion state: the game reads the body's own transform, so the world need not copy
    // every car's pose into one after each step.
    struct Vehicle {
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRaycastVehicle> vehicle;
        // The body's pose as GetPose reads it, kept until the next step or teleport moves it:
        // the drivers, the grid, the nodes and the sounds all ask for it within one frame.
        mutable Pose pose;
        // stepsRun begins at 1, so 0 matches no step and makes GetPose read the body again; a new
        // car starts that way and Teleport goes back to it.
        mutable std::uint64_t poseStep = 0;
    };
    // Static shapes are rigid bodies without mass: the wheels' rays only stand on rigid bodies.
    struct StaticShape {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> object;
    };
    struct Trigger {
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btPairCachingGhostObject> ghost;
    };

    // The world keeps pointers to the dispatcher, broadphase, solver and configuration, so these
    // stand before it and outlive it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    FlatGroundRaycaster raycaster{nullptr};
    btRaycastVehicle::btVehicleTuning tuning;

    std::vector<StaticShape> statics;
    std::vector<Trigger> triggers;
    // The vehicles by id, from firstId on (ids only grow, so creation order is id order): a
    // slot is empty once its car is gone, and the empty slots at the front are dropped. Every
    // car asks for its body a few dozen times a frame; an index is cheaper than a hash.
    std::vector<std::unique_ptr<Vehicle>> vehicles;
    BodyId firstId = 1;
    std::size_t vehicleCount = 0;
    BodyId nextId = 1;
    std::uint64_t stepsRun = 1;  // counts the steps; a cached pose of an earlier one is stale
    double pending = 0.0;

    Impl() {
        world.setGravity({0.0f, -9.81f, 0.0f});
        // Without this callback the ghosts' overlap lists would stay empty and VehiclesInTrigger
        // would find no cars.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        tuning.m_suspensionStiffness = 30.0f;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_frictionSlip = 1.2f;
        tuning.m_maxSuspensionTravelCm = 40.0f;
    }

    // The members holding bodies and ghosts are destroyed before the world, which would then still
    // hold pointers to freed objects, so each is taken out here first. Slots of removed cars are
    // null and are passed over.
    ~Impl() {
        for (auto& entry : vehicles) {
            if (entry == nullptr) continue;
            world.removeAction(entry->vehicle.get());
            world.removeRigidBody(entry->body.get());
        }
        for (auto& trigger : triggers) world.removeCollisionObject(trigger.ghost.get());
        for (auto& shape : statics) world.removeRigidBody(shape.object.get());
    }

    Vehicle* Find(BodyId id) const {
        // Ids below firstId belong to cars already dropped from the front, or to none, such as 0.
        // With firstId 5, id 7 is slot 2; a slot past the end or an emptied one also gives null.
        if (id < firstId) return nullptr;
        const auto slot = static_cast<std::size_t>(id - firstId);
        return slot < vehicles.size() ? vehicles[slot].get() : nullptr;
    }
    Vehicle& Get(BodyId id) {
        Vehicle* found = Find(id);
        if (found == nullptr) throw GameError("PhysicsWorld: no vehicle " + std::to_string(id));
        return *found;
    }
    const Vehicle& Get(BodyId id) const { return const_cast<Impl*>(this)->Get(id); }

    void AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& at, std::int32_t group) {
        StaticShape entry;
        entry.shape = std::move(shape);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, entry.shape.get());
        info.m_startWorldTransform = at;
        info.m_friction = 1.0f;
        entry.object = std::make_unique<btRigidBody>(info);
        // 0 marks an object that is no car: vehicle ids start at 1, and RayTest and
        // VehiclesInTrigger report only indices above 0.
        entry.object->setUserIndex(0);
        world.addRigidBody(entry.object.get(), group, btBroadphaseProxy::AllFilter);
        statics.push_back(std::move(entry));
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddGround(Vec3 min, Vec3 max) {
    // Only x and z of the corners count. The box reaches 50 units past them on each side: x from 0
    // to 200 gives a half width of 150 around 100, so -50 to 250. Half height 1 around y = -1 puts
    // the top at 0, the height FlatGroundRaycaster assumes.
    const Vec3 half{(max.x - min.x) * 0.5f + 50.0f, 1.0f, (max.z - min.z) * 0.5f + 50.0f};
    btTransform at;
    at.setIdentity();
    at.setOrigin({(min.x + max.x) * 0.5f, -1.0f, (min.z + max.z) * 0.5f});
    impl_->AddStatic(std::make_unique<btBoxShape>(ToBullet(half)), at, kGroundGroup);
    // Until this is set the wheels find nothing to stand on. The pointer stays good when statics
    // grows, as only the unique_ptr moves, not the body.
    impl_->raycaster.ground = impl_->statics.back().object.get();
}

void PhysicsWorld::AddStaticBox(Vec3 centre, Vec3 halfExtents, Quat rotation) {
    impl_->AddStatic(std::make_unique<btBoxShape>(ToBullet(halfExtents)), btTransform(ToBullet(rotation), ToBullet(centre)),
                     kStaticGroup);
}

PhysicsWorld::BodyId PhysicsWorld::AddVehicle(const VehicleShape& shape, Pose pose) {
    auto owned = std::make_unique<Impl::Vehicle>();
    Impl::Vehicle& entry = *owned;
    entry.shape = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    entry.shape->calculateLocalInertia(shape.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(shape.mass, nullptr, entry.shape.get(), inertia);
    info.m_startWorldTransform = ToBullet(pose);
    entry.body = std::make_unique<btRigidBody>(info);
    // Cars never sleep: a parked car must still react when the one behind it pushes.
    entry.body->setActivationState(DISABLE_DEACTIVATION);
    const BodyId id = impl_->nextId++;
    entry.body->setUserIndex(id);
    impl_->world.addRigidBody(entry.body.get(), kVehicleGroup, btBroadphaseProxy::AllFilter);

    entry.vehicle = std::make_unique<btRaycastVehicle>(impl_->tuning, entry.body.get(), &impl_->raycaster);
    // Axis indices for right, up and forward: x, y and z. This is why a wheel with positive z is
    // passed to addWheel as a front wheel.
    entry.vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0.0f, -1.0f, 0.0f);
    const btVector3 axle(-1.0f, 0.0f, 0.0f);
    for (const Vec3& wheel : shape.wheels) {
        // The suspension hangs halfway between the box's centre and its bottom, shifted by
        // wheel.y: a half height of 0.6 and wheel.y 0 give -0.3.
        const btVector3 connection(wheel.x, -shape.halfExtents.y * 0.5f + wheel.y, wheel.z);
        btWheelInfo& added = entry.vehicle->addWheel(connection, down, axle, shape.suspensionRest, shape.wheelRadius,
                                                    impl_->tuning, wheel.z > 0.0f);
        added.m_rollInfluence = 0.1f;
    }
    // As an action the vehicle is updated inside each stepSimulation call, which is where the
    // wheel rays are cast and the suspension and tyre forces applied.
    impl_->world.addAction(entry.vehicle.get());
    // With no slots left the list starts over at this id. Otherwise ids are consecutive and
    // trailing empty slots are kept, so the resize adds exactly one slot.
    if (impl_->vehicles.empty()) impl_->firstId = id;
    impl_->vehicles.resize(static_cast<std::size_t>(id - impl_->firstId) + 1);
    impl_->vehicles.back() = std::move(owned);
    ++impl_->vehicleCount;
    return id;
}

// An unknown or already removed id is ignored. The action goes first because it works on the body,
// and both leave the world before the reset frees them.
void PhysicsWorld::RemoveVehicle(BodyId vehicle) {
    Impl::Vehicle* found = impl_->Find(vehicle);
    if (found == nullptr) return;
    impl_->world.removeAction(found->vehicle.get());
    impl_->world.removeRigidBody(found->body.get());
    auto& slots = impl_->vehicles;
    slots[static_cast<std::size_t>(vehicle - impl_->firstId)].reset();
    --impl_->vehicleCount;
    // A gap in the middle stays as a null slot so that later ids keep their index. With cars 5, 6
    // and 7, removing 6 leaves three slots; removing 5 then drops two and sets firstId to 7.
    const auto live = std::find_if(slots.begin(), slots.end(), [](const auto& slot) { return slot != nullptr; });
    impl_->firstId += static_cast<BodyId>(live - slots.begin());
    slots.erase(slots.begin(), live);
}

bool PhysicsWorld::HasVehicle(BodyId vehicle) const { return impl_->Find(vehicle) != nullptr; }
std::size_t PhysicsWorld::VehicleCount() const { return impl_->vehicleCount; }

void PhysicsWorld::SetWheel(BodyId vehicle, std::size_t wheel, float steeringRadians, float motorTorque,
                            float brakeTorque) {
    btRaycastVehicle& car = *impl_->Get(vehicle).vehicle;
    const int index = static_cast<int>(wheel);
    if (index >= car.getNumWheels()) return;
    const float radius = car.getWheelInfo(index).m_wheelsRadius;
    // A positive value turns the wheel from +z toward +x: to the right.
    car.setSteeringValue(steeringRadians, index);
    // Bullet takes a force at the tyre, so the torque is divided by the radius: 300 at radius 0.3
    // becomes 1000. The value stays on the wheel for later steps until it is set again.
    car.applyEngineForce(motorTorque / radius, index);
    car.setBrake(brakeTorque / radius, index);
}

std::size_t PhysicsWorld::WheelCount(BodyId vehicle) const {
    return static_cast<std::size_t>(impl_->Get(vehicle).vehicle->getNumWheels());
}

// Gives the point where the suspension joins the body, in the car's own space, not the wheel's
// centre. wheel must be below WheelCount.
Vec3 PhysicsWorld::WheelLocalPosition(BodyId vehicle, std::size_t wheel) const {
    return FromBullet(impl_->Get(vehicle).vehicle->getWheelInfo(static_cast<int>(wheel)).m_chassisConnectionPointCS);
}

PhysicsWorld::Pose PhysicsWorld::WheelPose(BodyId vehicle, std::size_t wheel) const {
    btRaycastVehicle& car = *impl_->Get(vehicle).vehicle;
    // Recomputed here so that steering set or a teleport made since the last step shows at once.
    // true asks for the motion state's transform; these bodies have none, so the body's own is
    // used.
    car.updateWheelTransform(static_cast<int>(wheel), true);
    const btTransform& at = car.getWheelInfo(static_cast<int>(wheel)).m_worldTransform;
    return {FromBullet(at.getOrigin()), FromBullet(at.getRotation())};
}

PhysicsWorld::Pose PhysicsWorld::GetPose(BodyId vehicle) const {
    const Impl::Vehicle& entry = impl_->Get(vehicle);
    // The first call after a step copies the body's transform; later ones in the same step return
    // that copy. Code that moves a body outside Step must therefore reset poseStep as Teleport
    // does.
    if (entry.poseStep != impl_->stepsRun) {
        const btTransform& at = entry.body->getWorldTransform();
        entry.pose = {FromBullet(at.getOrigin()), FromBullet(at.getRotation())};
        entry.poseStep = impl_->stepsRun;
    }
    return entry.pose;
}

void PhysicsWorld::Teleport(BodyId vehicle, Pose pose) {
    Impl::Vehicle& entry = impl_->Get(vehicle);
    entry.body->setWorldTransform(ToBullet(pose));
    entry.poseStep = 0;
    entry.body->setLinearVelocity({0.0f, 0.0f, 0.0f});
    entry.body->setAngularVelocity({0.0f, 0.0f, 0.0f});
    // The springs return to rest length, so WheelPose does not show the old place's compression
    // before the next step.
    entry.vehicle->resetSuspension();
}

Vec3 PhysicsWorld::GetVelocity(BodyId vehicle) const { return FromBullet(impl_->Get(vehicle).body->getLinearVelocity()); }

void PhysicsWorld::SetVelocity(BodyId vehicle, Vec3 velocity) {
    impl_->Get(vehicle).body->setLinearVelocity(ToBullet(velocity));
}

// The force acts for one fixed step, as Bullet clears forces after each. A frame too short for a
// step leaves it waiting, and calls made before that step add up.
void PhysicsWorld::ApplyForce(BodyId vehicle, Vec3 force) { impl_->Get(vehicle).body->applyCentralForce(ToBullet(force)); }

std::optional<PhysicsWorld::RayHit> PhysicsWorld::RayTest(Vec3 from, Vec3 to, std::int32_t mask,
                                                          std::optional<BodyId> ignore) const {
    const btCollisionObject* ignored = nullptr;
    if (ignore) {
        if (const Impl::Vehicle* found = impl_->Find(*ignore)) ignored = found->body.get();
    }
    ClosestExcept callback(ToBullet(from), ToBullet(to), ignored);
    // The ray carries every group bit, so the choice of what can be hit is left to mask.
    callback.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    callback.m_collisionFilterMask = mask;
    impl_->world.rayTest(ToBullet(from), ToBullet(to), callback);
    if (!callback.hasHit()) return std::nullopt;
    RayHit hit;
    hit.distance = (callback.m_hitPointWorld - ToBullet(from)).length();
    if (const int id = callback.m_collisionObject->getUserIndex(); id > 0) hit.vehicle = id;
    return hit;
}

bool PhysicsWorld::AnyInBox(Vec3 min, Vec3 max, std::int32_t mask, std::optional<BodyId> ignore) const {
    struct Finder : btBroadphaseAabbCallback {
        std::int32_t mask = 0;
        BodyId ignored = 0;
        bool found = false;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if ((proxy->m_collisionFilterGroup & mask) == 0 || object->getUserIndex() == ignored) return true;
            found = true;
            return false;
        }
    } finder;
    finder.mask = mask;
    finder.ignored = ignore.value_or(0);
    // Asks the broadphase only, so bounding boxes are compared and not shapes: a car standing at
    // an angle can count although its body lies just outside.
    impl_->broadphase.aabbTest(ToBullet(min), ToBullet(max), finder);
    return finder.found;
}

std::int32_t PhysicsWorld::AddTrigger(Vec3 centre, Vec3 halfExtents) {
    Impl::Trigger trigger;
    trigger.shape = std::make_unique<btBoxShape>(ToBullet(halfExtents));
    trigger.ghost = std::make_unique<btPairCachingGhostObject>();
    trigger.ghost->setCollisionShape(trigger.shape.get());
    btTransform at;
    at.setIdentity();
    at.setOrigin(ToBullet(centre));
    trigger.ghost->setWorldTransform(at);
    trigger.ghost->setCollisionFlags(trigger.ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    trigger.ghost->setUserIndex(0);
    // Triggers only look for cars.
    impl_->world.addCollisionObject(trigger.ghost.get(), btBroadphaseProxy::SensorTrigger, kVehicleGroup);
    impl_->triggers.push_back(std::move(trigger));
    return static_cast<std::int32_t>(impl_->triggers.size() - 1);
}

// out is emptied first, so an unknown trigger gives an empty list. Overlap is judged by the
// broadphase's bounding boxes.
void PhysicsWorld::VehiclesInTrigger(std::int32_t trigger, std::vector<BodyId>& out) const {
    out.clear();
    if (trigger < 0 || static_cast<std::size_t>(trigger) >= impl_->triggers.size()) return;
    const btPairCachingGhostObject& ghost = *impl_->triggers[static_cast<std::size_t>(trigger)].ghost;
    for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) {
        if (const int id = ghost.getOverlappingObject(i)->getUserIndex(); id > 0) out.push_back(id);
    }
    // The broadphase keeps pairs in no fixed order; the game walks them in creation order.
    std::sort(out.begin(), out.end());
}

int PhysicsWorld::Step(double frameSeconds) {
    // A negative frame adds nothing. What does not fill a whole step is kept: a frame 2.5 steps
    // long runs two, and the remaining half counts toward the next frame.
    impl_->pending += std::max(frameSeconds, 0.0);
    int steps = 0;
    while (impl_->pending >= kStepSeconds) {
        // Zero substeps makes Bullet take the given time as one step of that length, so pending is
        // the sole account of time left over.
        impl_->world.stepSimulation(static_cast<btScalar>(kStepSeconds), 0);
        ++impl_->stepsRun;
        impl_->pending -= kStepSeconds;
        ++steps;
    }
    return steps;
}

}  // namespace bm
