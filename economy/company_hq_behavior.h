#pragma once

#include "economy/building_behavior.h"

#include <cstdint>

namespace bm {

struct CompanyProperties;

// The headquarters of a service company serves the company's customers directly: each
// employee serves 10 customers a second, each served customer pays price + 1 and costs the
// service quality; marketing is paid on the demand.
class CompanyHqBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

    // Moves the company's demand over `time` seconds: at least 1, then a random growth in a live
    // tick, or normalized steps by the chance (marketing + quality) / price / 1.5 in a catch-up.
    void CompanyDemandBackgroundProcess(CompanyProperties& companyProperties, std::int64_t time);

protected:
    void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) override;
};

}  // namespace bm
