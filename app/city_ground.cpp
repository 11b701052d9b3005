/*
 * Builds the ground of a city as meshes cut into square chunks, plus a list of painted lines that
 * is meshed apart. Build sizes a grid around the grass and any runway, then drops every box and
 * tree into the chunk that holds its middle, and finally throws out empty chunks and gives the
 * rest their bounds and keys. MeshMarkings can run after that, since it reuses the grid's origin
 * and size but not the chunks themselves. Surfaces lying on one another are told apart by small
 * height steps, from the grass at 0 up to the plot tiles at 0.09.
 */
#include "app/city_ground.h"

#include "app/city_painter.h"
#include "cityview/city_camera.h"
#include "cityview/scene_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace bm::app {
namespace {

// The seed decides the look: its lowest bit picks a round or pointed crown, and other parts of it
// the crown's turn and shade of green. The crown starts at 1.2 * scale while the trunk is 1.4 *
// scale tall, so the two overlap without a gap.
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
    crown.size =
        round ? Vec3{2.4f * scale, 2.2f * scale, 2.4f * scale} : Vec3{2.6f * scale, 3.4f * scale, 2.6f * scale};
    crown.offset = at + Vec3{0.0f, 1.2f * scale, 0.0f};
    crown.rotationY = static_cast<float>(seed % 90u);
    const float shade = static_cast<float>((seed >> 3) % 20u) / 100.0f;
    crown.color = {0.22f + shade * 0.5f, 0.58f + shade, 0.26f};
    AppendPart(mesh, crown);
}

// A small hash so the trees stand in the same places on every launch.
std::uint32_t Hash(std::uint32_t x) {
    // Every step can be undone (a shift folded in, an odd multiplier), so different inputs give
    // different results. Zero stays zero, which is why Build counts from 1.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Tells whether a tree at (x, z) would stand on or too close to something built. Plots are tested
// as upright rectangles grown by 3 units, streets by distance to their centre line, runways as a
// broad box.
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
        // The nearest point of the street's centre line, as a fraction of its length. Clamping
        // makes the ends count as round caps, and a street of no length is measured from its start
        // instead of dividing by zero.
        float t = lengthSquared > 0.0f ? ((x - street.from.x) * dx + (z - street.from.z) * dz) / lengthSquared : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float px = street.from.x + dx * t - x;
        const float pz = street.from.z + dz * t - z;
        if (px * px + pz * pz < (street.width * 0.5f + 3.5f) * (street.width * 0.5f + 3.5f)) return true;
    }
    for (const auto& runway : layout.runways) {
        const Vec3 a = runway.runwayStart.position;
        const Vec3 b = runway.runwayEnd.position;
        // Takes the runway to run along x, as Build does when it lays it, so the start's z stands
        // for the whole strip.
        if (x > std::min(a.x, b.x) - 40.0f && x < std::max(a.x, b.x) + 40.0f && std::abs(z - a.z) < 60.0f) return true;
    }
    return false;
}

// A mesh without vertices would come out inside out (min above max), so callers remove empty
// chunks first.
Bounds BoundsOf(const Mesh& mesh) {
    constexpr float kMax = std::numeric_limits<float>::max();
    Bounds bounds{{kMax, kMax, kMax}, {-kMax, -kMax, -kMax}};
    for (const Vec3& p : mesh.positions) {
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
    }
    return bounds;
}

}  // namespace

void AddGroundBox(Mesh& mesh, Vec3 centreOfBase, Vec3 size, float rotationY, ModelColor color) {
    ModelPart part;
    part.shape = ModelPartShape::Box;
    part.size = size;
    part.offset = centreOfBase;
    part.rotationY = rotationY;
    part.color = color;
    AppendPart(mesh, part);
}

// Row by row index of the grid square holding the point, not counting the grass chunk. Points
// beyond the grid are clamped to its border squares. With low_.x at -200, x = 0 gives 200 / 64 =
// 3.125, so column 3.
std::size_t CityGround::ChunkIndex(float x, float z) const {
    const int column = std::clamp(static_cast<int>((x - low_.x) / kChunkSize), 0, columns_ - 1);
    const int row = std::clamp(static_cast<int>((z - low_.z) / kChunkSize), 0, rows_ - 1);
    return static_cast<std::size_t>(row * columns_ + column);
}

// Valid just while Build fills the grid: once the empty chunks are erased, the positions in
// chunks_ no longer match ChunkIndex.
Mesh& CityGround::ChunkAt(float x, float z) {
    // Chunk 0 is the grass under everything; the grid follows.
    return chunks_[1 + ChunkIndex(x, z)].mesh;
}

std::vector<GroundChunk> CityGround::MeshMarkings(Vec3 right, Vec3 up, float pixelsPerUnit, const CityPalette& palette,
                                                  const std::string& keyPrefix) const {
    // Two triangles a marking: a few large areas, so the markings cost few draw calls.
    constexpr int kAreaChunks = 3;
    // Rounded up so that a partial area at the edge counts too: 7 columns give 3 areas.
    const int areaColumns = (columns_ + kAreaChunks - 1) / kAreaChunks;
    const int areaRows = (rows_ + kAreaChunks - 1) / kAreaChunks;
    std::vector<GroundChunk> chunks(static_cast<std::size_t>(areaColumns * areaRows));
    const auto screenPixels = [&](Vec3 direction) {
        const float x = Dot(direction, right);
        const float y = Dot(direction, up);
        return std::sqrt(x * x + y * y) * pixelsPerUnit;
    };
    constexpr float kDegrees = 3.14159265f / 180.0f;
    for (const GroundMarking& marking : markings_) {
        const float a = marking.angle * kDegrees;
        // Angle 0 points along +z, matching the atan2(dx, dz) Build uses for streets.
        const Vec3 along{std::sin(a), 0.0f, std::cos(a)};
        const Vec3 across{std::cos(a), 0.0f, -std::sin(a)};
        // Pixels per world unit across and along the marking on screen.
        const float acrossScale = std::max(screenPixels(across), 1e-4f);
        // The floor avoids a division by zero for a direction seen end-on.
        const float alongScale = std::max(screenPixels(along), 1e-4f);
        // At 4 pixels a unit seen from straight above, a dash 0.25 wide grows to 1.5 / 4 = 0.375
        // and keeps 0.25 / 0.375 = 0.67 of its colour. At 2 pixels a unit it would keep 0.33,
        // which is raised to 0.45.
        const float width = std::max(marking.width, kMinMarkingPixels / acrossScale);
        const float length = std::max(marking.length, kMinMarkingPixels / alongScale);
        // As much paint as the marking itself would put on screen, but never too faint to see.
        const float strength =
            std::clamp((marking.width * marking.length) / (width * length), kMinMarkingStrength, 1.0f);
        const ModelColor color{palette.asphalt.r + (palette.marking.r - palette.asphalt.r) * strength,
                               palette.asphalt.g + (palette.marking.g - palette.asphalt.g) * strength,
                               palette.asphalt.b + (palette.marking.b - palette.asphalt.b) * strength};
        // Only the top face shows: a flat rectangle, clockwise seen from above.
        const std::size_t chunk = ChunkIndex(marking.centre.x, marking.centre.z);
        // Splits the chunk index back into column and row before grouping them by three.
        const auto column = static_cast<int>(chunk % static_cast<std::size_t>(columns_)) / kAreaChunks;
        const auto row = static_cast<int>(chunk / static_cast<std::size_t>(columns_)) / kAreaChunks;
        Mesh& mesh = chunks[static_cast<std::size_t>(row * areaColumns + column)].mesh;
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        const Vec3 halfAlong = along * (length * 0.5f);
        const Vec3 halfAcross = across * (width * 0.5f);
        const Vec3 centre{marking.centre.x, marking.height, marking.centre.z};
        for (const Vec3 corner : {centre - halfAcross - halfAlong, centre - halfAcross + halfAlong,
                                  centre + halfAcross + halfAlong, centre + halfAcross - halfAlong}) {
            mesh.positions.push_back(corner);
            mesh.normals.push_back({0.0f, 1.0f, 0.0f});
            mesh.colors.push_back(color);
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Before the numbering, so the keys run without gaps and BoundsOf gets no empty mesh.
    std::erase_if(chunks, [](const GroundChunk& chunk) { return chunk.mesh.indices.empty(); });
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        chunks[i].bounds = BoundsOf(chunks[i].mesh);
        chunks[i].key = keyPrefix + "/" + std::to_string(i);
    }
    return chunks;
}

// Starts afresh each time. With no layout, or one whose ground has no area, the grass is a 400 by
// 400 square around the origin; a null layout adds nothing on top of it.
void CityGround::Build(const SceneData* layout, const CityPalette& palette, int version) {
    version_ = version;
    Vec3 low{-200.0f, 0.0f, -200.0f};
    Vec3 high{200.0f, 0.0f, 200.0f};
    if (layout != nullptr && layout->groundMax.x > layout->groundMin.x && layout->groundMax.z > layout->groundMin.z) {
        low = layout->groundMin;
        high = layout->groundMax;
    }
    // The runway may lie beyond the grass; the grid covers it too.
    Vec3 gridLow = low;
    Vec3 gridHigh = high;
    if (layout != nullptr) {
        for (const auto& runway : layout->runways) {
            for (const Vec3 p : {runway.runwayStart.position, runway.runwayEnd.position}) {
                gridLow = {std::min(gridLow.x, p.x - 40.0f), 0.0f, std::min(gridLow.z, p.z - 40.0f)};
                gridHigh = {std::max(gridHigh.x, p.x + 40.0f), 0.0f, std::max(gridHigh.z, p.z + 40.0f)};
            }
        }
    }
    low_ = gridLow;
    columns_ = std::max(1, static_cast<int>(std::ceil((gridHigh.x - gridLow.x) / kChunkSize)));
    rows_ = std::max(1, static_cast<int>(std::ceil((gridHigh.z - gridLow.z) / kChunkSize)));
    // One chunk for the grass and one per grid square. The vector keeps this size until the end,
    // so references into it hold while boxes are added.
    chunks_.assign(static_cast<std::size_t>(1 + columns_ * rows_), GroundChunk{});
    markings_.clear();

    Mesh& base = chunks_.front().mesh;
    const Vec3 centre{(low.x + high.x) * 0.5f, -1.0f, (low.z + high.z) * 0.5f};
    // The rim reaches 4 units past the grass on every side, and its top lies at -0.02 so that the
    // grass at 0 covers it.
    AddGroundBox(base, centre, {high.x - low.x + 8.0f, 0.98f, high.z - low.z + 8.0f}, 0.0f, palette.grassEdge);
    AddGroundBox(base, centre, {high.x - low.x, 1.0f, high.z - low.z}, 0.0f, palette.grass);

    if (layout != nullptr) {
        for (const auto& street : layout->streets) {
            const float dx = street.to.x - street.from.x;
            const float dz = street.to.z - street.from.z;
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length <= 0.0f || street.width <= 0.0f) continue;
            const float angle = std::atan2(dx, dz) * 180.0f / 3.14159265f;
            const Vec3 middle{(street.from.x + street.to.x) * 0.5f, 0.0f, (street.from.z + street.to.z) * 0.5f};
            Mesh& chunk = ChunkAt(middle.x, middle.z);
            // Both boxes run half a street's width past each end, so streets meeting at a corner
            // fill it. A long street goes whole into the chunk of its middle; the bounds are taken
            // from the vertices, so they still cover it.
            AddGroundBox(chunk, middle, {street.width + 3.0f, 0.03f, length + street.width + 3.0f}, angle,
                         palette.sidewalk);
            AddGroundBox(chunk, middle, {street.width, 0.045f, length + street.width}, angle, palette.asphalt);
            // Dashed centre line.
            const float dash = 2.4f;
            // A dash and its gap take 4.8 units: a street of 24 gets 5 dashes, at t = -0.4, -0.2,
            // 0, 0.2 and 0.4. Shorter than 4.8 gives none, and the division by dashes is not
            // reached.
            const int dashes = static_cast<int>(length / (dash * 2.0f));
            for (int i = 0; i < dashes && street.width >= 6.0f; ++i) {
                const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(dashes) - 0.5f;
                markings_.push_back({{middle.x + dx * t, 0.0f, middle.z + dz * t}, 0.25f, dash, angle, 0.055f});
            }
        }
        for (const auto& runway : layout->runways) {
            const Vec3 a = runway.runwayStart.position;
            const Vec3 b = runway.runwayEnd.position;
            const float length = std::abs(b.x - a.x);
            const Vec3 middle{(a.x + b.x) * 0.5f, 0.0f, (a.z + b.z) * 0.5f};
            AddGroundBox(ChunkAt(middle.x, middle.z), middle, {length + 20.0f, 0.05f, 26.0f}, 0.0f, palette.asphalt);
            for (int i = 0; i < static_cast<int>(length / 24.0f); ++i) {
                const Vec3 at{std::min(a.x, b.x) + 12.0f + static_cast<float>(i) * 24.0f, 0.0f, middle.z};
                // At angle 0 the width lies along x, so this bar is 10 long down the runway and
                // 0.8 across.
                markings_.push_back({at, 10.0f, 0.8f, 0.0f, 0.06f});
            }
        }
        // Plots in their normal marking: the kerb, then the paved tile a little inside it. A
        // marked plot is painted over (CityPainter).
        const ModelColor kerb{palette.sidewalk.r * 0.97f, palette.sidewalk.g * 0.97f, palette.sidewalk.b * 0.97f};
        for (const auto& plot : layout->plots) {
            const Vec3 at{plot.position.x, 0.0f, plot.position.z};
            Mesh& chunk = ChunkAt(at.x, at.z);
            AddGroundBox(chunk, at, {plot.colliderSize.x, 0.07f, plot.colliderSize.z}, 0.0f, kerb);
            AddGroundBox(
                chunk, at,
                {std::max(plot.colliderSize.x - 1.2f, 0.2f), 0.09f, std::max(plot.colliderSize.z - 1.2f, 0.2f)}, 0.0f,
                palette.plotNormal);
        }
        // Trees on the grass between and around the blocks.
        const float step = 9.0f;
        std::uint32_t index = 0;
        for (float x = low.x + 6.0f; x < high.x - 6.0f; x += step) {
            for (float z = low.z + 6.0f; z < high.z - 6.0f; z += step) {
                // The index advances for skipped spots too, so moving a street leaves the trees
                // elsewhere as they were.
                const std::uint32_t h = Hash(++index * 2654435761U);
                // Remainders 0 to 34 pass, about 35 spots in 100.
                if (h % 100u > 34u) continue;
                // Shifts a tree by up to 3.15 units either way; the 6 unit border keeps it at
                // least 2.85 inside the grass.
                const float jx = (static_cast<float>(h % 1000u) / 1000.0f - 0.5f) * step * 0.7f;
                const float jz = (static_cast<float>((h / 1000u) % 1000u) / 1000.0f - 0.5f) * step * 0.7f;
                if (NearAnyStreetOrPlot(*layout, x + jx, z + jz)) continue;
                AddTree(ChunkAt(x + jx, z + jz), {x + jx, 0.0f, z + jz}, 0.9f + static_cast<float>(h % 7u) * 0.1f, h);
            }
        }
    }
    // The grass is not empty, so it stays first. Later chunks move up, and their keys follow the
    // new positions.
    std::erase_if(chunks_, [](const GroundChunk& chunk) { return chunk.mesh.indices.empty(); });
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        chunks_[i].bounds = BoundsOf(chunks_[i].mesh);
        chunks_[i].key = "city/ground/" + std::to_string(version_) + "/" + std::to_string(i);
    }
}

// Counts the ground chunks alone; the markings are not in it.
std::size_t CityGround::Triangles() const {
    std::size_t triangles = 0;
    for (const GroundChunk& chunk : chunks_) triangles += chunk.mesh.TriangleCount();
    return triangles;
}

}  // namespace bm::app
