#include "app/city_painter.h"

#include "app/game_window.h"
#include "cityview/city_camera.h"
#include "cityview/scene_data.h"
#include "engine/model_library.h"
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <cstdio>

namespace bm::app {
namespace {

Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

void AddBox(Mesh& mesh, Vec3 centreOfBase, Vec3 size, float rotationY, ModelColor color) {
    ModelPart part;
    part.shape = ModelPartShape::Box;
    part.size = size;
    part.offset = centreOfBase;
    part.rotationY = rotationY;
    part.color = color;
    AppendPart(mesh, part);
}

void AddTree(Mesh& mesh, Vec3 at, float scale, std::uint32_t seed) {
    ModelPart trunk;
    trunk.shape = ModelPartShape::Cylinder;
    trunk.sides = 6;
    trunk.size = {0.5f * scale, 1.4f * scale, 0.5f * scale};
    trunk.offset = at;
    trunk.color = {0.55f, 0.38f, 0.24f};
    AppendPart(mesh, trunk);
    ModelPart crown;
    const bool round = (seed & 1u) != 0u;
    crown.shape = round ? ModelPartShape::Cylinder : ModelPartShape::Pyramid;
    crown.sides = 7;
    crown.size = round ? Vec3{2.4f * scale, 2.2f * scale, 2.4f * scale} : Vec3{2.6f * scale, 3.4f * scale, 2.6f * scale};
    crown.offset = at + Vec3{0.0f, 1.2f * scale, 0.0f};
    crown.rotationY = static_cast<float>(seed % 90u);
    const float shade = static_cast<float>((seed >> 3) % 20u) / 100.0f;
    crown.color = {0.22f + shade * 0.5f, 0.58f + shade, 0.26f};
    AppendPart(mesh, crown);
}

// A small hash so the trees stand in the same places on every launch.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

bool NearAnyStreetOrPlot(const SceneData& layout, float x, float z) {
    for (const auto& plot : layout.plots) {
        if (std::abs(x - plot.position.x) < plot.colliderSize.x * 0.5f + 3.0f &&
            std::abs(z - plot.position.z) < plot.colliderSize.z * 0.5f + 3.0f) {
            return true;
        }
    }
    for (const auto& street : layout.streets) {
        const float dx = street.to.x - street.from.x;
        const float dz = street.to.z - street.from.z;
        const float lengthSquared = dx * dx + dz * dz;
        float t = lengthSquared > 0.0f ? ((x - street.from.x) * dx + (z - street.from.z) * dz) / lengthSquared : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float px = street.from.x + dx * t - x;
        const float pz = street.from.z + dz * t - z;
        if (px * px + pz * pz < (street.width * 0.5f + 3.5f) * (street.width * 0.5f + 3.5f)) return true;
    }
    for (const auto& runway : layout.runways) {
        const Vec3 a = runway.runwayStart.position;
        const Vec3 b = runway.runwayEnd.position;
        if (x > std::min(a.x, b.x) - 40.0f && x < std::max(a.x, b.x) + 40.0f && std::abs(z - a.z) < 60.0f) return true;
    }
    return false;
}

}  // namespace

void CityPainter::SetLayout(const SceneData* layout) {
    ground_ = Mesh{};
    ++layoutVersion_;
    renderer_.Forget(groundKey_);
    groundKey_ = "city/ground/" + std::to_string(layoutVersion_);
    plotTile_ = Mesh{};
    AddBox(plotTile_, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, {1.0f, 1.0f, 1.0f});

    Vec3 low{-200.0f, 0.0f, -200.0f};
    Vec3 high{200.0f, 0.0f, 200.0f};
    if (layout != nullptr && layout->groundMax.x > layout->groundMin.x && layout->groundMax.z > layout->groundMin.z) {
        low = layout->groundMin;
        high = layout->groundMax;
    }
    const Vec3 centre{(low.x + high.x) * 0.5f, -1.0f, (low.z + high.z) * 0.5f};
    AddBox(ground_, centre, {high.x - low.x + 8.0f, 0.98f, high.z - low.z + 8.0f}, 0.0f, palette_.grassEdge);
    AddBox(ground_, centre, {high.x - low.x, 1.0f, high.z - low.z}, 0.0f, palette_.grass);
    if (layout == nullptr) return;

    for (const auto& street : layout->streets) {
        const float dx = street.to.x - street.from.x;
        const float dz = street.to.z - street.from.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        if (length <= 0.0f || street.width <= 0.0f) continue;
        const float angle = std::atan2(dx, dz) * 180.0f / 3.14159265f;
        const Vec3 middle{(street.from.x + street.to.x) * 0.5f, 0.0f, (street.from.z + street.to.z) * 0.5f};
        AddBox(ground_, middle, {street.width + 3.0f, 0.03f, length + street.width + 3.0f}, angle, palette_.sidewalk);
        AddBox(ground_, middle + Vec3{0.0f, 0.0f, 0.0f}, {street.width, 0.045f, length + street.width}, angle, palette_.asphalt);
        // Dashed centre line.
        const float dash = 2.4f;
        const int dashes = static_cast<int>(length / (dash * 2.0f));
        for (int i = 0; i < dashes; ++i) {
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(dashes) - 0.5f;
            const Vec3 at{middle.x + dx * t, 0.0f, middle.z + dz * t};
            if (street.width >= 6.0f) AddBox(ground_, at, {0.25f, 0.055f, dash}, angle, palette_.marking);
        }
    }
    for (const auto& runway : layout->runways) {
        const Vec3 a = runway.runwayStart.position;
        const Vec3 b = runway.runwayEnd.position;
        const float length = std::abs(b.x - a.x);
        const Vec3 middle{(a.x + b.x) * 0.5f, 0.0f, (a.z + b.z) * 0.5f};
        AddBox(ground_, middle, {length + 20.0f, 0.05f, 26.0f}, 0.0f, palette_.asphalt);
        for (int i = 0; i < static_cast<int>(length / 24.0f); ++i) {
            AddBox(ground_, {std::min(a.x, b.x) + 12.0f + static_cast<float>(i) * 24.0f, 0.0f, middle.z}, {10.0f, 0.06f, 0.8f},
                   0.0f, palette_.marking);
        }
    }
    // Trees on the grass between and around the blocks.
    const float step = 9.0f;
    std::uint32_t index = 0;
    for (float x = low.x + 6.0f; x < high.x - 6.0f; x += step) {
        for (float z = low.z + 6.0f; z < high.z - 6.0f; z += step) {
            const std::uint32_t h = Hash(++index * 2654435761U);
            if (h % 100u > 34u) continue;
            const float jx = (static_cast<float>(h % 1000u) / 1000.0f - 0.5f) * step * 0.7f;
            const float jz = (static_cast<float>((h / 1000u) % 1000u) / 1000.0f - 0.5f) * step * 0.7f;
            if (NearAnyStreetOrPlot(*layout, x + jx, z + jz)) continue;
            AddTree(ground_, {x + jx, 0.0f, z + jz}, 0.9f + static_cast<float>(h % 7u) * 0.1f, h);
        }
    }
}

bool CityPainter::MeshFor(const std::string& path, const Mesh*& mesh) {
    if (broken_.contains(path)) return false;
    try {
        if (!models_.Has(path)) {
            broken_.insert(path);
            std::fprintf(stderr, "brightmill: no model file for %s\n", path.c_str());
            return false;
        }
        mesh = &models_.MeshOf(path);
        return true;
    } catch (const std::exception& error) {
        broken_.insert(path);
        std::fprintf(stderr, "brightmill: %s\n", error.what());
        return false;
    }
}

void CityPainter::PaintNode(const Node& node, Vec3 parentScale, const PlotColor& plotColor, double timeSeconds) {
    if (Skipped(node)) return;
    const Vec3 scale = Mul(parentScale, node.World().scale);
    if (plotColor) {
        if (auto color = plotColor(node); color && node.LocalBounds()) {
            const Bounds& b = *node.LocalBounds();
            const Vec3 size = b.Size();
            const Vec3 base{b.Center().x, 0.0f, b.Center().z};
            Tint tint{*color, 1.0f, 1.0f};
            if (*color == palette_.plotEmergency) {
                tint.brightness = 0.85f + 0.15f * static_cast<float>(std::sin(timeSeconds * 6.0));
            }
            // Kerb, then the paved tile a little inside it.
            const Mat4 at = Compose(node.WorldPosition(), node.WorldRotation(), {1.0f, 1.0f, 1.0f});
            renderer_.Draw("city/plot", plotTile_,
                           at * Compose(base, {}, {size.x * scale.x, 0.07f, size.z * scale.z}),
                           Tint{palette_.sidewalk, 1.0f, 0.97f});
            renderer_.Draw("city/plot", plotTile_,
                           at * Compose(base, {}, {std::max(size.x * scale.x - 1.2f, 0.2f), 0.09f,
                                                    std::max(size.z * scale.z - 1.2f, 0.2f)}),
                           tint);
        }
    }
    if (!node.Model().empty()) {
        const Mesh* mesh = nullptr;
        if (MeshFor(node.Model(), mesh)) {
            renderer_.Draw(node.Model(), *mesh, Compose(node.WorldPosition(), node.WorldRotation(), scale));
        }
    }
    for (const auto& child : node.Children()) PaintNode(*child, scale, plotColor, timeSeconds);
}

void CityPainter::PaintShadows(const Node& node, Vec3 parentScale) {
    if (Skipped(node)) return;
    const Vec3 scale = Mul(parentScale, node.World().scale);
    if (!node.Model().empty()) {
        const Mesh* mesh = nullptr;
        if (MeshFor(node.Model(), mesh)) {
            renderer_.DrawShadow(node.Model(), *mesh, Compose(node.WorldPosition(), node.WorldRotation(), scale));
        }
    }
    for (const auto& child : node.Children()) PaintShadows(*child, scale);
}

void CityPainter::Paint(const Node& root, const CityCamera& camera, const WindowSize& size, const PlotColor& plotColor,
                        double timeSeconds, const Node* skip) {
    skip_ = skip;
    renderer_.Begin(camera, size, palette_.sky);
    if (ground_.indices.empty()) SetLayout(nullptr);
    renderer_.Draw(groundKey_, ground_, Mat4{});
    const std::size_t t0 = renderer_.Triangles();
    PaintNode(root, {1.0f, 1.0f, 1.0f}, plotColor, timeSeconds);
    const std::size_t t1 = renderer_.Triangles();
    renderer_.BeginShadows();
    PaintShadows(root, {1.0f, 1.0f, 1.0f});
    renderer_.EndShadows();
    static int devCount = 0;
    if (++devCount == 100) std::fprintf(stderr, "DEV ground %zu nodes %zu shadows %zu\n", t0, t1 - t0, renderer_.Triangles() - t1);
}

}  // namespace bm::app
