#pragma once

#include "app/render_math.h"
#include "engine/mesh_builder.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bm {
class CityCamera;
}

namespace bm::app {

struct WindowSize;

// Colour applied over a mesh's own colours: amount 0 keeps them, 1 replaces them.
struct Tint {
    ModelColor color{1.0f, 1.0f, 1.0f};
    float amount = 0.0f;
    float brightness = 1.0f;
};

// The 3-D pass: flat-shaded meshes under one directional light, seen through the city camera.
// Each mesh is uploaded once under its key and drawn as often as needed.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(std::string& error);
    void Begin(const CityCamera& camera, const WindowSize& size, ModelColor sky);
    // Draws the mesh stored under key, uploading `mesh` the first time the key is seen.
    void Draw(std::string_view key, const Mesh& mesh, const Mat4& model, const Tint& tint = {});
    // Only these runs of the mesh's indices, in one call (the buildings of a merged area in view).
    struct IndexRange {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    void DrawRanges(std::string_view key, const Mesh& mesh, const std::vector<IndexRange>& ranges);
    // Soft shadows on the ground: every DrawShadow between BeginShadows and EndShadows.
    void BeginShadows();
    void EndShadows();
    void DrawShadow(std::string_view key, const Mesh& mesh, const Mat4& model);
    // The mesh once at every placement, in one draw call (many cars of one model).
    void DrawInstances(std::string_view key, const Mesh& mesh, const std::vector<Mat4>& placements);
    void DrawShadowInstances(std::string_view key, const Mesh& mesh, const std::vector<Mat4>& placements);
    // Shadows made anew every frame (the cars'): `mesh` on the ground, streamed in one draw.
    void DrawShadowStream(const Mesh& mesh);
    // Forgets an uploaded mesh (its content changed).
    void Forget(std::string_view key);

    Vec3 LightDirection() const { return lightDirection_; }
    std::size_t DrawCalls() const { return drawCalls_; }
    // Triangles submitted since Begin.
    std::size_t Triangles() const { return triangles_; }
    std::size_t UploadedMeshes() const { return meshes_.size(); }

private:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    const GpuMesh& Upload(std::string_view key, const Mesh& mesh);
    void Submit(const GpuMesh& mesh, const Mat4& model, const Tint& tint, bool shadow);
    void SubmitInstances(const GpuMesh& mesh, const Mat4& shared, const std::vector<Mat4>& placements, bool shadow);

    unsigned program_ = 0;
    int viewProjectionLocation_ = -1;
    int modelLocation_ = -1;
    int tintLocation_ = -1;
    int brightnessLocation_ = -1;
    int lightLocation_ = -1;
    int shadowLocation_ = -1;
    int instancedLocation_ = -1;
    unsigned instanceBuffer_ = 0;
    GpuMesh stream_;
    std::vector<float> streamVertices_;
    std::vector<int> rangeCounts_;
    std::vector<const void*> rangeStarts_;
    Mat4 viewProjection_;
    Vec3 lightDirection_{-0.45f, -0.80f, 0.38f};
    std::map<std::string, GpuMesh, std::less<>> meshes_;
    std::size_t drawCalls_ = 0;
    std::size_t triangles_ = 0;
    bool shadowPass_ = false;
};

}  // namespace bm::app
