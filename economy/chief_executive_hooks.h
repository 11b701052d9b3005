#pragma once

#include <cstdint>
#include <optional>

namespace bm {

class BuildingBehavior;
struct BuildingProperties;

// What the building ticks ask of the chief executive. The chief executive registers an
// implementation in the scene's services (as ChiefExecutiveHooks); without one, nobody is
// hired: no decisions are taken and no salary is paid.
class ChiefExecutiveHooks {
public:
    virtual ~ChiefExecutiveHooks() = default;

    // A real-estate building holds more tenants than its level allows: the chief executive may
    // upgrade it (or not). Called from inside the building's tick.
    virtual void AskToUpgrade(BuildingBehavior& building, BuildingProperties& record) = 0;
    // The hired chief executive's salary per hour, or none when the city has none.
    virtual std::optional<std::int64_t> SalaryPerHour() const = 0;
};

}  // namespace bm
