#include "app/mesh_weld.h"

#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bm::app {
namespace {

struct PositionKey {
    std::uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
    std::size_t operator()(const PositionKey& key) const {
        return (static_cast<std::size_t>(key.x) * 73856093u) ^ (static_cast<std::size_t>(key.y) * 19349663u) ^
               (static_cast<std::size_t>(key.z) * 83492791u);
    }
};

PositionKey KeyOf(Vec3 p) {
    return {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y), std::bit_cast<std::uint32_t>(p.z)};
}

bool SameFace(Vec3 n1, ModelColor c1, Vec3 n2, ModelColor c2) {
    return n1.x == n2.x && n1.y == n2.y && n1.z == n2.z && c1.r == c2.r && c1.g == c2.g && c1.b == c2.b;
}

}  // namespace

Mesh WeldForFlatShading(const Mesh& mesh) {
    Mesh out;
    out.indices.reserve(mesh.indices.size());
    // Welded vertices by position; `claimed` vertices are the last corner of some triangle, so
    // their normal and colour are fixed.
    std::unordered_map<PositionKey, std::vector<std::uint32_t>, PositionHash> byPosition;
    std::vector<bool> claimed;
    const auto normalOf = [&](std::uint32_t i) {
        return i < mesh.normals.size() ? mesh.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
    };
    const auto colorOf = [&](std::uint32_t i) { return i < mesh.colors.size() ? mesh.colors[i] : ModelColor{}; };
    const auto create = [&](Vec3 position, Vec3 normal, ModelColor color) {
        const auto id = static_cast<std::uint32_t>(out.positions.size());
        out.positions.push_back(position);
        out.normals.push_back(normal);
        out.colors.push_back(color);
        claimed.push_back(false);
        byPosition[KeyOf(position)].push_back(id);
        return id;
    };
    // Any vertex at the position will do for a corner that is not the last.
    const auto anyAt = [&](Vec3 position, Vec3 normal, ModelColor color) {
        const auto found = byPosition.find(KeyOf(position));
        if (found != byPosition.end() && !found->second.empty()) return found->second.front();
        return create(position, normal, color);
    };

    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::array<std::uint32_t, 3> corner{mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        // Flat faces: every corner of a source triangle carries the same normal and colour.
        const Vec3 normal = normalOf(corner[2]);
        const ModelColor color = colorOf(corner[2]);
        int last = -1;
        std::uint32_t lastVertex = 0;
        // First choice: a corner with a vertex that already carries this face.
        for (int c = 0; c < 3 && last < 0; ++c) {
            const auto found = byPosition.find(KeyOf(mesh.positions[corner[static_cast<std::size_t>(c)]]));
            if (found == byPosition.end()) continue;
            for (std::uint32_t id : found->second) {
                if (SameFace(out.normals[id], out.colors[id], normal, color)) {
                    last = c;
                    lastVertex = id;
                    claimed[id] = true;
                    break;
                }
            }
        }
        // Then a vertex nobody relies on yet, which takes this face's normal and colour.
        for (int c = 0; c < 3 && last < 0; ++c) {
            const auto found = byPosition.find(KeyOf(mesh.positions[corner[static_cast<std::size_t>(c)]]));
            if (found == byPosition.end()) continue;
            for (std::uint32_t id : found->second) {
                if (claimed[id]) continue;
                out.normals[id] = normal;
                out.colors[id] = color;
                claimed[id] = true;
                last = c;
                lastVertex = id;
                break;
            }
        }
        if (last < 0) {
            last = 2;
            lastVertex = create(mesh.positions[corner[2]], normal, color);
            claimed[lastVertex] = true;
        }
        // Turn the triangle so that the chosen corner comes last; the winding stays.
        const auto first = static_cast<std::size_t>((last + 1) % 3);
        const auto second = static_cast<std::size_t>((last + 2) % 3);
        out.indices.push_back(anyAt(mesh.positions[corner[first]], normal, color));
        out.indices.push_back(anyAt(mesh.positions[corner[second]], normal, color));
        out.indices.push_back(lastVertex);
    }
    return out;
}

}  // namespace bm::app
