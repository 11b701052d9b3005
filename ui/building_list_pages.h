#pragma once

#include "engine/behavior.h"

#include <functional>
#include <string_view>
#include <vector>

namespace bm {
class Node;
}

namespace bm::ui {

class BuildingList;
struct ConstructionContext;

// Object names of the pages.
inline constexpr std::string_view kOverviewPageName = "BuildingOverview";
inline constexpr std::string_view kContentPageName = "BuildingPage";  // + the page's number

// The pages inside the construction panel: the overview (one button per page) or one of the
// pages 0 to 2, each a strip of the entries of one group. Loading a page destroys the one shown
// (the manager's first child) and creates the new one in its place.
class BuidingScrollContentManager final : public Behavior {
public:
    using PageTemplate = std::function<Node&(Node& parent, BuidingScrollContentManager& pages)>;

    BuidingScrollContentManager(PageTemplate mainContentTemplate, std::vector<PageTemplate> contentTemplates)
        : mainContent(std::move(mainContentTemplate)), contents(std::move(contentTemplates)) {}

    void LoadMainContent();
    void LoadContent0() { LoadContent(0); }
    void LoadContent1() { LoadContent(1); }
    void LoadContent2() { LoadContent(2); }
    void LoadContent(int page);

    // The page shown: its number, or -1 for the overview (and before any page is loaded).
    int ShownPage() const { return shownPage_; }
    Node* ShownPageNode() const;
    // The strip of the page shown, or null on the overview.
    BuildingList* ShownList() const;

    PageTemplate mainContent;
    std::vector<PageTemplate> contents;

private:
    void Replace(const PageTemplate& page, int number);

    int shownPage_ = -1;
};

// On the overview page: its buttons turn to the pages.
class BuildingContentOverviewManager final : public Behavior {
public:
    explicit BuildingContentOverviewManager(BuidingScrollContentManager& pages) : pages_(pages) {}

    void LoadContent0() { pages_.LoadContent0(); }
    void LoadContent1() { pages_.LoadContent1(); }
    void LoadContent2() { pages_.LoadContent2(); }

private:
    BuidingScrollContentManager& pages_;
};

// The back arrow of a page: the overview again, placement mode off, plot markings cleared.
class BuildingListBackArrowBehavior final : public Behavior {
public:
    BuildingListBackArrowBehavior(ConstructionContext& context, BuidingScrollContentManager& pages)
        : context_(context), pages_(pages) {}

    void GoBack();

private:
    ConstructionContext& context_;
    BuidingScrollContentManager& pages_;
};

}  // namespace bm::ui
