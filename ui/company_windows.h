#pragma once

#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {
struct CompanyProperties;
struct Product;
}  // namespace bm

namespace bm::ui {

class WindowManager;

inline constexpr std::string_view kStartCompanyWindowName = "StartCompanyWindow";
inline constexpr std::string_view kCompanyWindowName = "CompanyWindow";
inline constexpr std::string_view kWarehouseWindowName = "WarehouseWindow";
inline constexpr std::string_view kAddProductWindowName = "AddProductWindow";
inline constexpr std::string_view kEditProductWindowName = "EditProductWindow";

// Founding a company on a warehouse or headquarters: "inputName", "buttonStartCompany".
class StartCompanyWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    void Start() override;
    // Founds the company named in the input (refused: the input is marked invalid), closes the
    // window and, unless it came from build mode, opens the company's window once it is gone.
    void StartCompany();
    // Build mode comes back on when the window was opened by placing the building.
    void CloseWindow() override;

    bool comingFromBuildMode = false;
    InputField* inputName = nullptr;

private:
    void CloseOnly();
    bool founded_ = false;
};

class CompanyWindowBehavior;

// The tab strip of the company window: tab buttons "tab" + name with a child "highlight", and
// the content ("TabContent") rebuilt from scratch whenever a tab is chosen.
class StatsContentContainerBehavior final : public Behavior {
public:
    struct Tab {
        std::string name;  // "General", "Management", "Products", "Inventory", "Income"
        Button* button = nullptr;
    };
    StatsContentContainerBehavior(CompanyWindowBehavior& window, std::vector<Tab> tabs, Node& content)
        : window_(window), tabs_(std::move(tabs)), content_(content) {}

    void ShowTab(std::string_view name);
    const std::string& CurrentTab() const { return current_; }
    const std::vector<Tab>& Tabs() const { return tabs_; }
    Node& Content() const { return content_; }

private:
    CompanyWindowBehavior& window_;
    std::vector<Tab> tabs_;
    Node& content_;
    std::string current_;
};

// The window of a company's home building: the warehouse window (General, Products, Inventory,
// Income) or the headquarters' company window (General, Management, Income). A "cover" blocks
// it while a product window is open over it.
class CompanyWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    void FillUserInterface() override;
    // The company of the home building; GameError when it is gone.
    CompanyProperties& Company() const;
    // Builds the chosen tab's view into the content (called by the tab strip).
    void BuildTab(std::string_view name, Node& content);
    // The current tab again (after a product window changed the company).
    void Refill();
    void SetCover(bool shown);
    bool CoverShown() const;
    // The add-product window over this one, covered meanwhile.
    void OpenAddProductWindow();
    void OpenEditProductWindow(std::int32_t productId);

    BehaviorHandle<CompanyWindowBehavior> CompanyHandle() { return {this, Handle().Token()}; }
    const WindowEnvironment& Env() const { return Environment(); }

    Node* cover = nullptr;
    StatsContentContainerBehavior* tabs = nullptr;

protected:
    void BeforeDemolition() override;
};

// One preset of the product list, shown as a suggestion.
class ProductPresetItem final : public Behavior {
public:
    explicit ProductPresetItem(std::string name, float cost) : nameId(std::move(name)), productionCost(cost) {}
    std::string nameId;
    float productionCost;
};

// Adding a product: the presets ("ProductPresetsList", rows "Row0"…), "inputName",
// "inputSalePrice", "inputProductionPrice", "buttonAddProduct".
class AddProductWindowBehavior final : public BuildingWindowBehavior {
public:
    AddProductWindowBehavior(const WindowEnvironment& environment, BehaviorHandle<CompanyWindowBehavior> companyWindow)
        : BuildingWindowBehavior(environment), companyWindow_(std::move(companyWindow)) {}

    void FillUserInterface() override;
    void AddProduct();
    void CloseWindow() override;
    void HighlightPreset(std::size_t index);
    std::size_t HighlightedPreset() const { return highlighted_; }

    InputField* inputName = nullptr;
    InputField* inputSalePrice = nullptr;
    InputField* inputProductionPrice = nullptr;

private:
    BehaviorHandle<CompanyWindowBehavior> companyWindow_;
    std::vector<Button*> presets_;
    std::size_t highlighted_ = static_cast<std::size_t>(-1);
    bool done_ = false;
};

// Editing a product: production cost and level, "inputName", "inputSalePrice",
// "buttonConfirmEdit", "buttonDelete".
class EditProductWindow final : public BuildingWindowBehavior {
public:
    EditProductWindow(const WindowEnvironment& environment, std::int32_t product,
                      BehaviorHandle<CompanyWindowBehavior> companyWindow)
        : BuildingWindowBehavior(environment), productId(product), companyWindow_(std::move(companyWindow)) {}

    void FillUserInterface() override;
    void ConfirmEdit();
    void DeleteProduct();
    void CloseWindow() override;

    std::int32_t productId = 0;
    InputField* inputName = nullptr;
    InputField* inputSalePrice = nullptr;

private:
    void DeleteConfirmed();
    BehaviorHandle<CompanyWindowBehavior> companyWindow_;
    DialogHandle deleteDialog_;
    bool done_ = false;
};

// The parsed price of a price input: its absolute value, or none (the input marked invalid)
// when the text is not a number of single precision (NaN, infinite or too large included).
std::optional<float> ParsePriceInput(const TextSource& texts, InputField& input);

// Window templates of this file.
Node& BuildStartCompanyWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildCompanyWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildWarehouseWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildEditProductWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildAddProductWindow(Node& container, const WindowEnvironment& environment, const std::string& plotId,
                            BehaviorHandle<CompanyWindowBehavior> companyWindow);

}  // namespace bm::ui
