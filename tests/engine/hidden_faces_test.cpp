#include "engine/hidden_faces.h"
#include "engine/asset_store.h"
#include "engine/mesh_builder.h"
#include "engine/model_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace bm {
namespace {

float Dot3(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Straight down: screen x is world x, screen y is world z.
const OrthographicView kTopDown{{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}};

// The city's angled view: pitch 35 degrees, turned 45 degrees.
OrthographicView AngledView() {
    const float pitch = 35.0f * 3.14159265f / 180.0f;
    const float yaw = 45.0f * 3.14159265f / 180.0f;
    const Vec3 forward{std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const Vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const Vec3 up{right.y * forward.z - right.z * forward.y, right.z * forward.x - right.x * forward.z,
                  right.x * forward.y - right.y * forward.x};
    return {right, up, forward};
}

// A horizontal square (two triangles) at height y.
void AddSquare(std::vector<Vec3>& positions, std::vector<std::uint32_t>& indices, float x0, float z0, float x1,
               float z1, float y) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

TEST(HiddenFacesTest, AFaceUnderANearerOneIsHiddenOnlyWhereItIsCoveredWhole) {
    struct Case {
        const char* what;
        float x0, z0, x1, z1, y;
        bool hidden;
    };
    // Under a roof spanning 0..10 at height 5, seen from above.
    const Case cases[] = {
        {"well inside the roof's outline, below it", 2.0f, 2.0f, 4.0f, 4.0f, 0.0f, true},
        {"sticking out past the roof's edge", 8.0f, 2.0f, 12.0f, 4.0f, 0.0f, false},
        {"entirely beside the roof", 12.0f, 2.0f, 14.0f, 4.0f, 0.0f, false},
        {"above the roof", 2.0f, 2.0f, 4.0f, 4.0f, 6.0f, false},
        {"laid on the roof itself", 2.0f, 2.0f, 4.0f, 4.0f, 5.0f, false},
    };
    for (const Case& c : cases) {
        std::vector<Vec3> positions;
        std::vector<std::uint32_t> indices;
        // The roof as one triangle large enough to hold the squares inside it whole.
        positions.insert(positions.end(), {{-20.0f, 5.0f, -20.0f}, {30.0f, 5.0f, -20.0f}, {-20.0f, 5.0f, 30.0f}});
        indices.insert(indices.end(), {0, 1, 2});
        AddSquare(positions, indices, c.x0, c.z0, c.x1, c.z1, c.y);
        const std::vector<bool> hidden = HiddenTriangles(positions, indices, kTopDown, 0.25f);
        ASSERT_EQ(hidden.size(), 3u) << c.what;
        EXPECT_FALSE(hidden[0]) << c.what;
        EXPECT_EQ(hidden[1], c.hidden) << c.what;
        EXPECT_EQ(hidden[2], c.hidden) << c.what;
    }
}

TEST(HiddenFacesTest, TheTwoTrianglesOfAFaceCoverTogetherAcrossTheirSharedEdge) {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    // A roof of two triangles (a fan), and under it a square lying across the roof's diagonal.
    AddSquare(positions, indices, 0.0f, 0.0f, 10.0f, 10.0f, 5.0f);
    AddSquare(positions, indices, 4.0f, 4.0f, 6.0f, 6.0f, 0.0f);
    EXPECT_EQ(HiddenTriangles(positions, indices, kTopDown, 0.25f), (std::vector<bool>{false, false, true, true}));
    // Two triangles that only look like a fan (the second is tilted) cover each on its own.
    positions[3] = {0.0f, 4.0f, 10.0f};
    const std::vector<bool> bent = HiddenTriangles(positions, indices, kTopDown, 0.25f);
    EXPECT_FALSE(bent[0]);
    EXPECT_FALSE(bent[2] && bent[3]);
}

TEST(HiddenFacesTest, FacesSeenEdgeOnAndEmptyInputAreKept) {
    std::vector<Vec3> positions{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    std::vector<std::uint32_t> indices{0, 1, 2};
    // A wall along x seen from straight above is a line on the screen.
    EXPECT_EQ(HiddenTriangles(positions, indices, kTopDown, 0.25f), std::vector<bool>{false});
    EXPECT_TRUE(HiddenTriangles({}, {}, kTopDown, 0.25f).empty());
    EXPECT_EQ(HiddenTriangles(positions, indices, kTopDown, 0.0f), std::vector<bool>{false});
}

// Whether the screen point (u, v) at depth d is covered by a triangle nearer than d.
bool CoveredNearer(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices,
                   const OrthographicView& view, float u, float v, float d, std::size_t self) {
    for (std::size_t t = 0; t * 3 < indices.size(); ++t) {
        if (t == self) continue;
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            const Vec3 w = positions[indices[t * 3 + static_cast<std::size_t>(k)]];
            p[k] = {Dot3(w, view.right), Dot3(w, view.up), Dot3(w, view.forward)};
        }
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::abs(area) < 1e-9f) continue;
        const float b1 = ((u - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (v - p[0].y)) / area;
        const float b2 = ((p[1].x - p[0].x) * (v - p[0].y) - (u - p[0].x) * (p[1].y - p[0].y)) / area;
        const float b0 = 1.0f - b1 - b2;
        if (b0 < 0.0f || b1 < 0.0f || b2 < 0.0f) continue;
        if (b0 * p[0].z + b1 * p[1].z + b2 * p[2].z < d) return true;
    }
    return false;
}

TEST(HiddenFacesTest, EveryPointOfAHiddenFaceOfARealBuildingIsBehindAnother) {
    // An apartment block and a house behind it, as the city shows them.
    AssetStore assets{BRIGHTMILL_SOURCE_ASSETS};
    ModelLibrary models{assets};
    const OrthographicView view = AngledView();
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    const auto place = [&](const std::string& model, Vec3 at) {
        const Mesh& mesh = models.MeshOf(model);
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (const Vec3& p : mesh.positions) positions.push_back({p.x + at.x, p.y + at.y, p.z + at.z});
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            // Only the faces turned towards the viewer, as the city keeps them.
            const Vec3 n = mesh.normals[mesh.indices[t + 2]];
            if (Dot3(n, view.forward) > 1e-3f) continue;
            for (std::size_t k = 0; k < 3; ++k) indices.push_back(base + mesh.indices[t + k]);
        }
    };
    place("Buildings/Apartments_5_a", {0.0f, 0.0f, 0.0f});
    place("Buildings/Suburbs_1_a", {10.0f, 0.0f, 12.0f});
    const std::vector<bool> hidden = HiddenTriangles(positions, indices, view, 0.15f);
    std::size_t hiddenCount = 0;
    for (std::size_t t = 0; t < hidden.size(); ++t) {
        if (!hidden[t]) continue;
        ++hiddenCount;
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            const Vec3 w = positions[indices[t * 3 + static_cast<std::size_t>(k)]];
            p[k] = {Dot3(w, view.right), Dot3(w, view.up), Dot3(w, view.forward)};
        }
        // Points spread over the triangle, corners and edges included.
        constexpr int kSteps = 6;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; i + j <= kSteps; ++j) {
                const float b1 = static_cast<float>(i) / kSteps;
                const float b2 = static_cast<float>(j) / kSteps;
                const float b0 = 1.0f - b1 - b2;
                const float u = b0 * p[0].x + b1 * p[1].x + b2 * p[2].x;
                const float v = b0 * p[0].y + b1 * p[1].y + b2 * p[2].y;
                const float d = b0 * p[0].z + b1 * p[1].z + b2 * p[2].z;
                ASSERT_TRUE(CoveredNearer(positions, indices, view, u, v, d, t))
                    << "triangle " << t << " is left out but shows at (" << u << ", " << v << ")";
            }
        }
    }
    // The block's far-side windows and the house's walls behind it are found.
    EXPECT_GT(hiddenCount, hidden.size() / 10);
}

}  // namespace
}  // namespace bm
