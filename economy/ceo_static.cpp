/*
 * Forwards building decisions to the chief executive kept in the city record. Ticks reach the same
 * object either as CeoStatic or through ChiefExecutiveHooks, and DecidingCeo then settles whether
 * anyone may act. Nothing is cached here: the record is read again on each call, so a hiring or
 * dismissal counts from the next call on.
 */
#include "economy/ceo_static.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/money_manager.h"
#include "engine/scene.h"
#include "saving/city_properties.h"
#include "saving/save_load_manager.h"

namespace bm {

CeoStatic::CeoStatic(CityScene& scene) : scene_(scene) {
    scene_.GetServices().Register<CeoStatic>(this);
    scene_.GetServices().Register<ChiefExecutiveHooks>(this);
}

// The scene's services hold plain pointers to this object, so both entries must go before it does,
// in the reverse order of their registration.
CeoStatic::~CeoStatic() {
    scene_.GetServices().Unregister<ChiefExecutiveHooks>(this);
    scene_.GetServices().Unregister<CeoStatic>(this);
}

CeoStatic* CeoStatic::Find(Scene& scene) {
    return scene.GetServices().Find<CeoStatic>();
}

const Ceo* CeoStatic::HiredCeo() const {
    const std::optional<CityProperties>& city = scene_.Persistence().cityProperties;
    // The pointer leads into the city record itself; take it afresh after SetHiredCeo instead of
    // keeping it.
    return city && city->ceo ? &*city->ceo : nullptr;
}

bool CeoStatic::SetHiredCeo(std::optional<Ceo> ceo) {
    std::optional<CityProperties>& city = scene_.Persistence().cityProperties;
    if (!city) return false;
    city->ceo = std::move(ceo);
    return true;
}

bool CeoStatic::WindowOpened() const {
    return scene_.Hub().WindowOpened();
}

const Ceo* CeoStatic::DecidingCeo() const {
    const Ceo* ceo = HiredCeo();
    if (ceo == nullptr || WindowOpened()) return nullptr;
    return ceo;
}

void CeoStatic::UpgradeRealEstate(BuildingProperties& buildingProperties) {
    if (const Ceo* ceo = DecidingCeo()) ceo->UpgradeRealEstate(scene_, buildingProperties);
}

void CeoStatic::HireEmployees(BuildingProperties& buildingProperties, std::int64_t deficit) {
    if (const Ceo* ceo = DecidingCeo()) ceo->HireEmployees(scene_, buildingProperties, deficit);
}

void CeoStatic::FireEmployees(BuildingProperties& buildingProperties, std::int64_t redundant) {
    const Ceo* ceo = DecidingCeo();
    if (ceo == nullptr) return;
    // The decision returns nothing, so the number dismissed is found by comparing the staff before
    // and after: 12 then 9 notes 3, and an unchanged count notes nothing.
    const std::int64_t before = buildingProperties.employees;
    ceo->FireEmployees(buildingProperties, redundant);
    if (buildingProperties.employees < before) {
        scene_.MoneyLedger().Note(LedgerEvent::EmployeesFired, before - buildingProperties.employees);
    }
}

void CeoStatic::UpgradeWarehouse(BuildingProperties& buildingProperties) {
    if (const Ceo* ceo = DecidingCeo()) ceo->UpgradeWarehouse(scene_, buildingProperties);
}

void CeoStatic::ScheduleFlightIfEmpty(BuildingProperties& buildingProperties) {
    if (const Ceo* ceo = DecidingCeo()) ceo->ScheduleFlightIfEmpty(scene_, buildingProperties);
}

void CeoStatic::AskToUpgrade(BuildingBehavior& /*building*/, BuildingProperties& record) {
    UpgradeRealEstate(record);
}

std::optional<std::int64_t> CeoStatic::SalaryPerHour() const {
    // Asks HiredCeo, not DecidingCeo: an open window suspends decisions but the salary is still
    // reported.
    if (const Ceo* ceo = HiredCeo()) return ceo->salary;
    return std::nullopt;
}

}  // namespace bm
