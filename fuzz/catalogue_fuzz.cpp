// One entry of the building catalogue ("BuildingPrefabProperties/*.json").
#include "economy/building_catalogue.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Door([&] {
        const bm::BuildingPrefabProperties entry = bm::BuildingCatalogue::ParseEntry(fuzz::Text(data, size));
        // The enumerator goes back to its number because a cast from JSON can yield a value that
        // no building type has.
        fuzz::Require(bm::IsKnownBuildingType(static_cast<std::int32_t>(entry.buildingType)));
    });
    return 0;
}
