/*
 * Draws the city for one frame and avoids as much repeated work as it can. Paint first tries to
 * show the last picture again, then to restore a picture of the still city and draw just the
 * moving layer, and otherwise paints everything. The walks PaintNode and PaintShadows mostly don't
 * draw at once: they fill lists of still pieces, batches of moving models and a stream of car
 * shadows, which the Draw methods then merge, draw or clear. SetView and detailBucket_ must be set
 * before the walks, because culling and the cached reduced meshes depend on them. Those lists hold
 * pointers into the caches, so cached meshes must stay where they are until the frame is drawn.
 */
#include "app/city_painter.h"

#include "app/game_window.h"
#include "cityview/city_camera.h"
#include "cityview/scene_data.h"
#include "cityview/scene_ray_cast.h"
#include "cityview/traffic/vehicle_ai.h"
#include "engine/hidden_faces.h"
#include "engine/model_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <utility>

namespace bm::app {
namespace {

Vec3 Mul(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// Pieces lying just beyond the edge still cast shadows into view or stick into it.
constexpr float kViewMargin = 4.0f;
// Marked plots are painted a hair above the ground's own tile.
constexpr float kMarkedTileHeight = 0.095f;
// FNV-1a over the bytes of a value.
template <class T>
void Mix(std::uint64_t& hash, const T& value) {
    // Takes the raw bytes of the object, so a pointer counts by its address and not by what it
    // points to.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

}  // namespace

// Finds the 64 by 64 cell holding the position, or adds one. The map stores indexes, because the
// vector may move its cells as it grows; for the same reason the returned reference is good just
// until the next call on that vector. The generation in the key tells a new merge from an earlier
// one.
CityPainter::StaticCell& CityPainter::CellAt(std::vector<StaticCell>& cells,
                                             std::map<std::pair<int, int>, std::size_t>& cellOf, Vec3 position,
                                             const char* prefix, std::uint64_t generation) {
    constexpr float kCellSize = 64.0f;
    // Floor and not a plain cast, which would put -1 and 1 in the same cell 0.
    const std::pair<int, int> at{static_cast<int>(std::floor(position.x / kCellSize)),
                                 static_cast<int>(std::floor(position.z / kCellSize))};
    auto [it, added] = cellOf.try_emplace(at, cells.size());
    if (added) {
        StaticCell cell;
        cell.key = prefix + std::to_string(generation) + "/" + std::to_string(at.first) + "," + std::to_string(at.second);
        // Starts as a single point; the callers widen it with every vertex they add.
        cell.bounds = {position, position};
        cells.push_back(std::move(cell));
    }
    return cells[it->second];
}

// The old chunks must be forgotten before Build replaces them, as their keys go with them. The
// raised version enters the ground and marking keys and Signature, so pictures kept of the old
// layout no longer match. A null layout gives plain grass.
void CityPainter::SetLayout(const SceneData* layout) {
    for (const GroundChunk& chunk : ground_.Chunks()) renderer_.Forget(chunk.key);
    ground_.Build(layout, palette_, ++layoutVersion_);
    hasLayout_ = true;
    plotTile_ = Mesh{};
    // A white unit box: PaintNode scales it to the plot and tints it, so one mesh serves every
    // marked plot.
    AddGroundBox(plotTile_, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, {1.0f, 1.0f, 1.0f});
}

// Sets mesh and returns true, or returns false and leaves mesh alone. A path that failed once is
// remembered, so it is reported a single time and not tried again on every frame. The mesh belongs
// to the model library.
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

void CityPainter::SetView(const CityCamera& camera, const WindowSize& size) {
    // An orthographic view is a box: half its height is the camera's size, and the width follows
    // from the window's aspect. InView and the reduced meshes read these fields.
    view_.position = camera.position;
    view_.right = camera.Right();
    view_.up = camera.Up();
    view_.forward = camera.Forward();
    view_.halfHeight = camera.orthographicSize;
    view_.halfWidth = camera.orthographicSize * size.Aspect();
}

// Compares the box with the view along the screen's two axes; depth is not looked at. It may let
// through a box just outside, but does not drop one that reaches into the view.
bool CityPainter::InView(const Bounds& box) const {
    const Vec3 centre = box.Center();
    const Vec3 half = box.Size() * 0.5f;
    const Vec3 offset = centre - view_.position;
    const auto reach = [&](Vec3 axis) {
        // How far the box extends along an axis from its centre. Half sizes of 2, 3 and 2 on the
        // axis (0.7, 0, 0.7) reach 1.4 + 1.4 = 2.8, and the margin makes it 6.8.
        return std::abs(axis.x) * half.x + std::abs(axis.y) * half.y + std::abs(axis.z) * half.z + kViewMargin;
    };
    return std::abs(Dot(offset, view_.right)) <= view_.halfWidth + reach(view_.right) &&
           std::abs(Dot(offset, view_.up)) <= view_.halfHeight + reach(view_.up);
}

// Returns the mesh without the triangles that face away from the view and, for unscaled models,
// those too thin to see. Results are cached by model, rotation, view direction and zoom step.
// cachedKey receives the full key, which the caller also hands to the renderer. staticPieces_
// keeps the returned address and DrawStaticCity hashes it, so an entry must not move.
const Mesh& CityPainter::FrontFaces(const std::string& key, const Mesh& mesh, Quat rotation, std::string& cachedKey,
                                    bool unscaled) {
    char facing[160];
    const auto q = [](float value) { return static_cast<int>(std::lround(value * 1000.0f)); };
    // A scaled model gets no thinness test, so one fixed number stands in for the zoom and its
    // entry serves at all of them.
    const int detail = unscaled ? detailBucket_ : -1000;
    std::snprintf(facing, sizeof(facing), "|front|%d,%d,%d,%d|%d,%d,%d|%d", q(rotation.x), q(rotation.y), q(rotation.z),
                  q(rotation.w), q(view_.forward.x), q(view_.forward.y), q(view_.forward.z), detail);
    cachedKey = key + facing;
    if (auto found = frontFaces_.find(cachedKey); found != frontFaces_.end()) return found->second;
    Mesh front;
    // All vertices are copied, so the old indices stay valid; just the triangle list gets shorter.
    front.positions = mesh.positions;
    front.normals = mesh.normals;
    front.colors = mesh.colors;
    // Pixels per world unit at the bucket's lower end: faces narrower than about a pixel on
    // screen (the sides of window frames when the city is seen whole) are left out.
    const float pixels = unscaled ? std::exp2(static_cast<float>(detailBucket_) / 4.0f) : 0.0f;
    const auto onScreen = [&](std::uint32_t index) {
        const Vec3 p = rotation.Rotate(mesh.positions[index]);
        return Vec2{Dot(p, view_.right) * pixels, Dot(p, view_.up) * pixels};
    };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t last = mesh.indices[t + 2];
        // The last corner's normal stands for the whole face. A vertex without a normal counts as
        // facing up.
        const Vec3 normal = last < mesh.normals.size() ? rotation.Rotate(mesh.normals[last]) : Vec3{0.0f, 1.0f, 0.0f};
        // A small allowance keeps faces seen edge-on (walls in the top-down view).
        if (Dot(normal, view_.forward) > 1e-3f) continue;
        if (pixels > 0.0f) {
            const Vec2 a = onScreen(mesh.indices[t]);
            const Vec2 b = onScreen(mesh.indices[t + 1]);
            const Vec2 c = onScreen(last);
            const Vec2 ab = b - a;
            const Vec2 ac = c - a;
            const Vec2 bc = c - b;
            // Twice the area over the longest side is the height over that side. Sides of 3, 4 and
            // 5 pixels give 12 / 5 = 2.4 pixels. A triangle with no extent on screen skips the
            // division and is kept.
            const float twiceArea = std::abs(ab.x * ac.y - ab.y * ac.x);
            const float longest =
                std::sqrt(std::max({ab.x * ab.x + ab.y * ab.y, ac.x * ac.x + ac.y * ac.y, bc.x * bc.x + bc.y * bc.y}));
            // The triangle's height over its longest side: how wide it is at its widest.
            if (longest > 0.0f && twiceArea / longest < kMinFacePixels) continue;
        }
        front.indices.insert(front.indices.end(), {mesh.indices[t], mesh.indices[t + 1], last});
    }
    return frontFaces_.emplace(cachedKey, std::move(front)).first->second;
}

// Builds a reduced mesh from a model's parts, in the model's own space. With small set it is a car
// and its wheels in one mesh, fitted to a heading sector, the zoom step and the view direction.
// Without it the mesh drops just undersides and faces buried in other parts, which holds for any
// turn about y, so its key is the model alone.
const Mesh& CityPainter::Trimmed(const Node& node, bool small, std::string& key) {
    // Seen small, a car's heading picks one of kHeadingSectors meshes, each without the faces
    // turned away from the view at every heading of its sector.
    int sector = 0;
    if (small) {
        const Vec3 ahead = node.WorldRotation().Rotate({0.0f, 0.0f, 1.0f});
        const float degrees = std::atan2(ahead.x, ahead.z) * 57.2957795f;
        // atan2 gives -180 to 180 degrees, so the remainder can be negative; adding the number of
        // sectors brings a heading one sector left of zero to the last sector.
        sector = static_cast<int>(std::lround(degrees / (360.0f / kHeadingSectors))) % kHeadingSectors;
        if (sector < 0) sector += kHeadingSectors;
    }
    if (small) {
        char view[96];
        const auto q = [](float value) { return static_cast<int>(std::lround(value * 1000.0f)); };
        std::snprintf(view, sizeof(view), "/%d/%d/%d,%d,%d", detailBucket_, sector, q(view_.forward.x),
                      q(view_.forward.y), q(view_.forward.z));
        key = "small/" + node.Model() + view;
    } else {
        key = "trimmed/" + node.Model();
    }
    if (auto found = trimmed_.find(key); found != trimmed_.end()) return found->second;
    // A copy, so that adding the wheels leaves the library's model as it is.
    std::vector<ModelPart> parts = models_.Get(node.Model()).parts;
    // The wheels where they stand, straight ahead (every car of a model has them at the same places).
    for (const auto& child : node.Children()) {
        if (!small) break;
        if (child->Model().empty() || !child->HasTag(kMovingModelTag) || !models_.Has(child->Model())) continue;
        for (ModelPart part : models_.Get(child->Model()).parts) {
            // Just the child's position is added, not its rotation: the wheels are frozen straight
            // ahead.
            part.offset = part.offset + child->World().position;
            parts.push_back(part);
        }
    }
    const float pixels = std::exp2(static_cast<float>(detailBucket_) / 4.0f);
    // Axis-aligned boxes, for the faces inside them.
    std::vector<Bounds> boxes;
    for (const ModelPart& part : parts) {
        const bool square = part.shape == ModelPartShape::Box && part.rotationX == 0.0f &&
                            std::fmod(std::abs(part.rotationY), 90.0f) == 0.0f;
        // Parts that are not square to the axes get an inside-out box. It keeps boxes and parts in
        // step by index, and the strict test of a triangle's middle can't pass in it, so such a
        // part hides nothing.
        boxes.push_back(square ? PartBounds(part) : Bounds{{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}});
    }
    // The headings of the sector, and a little beyond: a car turns between two frames.
    constexpr int kHeadings = 9;
    constexpr float kSectorDegrees = 360.0f / kHeadingSectors;
    Quat headings[kHeadings];
    for (int h = 0; h < kHeadings; ++h) {
        // Nine headings spread evenly from half a sector plus 5 degrees on one side to the same on
        // the other.
        const float spread = (kSectorDegrees + 10.0f) * (static_cast<float>(h) / (kHeadings - 1) - 0.5f);
        headings[h] = Quat::FromEulerDegrees({0.0f, static_cast<float>(sector) * kSectorDegrees + spread, 0.0f});
    }
    Mesh kept;
    Mesh piece;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        piece = Mesh{};
        AppendPart(piece, parts[i]);
        for (std::size_t t = 0; t + 2 < piece.indices.size(); t += 3) {
            const std::uint32_t corner[3] = {piece.indices[t], piece.indices[t + 1], piece.indices[t + 2]};
            const Vec3 normal = piece.normals[corner[2]];
            // The camera looks down at the city: the undersides never show.
            if (normal.y < -0.7f) continue;
            const Vec3 a = piece.positions[corner[0]];
            const Vec3 b = piece.positions[corner[1]];
            const Vec3 c = piece.positions[corner[2]];
            const Vec3 centre = (a + b + c) * (1.0f / 3.0f);
            // Inside another box: every corner in it or less than a quarter pixel out of it (a hub
            // standing out of its tyre by a hair), the middle strictly in it (a face lying on the
            // box's side would still show).
            const float slack = small ? 0.25f / pixels : 1e-3f;
            bool inside = false;
            for (std::size_t j = 0; j < boxes.size() && !inside; ++j) {
                const Bounds& box = boxes[j];
                constexpr float e = 1e-3f;
                const auto within = [&](Vec3 p, float margin) {
                    return p.x >= box.min.x + margin && p.x <= box.max.x - margin && p.y >= box.min.y + margin &&
                           p.y <= box.max.y - margin && p.z >= box.min.z + margin && p.z <= box.max.z - margin;
                };
                inside = j != i && within(a, -slack) && within(b, -slack) && within(c, -slack) && within(centre, e);
            }
            if (inside) continue;
            // Without small, both values start out passing, so the loop below ends at once and
            // neither facing nor size drops a triangle.
            float widest = small ? 0.0f : kMinFacePixels;
            bool facing = !small;
            for (const Quat& heading : headings) {
                if (!small) break;
                // A car tilts a little on its springs: faces nearly edge-on count as facing.
                facing = facing || Dot(heading.Rotate(normal), view_.forward) < 0.1f;
                const auto onScreen = [&](Vec3 p) {
                    const Vec3 turned = heading.Rotate(p);
                    return Vec2{Dot(turned, view_.right) * pixels, Dot(turned, view_.up) * pixels};
                };
                const Vec2 sa = onScreen(a);
                const Vec2 ab = onScreen(b) - sa;
                const Vec2 ac = onScreen(c) - sa;
                const Vec2 bc = ac - ab;
                const float longest = std::sqrt(
                    std::max({ab.x * ab.x + ab.y * ab.y, ac.x * ac.x + ac.y * ac.y, bc.x * bc.x + bc.y * bc.y}));
                if (longest > 0.0f) widest = std::max(widest, std::abs(ab.x * ac.y - ab.y * ac.x) / longest);
            }
            if (!facing || widest < kMinFacePixels) continue;
            // Kept triangles get their own three vertices, so those of dropped ones don't stay in
            // the mesh.
            const auto base = static_cast<std::uint32_t>(kept.positions.size());
            for (const std::uint32_t index : corner) {
                kept.positions.push_back(piece.positions[index]);
                kept.normals.push_back(piece.normals[index]);
                kept.colors.push_back(piece.colors[index]);
            }
            kept.indices.insert(kept.indices.end(), {base, base + 1, base + 2});
        }
    }
    return trimmed_.emplace(key, std::move(kept)).first->second;
}

// Walks the tree and draws or queues what belongs to the current layer. Scale is multiplied down
// from parent to child. A skipped node takes its whole subtree with it, while a node of another
// layer is passed over and its children are still visited. With folded set, the node's model is
// already part of its parent's mesh and is not drawn again.
void CityPainter::PaintNode(const Node& node, Vec3 parentScale, const PlotColor& plotColor, double timeSeconds,
                            bool folded) {
    if (Skipped(node)) return;
    const Vec3 scale = Mul(parentScale, node.World().scale);
    if (!InLayer(node)) {
        for (const auto& child : node.Children()) PaintNode(*child, scale, plotColor, timeSeconds);
        return;
    }
    bool foldsChildren = false;
    if (plotColor && node.LocalBounds()) {
        // The ground holds every plot in its normal marking; others are painted over it.
        if (auto color = plotColor(node); color && !(*color == palette_.plotNormal)) {
            const Bounds& b = *node.LocalBounds();
            const Vec3 size = b.Size();
            Tint tint{*color, 1.0f, 1.0f};
            if (*color == palette_.plotEmergency) {
                // Swings between 0.7 and 1.0, once in about 1.05 seconds (2 pi / 6).
                tint.brightness = 0.85f + 0.15f * static_cast<float>(std::sin(timeSeconds * 6.0));
            }
            const Mat4 at =
                Compose(node.WorldPosition() + Vec3{b.Center().x, 0.0f, b.Center().z}, {}, {1.0f, 1.0f, 1.0f});
            // Takes 1.2 off width and depth, as CityGround::Build does, so the kerb stays visible
            // around the painted tile. At 0.095 its top clears the ground's tile at 0.09.
            renderer_.Draw("city/plot", plotTile_,
                           at * Compose({}, {},
                                        {std::max(size.x * scale.x - 1.2f, 0.2f), kMarkedTileHeight,
                                         std::max(size.z * scale.z - 1.2f, 0.2f)}),
                           tint);
        }
    }
    if (!node.Model().empty() && !folded) {
        // Thin faces are measured at the model's own size, so the reductions by pixels apply just
        // when the scale is 1.
        const bool unscaled =
            std::abs(scale.x - 1.0f) < 1e-3f && std::abs(scale.y - 1.0f) < 1e-3f && std::abs(scale.z - 1.0f) < 1e-3f;
        const Mesh* mesh = nullptr;
        const bool moving = node.HasTag(kMovingModelTag);
        if (unscaled && !moving && IsStaticModel(node.Model())) {
            // Merged with the rest of the still city whether in view or not, so panning keeps it.
            if (MeshFor(node.Model(), mesh)) {
                const Quat rotation = node.WorldRotation();
                std::string key;
                const Mesh& front = FrontFaces(node.Model(), *mesh, rotation, key, true);
                // Stores the address of the cached mesh; DrawStaticCity reads it later in the same
                // frame.
                staticPieces_.push_back({&front, node.WorldPosition(), rotation});
            }
        } else {
            const auto box = WorldBounds(node);
            // A node without bounds can't be culled and is treated as in view.
            if ((!box || InView(*box)) && MeshFor(node.Model(), mesh)) {
                const Quat rotation = node.WorldRotation();
                // Seen small, a car is drawn as one mesh with its wheels, so the wheel nodes below
                // it must not draw themselves again.
                if (moving && foldMoving_ && unscaled && node.HasTag(TrafficSimulation::VehicleAI::kTag)) {
                    std::string key;
                    const Mesh& small = Trimmed(node, true, key);
                    AddMoving(movingModels_, key, small, Compose(node.WorldPosition(), rotation, scale));
                    foldsChildren = true;
                } else if (moving) {
                    // Turning all the time: no faces cached per turn, every copy of one model in a
                    // single instanced draw after the walk; the faces inside it or underneath,
                    // which no turn shows, are left out.
                    std::string key;
                    const Mesh& trimmed = Trimmed(node, false, key);
                    if (node.Model().rfind("Traffic/", 0) == 0 || node.Model().rfind("Models/Traffic/", 0) == 0) {
                        // A traffic light never turns: only its faces towards the view, the lights
                        // of one colour and heading in one call.
                        std::string frontKey;
                        // Faces the size test would drop are kept here (unscaled is false), so the
                        // batch does not change with the zoom.
                        const Mesh& front = FrontFaces(key, trimmed, rotation, frontKey, false);
                        AddMoving(movingModels_, frontKey, front, Compose(node.WorldPosition(), rotation, scale));
                    } else {
                        AddMoving(movingModels_, key, trimmed, Compose(node.WorldPosition(), rotation, scale));
                    }
                } else {
                    std::string key;
                    const Mesh& front = FrontFaces(node.Model(), *mesh, rotation, key, unscaled);
                    renderer_.Draw(key, front, Compose(node.WorldPosition(), rotation, scale));
                }
            }
        }
    }
    for (const auto& child : node.Children()) {
        // Just moving children of a folded car count as drawn; other things attached to it are
        // painted as usual.
        PaintNode(*child, scale, plotColor, timeSeconds, foldsChildren && child->HasTag(kMovingModelTag));
    }
}

// Collects one more copy of a mesh under its key. Calls with the same key must pass the same mesh,
// since the batch keeps one pointer for all its placements.
void CityPainter::AddMoving(MovingBatches& batches, const std::string& model, const Mesh& mesh, const Mat4& placement) {
    MovingBatch& batch = batches[model];
    batch.mesh = &mesh;
    batch.placements.push_back(placement);
}

// Sends every batch filled by the last walk to the renderer as instances, then empties it. Batches
// of models not seen this frame stay in the map with no placements and are passed over.
void CityPainter::DrawMoving(MovingBatches& batches, bool shadows) {
    for (auto& [model, batch] : batches) {
        if (batch.placements.empty()) continue;
        if (shadows) {
            renderer_.DrawShadowInstances(model, *batch.mesh, batch.placements);
        } else {
            renderer_.DrawInstances(model, *batch.mesh, batch.placements);
        }
        // The vectors keep their room for the next frame.
        batch.placements.clear();
    }
}

void CityPainter::DrawMarkings() {
    // Meshed again when the zoom step or the view's direction changes, never when panning.
    char key[96];
    const auto q = [](float value) { return static_cast<int>(std::lround(value * 1000.0f)); };
    std::snprintf(key, sizeof(key), "city/markings/%d/%d/%d,%d,%d", layoutVersion_, detailBucket_, q(view_.forward.x),
                  q(view_.forward.y), q(view_.forward.z));
    if (markingsKey_ != key) {
        for (const GroundChunk& chunk : markings_) renderer_.Forget(chunk.key);
        markingsKey_ = key;
        // Meshed at the lowest scale of the zoom step, so the minimum width in pixels holds
        // throughout the step. The key doubles as the prefix of the chunks' own keys.
        markings_ = ground_.MeshMarkings(view_.right, view_.up, std::exp2(static_cast<float>(detailBucket_) / 4.0f),
                                         palette_, markingsKey_);
    }
    for (const GroundChunk& chunk : markings_) {
        if (InView(chunk.bounds)) renderer_.Draw(chunk.key, chunk.mesh, Mat4{});
    }
}

// rfind with position 0 matches at the start of the path alone, so this is a test for a prefix.
// PaintNode and PaintShadows also check the moving tag, which outranks the folder.
bool CityPainter::IsStaticModel(const std::string& path) {
    // Traffic lights stand still too; switching colour changes their model, now and then.
    return path.rfind("Models/Buildings/", 0) == 0 || path.rfind("Models/Default/", 0) == 0 ||
           path.rfind("Models/Traffic/", 0) == 0;
}

// Merges the shadows gathered by PaintShadows into one mesh per cell, and does so again just when
// the list changes. Pieces count by shape address, position and order. It has to run between
// BeginShadows and EndShadows.
void CityPainter::DrawStaticShadows() {
    std::uint64_t signature = 1469598103934665603ull;
    for (const StaticShadow& piece : staticShadows_) {
        Mix(signature, piece.shape);
        Mix(signature, piece.position);
    }
    // The second test catches a change between no shadows and some, whatever the signatures say.
    if (signature != shadowSignature_ || shadowCells_.empty() != staticShadows_.empty()) {
        shadowSignature_ = signature;
        for (const StaticCell& cell : shadowCells_) renderer_.Forget(cell.key);
        shadowCells_.clear();
        ++shadowGeneration_;
        std::map<std::pair<int, int>, std::size_t> cellOf;
        for (const StaticShadow& piece : staticShadows_) {
            if (piece.shape->indices.empty()) continue;
            StaticCell& cell = CellAt(shadowCells_, cellOf, piece.position, "city/shadows/", shadowGeneration_);
            Mesh& merged = cell.mesh;
            // Every shape counts its vertices from zero, so its indices are moved up by the number
            // already in the cell.
            const auto base = static_cast<std::uint32_t>(merged.positions.size());
            for (const Vec3& v : piece.shape->positions) {
                // A shift is enough: the rotation and scale were given to shadows_.For when the
                // shape was made.
                const Vec3 p = v + piece.position;
                merged.positions.push_back(p);
                cell.bounds.min = {std::min(cell.bounds.min.x, p.x), std::min(cell.bounds.min.y, p.y),
                                   std::min(cell.bounds.min.z, p.z)};
                cell.bounds.max = {std::max(cell.bounds.max.x, p.x), std::max(cell.bounds.max.y, p.y),
                                   std::max(cell.bounds.max.z, p.z)};
            }
            merged.normals.insert(merged.normals.end(), piece.shape->normals.begin(), piece.shape->normals.end());
            merged.colors.insert(merged.colors.end(), piece.shape->colors.begin(), piece.shape->colors.end());
            for (std::uint32_t index : piece.shape->indices) merged.indices.push_back(base + index);
        }
    }
    for (const StaticCell& cell : shadowCells_) {
        if (InView(cell.bounds)) renderer_.DrawShadow(cell.key, cell.mesh, Mat4{});
    }
}

// Merges the still pieces into one mesh per cell, without triangles hidden from this view, and
// draws the parts in view. The merge is costly, so it is redone just when a piece, its place, the
// view direction or the zoom step changes. The view and zoom get into the signature through the
// addresses of the FrontFaces meshes.
void CityPainter::DrawStaticCity() {
    std::uint64_t signature = 1469598103934665603ull;
    for (const StaticPiece& piece : staticPieces_) {
        Mix(signature, piece.front);
        Mix(signature, piece.position);
        Mix(signature, piece.rotation);
    }
    Mix(signature, leaveOutHidden_);
    const bool changed = signature != staticSignature_ || staticCells_.empty() != staticPieces_.empty();
    if (changed && signature == keptSignature_ && !keptCells_.empty() && !staticPieces_.empty()) {
        // Back to the merge before (a postcard's view, then the player's again): nothing to do.
        std::swap(staticCells_, keptCells_);
        std::swap(staticSignature_, keptSignature_);
    } else if (changed) {
        for (const StaticCell& cell : keptCells_) renderer_.Forget(cell.key);
        // The current merge becomes the kept one and the older kept one is forgotten, so two
        // merges exist at most. The kept signature must be saved before the new one overwrites it.
        keptCells_ = std::move(staticCells_);
        keptSignature_ = staticSignature_;
        staticSignature_ = signature;
        staticCells_.clear();
        ++staticGeneration_;
        // The whole still city in world space, so that faces hidden behind other buildings'
        // (or their own building's) nearer faces are left out: the view never shows them.
        std::vector<Vec3> world;
        std::vector<std::uint32_t> indices;
        for (const StaticPiece& piece : staticPieces_) {
            // Vertices go in piece by piece, so the second loop can find each piece again by
            // counting vertices and triangles in the same order.
            const auto base = static_cast<std::uint32_t>(world.size());
            for (const Vec3& v : piece.front->positions) world.push_back(piece.rotation.Rotate(v) + piece.position);
            for (std::uint32_t index : piece.front->indices) indices.push_back(base + index);
        }
        // The size of one pixel in world units at the low end of the zoom step: 0.125 at 8 pixels
        // a unit.
        const float cellSize = 1.0f / std::exp2(static_cast<float>(detailBucket_) / 4.0f);
        const std::vector<bool> hidden =
            leaveOutHidden_ ? HiddenTriangles(world, indices, {view_.right, view_.up, view_.forward}, cellSize)
                            : std::vector<bool>(indices.size() / 3, false);
        std::map<std::pair<int, int>, std::size_t> cellOf;
        std::size_t firstVertex = 0;
        std::size_t firstTriangle = 0;
        for (const StaticPiece& piece : staticPieces_) {
            const std::size_t pieceVertices = piece.front->positions.size();
            const std::size_t pieceTriangles = piece.front->indices.size() / 3;
            const std::size_t vertexBase = firstVertex;
            const std::size_t triangleBase = firstTriangle;
            // Moved on before the test for empty pieces: such a piece still put its vertices into
            // world, and leaving them out of the count would shift all pieces after it.
            firstVertex += pieceVertices;
            firstTriangle += pieceTriangles;
            if (piece.front->indices.empty()) continue;
            StaticCell& cell = CellAt(staticCells_, cellOf, piece.position, "city/static/", staticGeneration_);
            Mesh& merged = cell.mesh;
            const auto base = static_cast<std::uint32_t>(merged.positions.size());
            for (std::size_t v = 0; v < pieceVertices; ++v) {
                const Vec3 p = world[vertexBase + v];
                merged.positions.push_back(p);
                cell.bounds.min = {std::min(cell.bounds.min.x, p.x), std::min(cell.bounds.min.y, p.y),
                                   std::min(cell.bounds.min.z, p.z)};
                cell.bounds.max = {std::max(cell.bounds.max.x, p.x), std::max(cell.bounds.max.y, p.y),
                                   std::max(cell.bounds.max.z, p.z)};
            }
            for (const Vec3& n : piece.front->normals) merged.normals.push_back(piece.rotation.Rotate(n));
            merged.colors.insert(merged.colors.end(), piece.front->colors.begin(), piece.front->colors.end());
            // A run is the stretch of the cell's index list that belongs to one piece, with bounds
            // of its own, so that a single building can be left out when drawing.
            StaticCell::Run run;
            run.first = static_cast<std::uint32_t>(merged.indices.size());
            // Needs a first vertex, which a piece with triangles has.
            run.bounds = {world[vertexBase], world[vertexBase]};
            for (std::size_t v = 0; v < pieceVertices; ++v) {
                const Vec3 p = world[vertexBase + v];
                run.bounds.min = {std::min(run.bounds.min.x, p.x), std::min(run.bounds.min.y, p.y),
                                  std::min(run.bounds.min.z, p.z)};
                run.bounds.max = {std::max(run.bounds.max.x, p.x), std::max(run.bounds.max.y, p.y),
                                  std::max(run.bounds.max.z, p.z)};
            }
            for (std::size_t t = 0; t < pieceTriangles; ++t) {
                // Hidden triangles go, but their vertices stay in the cell, so the index offsets
                // remain right.
                if (hidden[triangleBase + t]) continue;
                for (std::size_t corner = 0; corner < 3; ++corner) {
                    merged.indices.push_back(base + piece.front->indices[t * 3 + corner]);
                }
            }
            run.count = static_cast<std::uint32_t>(merged.indices.size()) - run.first;
            // The mesh keeps its triangles in this order when uploaded (WeldForFlatShading).
            if (run.count > 0) cell.runs.push_back(run);
        }
    }
    for (const StaticCell& cell : staticCells_) {
        if (!InView(cell.bounds)) continue;
        // Only the buildings in view, in one call: an area is often half outside the window.
        ranges_.clear();
        for (const StaticCell::Run& run : cell.runs) {
            if (!InView(run.bounds)) continue;
            // Runs that follow one another are joined: one of 300 indices from 0 and one of 150
            // from 300 become a range of 450. A run out of view leaves a gap and starts a new
            // range.
            if (!ranges_.empty() && ranges_.back().first + ranges_.back().count == run.first) {
                ranges_.back().count += run.count;
            } else {
                ranges_.push_back({run.first, run.count});
            }
        }
        renderer_.DrawRanges(cell.key, cell.mesh, ranges_);
    }
}

// Draws the batched shadows and the stream of car outlines, then clears the stream for the next
// walk. Must be called between BeginShadows and EndShadows.
void CityPainter::DrawMovingShadows() {
    DrawMoving(movingShadows_, true);
    renderer_.DrawShadowStream(carShadows_);
    carShadows_.positions.clear();
    carShadows_.indices.clear();
}

// Walks the tree like PaintNode, but culls by where the shadow lands, since something outside the
// view can still cast a shadow into it. Still buildings go to the merged shadows, cars to the
// outline stream, other moving things to instanced batches, and the rest is drawn at once. onCar
// tells the nodes below a car that its outline covers them.
void CityPainter::PaintShadows(const Node& node, Vec3 parentScale, bool onCar) {
    if (Skipped(node)) return;
    // Stays false when the car is culled or has no mesh, so its wheels are then judged by
    // themselves.
    bool car = false;
    const Vec3 scale = Mul(parentScale, node.World().scale);
    if (!node.Model().empty() && InLayer(node)) {
        const Vec3 light = renderer_.LightDirection();
        const Vec3 position = node.WorldPosition();
        bool visible = true;
        if (const auto box = WorldBounds(node)) {
            // Where the shadow falls: the box swept down along the light onto the ground.
            const float down = light.y < -1e-3f ? light.y : -1e-3f;
            // For light (0.5, -1, 0) and a top at height 10, the shadow runs 0.5 * 10 / 1 = 5
            // units towards +x. The limit on down prevents dividing by zero when the light is
            // level or comes from below.
            const Vec3 reach{-light.x * box->max.y / down, 0.0f, -light.z * box->max.y / down};
            const Bounds shadow{
                {std::min(box->min.x, box->min.x + reach.x), 0.0f, std::min(box->min.z, box->min.z + reach.z)},
                {std::max(box->max.x, box->max.x + reach.x), 0.0f, std::max(box->max.z, box->max.z + reach.z)}};
            visible = InView(shadow);
        }
        const Mesh* mesh = nullptr;
        // Moving models are left out even at height 0, as their changing heading would ask for a
        // new flattened shape again and again.
        const bool onGround = std::abs(position.y) < 0.01f && !node.HasTag(kMovingModelTag);
        const bool unscaled =
            std::abs(scale.x - 1.0f) < 1e-3f && std::abs(scale.y - 1.0f) < 1e-3f && std::abs(scale.z - 1.0f) < 1e-3f;
        if (onGround && unscaled && IsStaticModel(node.Model())) {
            // Merged with the still city's other shadows, in view or not (DrawStaticShadows).
            if (MeshFor(node.Model(), mesh)) {
                const ShadowShapes::Shape& shape =
                    shadows_.For(node.Model(), *mesh, node.WorldRotation(), scale, light);
                // Placed at height 0 whatever small offset the node has, and queued even when out
                // of view so that panning leaves the merge alone.
                staticShadows_.push_back({&shape.mesh, {position.x, 0.0f, position.z}});
            }
        } else if (visible && MeshFor(node.Model(), mesh)) {
            if (node.HasTag(kMovingModelTag)) {
                car = node.HasTag(TrafficSimulation::VehicleAI::kTag) && unscaled;
                if (car) {
                    // A car's outline, wheels and all: a few triangles instead of the whole
                    // model and its four wheels a second time.
                    const Vec3 ahead = node.WorldRotation().Rotate({0.0f, 0.0f, 1.0f});
                    // Turning takes the heading in radians; the outline's x and y are offsets
                    // along world x and z from the car's position.
                    const std::vector<Vec2>& outline = shadows_.Turning(*mesh, std::atan2(ahead.x, ahead.z), light);
                    const auto base = static_cast<std::uint32_t>(carShadows_.positions.size());
                    for (const Vec2 corner : outline) {
                        carShadows_.positions.push_back({position.x + corner.x, 0.0f, position.z + corner.y});
                    }
                    // A fan from the first corner: 6 corners give 4 triangles. Written as i + 1 so
                    // that an outline with fewer than three corners, even none, adds no triangle
                    // and the unsigned size can't wrap.
                    for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
                        carShadows_.indices.insert(carShadows_.indices.end(), {base, base + i, base + i + 1});
                    }
                } else if (!onCar) {
                    // Faces inside a solid or under it add nothing to its shadow.
                    std::string key;
                    const Mesh& trimmed = Trimmed(node, false, key);
                    AddMoving(movingShadows_, key, trimmed, Compose(position, node.WorldRotation(), scale));
                }
            } else if (onGround) {
                // Still things standing on the ground that are scaled or not in the static
                // folders: their flattened shape is cached but drawn by itself.
                const ShadowShapes::Shape& shape =
                    shadows_.For(node.Model(), *mesh, node.WorldRotation(), scale, light);
                renderer_.DrawShadow(shape.key, shape.mesh,
                                     Compose({position.x, 0.0f, position.z}, {}, {1.0f, 1.0f, 1.0f}));
            } else {
                // Off the ground (a plane in the air): the whole model, squashed onto the ground.
                renderer_.DrawShadow(node.Model(), *mesh, Compose(position, node.WorldRotation(), scale));
            }
        }
    }
    for (const auto& child : node.Children()) PaintShadows(*child, scale, onCar || car);
}

// Mixes in what decides how a node of the layer looks: which node it is, its model, its placement
// and its plot colour. Children are visited even when the node itself doesn't count. The test for
// the moving layer reads view_, so it relies on the last SetView.
void CityPainter::Sign(const Node& node, const PlotColor& plotColor, double timeSeconds, std::uint64_t& hash,
                       Layer layer) const {
    if (Skipped(node)) return;
    bool mixed = (!node.Model().empty() || node.LocalBounds()) && InLayer(node, layer);
    if (mixed && layer == Layer::Moving) {
        // A car out of sight changes nothing on screen.
        if (const auto box = WorldBounds(node); box && !InView(*box)) mixed = false;
    }
    if (mixed) {
        Mix(hash, &node);
        Mix(hash, std::hash<std::string>{}(node.Model()));
        Mix(hash, node.WorldPosition());
        Mix(hash, node.WorldRotation());
        Mix(hash, node.World().scale);
        if (plotColor) {
            if (const auto color = plotColor(node)) {
                Mix(hash, *color);
                // With the time mixed in, the hash changes as the clock runs, so a pulsing plot is
                // not frozen in a kept picture.
                if (*color == palette_.plotEmergency) Mix(hash, timeSeconds);  // it pulses
            }
        }
    }
    for (const auto& child : node.Children()) Sign(*child, plotColor, timeSeconds, hash, layer);
}

// A number for everything the picture is taken to depend on: layer, camera, window size in pixels,
// layout version and the nodes. Equal numbers let Paint reuse a picture, so a new input that
// changes the drawing has to be mixed in here or in Sign.
std::uint64_t CityPainter::Signature(const Node& root, const CityCamera& camera, const WindowSize& size,
                                     const PlotColor& plotColor, double timeSeconds, Layer layer) const {
    std::uint64_t hash = 1469598103934665603ull;
    Mix(hash, layer);
    Mix(hash, camera.position);
    Mix(hash, camera.eulerDegrees);
    Mix(hash, camera.orthographicSize);
    Mix(hash, camera.nearClipPlane);
    Mix(hash, camera.farClipPlane);
    Mix(hash, size.pixelWidth);
    Mix(hash, size.pixelHeight);
    Mix(hash, layoutVersion_);
    Sign(root, plotColor, timeSeconds, hash, layer);
    return hash;
}

// Paints one frame by the cheapest way that gives the right picture. The order matters: the view
// and zoom step come first, then the still layer with its shadows, then the copy of that layer,
// and the moving layer last.
void CityPainter::Paint(const Node& root, const CityCamera& camera, const WindowSize& size, const PlotColor& plotColor,
                        double timeSeconds, const Node* skip) {
    skip_ = skip;
    showedStill_ = false;
    layer_ = Layer::All;
    // A camera that moved since the last frame makes a new picture for sure: no signature walks,
    // nothing kept.
    const bool cameraStill = camera.position == lastCamera_.position &&
                             camera.eulerDegrees == lastCamera_.eulerDegrees &&
                             camera.orthographicSize == lastCamera_.orthographicSize;
    lastCamera_ = camera;
    const bool signing = keepStillFrames_ && cameraStill;
    const std::uint64_t signature = signing ? Signature(root, camera, size, plotColor, timeSeconds) : 0;
    // Nothing has been drawn or queued yet, so returning here leaves no half-filled list behind.
    if (signing && still_.Matches(signature, size)) {
        still_.Show();
        showedStill_ = true;
        return;
    }
    SetView(camera, size);
    // Zoom steps of a quarter octave: the faces kept change only when the zoom crosses one.
    const float pixelsPerUnit =
        static_cast<float>(size.pixelHeight) / (2.0f * std::max(camera.orthographicSize, 1e-3f));
    // A window 1080 pixels high with a camera size of 54 shows 10 pixels a unit; log2(10) * 4 is
    // 13.3, so the step is 13, which begins at about 9.5 pixels a unit.
    detailBucket_ = static_cast<int>(std::floor(std::log2(pixelsPerUnit) * 4.0f));
    foldMoving_ = pixelsPerUnit < kFoldPixels;
    renderer_.Begin(camera, size, palette_.sky);
    // Without any layout set so far, the default grass is built once on the first painted frame.
    if (!hasLayout_) SetLayout(nullptr);
    // The still city under the cars, kept as a picture with its depth: while only cars move,
    // a frame puts it back and draws just them.
    const bool layered = keepStillFrames_ && background_.Usable();
    const std::uint64_t stillSignature =
        layered && signing ? Signature(root, camera, size, plotColor, timeSeconds, Layer::Still) : 0;
    // Restore runs just after a match, and if it fails the still city is painted in full as if
    // nothing had been kept.
    if (layered && signing && background_.Matches(stillSignature, size) && background_.Restore()) {
        showedBackground_ = true;
    } else {
        showedBackground_ = false;
        // When layers are in use this pass leaves the moving things to the second one below;
        // otherwise layer_ stays at All and this pass paints everything.
        if (layered) layer_ = Layer::Still;
        for (const GroundChunk& chunk : ground_.Chunks()) {
            if (!InView(chunk.bounds)) continue;
            std::string key;
            const Mesh& front = FrontFaces(chunk.key, chunk.mesh, {}, key, true);
            renderer_.Draw(key, front, Mat4{});
        }
        DrawMarkings();
        // The list is rebuilt on every full pass; leftovers would be drawn twice and change the
        // merge's signature.
        staticPieces_.clear();
        PaintNode(root, {1.0f, 1.0f, 1.0f}, plotColor, timeSeconds);
        DrawStaticCity();
        DrawMoving(movingModels_, false);
        // Shadows come after the whole layer's models, and all of them between Begin and End.
        renderer_.BeginShadows();
        staticShadows_.clear();
        PaintShadows(root, {1.0f, 1.0f, 1.0f});
        DrawStaticShadows();
        DrawMovingShadows();
        renderer_.EndShadows();
        // Kept the second frame in a row it looks the same: a panning camera pays no copies.
        if (layered && signing && stillSignature == lastStillSignature_) background_.Keep(stillSignature, size);
        lastStillSignature_ = stillSignature;
    }
    if (layered) {
        layer_ = Layer::Moving;
        // A second walk over the same tree, now for the moving layer, on top of either the
        // restored or the freshly painted still city.
        PaintNode(root, {1.0f, 1.0f, 1.0f}, plotColor, timeSeconds);
        DrawMoving(movingModels_, false);
        // Where a still shadow lies already, a car's fails the shared depth: nothing darkens twice.
        renderer_.BeginShadows();
        PaintShadows(root, {1.0f, 1.0f, 1.0f});
        DrawMovingShadows();
        renderer_.EndShadows();
        // Back to All, so that the layer of this pass does not linger after the frame.
        layer_ = Layer::All;
    }
    if (signing) {
        // The first frame after a camera move finds 0 here and keeps nothing, the second finds its
        // own signature and keeps the picture, and the third can show it.
        if (signature == lastSignature_) still_.Keep(signature, size);
    }
    lastSignature_ = signature;
}

}  // namespace bm::app
