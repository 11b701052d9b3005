/*
 * Finds the node a ray meets first, testing boxes rather than meshes. RayCastScene walks the tree
 * through CastInto, which turns a node's local bounds into a world box with WorldBounds,
 * intersects it with IntersectRayBounds and keeps the nearest result in one RayHit shared by the
 * whole walk. Distances are multiples of the ray direction's length, so they are world units only
 * when the direction has length 1. ContainsNode is a separate search of the same tree.
 */
#include "cityview/scene_ray_cast.h"

#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bm {
namespace {

Vec3 Scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

// A destroyed or inactive node takes its whole subtree out of the search, while a node without
// bounds is still searched below.
void CastInto(Node& node, const Ray& ray, float maxDistance, RayHit& best) {
    if (node.IsDestroyed() || !node.IsActiveSelf()) return;
    if (node.LocalBounds()) {
        if (auto box = WorldBounds(node)) {
            if (auto distance = IntersectRayBounds(ray, *box); distance && *distance <= maxDistance) {
                // The strict comparison keeps the node visited first on a tie: with the origin
                // inside a parent's and a child's box, both distances are 0 and the parent wins.
                if (best.node == nullptr || *distance < best.distance) {
                    best.node = &node;
                    best.distance = *distance;
                    best.point = ray.origin + ray.direction * *distance;
                }
            }
        }
    }
    // Children are tested even when the parent's box was missed, since their boxes may reach
    // outside it.
    for (const auto& child : node.Children()) CastInto(*child, ray, maxDistance, best);
}

}  // namespace

// Narrows the stretch of ray between each pair of faces. For a box from x 2 to 4 and a ray along
// +x within its y and z, an origin at x 0 gives 2, x 3 gives 0 and x 5 misses.
std::optional<float> IntersectRayBounds(const Ray& ray, const Bounds& box) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {box.min.x, box.min.y, box.min.z};
    const float high[3] = {box.max.x, box.max.y, box.max.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces cannot be divided by its direction; it misses unless it
        // already runs between them.
        if (std::abs(direction[axis]) < 1e-8f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    if (leave < 0.0f) return std::nullopt;
    return std::max(enter, 0.0f);
}

std::optional<Bounds> WorldBounds(const Node& node) {
    if (!node.LocalBounds()) return std::nullopt;
    const Bounds& local = *node.LocalBounds();
    // Compose the scale down the parent chain; rotation and position come from the node.
    Vec3 scale = node.World().scale;
    for (const Node* parent = node.Parent(); parent != nullptr; parent = parent->Parent()) {
        scale = Scaled(scale, parent->World().scale);
    }
    const Quat rotation = node.WorldRotation();
    const Vec3 position = node.WorldPosition();
    // Starts inside out, so the first corner sets both limits.
    Bounds result{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                  {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner number picks max or min on one axis: corner 5 (binary 101) is max
        // x, min y, max z.
        const Vec3 p{(corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                     (corner & 4) ? local.max.z : local.min.z};
        const Vec3 world = position + rotation.Rotate(Scaled(p, scale));
        result.min = {std::min(result.min.x, world.x), std::min(result.min.y, world.y), std::min(result.min.z, world.z)};
        result.max = {std::max(result.max.x, world.x), std::max(result.max.y, world.y), std::max(result.max.z, world.z)};
    }
    return result;
}

RayHit RayCastScene(Node& root, const Ray& ray, float maxDistance) {
    RayHit best;
    CastInto(root, ray, maxDistance, best);
    return best;
}

// The node pointer is compared by address and not dereferenced.
bool ContainsNode(const Node& root, const Node* node) {
    if (node == nullptr) return false;
    if (&root == node) return !root.IsDestroyed();
    for (const auto& child : root.Children()) {
        if (child->IsDestroyed()) continue;
        if (ContainsNode(*child, node)) return true;
    }
    return false;
}

}  // namespace bm
