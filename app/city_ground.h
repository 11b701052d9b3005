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

// A painted line on the ground (a dash of a street's centre line, a bar on the runway): a flat
// rectangle, width across and length along its direction, turned about y by `angle` degrees.
struct GroundMarking {
    Vec3 centre;
    float width = 0.0f;
    float length = 0.0f;
    float angle = 0.0f;
    float height = 0.0f;  // of its surface above the ground
};

// The ground of a layout, meshed once: grass, streets, the runway, the plots in their normal
// marking and trees on the grass, cut into square chunks so that only what the camera sees is
// drawn. The markings are meshed apart, for the zoom they are seen at (MeshMarkings).
class CityGround {
public:
    static constexpr float kChunkSize = 64.0f;
    // A marking narrower or shorter than this on screen is drawn this wide or long instead, its
    // colour faded toward the asphalt as it is widened, so the lines stay while the city is
    // seen whole without standing out more than they do up close.
    static constexpr float kMinMarkingPixels = 1.5f;
    // The least of the marking's colour a widened marking keeps.
    static constexpr float kMinMarkingStrength = 0.45f;

    // `version` tells the meshes of one build from the next (the renderer keeps them by key).
    void Build(const SceneData* layout, const CityPalette& palette, int version);
    const std::vector<GroundChunk>& Chunks() const { return chunks_; }
    const std::vector<GroundMarking>& Markings() const { return markings_; }
    // The markings' top faces, one chunk per area of 3 x 3 ground chunks, for a view whose screen axes
    // are right and up (world units) at pixelsPerUnit: each marking at least kMinMarkingPixels
    // on screen either way. Keys are "<keyPrefix>/<n>".
    std::vector<GroundChunk> MeshMarkings(Vec3 right, Vec3 up, float pixelsPerUnit, const CityPalette& palette,
                                          const std::string& keyPrefix) const;
    std::size_t Triangles() const;

private:
    Mesh& ChunkAt(float x, float z);
    std::size_t ChunkIndex(float x, float z) const;

    std::vector<GroundChunk> chunks_;
    std::vector<GroundMarking> markings_;
    Vec3 low_;
    int columns_ = 1;
    int rows_ = 1;
    int version_ = 0;
};

// Adds a box standing on centreOfBase, turned about y by rotationY degrees.
void AddGroundBox(Mesh& mesh, Vec3 centreOfBase, Vec3 size, float rotationY, ModelColor color);

}  // namespace bm::app
