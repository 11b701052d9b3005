#pragma once

#include "economy/ceo.h"
#include "economy/chief_executive_hooks.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace bm {

struct BuildingProperties;
class CityScene;
class Scene;

// The gate through which every building tick reaches the chief executive: a decision is
// forwarded only while one is hired and no window is open, so nothing is decided behind the
// player's back while they look at a window. One per city scene; it registers itself in the
// scene's services as CeoStatic and as the ChiefExecutiveHooks of the simple kinds.
class CeoStatic final : public ChiefExecutiveHooks {
public:
    explicit CeoStatic(CityScene& scene);
    ~CeoStatic() override;
    CeoStatic(const CeoStatic&) = delete;
    CeoStatic& operator=(const CeoStatic&) = delete;

    // The scene's gate, or null when the scene has none (then nobody is ever hired).
    static CeoStatic* Find(Scene& scene);

    // The city record's chief executive; none while the city has no record or nobody is hired.
    const Ceo* HiredCeo() const;
    // Hires (or, with none, fires) the city's chief executive; false while there is no city
    // record to keep one.
    bool SetHiredCeo(std::optional<Ceo> ceo);
    // Any window open, as the hub's window container says.
    bool WindowOpened() const;

    void UpgradeRealEstate(BuildingProperties& buildingProperties);
    void HireEmployees(BuildingProperties& buildingProperties, std::int64_t deficit);
    void FireEmployees(BuildingProperties& buildingProperties, std::int64_t redundant);
    void UpgradeWarehouse(BuildingProperties& buildingProperties);
    void ScheduleFlightIfEmpty(BuildingProperties& buildingProperties);

    void AskToUpgrade(BuildingBehavior& building, BuildingProperties& record) override;
    std::optional<std::int64_t> SalaryPerHour() const override;

private:
    // The chief executive allowed to decide now, or null.
    const Ceo* DecidingCeo() const;

    CityScene& scene_;
};

}  // namespace bm
