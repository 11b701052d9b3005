#pragma once

#include "engine/math_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace bm {

// Colour of a model part, each channel 0..1 (from "#RRGGBB").
struct ModelColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    friend bool operator==(ModelColor, ModelColor) = default;
};

enum class ModelPartShape {
    Box,       // a cuboid
    Prism,     // gable roof: ridge along x at full height, sloping down to the z sides
    Pyramid,   // hip roof: slopes on all four sides; a ridge along the longer side, apex when square
    Cylinder,  // n-sided prism standing on its base; size x and z are the diameters
};

// One low-poly solid of a model. Every shape stands on its base: offset is the centre of the
// base, size the full extent before rotationY (degrees about the vertical through offset).
struct ModelPart {
    std::string name;  // optional, only for messages
    ModelPartShape shape = ModelPartShape::Box;
    Vec3 size{1.0f, 1.0f, 1.0f};
    Vec3 offset;
    float rotationY = 0.0f;
    ModelColor color;
    int sides = 12;  // cylinders only
    // Degrees about the x axis through offset, turned before rotationY: 90 lays a standing
    // shape down along +z (an airplane's fuselage, its nose cone, its engines).
    float rotationX = 0.0f;
};

// A procedural model as read from assets/Models/ (format: docs/models.md).
struct ModelDefinition {
    std::string path;  // asset path without extension
    std::vector<ModelPart> parts;
    Bounds bounds;  // union of the parts, in model space

    // Width (x) and depth (z) of the bounds: what a plot must hold.
    Vec2 Footprint() const { return {bounds.Size().x, bounds.Size().z}; }
};

inline constexpr int kMinCylinderSides = 3;
inline constexpr int kMaxCylinderSides = 64;

// Reads a model file. Fails with GameError "ModelFormatException: <assetPath>: <problem>".
ModelDefinition ParseModel(std::string_view assetPath, std::string_view text);

// The space a part takes in model space, rotation included.
Bounds PartBounds(const ModelPart& part);

// The axis-aligned box around `local` once rotated (what a rotated model covers in the world).
Bounds RotatedBounds(const Bounds& local, Quat rotation);

}  // namespace bm
