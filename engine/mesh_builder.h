#pragma once

#include "engine/model.h"

#include <cstdint>
#include <vector>

namespace bm {

// A flat-shaded triangle mesh, one colour per vertex: what the renderer uploads once per model.
// Every face has its own vertices, so normals are the face normals. Triangles wind
// counter-clockwise seen from outside.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<ModelColor> colors;
    std::vector<std::uint32_t> indices;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// Adds one part's faces (triangle fans of its polygons) to the mesh.
void AppendPart(Mesh& mesh, const ModelPart& part);
Mesh BuildMesh(const ModelDefinition& model);

}  // namespace bm
