#pragma once

#include "saving/record_fields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace bm {

class AssetStore;
class CityScene;
class Random;
class Scene;

// One product of a production company, saved inside its company's record. Factories and
// research departments refer to it by productId.
struct Product {
    static constexpr std::string_view databasePath = "ProductList";
    static constexpr std::int32_t maxLevel = 10;

    std::int32_t productId = 0;
    std::string nameId;
    std::int32_t developmentLevel = 0;
    std::int64_t stock = 0;
    float productionCost = 0.0f;
    float salePrice = 0.0f;
    float demand = 0.0f;

    static constexpr auto Fields() {
        using P = Product;
        return std::make_tuple(Field("productId", &P::productId), Field("nameId", &P::nameId),
                               Field("developmentLevel", &P::developmentLevel), Field("stock", &P::stock),
                               Field("productionCost", &P::productionCost), Field("salePrice", &P::salePrice),
                               Field("demand", &P::demand));
    }

    Product() = default;
    // A new product gets a fresh id from the city (see DrawProductId): never 0 and never one
    // the city already uses.
    Product(CityScene& scene, std::string name, float cost);
    Product(CityScene& scene, std::string name, float cost, float price);
    // With an id drawn by the caller (presets, tests).
    Product(std::int32_t id, std::string name, float cost, float price = 0.0f);

    void IncreaseStock(std::int64_t increase) { stock += increase; }
    void DecreaseStock(std::int64_t decrease) { stock -= decrease; }
    // Product names are the player's own words: shown as typed, never translated.
    const std::string& GetTranslatedName() const { return nameId; }

    // Below the top level and not being developed by a research department under upgrade.
    bool Upgradable(const CityScene& scene) const;
    // Some research department of the city has this product and is itself under a building
    // upgrade (its research countdown is not looked at).
    bool ProductInResearchDept(const CityScene& scene) const;
    // Seconds of research that raise the product from its current level.
    std::int64_t GetUpgradeWaitingTime() const { return UpgradeWaitingTime(developmentLevel); }
    static std::int64_t UpgradeWaitingTime(std::int32_t level);
    // plotIds of the city's factories making this product, in building order.
    std::vector<std::string> GetAllFactoriesWhereProductIsProduced(const CityScene& scene) const;

    // The product list asset: suggestions shown when the player adds a product; they never
    // enter a company. Sorted by name, presets of one name in their column order.
    static std::vector<Product> AllProducts(Scene& scene);
    // One preset per production cost of every used line, in file order. GameError naming the
    // line when a cost is not a 32-bit integer.
    static std::vector<Product> ParseDatabase(std::string_view text, Random& random);
    // GameError when the asset is missing.
    static std::string LoadDatabaseText(const AssetStore& assets);
};

}  // namespace bm
