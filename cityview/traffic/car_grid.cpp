/*
 * Sorts car boxes into ground cells so that cars near an area are found without scanning them all,
 * and tests a ray against a single box. Build copies the boxes into one flat array ordered by
 * cell, with cellStart_ marking where each cell's run begins. Near visits the cells an area covers
 * and hands out pointers into that array, which hold only until the next Build. RayHit reads the
 * axes Build stores, so it expects boxes taken from the grid.
 */
#include "cityview/traffic/car_grid.h"

#include <algorithm>
#include <cmath>

namespace bm::TrafficSimulation {

namespace {
// A street wider than this many cells is unlikely; beyond it cells simply hold more cars.
constexpr int kMaxCellsPerSide = 256;
}  // namespace

void CarGrid::Build(const std::vector<Box>& boxes) {
    boxes_.clear();
    cellStart_.clear();
    columns_ = rows_ = 0;
    reach_ = 0.0f;
    if (boxes.empty()) return;
    float maxX = boxes.front().centre.x;
    float maxZ = boxes.front().centre.z;
    minX_ = maxX;
    minZ_ = maxZ;
    for (const Box& box : boxes) {
        minX_ = std::min(minX_, box.centre.x);
        minZ_ = std::min(minZ_, box.centre.z);
        maxX = std::max(maxX, box.centre.x);
        maxZ = std::max(maxZ, box.centre.z);
        // Boxes are filed by centre alone, so the largest half diagonal is kept for Near to widen
        // its search by. Half extents of 1 and 2 give about 2.24, enough at any heading.
        reach_ = std::max(reach_, std::hypot(box.halfExtents.x, box.halfExtents.z));
    }
    const auto cells = [](float extent) {
        // The cast drops the fraction, hence the added one: an extent of 2.5 cells gets 3, and a
        // single car gets 1.
        return std::clamp(static_cast<int>(extent / kCellSize) + 1, 1, kMaxCellsPerSide);
    };
    columns_ = cells(maxX - minX_);
    rows_ = cells(maxZ - minZ_);
    const auto cellOf = [&](const Box& box) {
        // Past the cap on cells, centres land in the last column or row. No lower limit is needed,
        // as minX_ and minZ_ are the smallest centres.
        const int column = std::min(static_cast<int>((box.centre.x - minX_) / kCellSize), columns_ - 1);
        const int row = std::min(static_cast<int>((box.centre.z - minZ_) / kCellSize), rows_ - 1);
        return static_cast<std::size_t>(row * columns_ + column);
    };
    // Counting sort by cell: one pass to count, one to place.
    cellStart_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    // Counting one slot ahead makes the running sum yield start positions: counts 2, 0, 3 become
    // 0, 2, 2, 5, and cell 2 owns boxes 2 to 4.
    for (const Box& box : boxes) ++cellStart_[cellOf(box) + 1];
    for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
    // The next free slot of each cell; a separate copy, because placing advances it while Near
    // needs cellStart_ unchanged.
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    boxes_.resize(boxes.size());
    for (const Box& box : boxes) {
        Box& placed = boxes_[fill_[cellOf(box)]++];
        placed = box;
        // Rotated once per car here, leaving RayHit with plain dot products.
        placed.axisX = box.rotation.Rotate({1.0f, 0.0f, 0.0f});
        placed.axisY = box.rotation.Rotate({0.0f, 1.0f, 0.0f});
        placed.axisZ = box.rotation.Rotate({0.0f, 0.0f, 1.0f});
    }
}

void CarGrid::Near(Vec3 min, Vec3 max, PhysicsWorld::BodyId ignore, std::vector<const Box*>& out) const {
    out.clear();
    if (boxes_.empty()) return;
    const auto column = [&](float x) {
        // Areas outside the grid are pulled to its border cells, which also hold the cars beyond
        // the cap.
        return std::clamp(static_cast<int>(std::floor((x - minX_) / kCellSize)), 0, columns_ - 1);
    };
    const auto row = [&](float z) {
        return std::clamp(static_cast<int>(std::floor((z - minZ_) / kCellSize)), 0, rows_ - 1);
    };
    const float loX = min.x - reach_;
    const float hiX = max.x + reach_;
    const float loZ = min.z - reach_;
    const float hiZ = max.z + reach_;
    for (int r = row(loZ); r <= row(hiZ); ++r) {
        for (int c = column(loX); c <= column(hiX); ++c) {
            const auto cell = static_cast<std::size_t>(r * columns_ + c);
            for (std::uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                const Box& box = boxes_[i];
                if (box.body == ignore) continue;
                // Cells are coarse, so the centre is checked against the widened area. A small car
                // can still pass without touching the area itself.
                if (box.centre.x < loX || box.centre.x > hiX || box.centre.z < loZ || box.centre.z > hiZ) continue;
                out.push_back(&box);
            }
        }
    }
}

// Gives the distance along the ray, or 0 when it starts inside the box. The direction should have
// length 1, since the early exit compares length with world distances.
std::optional<float> CarGrid::RayHit(const Box& box, Vec3 from, Vec3 direction, float length) {
    // Into the box's own space, where it is the axis-aligned box of its half extents.
    const Vec3 offset = from - box.centre;
    const Vec3* axes[3] = {&box.axisX, &box.axisY, &box.axisZ};
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    float o[3];
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3& a = *axes[axis];
        o[axis] = offset.x * a.x + offset.y * a.y + offset.z * a.z;
        // Farther off the box along one of its axes than the ray is long: out of reach.
        if (std::abs(o[axis]) > h[axis] + length) return std::nullopt;
    }
    float d[3];
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3& a = *axes[axis];
        d[axis] = direction.x * a.x + direction.y * a.y + direction.z * a.z;
    }
    // Starting from 0 and length limits the test to the ray's own stretch, so boxes behind it or
    // past its end fail the enter and leave comparison.
    float enter = 0.0f;
    float leave = length;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-8f) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return std::nullopt;
            continue;
        }
        float t0 = (-h[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

}  // namespace bm::TrafficSimulation
