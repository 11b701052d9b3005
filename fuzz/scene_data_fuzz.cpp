// Scene data files (plot layouts, streets, lanes, the airport's points).
#include "cityview/scene_data.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Door([&] {
        const bm::SceneData scene = bm::ParseSceneData(fuzz::Text(data, size), "Scenes/Fuzz.jsonl");
        fuzz::Require(!scene.plots.empty());
    });
    return 0;
}
