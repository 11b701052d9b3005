/*
 * Runs a research department's countdown and picks its next product when the countdown is at zero.
 * A tick either chooses, waits, or counts down and perhaps finishes. Finishing zeroes the
 * countdown and the product, which sends the next tick to the choice. The choice writes company,
 * product and waiting time into the record, where later ticks read them.
 */
#include "economy/research_dept_behavior.h"

#include "cityview/city_scene.h"
#include "economy/building_behavior_factory.h"
#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "engine/node.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace bm {

void ResearchDeptBehavior::BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) {
    BuildingProperties& record = buildingProperties;
    // Without a company that can be found the tick ends here, before any choice is made.
    CompanyProperties* company = City().Persistence().companyProperties.Find(record.companyId);
    if (company == nullptr) return;

    if (record.productResearchTimeRemaining <= 0) {
        // This tick's time is not charged to the new product; its countdown starts with the next
        // tick.
        ChooseNextProduct(record);
        return;
    }
    // A deleted product leaves the countdown standing until the player picks another one.
    if (record.productId == 0) return;
    Product& product = company->GetProduct(record.productId);
    record.productResearchTimeRemaining -= time;
    if (record.productResearchTimeRemaining > 0) return;
    // Time left over is not carried into the next development.
    product.developmentLevel += 1;
    // With 10 left, a tick of 60 gives -50; the reset to 0 drops the excess, so one tick raises at
    // most one level.
    record.productResearchTimeRemaining = 0;
    record.productId = 0;
}

void ResearchDeptBehavior::ChooseNextProduct(BuildingProperties& record) {
    SaveLoadManager& persistence = City().Persistence();

    // Products that a research department under a building upgrade holds are not upgradable
    // (Product::ProductInResearchDept); gathered once instead of once per product.
    std::vector<std::int32_t> held;
    for (const BuildingProperties* department : persistence.companyProperties.Index().ResearchDepartments(City())) {
        if (department->upgradeTimeRemaining > 0) held.push_back(department->productId);
    }
    const auto upgradable = [&](const Product& product) {
        return product.developmentLevel < Product::maxLevel &&
               std::find(held.begin(), held.end(), product.productId) == held.end();
    };

    // Starts at the largest value, so the first upgradable product is taken at first; of levels 3,
    // 1, 1 the second product is kept.
    std::int32_t lowestLevel = std::numeric_limits<std::int32_t>::max();
    std::int32_t keptCompanyId = 0;
    std::int32_t keptProductId = 0;
    for (const CompanyProperties* company : persistence.GetAllCompanyProperties()) {
        for (const Product& product : company->products) {
            // Strictly lower only: the first product found wins a tie.
            if (upgradable(product) && product.developmentLevel < lowestLevel) {
                lowestLevel = product.developmentLevel;
                keptCompanyId = company->id;
                keptProductId = product.productId;
            }
        }
    }

    // With nothing upgradable both ids are still 0. When the lookup fails the record stays as it
    // was, so the next tick searches again.
    const CompanyProperties* chosenCompany = persistence.companyProperties.Find(keptCompanyId);
    if (chosenCompany == nullptr || !chosenCompany->ProductExists(keptProductId)) return;
    const Product* chosen = chosenCompany->FindProduct(keptProductId);
    // The company changes together with the product, because later ticks look the product up in
    // the record's company.
    record.companyId = chosenCompany->id;
    record.productId = chosen->productId;
    record.productResearchTimeRemaining = chosen->GetUpgradeWaitingTime();
}

BuildingBehavior* AddResearchDeptBehavior(Node& building, CityScene& scene) {
    return &building.AddBehavior<ResearchDeptBehavior>(scene);
}

}  // namespace bm
