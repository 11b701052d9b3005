#pragma once

#include "economy/ceo.h"
#include "economy/company_properties.h"
#include "localization/utf8_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

struct BuildingProperties;
class CityScene;
class Random;

// The player's operations on companies, products, staff and the chief executive. The company
// and product windows call these and nothing else to change records; tests call the same.

// Company and product names are saved inside lists joined by this word, so a name carrying it
// would split its record on the next load.
inline constexpr std::string_view kRecordSeparatorWord = "breakJson";
inline constexpr std::size_t kMaxCompanyNameLength = 64;
inline constexpr std::size_t kMaxProductNameLength = 64;

// The name as it is stored (cut to `limit` code points), none when it carries the separator.
std::optional<std::string> StorableName(std::string_view name, std::size_t limit);

enum class FoundingRefusal : std::uint8_t { None, Blank, Taken, Unstorable, NoHomeBuilding };

struct FoundingResult {
    CompanyProperties* company = nullptr;  // null when refused
    FoundingRefusal refusal = FoundingRefusal::None;
};

// Founds a company named `name` on the home building of plotId: fresh id, the building's
// companyId, the company's companyHqId. A headquarters starts at price 7, marketing 2, quality 4
// and 1 employee; a warehouse keeps its fields at 0 and its employees. Unlocks "Entrepreneur".
// Refused when the name is blank, carries the separator, or equals (exactly) the name of a
// company listed among all companies.
FoundingResult FoundCompany(CityScene& scene, const std::string& plotId, std::string_view name);

// Renames the company (no test of emptiness or uniqueness); false when the name carries the
// separator. Names are cut at kMaxCompanyNameLength.
bool RenameCompany(CompanyProperties& company, std::string_view name);

// The company whose home building is on plotId, or null.
CompanyProperties* FindCompanyOfHome(CityScene& scene, const std::string& plotId);

// Appends a level-1 product (fresh id) with the given costs; null when the name is refused
// (blank or carrying the separator). Names are cut at kMaxProductNameLength.
Product* AddCompanyProduct(CityScene& scene, CompanyProperties& company, std::string_view name, float productionCost,
                           float salePrice);
// A new name and sale price; demand and stock stay. False when the name is refused or the
// product is gone.
bool EditCompanyProduct(CompanyProperties& company, std::int32_t productId, std::string_view name, float salePrice);
// Every building record of the city that refers to the product (whatever its company) loses
// it, then the product leaves the company. False when the company has no such product.
bool DeleteCompanyProduct(CityScene& scene, CompanyProperties& company, std::int32_t productId);

// The company ends: every building record referring to it gets companyId 0 and the company
// record is removed. Its home building stays (the caller demolishes it).
void DissolveCompany(CityScene& scene, std::int32_t companyId);

// A factory, shop or research department joins the company.
void AttachToCompany(CityScene& scene, BuildingProperties& building, std::int32_t companyId);
// A factory or research department takes the product of its company.
void AttachToProduct(CityScene& scene, BuildingProperties& building, std::int32_t productId);

// Employees from a slider at `percent` of the current level's maximum: nearest(percent × max
// / 100), within 0 … max. A level without employees (a damaged level-0 record) gives 0.
std::int64_t EmployeesAtPercent(const BuildingProperties& building, float percent);
// The slider position of the current employees: employees × 100 / max; 0 when max is 0.
float EmployeePercent(const BuildingProperties& building);
// Sets the employees as the slider asks (no cost now; wages are paid per hour by the tick).
void SetEmployeesPercent(BuildingProperties& building, float percent);

// The service levels of a headquarters' company, each nearest(value) within 0 … 10.
enum class ServiceLevel : std::uint8_t { MarketingBudget, ServiceQuality, Price };
void SetServiceLevel(CompanyProperties& company, ServiceLevel level, float value);

// A research department with its company's product and no development running starts one now
// (the research time of the product's current level). False when nothing was started.
bool StartProductResearch(CityScene& scene, BuildingProperties& department);

// The candidates with fresh salaries, by competence then salary (both ascending).
std::vector<Ceo> SortedCeoCandidates(Random& random);
// Hires the chief executive with the salary shown (no payment); false without a city record.
bool HireCeo(CityScene& scene, const Ceo& ceo);
void FireCeo(CityScene& scene);

// The city's balance per hour by source, over every building record.
struct CityFinancialBalance {
    std::int64_t rentIncome = 0;           // RealEstate
    std::int64_t productionCompanies = 0;  // Factory and Commercial
    std::int64_t serviceCompanies = 0;     // CompanyHQ
    std::int64_t ceoSalary = 0;            // minus the salary; 0 with none hired
    bool ceoHired = false;
    std::int64_t Total() const { return rentIncome + productionCompanies + serviceCompanies + ceoSalary; }
};
CityFinancialBalance GetCityFinancialBalance(CityScene& scene);

}  // namespace bm
