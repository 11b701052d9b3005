/*
 * Creates products, answers questions about their research and factories, and turns the product
 * list asset into presets. AllProducts loads the text, parses it and sorts the result by name.
 * Questions about the city go through the index kept with the company properties, matched by
 * productId. Parsing takes one number from the given generator for each preset, so it moves that
 * generator on.
 */
#include "economy/product.h"

#include "cityview/city_scene.h"
#include "economy/building_properties.h"
#include "economy/company_ids.h"
#include "economy/company_properties_list.h"
#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "saving/save_load_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace bm {

namespace {

// A fixed list keeps parsing independent of the locale. It includes '\r' because lines are split
// at '\n' only, which leaves a '\r' on the last field of a file with Windows line ends.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A whole number in the 32-bit range with an optional sign and surrounding white space.
bool ParseInt32(std::string_view field, std::int32_t& value) {
    // std::from_chars accepts neither leading white space nor a plus sign, so both are taken off
    // before the digits are read.
    std::string_view digits = Trim(field);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // The check on end refuses fields with something left after the digits, such as "12a" or
    // "1.5".
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    // Worked out in 64 bits because the magnitude of -2147483648 does not fit in 32.
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < std::numeric_limits<std::int32_t>::min() ||
        signedValue > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    // Written only on success; a refused field leaves the caller's value as it was.
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

std::int32_t PresetId(Random& random) {
    // Presets never enter a company, so their ids need no check against the city.
    return static_cast<std::int32_t>(random.NextU64() >> 33);
}

}  // namespace

Product::Product(CityScene& scene, std::string name, float cost) : Product(scene, std::move(name), cost, 0.0f) {}

// The scene is used only to draw the id; the constructor taking an id then sets the members, while
// level, stock and demand keep their zero defaults.
Product::Product(CityScene& scene, std::string name, float cost, float price)
    : Product(DrawProductId(scene), std::move(name), cost, price) {}

Product::Product(std::int32_t id, std::string name, float cost, float price)
    : productId(id), nameId(std::move(name)), productionCost(cost), salePrice(price) {}

bool Product::Upgradable(const CityScene& scene) const {
    // The level is tested first, so a product at the top level needs no look through the
    // departments.
    return developmentLevel < maxLevel && !ProductInResearchDept(scene);
}

bool Product::ProductInResearchDept(const CityScene& scene) const {
    for (const BuildingProperties* department :
         scene.Persistence().companyProperties.Index().ResearchDepartments(scene)) {
        if (department->productId == productId && department->upgradeTimeRemaining > 0) return true;
    }
    return false;
}

// Level 1 takes 60 seconds and level 9 takes 172800, which is two days. Any level outside 1 to 9
// gets the default of 360000 seconds, or 100 hours.
std::int64_t Product::UpgradeWaitingTime(std::int32_t level) {
    switch (level) {
        case 1:
            return 60;
        case 2:
            return 180;
        case 3:
            return 600;
        case 4:
            return 3600;
        case 5:
            return 10800;
        case 6:
            return 18000;
        case 7:
            return 36000;
        case 8:
            return 86400;
        case 9:
            return 172800;
        default:
            return 360000;
    }
}

std::vector<std::string> Product::GetAllFactoriesWhereProductIsProduced(const CityScene& scene) const {
    std::vector<std::string> plots;
    for (const BuildingProperties* factory :
         scene.Persistence().companyProperties.Index().FactoriesOfProduct(scene, productId)) {
        // The plotIds are copied out, so the list does not depend on the factory records
        // afterwards.
        plots.push_back(factory->plotId);
    }
    return plots;
}

std::vector<Product> Product::AllProducts(Scene& scene) {
    // Ids are drawn here in file order, before the sort, so sorting does not affect which preset
    // gets which id.
    std::vector<Product> presets = ParseDatabase(LoadDatabaseText(scene.Assets()), scene.CosmeticRandom());
    std::stable_sort(presets.begin(), presets.end(),
                     [](const Product& a, const Product& b) { return a.nameId < b.nameId; });
    return presets;
}

std::vector<Product> Product::ParseDatabase(std::string_view text, Random& random) {
    std::vector<Product> presets;
    std::size_t lineStart = 0;
    // A last line without '\n' ends at text.size(), which puts lineStart one past it and stops the
    // loop.
    for (std::size_t lineNumber = 0; lineStart <= text.size(); ++lineNumber) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        // Line 0 is the header; "//" anywhere marks a comment line.
        if (lineNumber == 0) continue;
        if (line.find(';') == std::string_view::npos || line.find("//") != std::string_view::npos) continue;

        std::size_t fieldStart = line.find(';');
        // A line "Bread;3;;5" gives two presets named Bread, costing 3 and 5. The name is taken as
        // written, without trimming.
        const std::string name(line.substr(0, fieldStart));
        std::size_t column = 1;
        // fieldStart is the semicolon in front of the current field; when no further one is found
        // it becomes npos and this field was the last.
        while (fieldStart != std::string_view::npos) {
            const std::size_t next = line.find(';', fieldStart + 1);
            const std::string_view field = line.substr(
                fieldStart + 1, next == std::string_view::npos ? std::string_view::npos : next - fieldStart - 1);
            fieldStart = next;
            // Blank fields give no preset and no error, but still count as a column, so later
            // error messages point at the right one.
            if (!Trim(field).empty()) {
                std::int32_t cost = 0;
                if (!ParseInt32(field, cost)) {
                    // Both counters are shifted for people reading the file: lines count from 1,
                    // and the name is column 1, so the first cost is column 2.
                    throw GameError("ProductListException: line " + std::to_string(lineNumber + 1) + ", column " +
                                    std::to_string(column + 1) + ": the production cost \"" + std::string(Trim(field)) +
                                    "\" is not a whole number");
                }
                presets.emplace_back(PresetId(random), name, static_cast<float>(cost));
            }
            ++column;
        }
    }
    return presets;
}

std::string Product::LoadDatabaseText(const AssetStore& assets) {
    if (auto text = assets.ReadText(databasePath)) return std::move(*text);
    throw GameError("ProductListException: the text asset " + std::string(databasePath) + " is missing");
}

}  // namespace bm
