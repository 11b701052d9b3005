#include "engine/model_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bm {

namespace {
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Newell's normal: robust for any planar polygon, whatever its first three points.
Vec3 NewellNormal(const ModelFace& face) {
    Vec3 normal;
    for (std::size_t i = 0; i < face.size(); ++i) {
        const Vec3& a = face[i];
        const Vec3& b = face[(i + 1) % face.size()];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    return normal;
}

// Hip roofs on a square base collapse their ridge to one point: drop the repeated corner.
void DropRepeatedPoints(ModelFace& face) {
    const auto same = [](Vec3 a, Vec3 b) {
        return std::abs(a.x - b.x) < 1e-6f && std::abs(a.y - b.y) < 1e-6f && std::abs(a.z - b.z) < 1e-6f;
    };
    face.erase(std::unique(face.begin(), face.end(), same), face.end());
    while (face.size() > 1 && same(face.front(), face.back())) face.pop_back();
}

void Box(float hx, float h, float hz, std::vector<ModelFace>& faces) {
    faces.push_back({{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}});
    faces.push_back({{-hx, h, -hz}, {hx, h, -hz}, {hx, h, hz}, {-hx, h, hz}});
    faces.push_back({{-hx, 0, hz}, {hx, 0, hz}, {hx, h, hz}, {-hx, h, hz}});
    faces.push_back({{-hx, 0, -hz}, {hx, 0, -hz}, {hx, h, -hz}, {-hx, h, -hz}});
    faces.push_back({{hx, 0, -hz}, {hx, 0, hz}, {hx, h, hz}, {hx, h, -hz}});
    faces.push_back({{-hx, 0, -hz}, {-hx, 0, hz}, {-hx, h, hz}, {-hx, h, -hz}});
}

// A roof whose ridge runs along x from -rx to rx at height h (rx = hx: gable, smaller: hip).
void Roof(float hx, float h, float hz, float rx, std::vector<ModelFace>& faces) {
    faces.push_back({{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}});
    faces.push_back({{-hx, 0, hz}, {hx, 0, hz}, {rx, h, 0}, {-rx, h, 0}});
    faces.push_back({{-hx, 0, -hz}, {hx, 0, -hz}, {rx, h, 0}, {-rx, h, 0}});
    faces.push_back({{hx, 0, -hz}, {hx, 0, hz}, {rx, h, 0}});
    faces.push_back({{-hx, 0, -hz}, {-hx, 0, hz}, {-rx, h, 0}});
}

void Cylinder(float hx, float h, float hz, int sides, std::vector<ModelFace>& faces) {
    ModelFace bottom;
    ModelFace top;
    // Half a step of turn puts a flat side facing +x, so four sides make a box-aligned square.
    for (int i = 0; i < sides; ++i) {
        const double angle = 2.0 * std::numbers::pi * (i + 0.5) / sides;
        const float x = hx * static_cast<float>(std::cos(angle));
        const float z = hz * static_cast<float>(std::sin(angle));
        bottom.push_back({x, 0, z});
        top.push_back({x, h, z});
    }
    for (int i = 0; i < sides; ++i) {
        const int next = (i + 1) % sides;
        faces.push_back({bottom[i], bottom[next], top[next], top[i]});
    }
    faces.push_back(std::move(bottom));
    faces.push_back(std::move(top));
}
}  // namespace

std::vector<ModelFace> PartFaces(const ModelPart& part) {
    const float hx = part.size.x * 0.5f;
    const float hz = part.size.z * 0.5f;
    const float h = part.size.y;
    bool swapAxes = false;
    std::vector<ModelFace> faces;
    switch (part.shape) {
        case ModelPartShape::Box:
            Box(hx, h, hz, faces);
            break;
        case ModelPartShape::Prism:
            Roof(hx, h, hz, hx, faces);
            break;
        case ModelPartShape::Pyramid:
            // Hips at 45 degrees in plan: the ridge is the difference of the sides.
            if (hx >= hz) {
                Roof(hx, h, hz, hx - hz, faces);
            } else {
                swapAxes = true;
                Roof(hz, h, hx, hz - hx, faces);
            }
            break;
        case ModelPartShape::Cylinder:
            Cylinder(hx, h, hz, std::clamp(part.sides, kMinCylinderSides, kMaxCylinderSides), faces);
            break;
    }

    const Quat turn = Quat::FromEulerDegrees({part.rotationX, part.rotationY, 0.0f});
    const Vec3 inside{0.0f, h * 0.25f, 0.0f};  // inside every shape, used to point faces outward
    for (ModelFace& face : faces) {
        if (swapAxes) {
            // The roof was built along x; a quarter turn about y lays its ridge along z.
            for (Vec3& p : face) p = {-p.z, p.y, p.x};
        }
        DropRepeatedPoints(face);
        Vec3 centre;
        for (const Vec3& p : face) centre = centre + p;
        centre = centre * (1.0f / static_cast<float>(face.size()));
        if (Dot(NewellNormal(face), centre - inside) < 0.0f) std::reverse(face.begin(), face.end());
        for (Vec3& p : face) p = turn.Rotate(p) + part.offset;
    }
    std::erase_if(faces, [](const ModelFace& face) { return face.size() < 3; });
    return faces;
}

}  // namespace bm
