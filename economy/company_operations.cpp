/*
 * Carries out the player's changes to companies, products, staff and the chief executive, and sums
 * up the city's finances. The operations work directly on the records in the save store. Names
 * pass through StorableName before they are kept, and slider values through NearestWithin.
 * Buildings refer to companies and products by id, with 0 for none, so code that writes those ids
 * or removes their targets must also invalidate the company list's index.
 */
#include "economy/company_operations.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/building_properties.h"
#include "economy/building_type.h"
#include "economy/ceo_candidates.h"
#include "economy/numeric.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <cmath>

namespace bm {

namespace {

// Counts code points, not bytes, so a cut never splits a UTF-8 character. "Zoë" has four bytes but
// three code points: limit 3 keeps it whole and limit 2 gives "Zo".
std::string CutToCodePoints(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character already counted.
        if ((byte & 0xC0) == 0x80) continue;
        if (count == limit) return std::string(text.substr(0, i));
        ++count;
    }
    return std::string(text);
}

std::int64_t NearestWithin(float value, std::int64_t low, std::int64_t high) {
    // An infinite or NaN value gives the lower bound, even for positive infinity; this must come
    // before the rounding to an integer.
    if (!std::isfinite(value)) return low;
    return std::clamp<std::int64_t>(numeric::nearest(value), low, high);
}

}  // namespace

std::optional<std::string> StorableName(std::string_view name, std::size_t limit) {
    // The whole name is searched before it is cut, so a separator word beyond the limit still
    // refuses it.
    if (name.find(kRecordSeparatorWord) != std::string_view::npos) return std::nullopt;
    return CutToCodePoints(name, limit);
}

FoundingResult FoundCompany(CityScene& scene, const std::string& plotId, std::string_view name) {
    SaveLoadManager& persistence = scene.Persistence();
    if (IsBlank(name)) return {nullptr, FoundingRefusal::Blank};
    std::optional<std::string> stored = StorableName(name, kMaxCompanyNameLength);
    if (!stored) return {nullptr, FoundingRefusal::Unstorable};
    for (const CompanyProperties* company : persistence.GetAllCompanyProperties()) {
        // Compares the shortened name, the form that is stored: two names that differ only beyond
        // the limit count as the same.
        if (company->name == *stored) return {nullptr, FoundingRefusal::Taken};
    }
    // The last check that can refuse. It comes before the company is added, so a refused founding
    // leaves the store unchanged.
    BuildingProperties* home = persistence.FindBuildingProperties(plotId);
    if (home == nullptr) return {nullptr, FoundingRefusal::NoHomeBuilding};
    CompanyProperties& company = persistence.AddCompanyProperties(CompanyProperties(scene, std::move(*stored)));
    // The link is kept on both sides: the company knows its plot and the building its company id.
    company.companyHqId = plotId;
    home->companyId = company.id;
    // A headquarters serves customers itself, so it opens with working terms and one employee;
    // homes of other types keep the values they had.
    if (home->buildingType == BuildingType::CompanyHQ) {
        company.price = 7;
        company.marketingBudget = 2;
        company.serviceQuality = 4;
        home->employees = 1;
    }
    // The id was written straight into the building record, so the index must be invalidated after
    // it.
    persistence.companyProperties.Index().Invalidate();
    scene.Hub().UnlockAndRevealAchievement("Entrepreneur");
    return {&company, FoundingRefusal::None};
}

bool RenameCompany(CompanyProperties& company, std::string_view name) {
    std::optional<std::string> stored = StorableName(name, kMaxCompanyNameLength);
    if (!stored) return false;
    company.name = std::move(*stored);
    return true;
}

CompanyProperties* FindCompanyOfHome(CityScene& scene, const std::string& plotId) {
    SaveLoadManager& persistence = scene.Persistence();
    const BuildingProperties* home = persistence.FindBuildingProperties(plotId);
    // Id 0 means the building belongs to no company and is never looked up.
    if (home == nullptr || home->companyId == 0) return nullptr;
    return persistence.companyProperties.Find(home->companyId);
}

Product* AddCompanyProduct(CityScene& scene, CompanyProperties& company, std::string_view name, float productionCost,
                           float salePrice) {
    if (IsBlank(name)) return nullptr;
    std::optional<std::string> stored = StorableName(name, kMaxProductNameLength);
    if (!stored) return nullptr;
    Product product(scene, std::move(*stored), productionCost, salePrice);
    product.developmentLevel = 1;
    company.AddProduct(std::move(product));
    // Relies on AddProduct appending at the end. The pointer leads into the company's own list, so
    // changes made through it are stored.
    return &company.products.back();
}

bool EditCompanyProduct(CompanyProperties& company, std::int32_t productId, std::string_view name, float salePrice) {
    Product* product = company.FindProduct(productId);
    if (product == nullptr || IsBlank(name)) return false;
    // The name is settled before anything is written, so a refused edit leaves both name and price
    // as they were.
    std::optional<std::string> stored = StorableName(name, kMaxProductNameLength);
    if (!stored) return false;
    product->nameId = std::move(*stored);
    product->salePrice = salePrice;
    return true;
}

bool DeleteCompanyProduct(CityScene& scene, CompanyProperties& company, std::int32_t productId) {
    const Product* product = company.FindProduct(productId);
    if (product == nullptr) return false;
    SaveLoadManager& persistence = scene.Persistence();
    // Buildings across the whole city are released first, so none still refers to the product once
    // it is removed.
    for (BuildingProperties& record : persistence.buildingProperties) {
        if (record.productId == productId) record.productId = 0;
    }
    // The product pointer leads into the list being changed and must not be used after this call.
    company.RemoveProduct(*product);
    persistence.companyProperties.Index().Invalidate();
    return true;
}

void DissolveCompany(CityScene& scene, std::int32_t companyId) {
    SaveLoadManager& persistence = scene.Persistence();
    for (BuildingProperties& record : persistence.buildingProperties) {
        // Only the company id is cleared. A building may keep its product id, which is why
        // DrawProductId also counts the ids found in building records.
        if (record.companyId == companyId) record.companyId = 0;
    }
    // An id without a company is accepted: buildings that still carry it are released and nothing
    // is removed.
    if (persistence.CompanyExists(companyId)) persistence.RemoveCompanyProperties(companyId);
    persistence.companyProperties.Index().Invalidate();
}

// Use this rather than writing companyId alone, so that the index is invalidated along with the
// change. AttachToProduct does the same for productId.
void AttachToCompany(CityScene& scene, BuildingProperties& building, std::int32_t companyId) {
    building.companyId = companyId;
    scene.Persistence().companyProperties.Index().Invalidate();
}

void AttachToProduct(CityScene& scene, BuildingProperties& building, std::int32_t productId) {
    building.productId = productId;
    scene.Persistence().companyProperties.Index().Invalidate();
}

std::int64_t EmployeesAtPercent(const BuildingProperties& building, float percent) {
    const std::int64_t maximum = std::max<std::int32_t>(building.GetMaxEmployees(), 0);
    if (maximum == 0 || !std::isfinite(percent)) return 0;
    // 40 percent of 25 places gives 10. Values above 100 stop at the maximum and negative ones at
    // 0.
    return NearestWithin(percent * static_cast<float>(maximum) / 100.0f, 0, maximum);
}

// The inverse of EmployeesAtPercent, without its rounding: 10 of 25 gives 40. A building without
// places gives 0 instead of dividing by zero.
float EmployeePercent(const BuildingProperties& building) {
    const std::int32_t maximum = building.GetMaxEmployees();
    if (maximum <= 0) return 0.0f;
    return static_cast<float>(building.employees) * 100.0f / static_cast<float>(maximum);
}

void SetEmployeesPercent(BuildingProperties& building, float percent) {
    building.employees = EmployeesAtPercent(building, percent);
}

void SetServiceLevel(CompanyProperties& company, ServiceLevel level, float value) {
    // All three levels share the range 0 to 10: 7.3 is stored as 7 and 15 as 10.
    const auto stored = static_cast<std::int32_t>(NearestWithin(value, 0, 10));
    switch (level) {
        case ServiceLevel::MarketingBudget:
            company.marketingBudget = stored;
            break;
        case ServiceLevel::ServiceQuality:
            company.serviceQuality = stored;
            break;
        case ServiceLevel::Price:
            company.price = stored;
            break;
    }
}

bool StartProductResearch(CityScene& scene, BuildingProperties& department) {
    // A running development is refused, so its remaining time is not started over.
    if (department.ProductDevelopmentRunning() || department.productId == 0) return false;
    const CompanyProperties* company = scene.Persistence().companyProperties.Find(department.companyId);
    // Searched only in the department's own company; an id that belongs to another company's
    // product starts nothing.
    const Product* product = company == nullptr ? nullptr : company->FindProduct(department.productId);
    if (product == nullptr) return false;
    department.productResearchTimeRemaining = product->GetUpgradeWaitingTime();
    return true;
}

std::vector<Ceo> SortedCeoCandidates(Random& random) {
    std::vector<Ceo> candidates = GetAllCeo(random);
    // Least competent first, the cheaper one first among equals. The stable sort leaves candidates
    // equal in both in the order of their numbers.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Ceo& a, const Ceo& b) {
        if (a.competence != b.competence) return a.competence < b.competence;
        return a.salary < b.salary;
    });
    return candidates;
}

bool HireCeo(CityScene& scene, const Ceo& ceo) {
    std::optional<CityProperties>& city = scene.Persistence().cityProperties;
    if (!city) return false;
    // Stores a copy and replaces whoever held the post, so the salary drawn for the candidate list
    // is the one that is kept.
    city->ceo = ceo;
    return true;
}

void FireCeo(CityScene& scene) {
    std::optional<CityProperties>& city = scene.Persistence().cityProperties;
    if (city) city->ceo.reset();
}

namespace {
// How many records the walk in GetCityFinancialBalance looks ahead.
constexpr std::size_t kRecordsAhead = 32;
}  // namespace

// Sums the balances in one walk over the buildings, sorted into rent, production and service
// companies, and then adds the chief executive. Building types not named in the switch add
// nothing.
CityFinancialBalance GetCityFinancialBalance(CityScene& scene) {
    CityFinancialBalance balance;
    SaveLoadManager& persistence = scene.Persistence();
    // The buildings of a company mostly follow each other in the list: whether the company
    // exists is asked once per run of them (nothing here adds or removes companies).
    std::int32_t askedCompanyId = 0;
    bool askedCompanyExists = false;
    // Needed because 0 is also a possible company id: without the flag, a first record with id 0
    // would seem to have been asked about already.
    bool asked = false;
    const auto companyExists = [&](std::int32_t companyId) {
        if (!asked || companyId != askedCompanyId) {
            askedCompanyExists = persistence.CompanyExists(companyId);
            askedCompanyId = companyId;
            asked = true;
        }
        return askedCompanyExists;
    };
    const BuildingPropertiesList& records = persistence.buildingProperties;
    // The records lie apart in memory: the ones a few steps ahead are asked for early, so
    // their fields arrive while this one is summed.
    auto ahead = records.begin();
    // Stops early at the end of the list, so a city with fewer than 32 buildings simply asks for
    // nothing in advance.
    for (std::size_t i = 0; i < kRecordsAhead && ahead != records.end(); ++i) ++ahead;
    for (const BuildingProperties& record : records) {
        if (ahead != records.end()) {
            const BuildingProperties& next = *ahead;
            // Only hints to the processor; the sums are the same without them. The iterator moves
            // one step per record and so keeps its distance until it reaches the end.
            __builtin_prefetch(&next.level);
            __builtin_prefetch(&next.buildingType);
            __builtin_prefetch(&next.companyId);
            ++ahead;
        }
        switch (record.buildingType) {
            case BuildingType::RealEstate:
                balance.rentIncome += record.GetFinancialBalance(scene);
                break;
            // Without a company these earn nothing; asking would only log the missing company.
            case BuildingType::Factory:
            case BuildingType::Commercial:
                if (companyExists(record.companyId)) balance.productionCompanies += record.GetFinancialBalance(scene);
                break;
            case BuildingType::CompanyHQ:
                if (companyExists(record.companyId)) balance.serviceCompanies += record.GetFinancialBalance(scene);
                break;
            default:
                break;
        }
    }
    const std::optional<CityProperties>& city = persistence.cityProperties;
    if (city && city->ceo) {
        balance.ceoHired = true;
        // Negative because it is a cost: a salary of 16000 is shown as -16000. The separate flag
        // tells a hired chief executive from none.
        balance.ceoSalary = -city->ceo->salary;
    }
    return balance;
}

}  // namespace bm
