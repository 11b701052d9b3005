#pragma once

#include "engine/mesh_builder.h"

namespace bm::app {

// A flat-shaded mesh with far fewer vertices: each triangle takes its normal and colour from its
// last vertex (OpenGL's provoking vertex, shaded `flat`), so the other two corners only need the
// right position and are shared between faces. Triangles are turned (never flipped) so that
// their last corner is a vertex already carrying their normal and colour where one exists. A box
// goes from 24 vertices to about 8; the triangles and their winding stay as they were.
Mesh WeldForFlatShading(const Mesh& mesh);

}  // namespace bm::app
