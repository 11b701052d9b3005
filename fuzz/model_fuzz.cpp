// Model files (procedural low-poly definitions), parsed and turned into a mesh.
#include "engine/mesh_builder.h"
#include "engine/model.h"
#include "fuzz_common.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Door([&] {
        const bm::ModelDefinition model = bm::ParseModel("Models/Fuzz", fuzz::Text(data, size));
        fuzz::Require(!model.parts.empty());
        fuzz::Require(std::isfinite(model.bounds.min.x) && std::isfinite(model.bounds.max.z));
    });
    return 0;
}
