#pragma once

#include <cstdint>
#include <functional>

namespace bm {

class CityScene;
class Random;

// Ids of companies and products are drawn from the scene's game random source, so a replay
// with the same seed founds the same ids. 0 means "none" in building records and is never
// drawn; an id already in use is drawn again, so two companies (or products) never share one.
std::int32_t DrawFreeId(Random& random, const std::function<bool(std::int32_t)>& taken);

// A company id no company of the city has.
std::int32_t DrawCompanyId(CityScene& scene);
// A product id that no product of any company has and no building record refers to (a
// factory may still point at a deleted product's id).
std::int32_t DrawProductId(CityScene& scene);

}  // namespace bm
