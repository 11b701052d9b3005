/*
 * Checks the reader of the product list, from raw text to sorted products. ParseDatabase skips the
 * first line and turns each cost behind a name into a preset of its own. LoadDatabaseText fetches
 * the text from the AssetStore, and AllProducts yields the parsed list of a scene sorted by name.
 * The helpers cut products down to name and cost, so whole lists compare in one step.
 */
#include "economy/product.h"
#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bm {
namespace {

// Costs compare exactly, which works because the small whole numbers used here have an exact float
// form.
struct Preset {
    std::string name;
    float cost;
    friend bool operator==(const Preset&, const Preset&) = default;
};

std::vector<Preset> Presets(const std::vector<Product>& products) {
    std::vector<Preset> presets;
    for (const Product& product : products) presets.push_back({product.nameId, product.productionCost});
    return presets;
}

std::vector<Preset> Parse(std::string_view text) {
    Random random(7);
    return Presets(Product::ParseDatabase(text, random));
}

// A comment marker drops its whole line even when a valid cost stands before it, as with Milk;3.
// Costs lose surrounding white space, names keep theirs, and a blank field is passed over without
// ending the line.
TEST(ProductListTest, UsedLinesYieldOnePresetPerCost) {
    const struct {
        const char* what;
        const char* text;
        std::vector<Preset> presets;
    } cases[] = {
        {"header only", "Name;Cost", {}},
        {"header is skipped whatever it holds", "Bread;5\nMilk;2", {{"Milk", 2}}},
        {"empty field between costs", "h\nTea;10;;25", {{"Tea", 10}, {"Tea", 25}}},
        {"white space around costs and blank fields", "h\nTea; 10 ;\t; 7\r", {{"Tea", 10}, {"Tea", 7}}},
        {"line without a semicolon", "h\nTea 10 25\nMilk;3", {{"Milk", 3}}},
        {"comment marker anywhere", "h\n// Tea;10\nMilk;3 // cheap\nSoap;1", {{"Soap", 1}}},
        {"name alone", "h\nTea;", {}},
        {"signed costs", "h\nTea;+4;-2", {{"Tea", 4}, {"Tea", -2}}},
        {"trailing line feed", "h\nTea;1\n", {{"Tea", 1}}},
        {"name kept as written", "h\n Iced tea ;3", {{" Iced tea ", 3}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.presets) << c.what;
}

TEST(ProductListTest, PresetsAreFreshSuggestions) {
    Random random(3);
    const std::vector<Product> presets = Product::ParseDatabase("h\nTea;10;25\nMilk;2", random);
    std::set<std::int32_t> ids;
    for (const Product& preset : presets) {
        EXPECT_EQ(preset.salePrice, 0.0f);
        EXPECT_EQ(preset.developmentLevel, 0);
        EXPECT_EQ(preset.stock, 0);
        EXPECT_EQ(preset.demand, 0.0f);
        EXPECT_GE(preset.productId, 0);
        ids.insert(preset.productId);
    }
    // The set drops duplicates, so equal sizes mean that the presets got distinct ids.
    EXPECT_EQ(ids.size(), presets.size());
}

TEST(ProductListTest, ACostThatIsNoWholeNumberFailsNamingTheLine) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"h\nTea;10\nMilk;2.5", "line 3"}, {"h\nTea;ten", "line 2"}, {"h\nTea;1\nSoap;1\nMilk;2147483648", "line 4"},
        {"h\nTea;12abc", "line 2"},        {"h\nTea;-", "line 2"},
    };
    for (const auto& c : cases) {
        Random random(1);
        try {
            Product::ParseDatabase(c.text, random);
            ADD_FAILURE() << "parsed " << c.text;
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos) << error.what();
        }
    }
}

// Tea keeps 30, 10, 20: the columns of its first line, then its later line. The sort must
// therefore be stable and must not look at the cost. The override supplies the text, so the folder
// need not exist.
TEST(ProductListTest, AllProductsSortsByNameKeepingColumnOrder) {
    ManualClock clock;
    Log log;
    AssetStore assets("/nonexistent/brightmill-synthetic-assets");
    assets.SetOverride("ProductList", "Name;Cost\nTea;30;10\nBread;5\nApples;2\nTea;20");
    Scene scene(SceneOptions{clock, log, assets});
    const std::vector<Preset> expected = {{"Apples", 2}, {"Bread", 5}, {"Tea", 30}, {"Tea", 10}, {"Tea", 20}};
    EXPECT_EQ(Presets(Product::AllProducts(scene)), expected);
}

TEST(ProductListTest, AMissingListIsAnError) {
    AssetStore assets("/nonexistent/brightmill-synthetic-assets");
    EXPECT_THROW(Product::LoadDatabaseText(assets), GameError);
}

// Costs are counted per name over the whole list, so a name on two lines adds up and must still
// stay within three. The parser accepts negative costs, hence the separate check that shipped ones
// are above zero.
TEST(ProductListTest, ShippedListHasFortyProductsWithOneToThreeCosts) {
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    Random random(1);
    const std::string text = Product::LoadDatabaseText(assets);
    const std::vector<Product> presets = Product::ParseDatabase(text, random);
    std::map<std::string, int> costsPerName;
    for (const Product& preset : presets) {
        ++costsPerName[preset.nameId];
        EXPECT_GT(preset.productionCost, 0.0f) << preset.nameId;
    }
    EXPECT_GE(costsPerName.size(), 40u);
    for (const auto& [name, costs] : costsPerName) {
        EXPECT_GE(costs, 1) << name;
        EXPECT_LE(costs, 3) << name;
    }
    EXPECT_NE(text.find("//"), std::string::npos) << "the shipped list explains itself in comment lines";
}

}  // namespace
}  // namespace bm
