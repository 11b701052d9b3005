#pragma once

#include "engine/math_types.h"
#include "engine/mesh_builder.h"

#include <string>
#include <vector>

namespace bm {
struct SceneData;
}

namespace bm::app {

struct CityPalette;

// A piece of the ground, drawn only when it is in view.
struct GroundChunk {
    std::string key;  // the renderer's key for its mesh
    Mesh mesh;
    Bounds bounds;
};

// The ground of a layout, meshed once: grass, streets with their markings, the runway, the
// plots in their normal marking and trees on the grass, cut into square chunks so that only
// what the camera sees is drawn.
class CityGround {
public:
    static constexpr float kChunkSize = 64.0f;

    // `version` tells the meshes of one build from the next (the renderer keeps them by key).
    void Build(const SceneData* layout, const CityPalette& palette, int version);
    const std::vector<GroundChunk>& Chunks() const { return chunks_; }
    std::size_t Triangles() const;

private:
    Mesh& ChunkAt(float x, float z);

    std::vector<GroundChunk> chunks_;
    Vec3 low_;
    int columns_ = 1;
    int rows_ = 1;
    int version_ = 0;
};

// Adds a box standing on centreOfBase, turned about y by rotationY degrees.
void AddGroundBox(Mesh& mesh, Vec3 centreOfBase, Vec3 size, float rotationY, ModelColor color);

}  // namespace bm::app
