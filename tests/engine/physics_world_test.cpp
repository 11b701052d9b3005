#include "engine/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bm {
namespace {

PhysicsWorld::Pose At(float x, float z) { return {{x, 0.9f, z}, {}}; }

// A car leaves while others stay: the ones left, older and newer, keep answering by their ids,
// and a new car gets an id of its own after them.
TEST(PhysicsWorldTest, VehiclesKeepTheirIdsWhileOthersComeAndGo) {
    PhysicsWorld world;
    world.AddGround({-100.0f, 0.0f, -100.0f}, {100.0f, 0.0f, 100.0f});
    std::vector<PhysicsWorld::BodyId> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(world.AddVehicle({}, At(10.0f * static_cast<float>(i), 0.0f)));

    world.RemoveVehicle(ids[0]);  // the oldest
    world.RemoveVehicle(ids[2]);  // one in the middle
    world.RemoveVehicle(ids[2]);  // twice: nothing more happens
    EXPECT_EQ(world.VehicleCount(), 3u);
    EXPECT_FALSE(world.HasVehicle(ids[0]));
    EXPECT_FALSE(world.HasVehicle(ids[2]));
    EXPECT_FALSE(world.HasVehicle(ids[4] + 1));
    EXPECT_FALSE(world.HasVehicle(0));
    for (const std::size_t kept : {1u, 3u, 4u}) {
        ASSERT_TRUE(world.HasVehicle(ids[kept]));
        EXPECT_FLOAT_EQ(world.GetPose(ids[kept]).position.x, 10.0f * static_cast<float>(kept));
    }
    EXPECT_THROW(world.GetPose(ids[0]), std::exception);

    const PhysicsWorld::BodyId next = world.AddVehicle({}, At(-20.0f, 0.0f));
    EXPECT_GT(next, ids[4]);
    EXPECT_FLOAT_EQ(world.GetPose(next).position.x, -20.0f);

    // Every car gone, then a new one: the world starts its list afresh.
    for (const PhysicsWorld::BodyId id : {ids[1], ids[3], ids[4], next}) world.RemoveVehicle(id);
    EXPECT_EQ(world.VehicleCount(), 0u);
    const PhysicsWorld::BodyId last = world.AddVehicle({}, At(5.0f, 5.0f));
    EXPECT_GT(last, next);
    EXPECT_TRUE(world.HasVehicle(last));
    EXPECT_FLOAT_EQ(world.GetPose(last).position.z, 5.0f);
}

// The pose read after a step or a teleport is where the body is now, not where it was when it
// was last asked for.
TEST(PhysicsWorldTest, ThePoseFollowsStepsAndTeleports) {
    PhysicsWorld world;
    world.AddGround({-100.0f, 0.0f, -100.0f}, {100.0f, 0.0f, 100.0f});
    const PhysicsWorld::BodyId car = world.AddVehicle({}, At(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(world.GetPose(car).position.z, 0.0f);

    world.SetVelocity(car, {0.0f, 0.0f, 10.0f});
    EXPECT_EQ(world.Step(PhysicsWorld::kStepSeconds * 0.5), 0);
    EXPECT_FLOAT_EQ(world.GetPose(car).position.z, 0.0f);  // no whole step yet
    EXPECT_EQ(world.Step(PhysicsWorld::kStepSeconds * 0.5), 1);
    const float afterStep = world.GetPose(car).position.z;
    EXPECT_GT(afterStep, 0.1f);

    const Quat turned = Quat::FromEulerDegrees({0.0f, 90.0f, 0.0f});
    world.Teleport(car, {{30.0f, 0.9f, -4.0f}, turned});
    const PhysicsWorld::Pose moved = world.GetPose(car);
    EXPECT_FLOAT_EQ(moved.position.x, 30.0f);
    EXPECT_FLOAT_EQ(moved.position.z, -4.0f);
    EXPECT_NEAR(std::abs(moved.rotation.y), std::abs(turned.y), 1e-5f);
    EXPECT_NEAR(std::abs(moved.rotation.w), std::abs(turned.w), 1e-5f);

    world.Step(PhysicsWorld::kStepSeconds);
    EXPECT_NE(world.GetPose(car).position.y, moved.position.y);  // it settles on its springs
}

}  // namespace
}  // namespace bm
