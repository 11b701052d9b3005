/*
 * Swaps pages by destroying the live child of the manager's node and calling a stored template to
 * build the next one. The shown strip is looked up from that child on each call instead of being
 * cached, so it follows every swap.
 */
#include "ui/building_list_pages.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "engine/node.h"
#include "ui/building_list.h"
#include "ui/construction_context.h"

namespace bm::ui {

Node* BuidingScrollContentManager::ShownPageNode() const {
    for (const auto& child : GetNode().Children()) {
        // A page marked destroyed can still be among the children; skipping it finds its
        // replacement.
        if (!child->IsDestroyed()) return child.get();
    }
    return nullptr;
}

BuildingList* BuidingScrollContentManager::ShownList() const {
    Node* page = ShownPageNode();
    return page == nullptr ? nullptr : page->GetBehaviorInDescendants<BuildingList>();
}

void BuidingScrollContentManager::Replace(const PageTemplate& page, int number) {
    if (Node* shown = ShownPageNode()) shown->Destroy();
    // Set before the template runs, so code called while the page is built already sees the new
    // number.
    shownPage_ = number;
    if (page) page(GetNode(), *this);
}

void BuidingScrollContentManager::LoadMainContent() {
    Replace(mainContent, -1);
}

void BuidingScrollContentManager::LoadContent(int page) {
    if (page < 0 || static_cast<std::size_t>(page) >= contents.size()) return;
    Replace(contents[static_cast<std::size_t>(page)], page);
}

void BuildingListBackArrowBehavior::GoBack() {
    pages_.LoadMainContent();
    CityViewManager& hub = context_.scene.Hub();
    hub.DisableAllPlotMarkings();
    hub.buildMode = false;
}

}  // namespace bm::ui
