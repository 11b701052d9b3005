#pragma once

#include "engine/math_types.h"
#include "engine/mesh_builder.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bm::app {

// The shadow a model standing on the ground casts: the outline (convex hull) of its vertices
// pushed along the light onto the ground, one flat polygon per model, turn and scale. A few
// triangles instead of the whole model drawn a second time; a concave building gets a slightly
// fuller shadow.
class ShadowShapes {
public:
    struct Shape {
        std::string key;  // the renderer's key for the mesh
        Mesh mesh;        // on the plane y = 0, relative to the model's position
    };

    // The shape of `mesh` turned by `rotation` and scaled by `scale`, lit along `light`.
    const Shape& For(std::string_view model, const Mesh& mesh, Quat rotation, Vec3 scale, Vec3 light);
    std::size_t Size() const { return shapes_.size(); }

    // The shadow of a model that turns about the vertical all the time (a car): the outline of
    // `mesh` turned by `yaw` (radians, rounded to kYawSteps a turn so that the shapes can be
    // kept) and stretched down to the ground, so that the wheels under a body are in it. The
    // corners are on the plane y = 0 relative to the model's position, counter-clockwise.
    static constexpr int kYawSteps = 256;
    const std::vector<Vec2>& Turning(const Mesh& mesh, float yaw, Vec3 light);

private:
    std::map<std::string, Shape, std::less<>> shapes_;
    std::map<std::pair<const Mesh*, int>, std::vector<Vec2>> turning_;
    std::vector<Vec2> points_;
};

// The convex hull of the points, counter-clockwise, without repeated or collinear points.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);

}  // namespace bm::app
