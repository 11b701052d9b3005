#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bm {
class Node;
}

namespace bm::ui {

struct WindowEnvironment;

// Every window the city view opens inside its window container.
enum class WindowKind : std::uint8_t {
    Settings,
    City,
    Upgrade,
    RealEstate,
    Shop,
    Factory,
    StockExchange,
    StockExchangeDetail,
    Company,
    Warehouse,
    StartCompany,
    ResearchDepartment,
    SelectCompany,
    ChangeProduct,
    EditProduct,
    Clicker,
    Airport,
    MayorMansion,
    Rating,
    BuildingFinder,
    DailyReward,
    FinancialBalance,
    HireCeo,
    Postcard,
    Statistics,
};

// How the city view opens one kind of window. A guarded window opens only while no window is
// open, unless the opener allows several; every opening logs its analytics event first.
struct WindowOperation {
    WindowKind kind;
    std::string_view operation;  // the city view's operation
    bool guarded;
    std::string_view analyticsEvent;
    bool setsPlotId;          // the opener's plot id goes to the new window
    std::string_view window;  // what it is called in the log ("the <window> window")
};

inline constexpr std::array<WindowOperation, 25> kWindowOperations{{
    {WindowKind::Settings, "OpenSettingsWindow", true, "opened_settings_window", false, "settings"},
    {WindowKind::City, "OpenCityWindow", true, "opened_city_window", false, "city"},
    {WindowKind::Upgrade, "OpenUpgradeWindow", true, "opened_upgrade_window", true, "upgrade"},
    {WindowKind::RealEstate, "OpenRealEstateWindow", true, "opened_realestate_window", true, "real estate"},
    {WindowKind::Shop, "OpenShopWindow", true, "opened_shop_window", true, "shop"},
    {WindowKind::Factory, "OpenFactoryWindow", true, "opened_factory_window", true, "factory"},
    {WindowKind::StockExchange, "OpenStockExchange", true, "opened_stock_exchange_window", false, "stock exchange"},
    {WindowKind::StockExchangeDetail, "OpenStockExchangeDetailWindow", false, "opened_stock_exchange_detail_window",
     false, "stock exchange detail"},
    {WindowKind::Company, "OpenCompanyWindow", true, "opened_company_window", true, "company"},
    {WindowKind::Warehouse, "OpenWarehouseWindow", true, "opened_warehouse_window", true, "warehouse"},
    {WindowKind::StartCompany, "OpenStartCompanyWindow", false, "opened_start_company_window", true, "start company"},
    {WindowKind::ResearchDepartment, "OpenResearchDepartmentWindow", true, "opened_research_window", true,
     "research department"},
    {WindowKind::SelectCompany, "OpenSelectCompanyWindow", false, "opened_select_company_window", true,
     "select company"},
    {WindowKind::ChangeProduct, "OpenChangeProductWindow", false, "opened_change_product_window", true,
     "change product"},
    {WindowKind::EditProduct, "OpenEditProductWindow", false, "opened_edit_product_window", true, "edit product"},
    {WindowKind::Clicker, "OpenClickerWindow", true, "opened_clicker_window", true, "clicker"},
    {WindowKind::Airport, "OpenAirportWindow", true, "opened_airport_window", true, "airport"},
    {WindowKind::MayorMansion, "OpenMayorMansion", true, "opened_mayor_window", false, "mayor mansion"},
    {WindowKind::Rating, "OpenRatingWindow", false, "opened_rating_window", false, "rating"},
    {WindowKind::BuildingFinder, "OpenBuildingFinderWindow", true, "opened_building_finder_window", false,
     "building finder"},
    {WindowKind::DailyReward, "OpenDailyRewardWindow", true, "opened_daily_reward_window", false, "daily reward"},
    {WindowKind::FinancialBalance, "OpenFinancialBalanceWindow", true, "opened_financial_balance_window", false,
     "financial balance"},
    {WindowKind::HireCeo, "OpenHireCeoWindow", true, "opened_hire_ceo_window", false, "hire chief executive"},
    {WindowKind::Postcard, "Share", false, "opened_postcard", false, "postcard"},
    {WindowKind::Statistics, "OpenStatisticsWindow", true, "opened_statistics_window", false, "statistics"},
}};

const WindowOperation& OperationFor(WindowKind kind);

// What an opener hands to the new window besides the plot id rule of the table.
struct WindowOpening {
    std::string plotId;
    bool comingFromBuildMode = false;  // start-company window
    std::int32_t productId = 0;        // edit-product window
    Node* callingWindow = nullptr;     // edit-product window: the company window that asked
};

// Builds one kind of window as a new last child of the container and sets what the opening
// asks for; returns the window's node. Registered by the Part that owns the window.
using WindowFactory =
    std::function<Node&(Node& container, const WindowEnvironment& environment, const WindowOpening& opening)>;

}  // namespace bm::ui
