// The windows a tap on a building or plot asks the hub for. Each request is logged under the
// analytics name of the window it stands for and goes to the interface's window manager.
#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/building_properties.h"
#include "economy/money_manager.h"
#include "engine/log.h"
#include "saving/save_load_manager.h"
#include "ui/city_interface.h"

#include <cstdlib>

namespace bm {

// Writes one info line, for example "Window requested: opened_shop_window for p1" for a plot id of
// p1. Requests that belong to no plot pass an empty id, and the "for" part is then dropped.
void CityViewManager::LogWindowRequest(std::string_view event, std::string_view plotId) const {
    std::string line = "Window requested: " + std::string(event);
    if (!plotId.empty()) line += " for " + std::string(plotId);
    scene_.GetLog().Info(line);
}

// Picks the window from the plot's saved record rather than from the plot object: a running
// upgrade decides first, the building type after it. The openers called here do their own logging,
// so a request is logged once, under the name of the window finally chosen.
void CityViewManager::OpenDefaultWindowAccordingToBuildingType(const std::string& plotId,
                                                               bool allowMultipleWindowsOpened) {
    const BuildingProperties& record = scene_.Persistence().GetBuildingProperties(plotId);
    // Must come before the switch: a building of any type that is in upgrade shows the upgrade
    // window instead of its usual one, even a park, which otherwise has none.
    if (record.GetInUpgrade()) {
        // The caller's flag is not passed on; the upgrade window is requested with false even when
        // the caller allows multiple windows.
        OpenUpgradeWindow(plotId, false);
        return;
    }
    // There is no default case, so a compiler with switch warnings on can point out a newly added
    // building type here. A value without a case opens nothing and logs nothing.
    switch (record.buildingType) {
        case BuildingType::RealEstate:
            OpenRealEstateWindow(plotId, allowMultipleWindowsOpened);
            break;
        case BuildingType::Commercial:
            OpenShopWindow(plotId, allowMultipleWindowsOpened);
            break;
        case BuildingType::Factory:
            OpenFactoryWindow(plotId, allowMultipleWindowsOpened);
            break;
        case BuildingType::StockExchange:
            // The stock exchange is opened without a plot, so neither the plot id nor the flag
            // travels further.
            OpenStockExchange();
            break;
        case BuildingType::CompanyHQ:
            OpenCompanyWindow(plotId, allowMultipleWindowsOpened);
            break;
        case BuildingType::ResearchDepartment:
            OpenResearchDepartmentWindow(plotId, allowMultipleWindowsOpened);
            break;
        case BuildingType::ClickerBuilding:
            OpenClickerWindow(plotId, allowMultipleWindowsOpened);
            break;
        case BuildingType::Airport:
            OpenAirportWindow(plotId, allowMultipleWindowsOpened);
            break;
        case BuildingType::MayorMansion:
            OpenMayorMansion(plotId, allowMultipleWindowsOpened);
            break;
        // A park has no window of its own: the tap ends here without a log line.
        case BuildingType::Park:
            break;
        case BuildingType::Warehouse:
            OpenWarehouseWindow(plotId, allowMultipleWindowsOpened);
            break;
    }
}

// Like the openers after it, this logs first and then forwards, so the request is in the log even
// if opening the window fails. The flag reaches the window manager unchanged.
void CityViewManager::OpenUpgradeWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_upgrade_window", plotId);
    interface_->Windows().OpenUpgradeWindow(plotId, allow);
}
void CityViewManager::OpenRealEstateWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_realestate_window", plotId);
    interface_->Windows().OpenRealEstateWindow(plotId, allow);
}
void CityViewManager::OpenShopWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_shop_window", plotId);
    interface_->Windows().OpenShopWindow(plotId, allow);
}
void CityViewManager::OpenFactoryWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_factory_window", plotId);
    interface_->Windows().OpenFactoryWindow(plotId, allow);
}
void CityViewManager::OpenStockExchange() {
    LogWindowRequest("opened_stock_exchange_window", "");
    // Takes no flag from its callers and always asks with false.
    interface_->Windows().OpenStockExchange(false);
}
void CityViewManager::OpenCompanyWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_company_window", plotId);
    interface_->Windows().OpenCompanyWindow(plotId, allow);
}
void CityViewManager::OpenWarehouseWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_warehouse_window", plotId);
    interface_->Windows().OpenWarehouseWindow(plotId, allow);
}
// Not reached from the building type switch. comingFromBuildMode is handed to the window manager
// as given and does not appear in the log line.
void CityViewManager::OpenStartCompanyWindow(const std::string& plotId, bool comingFromBuildMode, bool allow) {
    LogWindowRequest("opened_start_company_window", plotId);
    interface_->Windows().OpenStartCompanyWindow(plotId, comingFromBuildMode, allow);
}
void CityViewManager::OpenResearchDepartmentWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_research_window", plotId);
    interface_->Windows().OpenResearchDepartmentWindow(plotId, allow);
}
void CityViewManager::OpenSelectCompanyWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_select_company_window", plotId);
    interface_->Windows().OpenSelectCompanyWindow(plotId, allow);
}
void CityViewManager::OpenClickerWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_clicker_window", plotId);
    interface_->Windows().OpenClickerWindow(plotId, allow);
}
void CityViewManager::OpenAirportWindow(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_airport_window", plotId);
    interface_->Windows().OpenAirportWindow(plotId, allow);
}
void CityViewManager::OpenMayorMansion(const std::string& plotId, bool allow) {
    LogWindowRequest("opened_mayor_window", plotId);
    interface_->Windows().OpenMayorMansion(plotId, allow);
}

// The reward belongs to no plot, hence the empty id, which leaves the plot out of the log line.
void CityViewManager::OpenDailyRewardWindow(bool allow) {
    LogWindowRequest("opened_daily_reward_window", "");
    interface_->Windows().OpenDailyRewardWindow(allow);
}

void CityViewManager::OpenNoMoneyDialog(std::int64_t price) {
    // The difference is negative when money falls short, so its absolute value is taken: with 300
    // in hand and a price of 1000, 300 - 1000 = -700 is logged as 700 missing.
    const std::int64_t missing = std::llabs(scene_.MoneyLedger().Money() - price);
    scene_.GetLog().Info("No-money dialog requested: missing " + FormatMoneyForCounter(scene_, missing));
    // The dialog is given the full price, not the missing amount, which is computed for the log
    // alone.
    interface_->Windows().OpenNoMoneyDialog(price);
}

void CityViewManager::OpenOpportunityRewardDialog(std::int64_t reward) {
    interface_->Windows().OpenOpportunityRewardDialog(reward);
}

}  // namespace bm
