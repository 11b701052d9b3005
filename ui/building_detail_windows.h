#pragma once

#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm {
struct BuildingProperties;
}

namespace bm::ui {

inline constexpr std::string_view kFactoryWindowName = "FactoryWindow";
inline constexpr std::string_view kShopWindowName = "ShopWindow";
inline constexpr std::string_view kSelectCompanyWindowName = "SelectCompanyWindow";
inline constexpr std::string_view kChangeProductWindowName = "ChangeProductWindow";
inline constexpr std::string_view kResearchDepartmentWindowName = "ResearchDepartmentWindow";

// The building's current problem ("textProblemTitle", "textProblemMessage"); hidden, and the
// window shorter by its height, while there is none.
class ProblemViewBehavior final : public Behavior {
public:
    // Shows the record's problem; false when it has none (the panel hidden).
    bool Fill(const BuildingProperties& record);
};

// Factory and shop windows: level, name, kind, the employee slider (percent of the level's
// maximum, set one frame after the window came up) and the problem panel.
class StaffedBuildingWindowBehavior : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    void FillUserInterface() override;
    // employees = nearest(slider value × maximum / 100); the counter is refreshed.
    void ChangeEmployees();
    // Closes the window and opens the company selection for the building once it is gone.
    void OpenCompanySelection();

    Slider* sliderEmployees = nullptr;
    // Height of the content without the problem panel, and the panel's.
    float contentWithoutProblem = 0.0f;
    float problemHeight = 0.0f;

protected:
    void OnFirstFrame() override;
    virtual void FillCounter(const BuildingProperties& record) = 0;
    virtual void FillFacts(const BuildingProperties& record) = 0;
    Text* Widget(std::string_view name) const;

private:
    void Bind();
    bool bound_ = false;
};

// Level, name, kind, the product (or "NoProduct"), employees, units per hour and balance.
class FactoryWindowBehavior final : public StaffedBuildingWindowBehavior {
public:
    using StaffedBuildingWindowBehavior::StaffedBuildingWindowBehavior;
    void ChangeProduct() { OpenCompanySelection(); }

protected:
    void FillCounter(const BuildingProperties& record) override;
    void FillFacts(const BuildingProperties& record) override;
};

// Level, name, employees and the most they can earn per hour.
class ShopWindowBehavior final : public StaffedBuildingWindowBehavior {
public:
    using StaffedBuildingWindowBehavior::StaffedBuildingWindowBehavior;
    void ChangeCompany() { OpenCompanySelection(); }

protected:
    void FillCounter(const BuildingProperties& record) override;
    void FillFacts(const BuildingProperties& record) override;
};

// One row of the company selection.
class SelectCompanyItem final : public Behavior {
public:
    explicit SelectCompanyItem(std::int32_t id) : companyId(id) {}
    std::int32_t companyId;
};

// The production companies by name ("Row0"…, "textEmpty" when there is none). Choosing one
// attaches the building: a shop then shows its window, any other kind the product choice.
class SelectCompanyWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;
    void FillUserInterface() override;
    void ChooseCompany(std::int32_t companyId);

private:
    bool chosen_ = false;
};

class ChangeProductItem final : public Behavior {
public:
    explicit ChangeProductItem(std::int32_t id) : productId(id) {}
    std::int32_t productId;
};

// The products of the building's company (only those that can still be developed, for a
// research department). Choosing one attaches it and shows the building's window.
class ChangeProductWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;
    void FillUserInterface() override;
    void ChooseProduct(std::int32_t productId);

private:
    bool chosen_ = false;
};

// Name, level and the development in progress (started on opening when the department is
// idle), refilled once a second; the texts are formatted again only when what they show changed.
class ResearchDepartmentWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;
    void Start() override;
    void FillUserInterface() override;
    // The once-a-second refill: starts an idle development and shows what changed.
    void Refresh();
    void ChangeProduct();

private:
    struct Shown {
        std::int32_t level = -1;
        std::int32_t companyId = -1;
        std::int32_t productId = -1;
        std::int32_t developmentLevel = -1;
        std::int64_t remaining = -1;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
    bool leaving_ = false;
};

Node& BuildFactoryWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildShopWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildSelectCompanyWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildChangeProductWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildResearchDepartmentWindow(Node& container, const WindowEnvironment& environment,
                                    const WindowOpening& opening);

}  // namespace bm::ui
