#pragma once

#include "engine/math_types.h"

#include <cstdint>
#include <vector>

namespace bm {

// The view a still scene is seen through: orthographic, looking along `forward`, with `right`
// and `up` the screen's axes (unit vectors). Panning moves the picture but never changes what
// covers what, so the answer holds for every camera position along this view.
struct OrthographicView {
    Vec3 right;
    Vec3 up;
    Vec3 forward;
};

// Which triangles of a still scene the view can never show: every point of such a triangle lies
// behind (by more than a hair) a triangle nearer the viewer. The screen is divided into square
// cells of `cellSize` world units (made coarser when the scene would need more than `maxCells`);
// a triangle counts as covered in a cell only where a nearer one covers the whole cell, so the
// answer errs towards keeping: a cell size of about a pixel finds most hidden triangles, any
// size is safe. Triangles seen edge-on are kept. One flag per triangle (indices / 3).
std::vector<bool> HiddenTriangles(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices,
                                  const OrthographicView& view, float cellSize, std::size_t maxCells = 1u << 22);

}  // namespace bm
