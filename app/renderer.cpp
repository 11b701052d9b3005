/*
 * Draws flat-shaded meshes with one shader program whose uniforms switch between lit, shadow and
 * instanced drawing. Init must succeed before Begin, and Begin must precede a frame's draws, since
 * it binds the program that later uniform calls write to and resets the counters. Keyed draws go
 * through Upload, which finds or creates the GPU buffers, and then to Submit, SubmitInstances or a
 * multi-draw. Shadow draws take the same path with a flattening matrix, between BeginShadows and
 * EndShadows, which change the depth, blend and cull state and put it back. The GL context must be
 * current throughout, destructor included.
 */
#include "app/renderer.h"

#include "app/game_window.h"
#include "app/gl.h"
#include "app/mesh_weld.h"
#include "cityview/city_camera.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bm::app {
namespace {

// SubmitInstances copies a whole vector of these and steps through it 64 bytes at a time, so
// padding would shift every placement after the first.
static_assert(sizeof(Mat4) == 16 * sizeof(float), "placements are uploaded as plain column-major matrices");

// The mat4 attribute takes four locations, 3 to 6, one per column. uModel acts after aInstance,
// which lets one shared matrix flatten copies that are already placed. The flat outputs carry one
// vertex's normal and colour across the whole triangle.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in mat4 aInstance;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform int uInstanced;
flat out vec3 vNormal;
flat out vec3 vColor;
out float vHeight;
void main() {
    // Instanced draws (the cars) take each copy's placement from the instance buffer.
    vec4 local = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (uInstanced == 1) {
        local = aInstance * local;
        normal = mat3(aInstance) * normal;
    }
    vec4 world = uModel * local;
    vNormal = mat3(uModel) * normal;
    vColor = aColor;
    vHeight = world.y;
    gl_Position = uViewProjection * world;
}
)";

// The shadow branch returns before any lighting, so tint, brightness and normals have no effect
// there; its alpha of 0.22 leaves 78% of the ground colour. In the lit branch uLight points away
// from the sun, hence the minus sign. Wall darkening runs from 0.86 at y = 0 to none at about y =
// 1.67, where vHeight * 0.6 reaches 1.
const char* const kFragmentShader = R"(#version 330 core
flat in vec3 vNormal;
flat in vec3 vColor;
in float vHeight;
uniform vec4 uTint;
uniform float uBrightness;
uniform vec3 uLight;
uniform int uShadow;
out vec4 fragColor;
void main() {
    if (uShadow == 1) {
        fragColor = vec4(0.10, 0.16, 0.22, 0.22);
        return;
    }
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uLight), 0.0);
    // Sky from above, warm bounce from the grass below: soft toy-like shading.
    float sky = 0.5 + 0.5 * n.y;
    vec3 ambient = mix(vec3(0.62, 0.60, 0.55), vec3(0.78, 0.84, 0.92), sky);
    vec3 base = mix(vColor, uTint.rgb, uTint.a);
    vec3 lit = base * (ambient * 0.72 + vec3(1.0, 0.96, 0.88) * sun * 0.52);
    // A touch of darkening at the foot of walls grounds the buildings.
    lit *= mix(0.86, 1.0, clamp(vHeight * 0.6, 0.0, 1.0));
    fragColor = vec4(lit * uBrightness, 1.0);
}
)";

// Returns 0 on failure, with the driver's log (cut to fit the buffer) in error and the shader
// already deleted. On success the caller owns the shader.
unsigned Compile(unsigned type, const char* source, std::string& error) {
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Orthographic view and projection in one matrix. Each row is a camera axis scaled so that the
// edge of the view lands on 1: with orthographicSize 10 and aspect 1.5, a point 15 to the right of
// the camera gets x = 1.
Mat4 ViewProjection(const CityCamera& camera, float aspect) {
    const Vec3 right = camera.Right();
    const Vec3 up = camera.Up();
    const Vec3 forward = camera.Forward();
    const Vec3 p = camera.position;
    const float halfWidth = camera.orthographicSize * aspect;
    const float halfHeight = camera.orthographicSize;
    const float nearPlane = camera.nearClipPlane;
    const float farPlane = camera.farClipPlane;
    // Equal or reversed clip planes would otherwise divide by zero or turn the depth order round.
    const float depth = farPlane - nearPlane > 1e-3f ? farPlane - nearPlane : 1.0f;
    Mat4 r;
    const Vec3 rows[3] = {right * (1.0f / halfWidth), up * (1.0f / halfHeight), forward * (2.0f / depth)};
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) = rows[row].x;
        r.At(row, 1) = rows[row].y;
        r.At(row, 2) = rows[row].z;
        // Subtracting the camera position along the same scaled axis puts the camera at the origin
        // before the depth shift below. With near 1 and far 101, a point at depth 1 gives 0.02 -
        // 0.02 - 1 = -1, and one at 101 gives 2.02 - 0.02 - 1 = 1.
        r.At(row, 3) = -(rows[row].x * p.x + rows[row].y * p.y + rows[row].z * p.z);
    }
    // View depth z (along forward) maps nearPlane..farPlane to -1..1.
    r.At(2, 3) += -2.0f * nearPlane / depth - 1.0f;
    return r;
}

}  // namespace

Renderer::~Renderer() {
    for (auto& [key, mesh] : meshes_) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    // The instance and stream buffers live outside meshes_, so the loop above does not reach them.
    // Zero means they were never created.
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    if (stream_.vertexArray != 0) {
        glDeleteBuffers(1, &stream_.vertexBuffer);
        glDeleteBuffers(1, &stream_.indexBuffer);
        glDeleteVertexArrays(1, &stream_.vertexArray);
    }
    if (program_ != 0) glDeleteProgram(program_);
}

bool Renderer::Init(std::string& error) {
    const unsigned vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (vertex == 0) return false;
    const unsigned fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (fragment == 0) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // The linked program keeps what it needs; deletion only takes effect once the shaders are no
    // longer attached, when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    // On a failed link program_ stays set, and the destructor deletes it.
    if (ok == 0) {
        error = "shader program did not link";
        return false;
    }
    // Normals and colours are taken from each triangle's last vertex (see WeldForFlatShading).
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
    viewProjectionLocation_ = glGetUniformLocation(program_, "uViewProjection");
    modelLocation_ = glGetUniformLocation(program_, "uModel");
    tintLocation_ = glGetUniformLocation(program_, "uTint");
    brightnessLocation_ = glGetUniformLocation(program_, "uBrightness");
    lightLocation_ = glGetUniformLocation(program_, "uLight");
    shadowLocation_ = glGetUniformLocation(program_, "uShadow");
    instancedLocation_ = glGetUniformLocation(program_, "uInstanced");
    glGenBuffers(1, &instanceBuffer_);
    // The fragment shader uses uLight in a dot product without normalizing it, so any other length
    // would scale the sunlight.
    const float length = std::sqrt(lightDirection_.x * lightDirection_.x + lightDirection_.y * lightDirection_.y +
                                   lightDirection_.z * lightDirection_.z);
    lightDirection_ = lightDirection_ * (1.0f / length);
    return true;
}

// Starts a frame in whichever framebuffer is bound. It sets all the state the lit draws depend on,
// so what other GL code left behind in these settings does not matter.
void Renderer::Begin(const CityCamera& camera, const WindowSize& size, ModelColor sky) {
    drawCalls_ = 0;
    triangles_ = 0;
    glViewport(0, 0, size.pixelWidth, size.pixelHeight);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // A surface at exactly the same depth as an earlier one replaces it; BeginShadows narrows this
    // to strictly nearer.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // The world is left-handed (x right, y up, z ahead); outward faces appear clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glEnable(GL_MULTISAMPLE);
    viewProjection_ = ViewProjection(camera, size.Aspect());
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, viewProjection_.m.data());
    glUniform3f(lightLocation_, lightDirection_.x, lightDirection_.y, lightDirection_.z);
    // Uniform values stay in the program between frames, so both switches are set back to plain
    // drawing here.
    glUniform1i(shadowLocation_, 0);
    glUniform1i(instancedLocation_, 0);
}

// After the first call for a key, the mesh argument is ignored: changed content shows only after
// Forget. The returned reference points into a std::map, so adding other meshes leaves it valid,
// and only erasing that key ends it.
const Renderer::GpuMesh& Renderer::Upload(std::string_view key, const Mesh& source) {
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    // Far fewer vertices to transform: the software renderer does that on this thread.
    const Mesh mesh = WeldForFlatShading(source);
    std::vector<float> vertices;
    vertices.reserve(mesh.VertexCount() * 9);
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
        const Vec3 p = mesh.positions[i];
        // Meshes may have fewer normals or colours than positions; the missing ones become an
        // upward normal and the default colour.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
        const ModelColor c = i < mesh.colors.size() ? mesh.colors[i] : ModelColor{};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
    }
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    // The vertex array records this index buffer binding, so it must be bound here and released
    // before anything else binds an index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Nine floats per vertex, 36 bytes: position at byte 0, normal at 12, colour at 24.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    return meshes_.emplace(std::string(key), gpu).first->second;
}

// Leaves the mesh's vertex array bound. Code that binds an index buffer afterwards must bind its
// own vertex array first, as Upload and DrawShadowStream do.
void Renderer::Submit(const GpuMesh& mesh, const Mat4& model, const Tint& tint, bool shadow) {
    if (mesh.indexCount == 0) return;
    glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, model.m.data());
    // The shadow branch of the shader reads neither tint nor brightness, so they keep their old
    // values.
    if (!shadow) {
        glUniform4f(tintLocation_, tint.color.r, tint.color.g, tint.color.b, tint.amount);
        glUniform1f(brightnessLocation_, tint.brightness);
    }
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += static_cast<std::size_t>(mesh.indexCount / 3);
}

// Draws one copy per placement, each moved by its own matrix and then by shared. One instance
// buffer serves all meshes, so it is refilled on every call.
void Renderer::SubmitInstances(const GpuMesh& mesh, const Mat4& shared, const std::vector<Mat4>& placements,
                               bool shadow) {
    if (mesh.indexCount == 0 || placements.empty()) return;
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each time: the driver need not wait for the previous draw to finish with it.
    const auto bytes = static_cast<GLsizeiptr>(placements.size() * sizeof(Mat4));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, placements.data());
    for (unsigned column = 0; column < 4; ++column) {
        const unsigned location = 3 + column;
        glEnableVertexAttribArray(location);
        // One matrix column per location, at byte offsets 0, 16, 32 and 48 of each 64-byte
        // placement.
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        // Advances once per copy instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, shared.m.data());
    if (!shadow) {
        glUniform4f(tintLocation_, 1.0f, 1.0f, 1.0f, 0.0f);
        glUniform1f(brightnessLocation_, 1.0f);
    }
    glUniform1i(instancedLocation_, 1);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(placements.size()));
    // Left at 1, later plain draws would multiply their vertices by a placement they do not have.
    glUniform1i(instancedLocation_, 0);
    // The mesh may also be drawn on its own; its vertex array must not keep reading placements.
    for (unsigned column = 0; column < 4; ++column) glDisableVertexAttribArray(3 + column);
    glBindVertexArray(0);
    ++drawCalls_;
    triangles_ += static_cast<std::size_t>(mesh.indexCount / 3) * placements.size();
}

void Renderer::DrawInstances(std::string_view key, const Mesh& mesh, const std::vector<Mat4>& placements) {
    SubmitInstances(Upload(key, mesh), Mat4{}, placements, false);
}

void Renderer::DrawShadowInstances(std::string_view key, const Mesh& mesh, const std::vector<Mat4>& placements) {
    // Placement comes first and flattening second, so every copy's shadow falls from where that
    // copy stands.
    SubmitInstances(Upload(key, mesh), PlanarShadow(lightDirection_, 0.06f), placements, true);
}

void Renderer::Draw(std::string_view key, const Mesh& mesh, const Mat4& model, const Tint& tint) {
    Submit(Upload(key, mesh), model, tint, false);
}

// The ranges count positions in the uploaded index buffer, which holds the welded mesh, so welding
// has to keep the triangles in their order. Bounds are not checked here.
void Renderer::DrawRanges(std::string_view key, const Mesh& mesh, const std::vector<IndexRange>& ranges) {
    const GpuMesh& gpu = Upload(key, mesh);
    if (gpu.indexCount == 0 || ranges.empty()) return;
    // Kept as members so that their storage is reused from call to call.
    rangeCounts_.clear();
    rangeStarts_.clear();
    for (const IndexRange& range : ranges) {
        // GL wants the start as a byte offset in pointer form: first = 300 becomes 1200 with
        // 4-byte indices.
        rangeCounts_.push_back(static_cast<int>(range.count));
        rangeStarts_.push_back(
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
        triangles_ += range.count / 3;
    }
    glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, Mat4{}.m.data());
    glUniform4f(tintLocation_, 1.0f, 1.0f, 1.0f, 0.0f);
    glUniform1f(brightnessLocation_, 1.0f);
    glBindVertexArray(gpu.vertexArray);
    glMultiDrawElements(GL_TRIANGLES, rangeCounts_.data(), GL_UNSIGNED_INT, rangeStarts_.data(),
                        static_cast<GLsizei>(ranges.size()));
    ++drawCalls_;
}

void Renderer::BeginShadows() {
    // Shadows share one depth: where two overlap the second fails the depth test, so the
    // ground never darkens twice.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LESS);
    // Flattening can turn a triangle's winding either way, so culling would punch holes in the
    // shadows.
    glDisable(GL_CULL_FACE);
    glUniform1i(shadowLocation_, 1);
    shadowPass_ = true;
}

// Restores the depth, cull and blend settings made in Begin, so lit draws can follow in the same
// frame.
void Renderer::EndShadows() {
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glUniform1i(shadowLocation_, 0);
    shadowPass_ = false;
}

void Renderer::DrawShadow(std::string_view key, const Mesh& mesh, const Mat4& model) {
    // The model matrix acts first, then the flattening onto y = 0.06, which keeps the shadow just
    // above ground at y = 0 so that it passes the depth test.
    Submit(Upload(key, mesh), PlanarShadow(lightDirection_, 0.06f) * model, {}, true);
}

// The positions must already be in world space, since only the flattening matrix is applied.
// Nothing is kept under a key; each call overwrites the previous contents.
void Renderer::DrawShadowStream(const Mesh& mesh) {
    if (mesh.indices.empty()) return;
    const GLsizei stride = 9 * sizeof(float);
    // Made on first use. The attribute layout refers to the buffer's name, so it stays valid when
    // the store is replaced below.
    if (stream_.vertexArray == 0) {
        glGenVertexArrays(1, &stream_.vertexArray);
        glBindVertexArray(stream_.vertexArray);
        glGenBuffers(1, &stream_.vertexBuffer);
        glGenBuffers(1, &stream_.indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, stream_.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_.indexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    }
    // Only the place counts in the shadow pass; normal and colour are filled for the layout.
    streamVertices_.clear();
    for (const Vec3& p : mesh.positions) {
        streamVertices_.insert(streamVertices_.end(), {p.x, p.y, p.z, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    }
    // Must come before the index upload: GL_ELEMENT_ARRAY_BUFFER means the index buffer of the
    // bound vertex array.
    glBindVertexArray(stream_.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vertexBuffer);
    const auto vertexBytes = static_cast<GLsizeiptr>(streamVertices_.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, streamVertices_.data());
    const auto indexBytes = static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, mesh.indices.data());
    stream_.indexCount = static_cast<int>(mesh.indices.size());
    Submit(stream_, PlanarShadow(lightDirection_, 0.06f), {}, true);
    glBindVertexArray(0);
}

// The next draw with this key uploads its mesh again. An unknown key is ignored.
void Renderer::Forget(std::string_view key) {
    auto it = meshes_.find(key);
    if (it == meshes_.end()) return;
    glDeleteBuffers(1, &it->second.vertexBuffer);
    glDeleteBuffers(1, &it->second.indexBuffer);
    glDeleteVertexArrays(1, &it->second.vertexArray);
    meshes_.erase(it);
}

}  // namespace bm::app
