/*
 * Finds the triangles of a scene that one fixed view never shows, using a coarse depth grid laid
 * over the screen. Corners are projected into cell units, and neighbouring triangles of one plane
 * are joined into convex polygons. Each polygon then lowers the depth stored in the cells it
 * covers completely, using its farthest point there. Finally each triangle's nearest possible
 * depth is compared with the stored depth in the cells it touches, and one cell where it may win
 * keeps it. The grid must be complete before that last pass.
 */
#include "engine/hidden_faces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace bm {
namespace {

// How much nearer a covering face must be: faces laid on others (a window on its wall) stay.
constexpr float kDepthSlack = 1e-3f;
// Corners this close to a triangle's edge (in cells) do not count as inside it.
constexpr float kEdgeSlack = 1e-4f;

float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// x and y are divided by the cell size but depth stays in world units, so kDepthSlack means the
// same distance whatever the grid.
struct Projected {
    float x;  // in cells from the grid's origin
    float y;
    float depth;  // along the view, larger is farther
};

// One triangle on the screen, counter-clockwise, with its depth as a plane d = a x + b y + c.
struct ScreenTriangle {
    std::array<Projected, 3> corner;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float minX, maxX, minY, maxY, minDepth;
    bool flat = false;  // seen edge-on: no area on screen

    explicit ScreenTriangle(std::array<Projected, 3> corners) : corner(corners) {
        const Projected& p0 = corner[0];
        // Twice the signed area; negative means clockwise. Swapping two corners then gives the
        // order Across relies on, with the inside to the left of each edge.
        float area = (corner[1].x - p0.x) * (corner[2].y - p0.y) - (corner[2].x - p0.x) * (corner[1].y - p0.y);
        if (area < 0.0f) {
            std::swap(corner[1], corner[2]);
            area = -area;
        }
        minX = std::min({corner[0].x, corner[1].x, corner[2].x});
        maxX = std::max({corner[0].x, corner[1].x, corner[2].x});
        minY = std::min({corner[0].y, corner[1].y, corner[2].y});
        maxY = std::max({corner[0].y, corner[1].y, corner[2].y});
        minDepth = std::min({corner[0].depth, corner[1].depth, corner[2].depth});
        // Dividing by almost no area would give a meaningless plane, so a, b and c stay zero and
        // callers must test flat before using them.
        flat = area < 1e-6f;
        if (flat) return;
        const Projected& p1 = corner[1];
        const Projected& p2 = corner[2];
        // Solves the plane through the three corners. With (x, y, depth) of (0, 0, 5), (4, 0, 9)
        // and (0, 4, 5), area is 16, a = (4 * 4 - 0 * 0) / 16 = 1, b = 0 and c = 5: depth grows by
        // 1 for each cell to the right.
        a = ((p1.depth - p0.depth) * (p2.y - p0.y) - (p2.depth - p0.depth) * (p1.y - p0.y)) / area;
        b = ((p1.x - p0.x) * (p2.depth - p0.depth) - (p2.x - p0.x) * (p1.depth - p0.depth)) / area;
        c = p0.depth - a * p0.x - b * p0.y;
    }

    // The x range of the triangle along the line at height y, shrunk by `slack`; empty when lo > hi.
    void Across(float y, float slack, float& lo, float& hi) const {
        // Starts with the whole line and lets each edge cut it. In counter-clockwise order a
        // rising edge limits the right side and a falling one the left. The edge (4, 0) to (4, 2)
        // at y = 1 without slack gives k = 8 and dy = 2, so hi becomes 4.
        lo = -std::numeric_limits<float>::infinity();
        hi = std::numeric_limits<float>::infinity();
        for (int i = 0; i < 3; ++i) {
            const Projected& from = corner[static_cast<std::size_t>(i)];
            const Projected& to = corner[static_cast<std::size_t>((i + 1) % 3)];
            const float dx = to.x - from.x;
            const float dy = to.y - from.y;
            // Inside: dx (y - from.y) - dy (x - from.x) >= slack * length.
            const float length = std::sqrt(dx * dx + dy * dy);
            const float k = dx * (y - from.y) + dy * from.x - slack * length;
            if (dy > 0.0f) {
                hi = std::min(hi, k / dy);
            } else if (dy < 0.0f) {
                lo = std::max(lo, k / dy);
            } else if (k < 0.0f) {
                // A level edge has no crossing to compute. Here the line lies outside it or within
                // the slack, so the range is made empty.
                lo = 1.0f;
                hi = 0.0f;
                return;
            }
        }
    }

    // The x range the triangle takes within the band of heights y0..y1.
    bool Spans(float y0, float y1, float& lo, float& hi) const {
        y0 = std::max(y0, minY);
        y1 = std::min(y1, maxY);
        if (y0 > y1) return false;
        lo = std::numeric_limits<float>::infinity();
        hi = -std::numeric_limits<float>::infinity();
        for (const float y : {y0, y1}) {
            float l = 0.0f;
            float h = 0.0f;
            Across(y, 0.0f, l, h);
            if (l <= h) {
                lo = std::min(lo, l);
                hi = std::max(hi, h);
            }
        }
        // The widest x may lie at a corner between the two lines rather than on either, so corners
        // inside the band must widen the range too.
        for (const Projected& p : corner) {
            if (p.y >= y0 && p.y <= y1) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
        }
        return lo <= hi;
    }
};

// A convex polygon of one plane on the screen (the triangles of a face's fan together), counter-
// clockwise: what covers cells. Two triangles of a wall cover the cells along their shared edge
// only together.
struct ScreenPolygon {
    // Must be convex and counter-clockwise, because Across intersects the inner sides of all edges
    // and can only describe one unbroken range.
    std::vector<Projected> corner;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;

    void Across(float y, float slack, float& lo, float& hi) const {
        lo = -std::numeric_limits<float>::infinity();
        hi = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < corner.size(); ++i) {
            const Projected& from = corner[i];
            const Projected& to = corner[(i + 1) % corner.size()];
            const float dx = to.x - from.x;
            const float dy = to.y - from.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            const float k = dx * (y - from.y) + dy * from.x - slack * length;
            if (dy > 0.0f) {
                hi = std::min(hi, k / dy);
            } else if (dy < 0.0f) {
                lo = std::max(lo, k / dy);
            } else if (k < 0.0f) {
                lo = 1.0f;
                hi = 0.0f;
                return;
            }
        }
    }
};

// Whether the corners turn one way all round (counter-clockwise), so the polygon is convex.
bool ConvexCounterClockwise(const std::vector<Projected>& corners) {
    // Takes the cross product of each two successive edges; the small negative tolerance lets
    // corners on a straight line pass despite rounding.
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Projected& p0 = corners[i];
        const Projected& p1 = corners[(i + 1) % n];
        const Projected& p2 = corners[(i + 2) % n];
        if ((p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x) < -1e-6f) return false;
    }
    return true;
}

bool SamePlane(const ScreenTriangle& one, const ScreenTriangle& other) {
    // The tolerance grows with the values: coefficients near 0 may differ by about 0.001, while
    // 100 and 100.2 still match because 0.001 * 201.2 is just over 0.2.
    const auto near = [](float x, float y) { return std::abs(x - y) <= 1e-3f * (1.0f + std::abs(x) + std::abs(y)); };
    return near(one.a, other.a) && near(one.b, other.b) && near(one.c, other.c);
}

}  // namespace

std::vector<bool> HiddenTriangles(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices,
                                  const OrthographicView& view, float cellSize, std::size_t maxCells) {
    const std::size_t count = indices.size() / 3;
    std::vector<bool> hidden(count, false);
    // The negated comparison turns away a NaN cell size as well; every triangle then stays marked
    // as visible.
    if (count == 0 || positions.empty() || !(cellSize > 0.0f)) return hidden;

    float minU = std::numeric_limits<float>::infinity();
    float minV = minU;
    float maxU = -minU;
    float maxV = -minU;
    for (const Vec3& p : positions) {
        const float u = Dot(p, view.right);
        const float v = Dot(p, view.up);
        minU = std::min(minU, u);
        maxU = std::max(maxU, u);
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
    }
    const float extentU = maxU - minU;
    const float extentV = maxV - minV;
    // Adds the same margin of 2 as width and height below. The estimate tends to 4 as cells grow,
    // so the floor of 16 on the budget lets the loop end even when maxCells is 0.
    const auto cellsAt = [&](float size) {
        return (static_cast<double>(extentU / size) + 2.0) * (static_cast<double>(extentV / size) + 2.0);
    };
    while (cellsAt(cellSize) > static_cast<double>(std::max<std::size_t>(maxCells, 16))) cellSize *= 1.25f;
    // The spare cells make room for points on the far border: an extent of 10 cells gives width
    // 12, and such a point falls in cell 10.
    const int width = static_cast<int>(extentU / cellSize) + 2;
    const int height = static_cast<int>(extentV / cellSize) + 2;

    std::vector<ScreenTriangle> triangles;
    triangles.reserve(count);
    const auto project = [&](std::uint32_t index) {
        // An index past the end becomes a default point instead of an out-of-range read. That
        // point may fall outside the grid, so the loops below must clamp their rows and columns.
        const Vec3 p = index < positions.size() ? positions[index] : Vec3{};
        return Projected{(Dot(p, view.right) - minU) / cellSize, (Dot(p, view.up) - minV) / cellSize,
                         Dot(p, view.forward)};
    };
    for (std::size_t t = 0; t < count; ++t) {
        triangles.emplace_back(std::array<Projected, 3>{project(indices[t * 3]), project(indices[t * 3 + 1]),
                                                        project(indices[t * 3 + 2])});
    }

    // The faces that cover: each fan of triangles of one plane (a face's polygon) as one polygon.
    std::vector<ScreenPolygon> covers;
    for (std::size_t t = 0; t < count;) {
        if (triangles[t].flat) {
            ++t;
            continue;
        }
        // Triangles (0, 1, 2) and (0, 2, 3) share their first corner, and the second goes on from
        // the fan's last one, giving the polygon 0, 1, 2, 3. Only triangles that follow each other
        // in the index list are joined.
        std::vector<std::uint32_t> fan{indices[t * 3], indices[t * 3 + 1], indices[t * 3 + 2]};
        std::size_t next = t + 1;
        while (next < count && indices[next * 3] == fan.front() && indices[next * 3 + 1] == fan.back() &&
               !triangles[next].flat && SamePlane(triangles[t], triangles[next])) {
            fan.push_back(indices[next * 3 + 2]);
            ++next;
        }
        ScreenPolygon polygon;
        for (const std::uint32_t index : fan) polygon.corner.push_back(project(index));
        // Twice the signed area, summed around the outline. Faces may wind either way on screen,
        // while the convexity test and Across expect counter-clockwise.
        float area = 0.0f;
        for (std::size_t i = 0; i < polygon.corner.size(); ++i) {
            const Projected& p = polygon.corner[i];
            const Projected& q = polygon.corner[(i + 1) % polygon.corner.size()];
            area += p.x * q.y - q.x * p.y;
        }
        if (area < 0.0f) std::reverse(polygon.corner.begin(), polygon.corner.end());
        if (!ConvexCounterClockwise(polygon.corner)) {
            // Not one convex face after all: each triangle covers on its own.
            next = t + 1;
            // The constructor already put these corners in counter-clockwise order. The other
            // triangles of the fan get their own turn, starting from t + 1.
            polygon.corner = {triangles[t].corner[0], triangles[t].corner[1], triangles[t].corner[2]};
        }
        polygon.a = triangles[t].a;
        polygon.b = triangles[t].b;
        polygon.c = triangles[t].c;
        polygon.minY = std::numeric_limits<float>::infinity();
        polygon.maxY = -polygon.minY;
        for (const Projected& p : polygon.corner) {
            polygon.minY = std::min(polygon.minY, p.y);
            polygon.maxY = std::max(polygon.maxY, p.y);
        }
        covers.push_back(std::move(polygon));
        t = next;
    }

    // The nearest "farthest point" of the faces covering each whole cell.
    std::vector<float> cover(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                             std::numeric_limits<float>::infinity());
    const auto at = [&](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    for (const ScreenPolygon& face : covers) {
        // Rounds inward so that only rows wholly within the face's heights remain: 1.2 to 4.7
        // gives rows 2 and 3.
        const int firstRow = std::max(static_cast<int>(std::ceil(face.minY)), 0);
        const int lastRow = std::min(static_cast<int>(std::floor(face.maxY)) - 1, height - 1);
        // On a sloping plane the farthest point of a cell is one of its corners, picked by the
        // signs of the slopes. With a = 1 it lies on the right side, at x + 1.
        const float farX = face.a > 0.0f ? 1.0f : 0.0f;
        const float farY = face.b > 0.0f ? 1.0f : 0.0f;
        for (int row = firstRow; row <= lastRow; ++row) {
            float lo0 = 0.0f;
            float hi0 = 0.0f;
            float lo1 = 0.0f;
            float hi1 = 0.0f;
            // A convex outline that contains a span on both border lines of the row also contains
            // everything between them, so two cuts are enough.
            face.Across(static_cast<float>(row), kEdgeSlack, lo0, hi0);
            face.Across(static_cast<float>(row + 1), kEdgeSlack, lo1, hi1);
            // With lo at 1.2 and 1.6 and hi at 5.9 and 5.3, the shared span is 1.6 to 5.3, which
            // holds cells 2 to 4 whole.
            const int first = std::max(static_cast<int>(std::ceil(std::max(lo0, lo1))), 0);
            const int last = std::min(static_cast<int>(std::floor(std::min(hi0, hi1))) - 1, width - 1);
            const float rowDepth = face.b * (static_cast<float>(row) + farY) + face.c;
            for (int x = first; x <= last; ++x) {
                const float deepest = face.a * (static_cast<float>(x) + farX) + rowDepth;
                float& slot = cover[at(x, row)];
                // Faces are not combined within a cell: one must cover it alone, and the smallest
                // farthest depth is kept.
                slot = std::min(slot, deepest);
            }
        }
    }

    for (std::size_t t = 0; t < count; ++t) {
        const ScreenTriangle& tri = triangles[t];
        if (tri.flat) continue;
        // Rounds outward, the opposite of the covering pass: a row the triangle merely touches
        // must be checked too, or a visible sliver could be lost.
        const int firstRow = std::max(static_cast<int>(std::floor(tri.minY)), 0);
        const int lastRow = std::min(static_cast<int>(std::floor(tri.maxY)), height - 1);
        // Mirrors farX and farY: the slopes' signs now pick the cell corner where the plane comes
        // nearest.
        const float nearX = tri.a < 0.0f ? 1.0f : 0.0f;
        const float nearY = tri.b < 0.0f ? 1.0f : 0.0f;
        bool seen = false;
        for (int row = firstRow; row <= lastRow && !seen; ++row) {
            float lo = 0.0f;
            float hi = 0.0f;
            if (!tri.Spans(static_cast<float>(row), static_cast<float>(row + 1), lo, hi)) continue;
            const int first = std::max(static_cast<int>(std::floor(lo)), 0);
            const int last = std::min(static_cast<int>(std::floor(hi)), width - 1);
            const float rowDepth = tri.b * (static_cast<float>(row) + nearY) + tri.c;
            for (int x = first; x <= last; ++x) {
                // The nearest the triangle can come within the cell (never nearer than its corners).
                const float nearest = std::max(tri.a * (static_cast<float>(x) + nearX) + rowDepth, tri.minDepth);
                // Cells that no face covers hold infinity, so a triangle touching one is kept.
                // With a stored depth of 5, a nearest depth of 5.0005 still counts as seen and
                // 5.01 does not.
                if (nearest <= cover[at(x, row)] + kDepthSlack) {
                    seen = true;
                    break;
                }
            }
        }
        hidden[t] = !seen;
    }
    return hidden;
}

}  // namespace bm
