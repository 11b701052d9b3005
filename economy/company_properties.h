#pragma once

#include "economy/product.h"
#include "saving/record_fields.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace bm {

class BuildingBehavior;
struct BuildingProperties;
class CityScene;

// One company, keyed by id. A company founded on a Warehouse is a production company (it has
// products); one founded on a CompanyHQ is a service company (price, marketing, quality and
// demand). Buildings belong to it when their record's companyId is its id.
struct CompanyProperties {
    std::string name;
    std::int32_t id = 0;
    std::string companyHqId;  // plotId of the home building
    std::vector<Product> products;
    std::int32_t marketingBudget = 0;
    std::int32_t serviceQuality = 0;
    std::int32_t price = 0;
    float demand = 0.0f;  // customers served per second

    static constexpr auto Fields() {
        using C = CompanyProperties;
        return std::make_tuple(Field("name", &C::name), Field("id", &C::id), Field("companyHqId", &C::companyHqId),
                               Field("products", &C::products), Field("marketingBudget", &C::marketingBudget),
                               Field("serviceQuality", &C::serviceQuality), Field("price", &C::price),
                               Field("demand", &C::demand));
    }

    CompanyProperties() = default;
    // A new company with a fresh id (see DrawCompanyId).
    CompanyProperties(CityScene& scene, std::string companyName);

    // GameError "ProductNotFoundException: Could not find product for id <id>" when missing.
    Product& GetProduct(std::int32_t productId);
    const Product& GetProduct(std::int32_t productId) const;
    Product* FindProduct(std::int32_t productId);
    const Product* FindProduct(std::int32_t productId) const;
    // Always false for 0, the "no product" id of building records.
    bool ProductExists(std::int32_t productId) const;
    void AddProduct(Product newProduct);
    // Removes this very product object (not an equal copy); the others keep their order.
    void RemoveProduct(const Product& product);

    // The home building's record; GameError "CompanyHQNotFoundException: Could not find
    // CompanyHQ!" (the lookup's own error is logged as a warning first).
    BuildingProperties& GetCompanyHq(CityScene& scene) const;
    // Behaviours of the buildings on the city's plots that belong to this company, in plot order.
    std::vector<BuildingBehavior*> GetBuildingBelongingToCompany(const CityScene& scene) const;
    std::int64_t GetTotalEmployees(const CityScene& scene) const;
    std::int64_t GetCompanyValue(const CityScene& scene) const;
    std::int64_t GetFinancialBalance(CityScene& scene) const;
    // marketingBudget × demand ÷ 10 × 3600 in single precision, truncated.
    std::int64_t GetMarketingCostsPerHour(float currentDemand) const;
    void AssignId(CityScene& scene);

    // Units in stock over all products.
    std::int64_t TotalStock() const;
};

// Storage capacity of the home building's level minus everything in stock (may be negative).
std::int64_t InventorySpaceLeft(const BuildingProperties& companyHq, const CompanyProperties& company);

}  // namespace bm
