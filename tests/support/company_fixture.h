#pragma once

// A headless city for the production chain's tests and benchmarks: a synthetic catalogue with
// one entry per building kind, a row of plots, a chief executive gate with its own slot for the
// hired chief executive, and helpers to place buildings, found companies and run ticks.
// Header-only so that the benchmarks (which link the core library alone) can use it too.

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "cityview/plot_behavior.h"
#include "economy/building_behavior.h"
#include "economy/building_properties.h"
#include "economy/ceo.h"
#include "economy/ceo_static.h"
#include "economy/company_hq_behavior.h"
#include "economy/company_properties.h"
#include "economy/factory_behavior.h"
#include "economy/research_dept_behavior.h"
#include "economy/shop_behavior.h"
#include "economy/warehouse_behavior.h"
#include "engine/node.h"
#include "localization/translation_manager.h"
#include "platform/culture.h"
#include "saving/city_properties.h"
#include "saving/save_load_manager.h"
#include "support/city_fixture.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace bm::test {

// Catalogue ids of the synthetic entries, by kind.
inline std::string EntryIdOf(BuildingType kind) {
    switch (kind) {
        case BuildingType::RealEstate:
            return "Suburbs";
        case BuildingType::Commercial:
            return "Shop";
        case BuildingType::Factory:
            return "Factory";
        case BuildingType::Warehouse:
            return "Warehouse";
        case BuildingType::CompanyHQ:
            return "Hq";
        case BuildingType::ResearchDepartment:
            return "Research";
        default:
            return "Other";
    }
}

struct ChainCity {
    // plots: how many plots the row has (plotSize by plotSize each); translations: load a small table holding the
    // problem texts with their placeholders, so problem messages can be read.
    explicit ChainCity(int plots = 40, bool translations = false, std::uint64_t seed = 1, float plotSize = 20.0f) {
        AddEntry("01_Suburbs", BuildingType::RealEstate, 10);
        AddEntry("02_Shop", BuildingType::Commercial, 5);
        AddEntry("03_Factory", BuildingType::Factory, 5);
        AddEntry("04_Warehouse", BuildingType::Warehouse, 10);
        AddEntry("05_Hq", BuildingType::CompanyHQ, 5);
        AddEntry("06_Research", BuildingType::ResearchDepartment, 5);
        if (translations) {
            world.assets.SetOverride("Translation",
                                     "\"Key\",\"English\"\n"
                                     "\"ProblemShopOutOfStockTitle\",\"Out of stock\"\n"
                                     "\"ProblemShopOutOfStockMessage\",\"No <var> left\"\n"
                                     "\"ProblemInventoryFullTitle\",\"Inventory full\"\n"
                                     "\"ProblemInventoryFullMessage\",\"The warehouse of <var> is full\"\n"
                                     "\"ProblemShopNotEnoughEmployeesTitle\",\"Not enough employees\"\n"
                                     "\"ProblemShopNotEnoughEmployeesMessage\",\"Hire more\"\n");
        }
        world.Create(PlotRow(plots, plotSize, plotSize), seed);
        if (translations) {
            culture = CreateCulture("en-US", world.log);
            translationManager = std::make_unique<TranslationManager>(world.City(), *culture);
        }
        world.Launch();
        // The scene's own gate when it has one, else one made here.
        if (CeoStatic::Find(world.City()) == nullptr) ownCeoStatic = std::make_unique<CeoStatic>(world.City());
        ceoStatic = CeoStatic::Find(world.City());
        if (!Persistence().cityProperties) Persistence().cityProperties.emplace();
    }
    ~ChainCity() {
        ownCeoStatic.reset();
        translationManager.reset();
    }
    ChainCity(const ChainCity&) = delete;
    ChainCity& operator=(const ChainCity&) = delete;

    void AddEntry(const std::string& assetName, BuildingType kind, std::int32_t maxLevel) {
        const std::string id = assetName.substr(assetName.find('_') + 1);
        world.AddCatalogueEntry(
            assetName, CatalogueEntryJson(1000, maxLevel, kind, {{1, {"B/" + id + "1"}}, {3, {"B/" + id + "3"}}}));
        world.AddBoxModel("B/" + id + "1", 8, 8);
        world.AddBoxModel("B/" + id + "3", 10, 10);
    }

    // Places a building of the kind on the next free plot and makes sure its behaviour ticks it.
    BuildingProperties& Place(BuildingType kind, std::int32_t level = 1, std::int64_t employees = 0) {
        const std::string plotId = "Plot (" + std::to_string(nextPlot++) + ")";
        BuildingProperties& record = world.PlaceBuilding(plotId, EntryIdOf(kind), kind, level);
        record.employees = employees;
        Behavior(record);
        return record;
    }

    // The behaviour on the record's plot, attached here when the plot brought none.
    BuildingBehavior& Behavior(const BuildingProperties& record) {
        PlotBehavior* plot = world.Hub().GetPlotById(record.plotId);
        if (plot == nullptr) throw std::runtime_error("no plot " + record.plotId);
        if (plot->buildingBehavior == nullptr) {
            Node& node = plot->buildingOnPlot != nullptr ? *plot->buildingOnPlot
                                                         : world.City().CreateNode("Building " + record.plotId);
            plot->buildingBehavior = Attach(record.buildingType, node);
            if (plot->buildingBehavior == nullptr) throw std::runtime_error("no behaviour for " + record.plotId);
            plot->buildingBehavior->plot = plot;
        }
        return *plot->buildingBehavior;
    }
    template <class T>
    T& As(const BuildingProperties& record) {
        return dynamic_cast<T&>(Behavior(record));
    }

    BuildingBehavior* Attach(BuildingType kind, Node& node) {
        CityScene& scene = world.City();
        switch (kind) {
            case BuildingType::Commercial:
                return &node.AddBehavior<ShopBehavior>(scene);
            case BuildingType::Factory:
                return &node.AddBehavior<FactoryBehavior>(scene);
            case BuildingType::Warehouse:
                return &node.AddBehavior<WarehouseBehavior>(scene);
            case BuildingType::CompanyHQ:
                return &node.AddBehavior<CompanyHqBehavior>(scene);
            case BuildingType::ResearchDepartment:
                return &node.AddBehavior<ResearchDeptBehavior>(scene);
            default:
                return nullptr;
        }
    }

    // A company founded on the home building, as the found-company window does it.
    CompanyProperties& Found(BuildingProperties& home, const std::string& name) {
        CompanyProperties& company = Persistence().AddCompanyProperties(CompanyProperties(world.City(), name));
        company.companyHqId = home.plotId;
        home.companyId = company.id;
        if (home.buildingType == BuildingType::CompanyHQ) {
            company.price = 7;
            company.marketingBudget = 2;
            company.serviceQuality = 4;
            home.employees = 1;
        }
        return company;
    }
    Product& AddProduct(CompanyProperties& company, const std::string& name, float cost, float sale,
                        std::int32_t level = 1) {
        Product product(world.City(), name, cost, sale);
        product.developmentLevel = level;
        // Room for plenty, so the references earlier calls returned stay valid.
        if (company.products.capacity() < 32) company.products.reserve(32);
        company.AddProduct(std::move(product));
        return company.products.back();
    }
    // A building of the kind that belongs to the company (and makes the product, for factories).
    BuildingProperties& Join(BuildingType kind, const CompanyProperties& company, std::int32_t productId = 0,
                             std::int64_t employees = 0, std::int32_t level = 1) {
        BuildingProperties& record = Place(kind, level, employees);
        record.companyId = company.id;
        record.productId = productId;
        Persistence().buildingProperties.NoteProductionChanged();
        return record;
    }

    void Hire(std::int32_t competence, std::int64_t salary = 0) {
        ceoStatic->SetHiredCeo(Ceo("Test Chief", 1, competence, salary));
    }
    void SetAutoUpgrade(bool on) {
        SettingsProperties settings;
        settings.autoUpgrade = on;
        Persistence().settingsProperties = settings;
    }

    void Tick(const BuildingProperties& record, std::int64_t time, bool catchUp = false) {
        Behavior(record).BuildingBackgroundProcess(catchUp, time);
    }

    CityScene& City() { return world.City(); }
    SaveLoadManager& Persistence() { return world.Persistence(); }
    MoneyManager& Money() { return world.Money(); }

    CityWorld world;
    std::unique_ptr<Culture> culture;
    std::unique_ptr<TranslationManager> translationManager;
    std::unique_ptr<CeoStatic> ownCeoStatic;
    CeoStatic* ceoStatic = nullptr;
    int nextPlot = 1;
};

}  // namespace bm::test
