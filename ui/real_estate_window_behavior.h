#pragma once

#include "ui/building_window_behavior.h"

namespace bm::ui {

inline constexpr std::string_view kRealEstateWindowName = "RealEstateWindow";

// A residential building's window: its name, level and tenants (truncated, out of the most
// the level holds), with renaming, upgrading and demolishing from the base.
// Elements by name, besides the base's: "textLevel", "textTenants".
class RealEstateWindowBehavior final : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    void FillUserInterface() override;

    Text* textLevel = nullptr;
    Text* textTenants = nullptr;
};

}  // namespace bm::ui
