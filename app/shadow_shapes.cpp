/*
 * Slides mesh vertices along the light to the ground, takes their convex hull and caches the
 * outline. For keeps a triangle mesh per model name, turn and scale, while Turning keeps only the
 * corners per mesh address and yaw step. Both use points_ as a scratch buffer and hand out
 * references into their maps.
 */
#include "app/shadow_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bm::app {
namespace {

// Positive when o, a, b turn left: (0,0), (1,0), (0,1) gives 1. Zero means they are collinear.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int Quantised(float value) {
    return static_cast<int>(std::lround(value * 1000.0f));
}

}  // namespace

std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
    // Sorting serves twice: unique needs equal points side by side, and the chains below need them
    // from left to right.
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.size() < 3) return points;
    std::vector<Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    // The lower chain. A corner goes when the new point makes no left turn there, so (1,0) is
    // dropped between (0,0) and (2,0).
    for (const Vec2 p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // Keeps the upper chain from popping the rightmost point, where the lower chain ended.
    const std::size_t lower = k + 1;
    for (auto it = points.rbegin() + 1; it != points.rend(); ++it) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], *it) <= 0.0f) --k;
        hull[k++] = *it;
    }
    // The upper chain ends on the starting point again, so the last entry is left out.
    hull.resize(k - 1);
    return hull;
}

const ShadowShapes::Shape& ShadowShapes::For(std::string_view model, const Mesh& mesh, Quat rotation, Vec3 scale,
                                             Vec3 light) {
    char turn[160];
    std::snprintf(turn, sizeof(turn), "|%d,%d,%d,%d|%d,%d,%d", Quantised(rotation.x), Quantised(rotation.y),
                  Quantised(rotation.z), Quantised(rotation.w), Quantised(scale.x), Quantised(scale.y),
                  Quantised(scale.z));
    std::string key = "shadow/" + std::string(model) + turn;
    if (auto found = shapes_.find(key); found != shapes_.end()) return found->second;

    points_.clear();
    // Keeps the divisor negative and away from zero, so a level light gives a long but finite
    // shadow.
    const float down = light.y < -1e-3f ? light.y : -1e-3f;
    for (const Vec3& vertex : mesh.positions) {
        const Vec3 p = rotation.Rotate({vertex.x * scale.x, vertex.y * scale.y, vertex.z * scale.z});
        // With light (1, -1, 0) a vertex 2 up lands 2 further along x.
        points_.push_back({p.x - light.x * p.y / down, p.z - light.z * p.y / down});
    }
    const std::vector<Vec2> hull = ConvexHull(points_);
    Shape shape;
    shape.key = key;
    for (const Vec2 corner : hull) {
        shape.mesh.positions.push_back({corner.x, 0.0f, corner.y});
        shape.mesh.normals.push_back({0.0f, 1.0f, 0.0f});
        shape.mesh.colors.push_back({0.0f, 0.0f, 0.0f});
    }
    // A fan around corner 0. Written as i + 1 < size so that an empty hull does not wrap below
    // zero.
    for (std::uint32_t i = 1; i + 1 < hull.size(); ++i)
        shape.mesh.indices.insert(shape.mesh.indices.end(), {0u, i, i + 1});
    return shapes_.emplace(std::move(key), std::move(shape)).first->second;
}

const std::vector<Vec2>& ShadowShapes::Turning(const Mesh& mesh, float yaw, Vec3 light) {
    constexpr float kTurn = 6.28318531f;
    // A yaw of minus a quarter turn gives step -64, which becomes 192 below.
    int step = static_cast<int>(std::lround(yaw / kTurn * static_cast<float>(kYawSteps))) % kYawSteps;
    if (step < 0) step += kYawSteps;
    const std::pair<const Mesh*, int> key{&mesh, step};
    if (auto found = turning_.find(key); found != turning_.end()) return found->second;
    const Quat rotation = Quat::FromEulerDegrees({0.0f, static_cast<float>(step) * 360.0f / kYawSteps, 0.0f});
    const float down = light.y < -1e-3f ? light.y : -1e-3f;
    points_.clear();
    for (const Vec3& vertex : mesh.positions) {
        const Vec3 p = rotation.Rotate(vertex);
        points_.push_back({p.x - light.x * p.y / down, p.z - light.z * p.y / down});
        // The point straight below the vertex as well, so the hull covers the ground between the
        // model and its cast shadow.
        points_.push_back({p.x, p.z});
    }
    return turning_.emplace(key, ConvexHull(points_)).first->second;
}

}  // namespace bm::app
