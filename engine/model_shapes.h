#pragma once

#include "engine/model.h"

#include <vector>

namespace bm {

// The flat faces of a part in model space: convex polygons wound counter-clockwise when seen
// from outside, so (b - a) x (c - a) points out. Bounds and meshes are both built from these.
using ModelFace = std::vector<Vec3>;
std::vector<ModelFace> PartFaces(const ModelPart& part);

}  // namespace bm
