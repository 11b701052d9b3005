/*
 * Draws random positive ids until one is free. Companies are checked against the save store,
 * products against a set gathered beforehand. Nothing here reserves an id: the caller must store
 * it before the next draw can see it as taken.
 */
#include "economy/company_ids.h"

#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "engine/random.h"
#include "saving/save_load_manager.h"

#include <unordered_set>

namespace bm {

// Each refused id uses up another draw, so the ids already taken affect the later state of the
// random source.
std::int32_t DrawFreeId(Random& random, const std::function<bool(std::int32_t)>& taken) {
    while (true) {
        // The top 31 bits: uniform over 0 … 2147483647, never negative.
        const auto id = static_cast<std::int32_t>(random.NextU64() >> 33);
        if (id != 0 && !taken(id)) return id;
    }
}

std::int32_t DrawCompanyId(CityScene& scene) {
    const SaveLoadManager& persistence = scene.Persistence();
    return DrawFreeId(scene.GetRandom(), [&](std::int32_t id) { return persistence.CompanyExists(id); });
}

std::int32_t DrawProductId(CityScene& scene) {
    const SaveLoadManager& persistence = scene.Persistence();
    // Gathered once, so a repeated draw costs a lookup instead of another walk over all companies
    // and buildings.
    std::unordered_set<std::int32_t> used;
    for (const CompanyProperties& company : persistence.companyProperties) {
        for (const Product& product : company.products) used.insert(product.productId);
    }
    for (const BuildingProperties& record : persistence.buildingProperties) {
        if (record.productId != 0) used.insert(record.productId);
    }
    return DrawFreeId(scene.GetRandom(), [&](std::int32_t id) { return used.contains(id); });
}

}  // namespace bm
