/*
 * Builds the construction panel's node tree in code: a frame on the parent's bottom edge, a title
 * bar, and an area that shows either an overview or the page of one group. The page builders are
 * handed to the page manager as templates, so a page's nodes are made anew whenever it is turned
 * to. Clicks on the overview go through a small behaviour on that page to the manager, which then
 * replaces the page. Both orientations share this code and differ in a table of sizes, the
 * anchored width and the panel's name.
 */
#include "ui/building_list_panel.h"

#include "engine/node.h"
#include "localization/translate.h"
#include "ui/building_list.h"
#include "ui/building_list_pages.h"
#include "ui/building_list_view_behavior.h"
#include "ui/construction_context.h"
#include "ui/layout.h"
#include "ui/window_environment.h"
#include "ui/window_parts.h"

#include <array>
#include <string>

namespace bm::ui {

namespace {

constexpr float kHeaderHeight = 60.0f;
constexpr float kPadding = 16.0f;
// Indexed by page number, the same number BuildingList receives as its page, so reordering the
// keys would put a title on the wrong strip.
constexpr std::array<std::string_view, kConstructionPageCount> kPageTitleKeys{
    "BuildingCategoryHomes", "BuildingCategoryBusiness", "BuildingCategoryServices"};

constexpr Color PanelColor() {
    return {0.12f, 0.14f, 0.18f, 0.94f};
}

// The panel is built with the city, before the translations may be there: its texts translate
// themselves again when they first run.
void Localize(Text* text, const std::string& key, const TextSource& texts) {
    if (text == nullptr) return;
    text->SetText(texts.Translate(key));
    text->GetNode().AddBehavior<Translate>(key);
}

// Sizes of one orientation's panel.
struct PanelLayout {
    float height;     // of the whole panel
    float rowHeight;  // back and revert buttons
    float titleHeight;
    float descriptionHeight;
    float requirementsHeight;
    float itemWidth;  // distance between tiles
};

constexpr PanelLayout kPortrait{560.0f, 60.0f, 40.0f, 70.0f, 36.0f, 240.0f};
constexpr PanelLayout kLandscape{420.0f, 56.0f, 36.0f, 56.0f, 30.0f, 200.0f};

// Anchored on the parent's top edge across its width: `top` below the edge, `height` high.
void PlaceTopRow(Node& node, float top, float height, float left = kPadding, float right = kPadding) {
    if (Widget* widget = WidgetOf(node)) {
        widget->anchorMin = {0.0f, 1.0f};
        widget->anchorMax = {1.0f, 1.0f};
    }
    // Offsets count upwards from the top edge, so both are negative: top 76 and height 40 give
    // -116 for the lower edge and -76 for the upper one.
    SetOffsets(node, {left, -top - height}, {-right, -top});
}

// The caption starts after the icon, so a long one ("Rückgängig") shrinks or wraps instead of
// running into it.
void ClearIcon(Button& button) {
    if (Text* caption = button.Caption()) Stretch(caption->GetNode(), {54.0f, 0.0f}, {10.0f, 0.0f});
}

// The sibling index matters because ShownPageNode takes the first live child as the page shown.
Node& AddPage(Node& parent, std::string name) {
    Panel& page = AddWidget<Panel>(parent, std::move(name), {});
    page.blocksInput = false;
    Stretch(page.GetNode());
    // The new page takes the place of the one it replaces.
    page.GetNode().SetSiblingIndex(0);
    return page.GetNode();
}

Text& AddLightText(Node& parent, std::string name, float fontSize, bool bold) {
    Text& text = AddText(parent, std::move(name), {}, "", fontSize, TextAlignment::MiddleLeft, Color::White());
    text.bold = bold;
    return text;
}

Node& BuildOverviewPage(Node& parent, BuidingScrollContentManager& pages, const TextSource& texts,
                        const PanelLayout& layout) {
    Node& page = AddPage(parent, std::string(kOverviewPageName));
    auto& overview = page.AddBehavior<BuildingContentOverviewManager>(pages);
    // Leaves one padding above and one below the buttons: 560 - 60 - 32 = 468 in portrait, 328 in
    // landscape.
    const float buttonHeight = layout.height - kHeaderHeight - 2.0f * kPadding;
    for (int i = 0; i < kConstructionPageCount; ++i) {
        Button& button = AddTextButton(page, "buttonContent" + std::to_string(i), {}, {},
                                       "Images/Construction/Page" + std::to_string(i));
        Localize(button.Caption(), std::string(kPageTitleKeys[static_cast<std::size_t>(i)]), texts);
        const float share = 1.0f / static_cast<float>(kConstructionPageCount);
        // The width is shared equally, button 1 spanning 1/3 to 2/3. Half a padding is cut from
        // both sides, which leaves 16 units between neighbours and 8 at the outer edges.
        button.anchorMin = {share * static_cast<float>(i), 1.0f};
        button.anchorMax = {share * static_cast<float>(i + 1), 1.0f};
        SetOffsets(button.GetNode(), {kPadding / 2.0f, -kPadding - buttonHeight}, {-kPadding / 2.0f, -kPadding});
        // The listeners refer to a behaviour on the same page as the button, so both go when the
        // page is replaced. Index 2 takes the default branch; a further page would need a branch
        // of its own.
        switch (i) {
            case 0:
                button.AddListener([&overview] { overview.LoadContent0(); });
                break;
            case 1:
                button.AddListener([&overview] { overview.LoadContent1(); });
                break;
            default:
                button.AddListener([&overview] { overview.LoadContent2(); });
                break;
        }
    }
    return page;
}

Node& BuildContentPage(Node& parent, BuidingScrollContentManager& pages, ConstructionContext& context, bool landscape,
                       int number) {
    const PanelLayout& layout = landscape ? kLandscape : kPortrait;
    const TextSource& texts = context.texts;
    Node& page = AddPage(parent, std::string(kContentPageName) + std::to_string(number));

    Button& back = AddTextButton(page, "buttonBack", {}, {}, "Images/Construction/Back");
    ClearIcon(back);
    Localize(back.Caption(), "Back", texts);
    back.anchorMin = back.anchorMax = {0.0f, 1.0f};
    back.pivot = {0.0f, 1.0f};
    back.GetNode().Ui().position = {kPadding, -10.0f};
    back.GetNode().Ui().size = {220.0f, layout.rowHeight};
    auto& arrow = back.GetNode().AddBehavior<BuildingListBackArrowBehavior>(context, pages);
    back.AddListener([&arrow] { arrow.GoBack(); });

    Button& revert = AddTextButton(page, "buttonRevert", {}, {}, "Images/Construction/Revert");
    ClearIcon(revert);
    Localize(revert.Caption(), "Revert", texts);
    revert.anchorMin = revert.anchorMax = {1.0f, 1.0f};
    revert.pivot = {1.0f, 1.0f};
    revert.GetNode().Ui().position = {-kPadding, -10.0f};
    revert.GetNode().Ui().size = {220.0f, layout.rowHeight};

    // Running distance from the page's top to the next row, starting below the buttons: 10 + 60 +
    // 6 = 76 in portrait. After the three text rows it is 228, or 200 in landscape.
    float top = 10.0f + layout.rowHeight + 6.0f;
    PlaceTopRow(AddLightText(page, "title", 28.0f, true).GetNode(), top, layout.titleHeight);
    top += layout.titleHeight;
    PlaceTopRow(AddLightText(page, "description", 22.0f, false).GetNode(), top, layout.descriptionHeight);
    top += layout.descriptionHeight;
    PlaceTopRow(AddLightText(page, "requirements", 22.0f, false).GetNode(), top, layout.requirementsHeight);
    top += layout.requirementsHeight + 6.0f;

    ScrollView& view = AddWidget<ScrollView>(page, "StripView", {});
    view.horizontal = true;
    view.vertical = false;
    Stretch(view.GetNode(), {kPadding, kPadding}, {kPadding, top});
    // The strip is anchored to a single point and needs a height of its own, so the view's height
    // is worked out here: 560 - 60 - 228 - 16 = 256 in portrait, 144 in landscape. It has to stay
    // in step with the insets given to Stretch above.
    const float stripHeight = layout.height - kHeaderHeight - top - kPadding;
    Panel& strip = AddWidget<Panel>(view.GetNode(), "Strip", {});
    strip.blocksInput = false;
    strip.anchorMin = strip.anchorMax = {0.0f, 1.0f};
    strip.pivot = {0.0f, 1.0f};
    strip.GetNode().Ui().size = {0.0f, stripHeight};
    view.content = &strip.GetNode();

    // Initialize finds the elements by name and creates the tiles, so it has to run after all of
    // them are in place and after this orientation's item width has replaced the default.
    auto& list = page.AddBehavior<BuildingList>(context, landscape, number);
    list.buildingItemWidth = layout.itemWidth;
    list.Initialize();
    return page;
}

}  // namespace

BuildingListViewBehavior& BuildBuildingListPanel(Node& parent, ConstructionContext& context, bool landscape) {
    const PanelLayout& layout = landscape ? kLandscape : kPortrait;
    const TextSource& texts = context.texts;
    Panel& frame = AddWidget<Panel>(
        parent, std::string(landscape ? kBuildingListLandscapeName : kBuildingListPortraitName), {}, PanelColor());
    Node& panel = frame.GetNode();
    panel.AddTag(kWindowTag);
    // With the anchors on the parent's bottom edge and the pivot on the frame's top, the vertical
    // position equals the upper offset: 10 + 560 = 570 in portrait, 430 in landscape. The
    // landscape frame keeps to the left 48 percent of the width.
    frame.anchorMin = {0.0f, 0.0f};
    frame.anchorMax = {landscape ? 0.48f : 1.0f, 0.0f};
    frame.pivot = {0.5f, 1.0f};
    SetOffsets(panel, {10.0f, 10.0f}, {-10.0f, 10.0f + layout.height});

    Panel& header = Themed(AddWidget<Panel>(panel, "Header", {}), StyleSlot::AccentColor);
    header.anchorMin = {0.0f, 1.0f};
    header.anchorMax = {1.0f, 1.0f};
    header.pivot = {0.5f, 1.0f};
    header.GetNode().Ui().size = {0.0f, kHeaderHeight};
    Text& title = Themed(AddText(header.GetNode(), "textTitle", {}, {}, 30.0f, TextAlignment::MiddleLeft),
                         StyleSlot::AccentColorText);
    Localize(&title, "BuildingListTitle", texts);
    // Ends 76 units before the right edge, clear of the close button, which takes 8 + 46 = 54.
    Stretch(title.GetNode(), {kPadding, 0.0f}, {kHeaderHeight + kPadding, 0.0f});
    title.bold = true;
    title.wrap = false;
    Button& close = AddTextButton(header.GetNode(), "buttonClose", {}, "X");
    close.anchorMin = close.anchorMax = {1.0f, 0.5f};
    close.pivot = {1.0f, 0.5f};
    close.GetNode().Ui().position = {-8.0f, 0.0f};
    close.GetNode().Ui().size = {46.0f, 46.0f};

    Panel& pagesPanel = AddWidget<Panel>(panel, "Pages", {});
    pagesPanel.blocksInput = false;
    Stretch(pagesPanel.GetNode(), {0.0f, 0.0f}, {0.0f, kHeaderHeight});
    std::vector<BuidingScrollContentManager::PageTemplate> contents;
    for (int i = 0; i < kConstructionPageCount; ++i) {
        // The orientation and page number are copied because the template runs after the loop has
        // ended; the context is held by reference and has to outlive the panel.
        contents.push_back([&context, landscape, i](Node& pagesNode, BuidingScrollContentManager& pages) -> Node& {
            return BuildContentPage(pagesNode, pages, context, landscape, i);
        });
    }
    // The captured layout is one of the two constants at namespace scope, so the reference stays
    // valid after this function returns.
    auto& pages = pagesPanel.GetNode().AddBehavior<BuidingScrollContentManager>(
        [&texts, &layout](Node& pagesNode, BuidingScrollContentManager& manager) -> Node& {
            return BuildOverviewPage(pagesNode, manager, texts, layout);
        },
        std::move(contents));

    auto& view = panel.AddBehavior<BuildingListViewBehavior>(context, landscape);
    view.pages = &pages;
    close.AddListener([&view] { view.CloseWindow(); });
    pages.LoadMainContent();
    // Reads the frame's current position as the opened one, so it has to come after SetOffsets.
    view.Create();
    return view;
}

}  // namespace bm::ui
