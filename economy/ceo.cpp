/*
 * Models a hired manager whose competence sets both the salary and how many employees one decision
 * may move. Hiring and firing requests pass through ClampedChange before they touch a building.
 * The upgrade methods act only when automatic upgrades are on, the money suffices and a higher
 * level exists; they pay first, because UpgradeBuilding charges nothing.
 */
#include "economy/ceo.h"

#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/money_manager.h"
#include "economy/numeric.h"
#include "engine/asset_store.h"
#include "engine/random.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <cmath>

namespace bm {

namespace {
constexpr std::string_view kFacePathPrefix = "Images/CeoFaces/ceo";
constexpr float kLowestSalaryFactor = 0.7f;
constexpr float kHighestSalaryFactor = 1.3f;
constexpr std::int64_t kSalaryStep = 1000;
}  // namespace

Ceo::Ceo(std::string ceoName, std::int32_t number, std::int32_t ceoCompetence, std::int64_t ceoSalary)
    : name(std::move(ceoName)), competence(ceoCompetence), salary(ceoSalary), ceoNumber(number) {}

Ceo::Ceo(std::string ceoName, std::int32_t number, std::int32_t ceoCompetence, Random& random)
    : name(std::move(ceoName)), competence(ceoCompetence), ceoNumber(number) {
    // Runs in the body because the calculation reads competence, which must be set by then.
    salary = CalculateSalary(random);
}

// Competence 5 gives a base of 25,000; a drawn factor of 0.85 makes about 21,250, which rounds to
// 21,000. Each call draws again, so the result is stored rather than recomputed.
std::int64_t Ceo::CalculateSalary(Random& random) const {
    const std::int64_t base = numeric::TruncateToInt64(std::pow(static_cast<double>(competence), 2.0)) * kSalaryStep;
    const float factor = random.Range(kLowestSalaryFactor, kHighestSalaryFactor);
    const std::int64_t drawn = numeric::TruncateToInt64(static_cast<double>(factor * static_cast<float>(base)));
    return numeric::RoundToNearest(drawn, kSalaryStep);
}

// Three to the power of competence: 9 at competence 2, 81 at competence 4.
std::int64_t Ceo::MaxEmployeesChanged() const {
    const float most = std::pow(3.0f, static_cast<float>(competence));
    return numeric::TruncateToInt64(static_cast<double>(most));
}

std::string Ceo::GetImagePath() const {
    return std::string(kFacePathPrefix) + std::to_string(ceoNumber);
}

std::optional<std::filesystem::path> Ceo::GetSprite(const AssetStore& assets) const {
    return assets.Resolve(GetImagePath());
}

// At competence 2 a request for 20 becomes 9, and a negative one becomes 0, so hiring cannot turn
// into firing or the reverse.
std::int64_t Ceo::ClampedChange(std::int64_t requested) const {
    const float clamped = std::clamp(static_cast<float>(requested), 0.0f, static_cast<float>(MaxEmployeesChanged()));
    return numeric::TruncateToInt64(static_cast<double>(clamped));
}

void Ceo::UpgradeRealEstate(CityScene& scene, BuildingProperties& buildingProperties) const {
    if (!scene.Persistence().AutoUpgrade()) return;
    MoneyManager& money = scene.MoneyLedger();
    const std::int64_t price = buildingProperties.GetUpgradePrice();
    // No plot-fit test here: a house grows on whatever plot it stands.
    if (money.Money() < price || !buildingProperties.BelowMaxLevel(scene)) return;
    money.SubtractMoney(price, true, MoneySource::ChiefExecutive);
    buildingProperties.UpgradeBuilding(scene);
}

void Ceo::HireEmployees(CityScene& scene, BuildingProperties& buildingProperties, std::int64_t deficit) const {
    const std::int64_t before = buildingProperties.employees;
    buildingProperties.IncreaseEmployeesCeo(scene, ClampedChange(deficit));
    // The request may be refused or end in an upgrade instead, so the ledger notes the actual gain
    // and nothing when there was none.
    if (buildingProperties.employees > before) {
        scene.MoneyLedger().Note(LedgerEvent::EmployeesHired, buildingProperties.employees - before);
    }
}

void Ceo::FireEmployees(BuildingProperties& buildingProperties, std::int64_t redundant) const {
    // A building is never emptied by firing.
    const std::int64_t fired = ClampedChange(redundant);
    // If the clamped number would take everyone, nobody is fired: 9 of 9 leaves 9, but 9 of 10
    // leaves 1.
    if (fired < buildingProperties.employees) buildingProperties.employees -= fired;
}

void Ceo::UpgradeWarehouse(CityScene& scene, BuildingProperties& buildingProperties) const {
    if (!scene.Persistence().AutoUpgrade()) return;
    MoneyManager& money = scene.MoneyLedger();
    // Read before the upgrade, since the raised level would give the next step's price.
    const std::int64_t price = buildingProperties.GetUpgradePrice();
    // Unlike a house, a warehouse must also have a next-level model that fits its plot.
    if (money.Money() < price || !buildingProperties.UpgradeFitsPlot(scene) ||
        !buildingProperties.BelowMaxLevel(scene)) {
        return;
    }
    money.SubtractMoney(price, true, MoneySource::ChiefExecutive);
    buildingProperties.UpgradeBuilding(scene);
}

// ScheduleFlightIfEmpty lives with the airport's rules (features/airport_operations.cpp).

}  // namespace bm
