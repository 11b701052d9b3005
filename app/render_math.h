/*
 * Builds the matrices that place meshes and flatten them into shadows. Vectors are columns, so in
 * a product a * b the matrix b acts first; PlanarShadow times a Compose result places a mesh, then
 * flattens it.
 */
#pragma once

#include "engine/math_types.h"

#include <array>

namespace bm::app {

// Column-major 4x4 matrix as OpenGL takes it.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Columns lie one after another, so At(0, 3), the x translation, is m[12].
    float& At(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, column);
                r.At(row, column) = sum;
            }
        }
        return r;
    }
};

// Translation, rotation and scale of a node (scale applied first).
inline Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    // Each scaled axis, once rotated, is a column of the result.
    const Vec3 x = rotation.Rotate({scale.x, 0.0f, 0.0f});
    const Vec3 y = rotation.Rotate({0.0f, scale.y, 0.0f});
    const Vec3 z = rotation.Rotate({0.0f, 0.0f, scale.z});
    Mat4 r;
    r.At(0, 0) = x.x;
    r.At(1, 0) = x.y;
    r.At(2, 0) = x.z;
    r.At(0, 1) = y.x;
    r.At(1, 1) = y.y;
    r.At(2, 1) = y.z;
    r.At(0, 2) = z.x;
    r.At(1, 2) = z.y;
    r.At(2, 2) = z.z;
    r.At(0, 3) = position.x;
    r.At(1, 3) = position.y;
    r.At(2, 3) = position.z;
    return r;
}

// Squashes geometry onto the plane y = height along the light direction (for ground shadows).
inline Mat4 PlanarShadow(Vec3 lightDirection, float height) {
    Mat4 r;
    // A level or upward light is treated as barely downward, which keeps the divisions below
    // finite.
    const float ly = lightDirection.y < -1e-3f ? lightDirection.y : -1e-3f;
    // A point slides along the light until y equals height: with x/y = 0.5 and height 0, a point
    // at y = 2 moves by -1 in x.
    r.At(0, 1) = -lightDirection.x / ly;
    r.At(0, 3) = lightDirection.x / ly * height;
    r.At(1, 1) = 0.0f;
    r.At(1, 3) = height;
    r.At(2, 1) = -lightDirection.z / ly;
    r.At(2, 3) = lightDirection.z / ly * height;
    return r;
}

}  // namespace bm::app
