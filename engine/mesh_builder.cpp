/*
 * Turns the parts of a model into one triangle mesh. PartFaces supplies polygons already placed
 * and wound outward, and each is split into a triangle fan with its own copies of the corners.
 */
#include "engine/mesh_builder.h"

#include "engine/model_shapes.h"

#include <cmath>

namespace bm {

namespace {
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Normalized(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : Vec3{0.0f, 1.0f, 0.0f};
}

Vec3 FaceNormal(const ModelFace& face) {
    Vec3 sum;
    // Adds up the cross products of the fan's triangles, so a triangle without area contributes
    // nothing and the winding sets the direction.
    for (std::size_t i = 1; i + 1 < face.size(); ++i) sum = sum + Cross(face[i] - face[0], face[i + 1] - face[0]);
    return Normalized(sum);
}
}  // namespace

void AppendPart(Mesh& mesh, const ModelPart& part) {
    for (const ModelFace& face : PartFaces(part)) {
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        const Vec3 normal = FaceNormal(face);
        for (const Vec3& point : face) {
            mesh.positions.push_back(point);
            mesh.normals.push_back(normal);
            mesh.colors.push_back(part.color);
        }
        // A face of n corners gives n - 2 triangles: with first = 8, a quad adds 8, 9, 10 and 8,
        // 10, 11.
        for (std::uint32_t i = 1; i + 1 < face.size(); ++i) {
            mesh.indices.insert(mesh.indices.end(), {first, first + i, first + i + 1});
        }
    }
}

Mesh BuildMesh(const ModelDefinition& model) {
    Mesh mesh;
    for (const ModelPart& part : model.parts) AppendPart(mesh, part);
    return mesh;
}

}  // namespace bm
