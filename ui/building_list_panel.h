#pragma once

namespace bm {
class Node;
}

namespace bm::ui {

class BuildingListViewBehavior;
struct ConstructionContext;

// The construction panel of one orientation, as the last child of parent, resting closed: a
// title bar ("textTitle", "buttonClose") above the pages ("Pages"). The overview page
// ("BuildingOverview") has a button per page ("buttonContent0" to "buttonContent2"); a page
// ("BuildingPage0" ...) has "buttonBack", "buttonRevert", the selected entry's "title",
// "description" and "requirements" and the strip of tiles ("StripView", "Strip").
BuildingListViewBehavior& BuildBuildingListPanel(Node& parent, ConstructionContext& context, bool landscape);

}  // namespace bm::ui
