// Shapes for the picture tools: each is a test "is this point (0..1, y down) inside", so a
// picture is a stack of shapes that a tool samples a few times per pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace shapes {

constexpr float kPi = 3.14159265f;

struct P {
    float x, y;
};

using Shape = std::function<bool(P)>;

inline Shape Circle(P c, float r) {
    return [=](P p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r; };
}

inline Shape Ring(P c, float outer, float inner) {
    return [=](P p) {
        const float d = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
        return d <= outer * outer && d >= inner * inner;
    };
}

// A rectangle, its corners rounded by radius.
inline Shape Box(float x0, float y0, float x1, float y1, float radius = 0.0f) {
    return [=](P p) {
        if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return false;
        const float cx = std::clamp(p.x, x0 + radius, x1 - radius);
        const float cy = std::clamp(p.y, y0 + radius, y1 - radius);
        return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= radius * radius + 1e-9f;
    };
}

// A line with round ends.
inline Shape Stroke(P a, P b, float width) {
    return [=](P p) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const float ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
        return ex * ex + ey * ey <= width * width * 0.25f;
    };
}

inline Shape Polygon(std::vector<P> points) {
    return [points = std::move(points)](P p) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const P a = points[i], b = points[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}

inline Shape Star(P c, float outer, float inner, int points) {
    std::vector<P> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back({c.x + std::cos(angle) * r, c.y + std::sin(angle) * r});
    }
    return Polygon(std::move(corners));
}

}  // namespace shapes
