#pragma once

#include "economy/building_behavior.h"
#include "economy/production_problems.h"

#include <cstdint>

namespace bm {

struct CompanyProperties;
struct Product;

// A factory turns its employees into stock of its product (100 units per employee and hour),
// pays the production cost and its wages. Its company's warehouse bounds the stock.
class FactoryBehavior final : public BuildingBehavior {
public:
    using BuildingBehavior::BuildingBehavior;

    // Adds newStock units when the company's inventory has room for all of them and returns
    // their production cost; otherwise raises "2" (full inventory), lets the chief executive
    // consider upgrading the producing building and returns 0.
    std::int32_t IncreaseStock(BuildingProperties& buildingProperties, const CompanyProperties& companyProperties,
                               const BuildingProperties& companyHq, Product& product, std::int64_t newStock);

    float StockWaitingToBeAdded() const { return stockWaitingToBeAdded; }

protected:
    void BackgroundProcess(BuildingProperties& buildingProperties, std::int64_t time) override;

private:
    ProblemRaiser problems_;
};

}  // namespace bm
