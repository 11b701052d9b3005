#pragma once

#include "engine/behavior.h"
#include "ui/controls.h"
#include "ui/widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bm {
class Node;
}

namespace bm::ui {

class CompanyWindowBehavior;

// The tabs of the company window. Each view is built into the tab content when its tab is
// chosen and lives until another tab is.

// General: name (renamable), value, employees, balance, level, kind and capacity
// ("StorageCapacity" for a warehouse, else "EmployeeCapacity"), upgrade and demolition.
class GeneralCompanySettingsViewBehavior final : public Behavior {
public:
    explicit GeneralCompanySettingsViewBehavior(CompanyWindowBehavior& window) : window_(window) {}
    static void Build(Node& view, CompanyWindowBehavior& window);
    void Fill();
    void EditName();
    void ConfirmNameEdit();

private:
    CompanyWindowBehavior& window_;
};

// Management of a service company: employees (slider in percent of the level's maximum),
// marketing budget, service quality and price (sliders 0 to 10), demand and demand met.
class CompanyManagementViewBehavior final : public Behavior {
public:
    explicit CompanyManagementViewBehavior(CompanyWindowBehavior& window) : window_(window) {}
    static void Build(Node& view, CompanyWindowBehavior& window);
    // Shows the values and puts the sliders where they stand.
    void Fill();
    void ChangeEmployees(float percent);

private:
    void ShowValues();
    CompanyWindowBehavior& window_;
};

// One product row: its name, sale price and development level.
class CompanyProductItem final : public Behavior {
public:
    explicit CompanyProductItem(std::int32_t id) : productId(id) {}
    std::int32_t productId;
};

// The Products tab: rows in product order, the no-product texts and "buttonAdd".
class CompanyProductList final : public Behavior {
public:
    explicit CompanyProductList(CompanyWindowBehavior& window) : window_(window) {}
    static void Build(Node& view, CompanyWindowBehavior& window);
    // Rebuilds the rows from scratch.
    void Fill();

private:
    CompanyWindowBehavior& window_;
};

// One income row; a building row opens that building's window.
class IncomeItemBehavior final : public Behavior {
public:
    explicit IncomeItemBehavior(std::string building) : plotId(std::move(building)) {}
    std::string plotId;  // "" for the sum rows and the headquarters' lines
};

// The Income tab: a warehouse company's buildings and their sum ("CompanyIncome"), or the
// headquarters' earnings, costs and total.
class IncomeList final : public Behavior {
public:
    explicit IncomeList(CompanyWindowBehavior& window) : window_(window) {}
    static void Build(Node& view, CompanyWindowBehavior& window);
    void Fill();
    // The amounts of the rows, in order (the last is the sum).
    const std::vector<std::int64_t>& Amounts() const { return amounts_; }

private:
    CompanyWindowBehavior& window_;
    std::vector<std::int64_t> amounts_;
};

class InventoryItemBehavior final : public Behavior {
public:
    explicit InventoryItemBehavior(std::int32_t id) : productId(id) {}
    std::int32_t productId;
};

class InventoryList final : public Behavior {};

// The Inventory tab, filled once when it starts: every product's stock and the space left.
class InventoryViewBehavior final : public Behavior {
public:
    explicit InventoryViewBehavior(CompanyWindowBehavior& window) : window_(window) {}
    static void Build(Node& view, CompanyWindowBehavior& window);
    void Fill();

private:
    CompanyWindowBehavior& window_;
};

}  // namespace bm::ui
