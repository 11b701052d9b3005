#include "cityview/traffic/car_grid.h"
#include "engine/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bm::TrafficSimulation {
namespace {

// The grid's rays must see the cars as the physics world sees their bodies: same boxes, same
// distances, whatever way the cars face.
TEST(CarGridTest, RaysHitTheBoxesWhereThePhysicsWorldsRaysHitTheBodies) {
    PhysicsWorld world;
    PhysicsWorld::VehicleShape shape;
    struct Placed {
        Vec3 at;
        float yaw;
    };
    const Placed placed[] = {{{0.0f, 0.9f, 0.0f}, 0.0f}, {{7.0f, 0.9f, 3.0f}, 35.0f}, {{-6.0f, 0.9f, 8.0f}, 100.0f},
                             {{2.0f, 0.9f, -9.0f}, -60.0f}};
    std::vector<CarGrid::Box> boxes;
    for (const Placed& p : placed) {
        const Quat rotation = Quat::FromEulerDegrees({0.0f, p.yaw, 0.0f});
        const PhysicsWorld::BodyId body = world.AddVehicle(shape, {p.at, rotation});
        boxes.push_back({nullptr, body, p.at, rotation, shape.halfExtents});
    }
    CarGrid grid;
    grid.Build(boxes);
    std::vector<const CarGrid::Box*> near;
    grid.Near({-30.0f, 0.0f, -30.0f}, {30.0f, 0.0f, 30.0f}, 0, near);
    ASSERT_EQ(near.size(), boxes.size());

    int hits = 0;
    // A fan of rays from points around the cars, at the bodies' height and a little above.
    for (float x = -12.0f; x <= 12.0f; x += 3.0f) {
        for (float z = -12.0f; z <= 12.0f; z += 3.0f) {
            for (float angle = 0.0f; angle < 360.0f; angle += 30.0f) {
                const Vec3 from{x, 1.1f, z};
                const float radians = angle * 3.14159265f / 180.0f;
                const Vec3 direction{std::sin(radians), 0.0f, std::cos(radians)};
                const float length = 5.0f;
                const auto physics = world.RayTest(from, from + direction * length, PhysicsWorld::kVehicleGroup, {});
                std::optional<float> mine;
                for (const CarGrid::Box* box : near) {
                    const auto hit = CarGrid::RayHit(*box, from, direction, length);
                    if (hit && (!mine || *hit < *mine)) mine = hit;
                }
                // A ray starting inside a body: the physics world reports nothing, the grid 0.
                if (mine && *mine == 0.0f) continue;
                ASSERT_EQ(physics.has_value(), mine.has_value()) << x << "," << z << " at " << angle;
                if (physics) {
                    EXPECT_NEAR(physics->distance, *mine, 0.06f) << x << "," << z << " at " << angle;
                    ++hits;
                }
            }
        }
    }
    EXPECT_GT(hits, 20) << "the fan must actually meet the cars";
}

TEST(CarGridTest, NearFindsTheBoxesAroundARectangleLeavingOutTheAskingCar) {
    std::vector<CarGrid::Box> boxes;
    for (int i = 0; i < 50; ++i) {
        boxes.push_back({nullptr, i + 1, {static_cast<float>(i) * 6.0f - 150.0f, 0.9f, 0.0f}, {}, {0.9f, 0.6f, 2.0f}});
    }
    CarGrid grid;
    grid.Build(boxes);
    std::vector<const CarGrid::Box*> near;
    // Around the car at x = 0 (body 26): its neighbours 6 units either side reach in.
    grid.Near({-5.5f, 0.0f, -5.5f}, {5.5f, 0.0f, 5.5f}, 26, near);
    std::vector<PhysicsWorld::BodyId> found;
    for (const CarGrid::Box* box : near) found.push_back(box->body);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<PhysicsWorld::BodyId>{25, 27}));
    grid.Near({500.0f, 0.0f, 500.0f}, {510.0f, 0.0f, 510.0f}, 0, near);
    EXPECT_TRUE(near.empty()) << "a rectangle far off the street holds no car";
}

}  // namespace
}  // namespace bm::TrafficSimulation
