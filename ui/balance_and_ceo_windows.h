#pragma once

#include "economy/ceo.h"
#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace bm::ui {

inline constexpr std::string_view kFinancialBalanceWindowName = "FinancialBalanceWindow";
inline constexpr std::string_view kHireCeoWindowName = "HireCeoWindow";

// The city's balance per hour: rent ("textRentIncome"), production companies
// ("textProductionCompanies"), service companies ("textServiceCompanies"), the chief executive's
// salary ("textCeoSalary", transparent with its label while none is hired) and the total
// ("textTotal"), each with sign in the negative or positive colour.
class FinancialBalanceWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;
    void FillUserInterface() override;
};

// One candidate of the hiring grid: face, name, competence and salary.
class HireCeoItemBehavior final : public Behavior {
public:
    explicit HireCeoItemBehavior(Ceo candidate) : ceo(std::move(candidate)) {}
    Ceo ceo;
};

// The candidates (salaries drawn when the list is filled) by competence then salary, in a grid
// ("CeoList", rows "Row0"…), and the current chief executive ("textCeoName",
// "textCeoCompetence", "textCeoSalary", "imageCeo", "buttonFireCeo").
class HireCeoWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;
    void FillUserInterface() override;
    // Hires the candidate with the salary shown (no payment) and closes the window.
    void Hire(std::size_t row);
    void FireCeo();

    // Columns of the grid: the items that fit side by side, at least one (a list narrower
    // than one item still shows them, one per row).
    static std::size_t GridColumns(float listWidth, float itemWidth);

    static constexpr float kItemWidth = 480.0f;
    static constexpr float kItemHeight = 200.0f;

private:
    void FillCurrentCeo();
    void FillCandidates();
    std::vector<Ceo> candidates_;
    bool hired_ = false;
};

Node& BuildFinancialBalanceWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildHireCeoWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);

}  // namespace bm::ui
