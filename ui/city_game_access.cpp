/*
 * Answers the windows' questions about a building and carries out their orders by passing both on
 * to the city scene. Building records are looked up by plot id in the persistence owner, money
 * goes through the scene's ledger, and plots and default windows go through its hub. Nothing is
 * cached here: a record is looked up again on each call that needs it, so facts handed out earlier
 * do not follow later changes.
 */
#include "ui/city_game_access.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "economy/building_type.h"
#include "economy/company_properties.h"
#include "economy/money_manager.h"
#include "saving/save_load_manager.h"

namespace bm::ui {

namespace {

// A shop, factory or headquarters without its company (or a factory without its product) earns
// nothing; that is a state the player sees every time before choosing, not an error to log.
std::int64_t BalanceShown(CityScene& scene, const BuildingProperties& record) {
    switch (record.buildingType) {
        case BuildingType::Factory:
        case BuildingType::Commercial:
        case BuildingType::CompanyHQ: {
            // The product is looked up within the company, so the company has to be found first.
            const CompanyProperties* company = scene.Persistence().companyProperties.Find(record.companyId);
            if (company == nullptr) return 0;
            if (record.buildingType == BuildingType::Factory && company->FindProduct(record.productId) == nullptr) {
                return 0;
            }
            break;
        }
        // Types without a company condition go straight to the calculation below.
        default:
            break;
    }
    return record.GetFinancialBalance(scene);
}

}  // namespace

BuildingWindowFacts CityGameAccess::GetBuildingFacts(const std::string& plotId) const {
    const BuildingProperties& record = scene_.Persistence().GetBuildingProperties(plotId);
    BuildingWindowFacts facts;
    facts.name = record.name;
    facts.buildingTypeKey = std::string(BuildingTypeName(record.buildingType));
    // Goes through BalanceShown, not directly to the record, so that a business still lacking its
    // company or product shows 0.
    facts.financialBalance = BalanceShown(scene_, record);
    facts.level = record.level;
    facts.tenants = record.GetTenantsAsInt();
    facts.maxTenants = record.GetMaxTenants();
    facts.upgradeTimeRemaining = record.upgradeTimeRemaining;
    facts.upgradeProgress = record.GetUpgradeProgress();
    return facts;
}

UpgradeFacts CityGameAccess::GetUpgradeFacts(const std::string& plotId) const {
    const BuildingProperties& record = scene_.Persistence().GetBuildingProperties(plotId);
    UpgradeFacts facts;
    // The record tells whether it is still below the maximum, so the flag is the inverse of its
    // answer.
    facts.atMaximumLevel = !record.BelowMaxLevel(scene_);
    facts.nextLevelFitsPlot = record.UpgradeFitsPlot(scene_);
    // Priced from the current level, not the one being bought, and filled in whatever the two
    // flags above say; a caller has to check them itself.
    facts.price = record.GetUpgradePrice(record.level);
    return facts;
}

void CityGameAccess::RenameBuilding(const std::string& plotId, const std::string& name) {
    // Stored exactly as given, even when empty, so a caller that wants a rule for names has to
    // apply it first.
    scene_.Persistence().GetBuildingProperties(plotId).name = name;
}

std::int64_t CityGameAccess::Money() const {
    return scene_.MoneyLedger().Money();
}

void CityGameAccess::AddMoney(std::int64_t amount) {
    scene_.MoneyLedger().AddMoney(amount, true);
}

void CityGameAccess::SubtractMoney(std::int64_t amount) {
    scene_.MoneyLedger().SubtractMoney(amount, true);
}

void CityGameAccess::UpgradeBuilding(const std::string& plotId) {
    scene_.Persistence().GetBuildingProperties(plotId).UpgradeBuilding(scene_);
}

void CityGameAccess::DemolishBuilding(const std::string& plotId) {
    SaveLoadManager& persistence = scene_.Persistence();
    // The record goes before the plot is updated, so a lookup made during the update no longer
    // finds it. A plot without a record skips the removal but is still updated.
    if (persistence.BuildingPropertiesDoesExist(plotId)) persistence.RemoveBuildingProperties(plotId);
    if (PlotBehavior* plot = scene_.Hub().GetPlotById(plotId)) plot->UpdatePlot(nullptr);
}

void CityGameAccess::OpenDefaultWindow(const std::string& plotId, bool allowMultipleWindowsOpened) {
    scene_.Hub().OpenDefaultWindowAccordingToBuildingType(plotId, allowMultipleWindowsOpened);
}

}  // namespace bm::ui
