#pragma once

#include "cityview/city_camera.h"

#include <optional>

namespace bm {

class Node;

struct RayHit {
    Node* node = nullptr;
    float distance = 0.0f;
    Vec3 point;
};

// Where a ray enters a box (distance along the ray), or none when it misses.
std::optional<float> IntersectRayBounds(const Ray& ray, const Bounds& box);

// The world-space box around a node's local bounds (rotated and scaled through its parents).
std::optional<Bounds> WorldBounds(const Node& node);

// The nearest active node below root whose bounds the ray hits (picking against bounds).
RayHit RayCastScene(Node& root, const Ray& ray, float maxDistance = 1e9f);

// Whether node is root or one of its descendants that has not been destroyed.
bool ContainsNode(const Node& root, const Node* node);

}  // namespace bm
