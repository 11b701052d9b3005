// The airport's four windows: the airport itself, buying an airplane, choosing an airplane on
// the ground and choosing its destination.
//
// [templates]   BuildAirportWindow ... BuildSelectDestinationWindow
// [behaviours]  AirportWindowBase, AirplaneItem, the four windows

#include "ui/airport_windows.h"

#include "cityview/city_scene.h"
#include "cityview/city_view_manager.h"
#include "economy/math_utils.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "features/airport_operations.h"
#include "platform/device_info.h"
#include "saving/save_load_manager.h"
#include "ui/layout.h"
#include "ui/window_environment.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <cctype>

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
// Height of one line of labels in the window templates. The list rows use kItemHeight instead.
constexpr float kRowHeight = 70.0f;
// Distance from the top of one list row to the top of the next. The row widgets are made 4 units
// shorter, which leaves a gap between neighbours.
constexpr float kItemHeight = 60.0f;
// Tallest the airport's airplane list gets. BuildAirportWindow lays the window out for this
// height, and the fill later takes away what a small fleet does not use.
constexpr float kListVisibleHeight = 200.0f;
constexpr float kButtonHeight = 90.0f;
constexpr float kWidth = 1020.0f;
constexpr float kModelItemWidth = 330.0f;
constexpr float kColorItemWidth = 200.0f;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Places a widget by its top-left corner, measured down from its parent's top edge.
template <class W>
W& TopLeft(W& widget, float x, float top, float width, float height) {
    // Anchors and pivot are all the top-left corner, so position is the plain offset between the
    // two corners. The y axis points up, hence the minus: a top of 90 is stored as y = -90.
    widget.anchorMin = widget.anchorMax = {0.0f, 1.0f};
    widget.pivot = {0.0f, 1.0f};
    widget.GetNode().Ui().position = {x, -top};
    widget.GetNode().Ui().size = {width, height};
    return widget;
}

// Undoes the negation made by TopLeft, so the result is only meaningful for nodes that were placed
// from their parent's top edge.
float TopOf(const Node& node) {
    return -node.Ui().position.y;
}
// Moves a node vertically and leaves its x and size as they are. Like TopOf, it expects a node
// placed by TopLeft.
void SetTop(Node& node, float top) {
    node.Ui().position.y = -top;
}

// A scrolling list at a place of its parent, with its "Content" anchored on the list's top.
ScrollView& AddList(Node& parent, std::string name, float x, float top, float width, float height, bool horizontal) {
    ScrollView& list = TopLeft(AddWidget<ScrollView>(parent, std::move(name), {}), x, top, width, height);
    // A list scrolls along exactly one axis, and the one flag decides which.
    list.horizontal = horizontal;
    list.vertical = !horizontal;
    Node& content = list.GetNode().CreateChild("Content");
    Panel& panel = content.AddBehavior<Panel>();
    // The content starts with no height. Whoever adds the rows must afterwards set its size along
    // the scrolling axis, since nothing here measures the children.
    TopLeft(panel, 0.0f, 0.0f, width, 0.0f);
    list.content = &content;
    return list;
}

void ClearRows(Node& content) {
    for (const auto& child : content.Children()) {
        // A destroyed child can still be listed among the children, so it is skipped here and not
        // destroyed a second time.
        if (!child->IsDestroyed()) child->Destroy();
    }
}

Color SwatchOf(AirplaneProperties::ColorVariant color) {
    using C = AirplaneProperties::ColorVariant;
    // There is no default case, so each colour has its own line and a value outside the listed
    // ones falls through to white below.
    switch (color) {
        case C::Green:
            return {0.30f, 0.65f, 0.35f, 1.0f};
        case C::White:
            return {0.96f, 0.96f, 0.96f, 1.0f};
        case C::Yellow:
            return {0.98f, 0.80f, 0.20f, 1.0f};
        case C::Red:
            return {0.85f, 0.22f, 0.20f, 1.0f};
        case C::Blue:
            return {0.20f, 0.45f, 0.85f, 1.0f};
        case C::Grey:
            return {0.60f, 0.62f, 0.65f, 1.0f};
        case C::DarkBlue:
            return {0.10f, 0.18f, 0.45f, 1.0f};
        case C::DarkGreen:
            return {0.10f, 0.35f, 0.20f, 1.0f};
    }
    return Color::White();
}

// Turns the zero-based enum value into a one-based label, so value 0 becomes "M1". The model items
// are named with it and SelectModel finds them again by the same name, so both must keep using
// this function.
std::string ModelName(AirplaneProperties::Model model) {
    return "M" + std::to_string(static_cast<int>(model) + 1);
}

// Marks one item of a list with the item foreground colour after clearing them all.
void MarkSelected(Node& content, const Node* selected) {
    // One pass both clears and marks. A null selection matches no child and so leaves every button
    // clear, and children without a Button are passed over.
    for (const auto& child : content.Children()) {
        if (child->IsDestroyed()) continue;
        if (auto* button = child->GetBehavior<Button>()) {
            if (child.get() == selected) {
                Themed(*button, StyleSlot::AccentColor);
            } else {
                Fixed(*button, Color::Clear());
            }
        }
    }
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is required because std::tolower is undefined for negative values,
    // which bytes above 127 can be where char is signed. The text is handled byte by byte.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// One airplane row, placed in a list's content.
AirplaneItem& AddAirplaneRow(Node& content, std::size_t index, float width) {
    // Rows are placed by index alone: row 3 starts at 3 * 60 = 180 and is 56 high, so it ends at
    // 236, just before row 4 at 240. The caller sets the content's height once the rows are in.
    Button& row = TopLeft(AddWidget<Button>(content, "Row" + std::to_string(index), {}), 0.0f,
                          kItemHeight * static_cast<float>(index), width, kItemHeight - 4.0f);
    Node& node = row.GetNode();
    TopLeft(AddWidget<Image>(node, "imagePreview", {}), 4.0f, 2.0f, 52.0f, 52.0f);
    TopLeft(AddText(node, "textName", {}, "", 26.0f), 70.0f, 0.0f, 260.0f, 56.0f).bold = true;
    TopLeft(AddText(node, "textDestination", {}, "", 24.0f), 340.0f, 0.0f, 420.0f, 56.0f);
    // The time takes what is left of the row: with a width of 980 it is 200 wide and ends at 970,
    // 10 short of the right edge.
    TopLeft(AddText(node, "textTime", {}, "", 24.0f, TextAlignment::MiddleRight), 770.0f, 0.0f, width - 780.0f, 56.0f);
    // Returns the behaviour still empty. The caller must call its FillUserInterface, which finds
    // the widgets above by their node names.
    return node.AddBehavior<AirplaneItem>();
}

// Gives null both when no descendant has the name and when the node found has no Text, so callers
// need a single test.
Text* TextIn(const Node& parent, std::string_view name) {
    Node* node = parent.FindDescendant(name);
    return node != nullptr ? node->GetBehavior<Text>() : nullptr;
}

// Builds the common window frame and fixes the height of its content, which the templates work out
// from their own rows.
WindowSkeleton Skeleton(Node& container, std::string_view name, std::string title, float height) {
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(name), std::move(title));
    skeleton.content.Ui().size.y = height;
    return skeleton;
}

}  // namespace

// [templates] ---------------------------------------------------------------------------------

Node& BuildAirportWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening) {
    const TextSource& texts = environment.Texts();
    // The offsets build on each other from the top: the list starts at 20 + 3 * 70 = 230, the
    // buttons at 230 + 200 + 20 = 450, and the content is 450 + 90 + 20 = 560 high.
    const float listTop = kPadding + 3 * kRowHeight;
    const float buttonsTop = listTop + kListVisibleHeight + kPadding;
    WindowSkeleton skeleton =
        Skeleton(container, kAirportWindowName, texts.Translate("AirportTitle"), buttonsTop + kButtonHeight + kPadding);
    Node& content = skeleton.content;
    TopLeft(AddText(content, "textName", {}, "", 34.0f), kPadding, kPadding, 980.0f, kRowHeight).bold = true;
    TopLeft(AddText(content, "textLevelLabel", {}, texts.Translate("Level")), kPadding, kPadding + kRowHeight, 600.0f,
            kRowHeight);
    TopLeft(AddText(content, "textLevel", {}, "", 28.0f, TextAlignment::MiddleRight), 620.0f, kPadding + kRowHeight,
            380.0f, kRowHeight);
    TopLeft(AddText(content, "textAirplanesLabel", {}, texts.Translate("AirplaneFleet")), kPadding,
            kPadding + 2 * kRowHeight, 600.0f, kRowHeight);
    TopLeft(AddText(content, "textAirplaneCount", {}, "", 28.0f, TextAlignment::MiddleRight), 620.0f,
            kPadding + 2 * kRowHeight, 380.0f, kRowHeight);
    AddList(content, "AirplaneList", kPadding, listTop, 980.0f, kListVisibleHeight, false);
    TopLeft(AddTextButton(content, "buttonBuyAirplane", {}, texts.Translate("BuyAirplane")), kPadding, buttonsTop,
            480.0f, kButtonHeight);
    TopLeft(AddTextButton(content, "buttonScheduleFlight", {}, texts.Translate("ScheduleFlight")), 520.0f, buttonsTop,
            480.0f, kButtonHeight);
    auto& window = skeleton.window.AddBehavior<AirportWindowBehavior>(environment);
    // The behaviour hands this id to its rows and to the windows it opens, which in turn need it
    // to bring the airport window back.
    window.plotId = opening.plotId;
    return skeleton.window;
}

Node& BuildSelectAirplaneWindow(Node& container, const WindowEnvironment& environment, const std::string& plotId) {
    const TextSource& texts = environment.Texts();
    // The height of 2 * 20 + 2 * 70 = 180 fits just the two message texts. The window is built in
    // its empty state, and the fill switches it to the list when there are free airplanes.
    WindowSkeleton skeleton = Skeleton(container, kSelectAirplaneWindowName, texts.Translate("SelectAirplaneTitle"),
                                       2 * kPadding + 2 * kRowHeight);
    Node& content = skeleton.content;
    TopLeft(AddText(content, "textNoAirplaneTitle", {}, texts.Translate("NoFreeAirplaneTitle"), 32.0f), kPadding,
            kPadding, 980.0f, kRowHeight)
        .bold = true;
    TopLeft(AddText(content, "textNoAirplaneMessage", {}, texts.Translate("NoFreeAirplaneMessage")), kPadding,
            kPadding + kRowHeight, 980.0f, kRowHeight);
    // The list lies at the same top as the message title but with no height, so the two do not
    // compete until SelectAirplaneWindowBehavior::FillUserInterface stretches the list and hides
    // the texts.
    AddList(content, "AirplaneList", kPadding, kPadding, 980.0f, 0.0f, false);
    auto& window = skeleton.window.AddBehavior<SelectAirplaneWindowBehavior>(environment);
    window.plotId = plotId;
    return skeleton.window;
}

Node& BuildBuyAirplaneWindow(Node& container, const WindowEnvironment& environment, const std::string& plotId) {
    const TextSource& texts = environment.Texts();
    // Traced through, the models start at 20 + 70 = 90, the colours at 90 + 330 + 20 + 70 = 510
    // and the buy button at 510 + 120 + 20 = 650, which makes the content 650 + 90 + 20 = 760
    // high.
    const float modelsTop = kPadding + kRowHeight;
    const float colorsTop = modelsTop + kModelItemWidth + kPadding + kRowHeight;
    const float buyTop = colorsTop + kColorItemWidth * 0.6f + kPadding;
    WindowSkeleton skeleton = Skeleton(container, kBuyAirplaneWindowName, texts.Translate("BuyAirplaneTitle"),
                                       buyTop + kButtonHeight + kPadding);
    Node& content = skeleton.content;
    TopLeft(AddText(content, "textChooseModel", {}, texts.Translate("ChooseAirplaneModel")), kPadding, kPadding, 980.0f,
            kRowHeight);
    AddList(content, "ModelList", kPadding, modelsTop, 980.0f, kModelItemWidth, true);
    TopLeft(AddText(content, "textChooseColor", {}, texts.Translate("ChooseAirplaneColor")), kPadding,
            modelsTop + kModelItemWidth + kPadding, 980.0f, kRowHeight);
    // Stays empty until a model is chosen, because the colours on offer depend on the model.
    AddList(content, "ColorList", kPadding, colorsTop, 980.0f, kColorItemWidth * 0.6f, true);
    TopLeft(AddTextButton(content, "buttonBuy", {}, texts.Translate("BuyAirplane")), kPadding, buyTop, 980.0f,
            kButtonHeight);
    auto& window = skeleton.window.AddBehavior<BuyAirplaneWindow>(environment);
    window.plotId = plotId;
    return skeleton.window;
}

Node& BuildSelectDestinationWindow(Node& container, const WindowEnvironment& environment, const std::string& plotId,
                                   std::int32_t airplaneId) {
    const TextSource& texts = environment.Texts();
    // The content starts with no height because the number of rows is not known yet; ShowRows sets
    // it each time it rebuilds them.
    WindowSkeleton skeleton =
        Skeleton(container, kSelectDestinationWindowName, texts.Translate("SelectDestinationTitle"), 0.0f);
    Node& window = skeleton.window;
    // The search row stays above the scrolling rows.
    Panel& bar = TopLeft(Themed(AddWidget<Panel>(window, "SearchRow", {}), StyleSlot::WindowBackground), 0.0f, kWindowHeaderHeight,
                         1060.0f, kRowHeight + kPadding);
    Node& barNode = bar.GetNode();
    InputField& search = TopLeft(AddWidget<InputField>(barNode, "searchBar", {}), kPadding, 10.0f, 560.0f, kRowHeight);
    search.placeholder = texts.Translate("SearchDestination");
    TopLeft(AddTextButton(barNode, "buttonPreviousLetter", {}, "<"), 600.0f, 10.0f, 120.0f, kRowHeight);
    TopLeft(AddText(barNode, "textLetter", {}, "A", 34.0f, TextAlignment::MiddleCenter), 730.0f, 10.0f, 120.0f,
            kRowHeight)
        .bold = true;
    TopLeft(AddTextButton(barNode, "buttonNextLetter", {}, ">"), 860.0f, 10.0f, 120.0f, kRowHeight);
    // Lowers the top of the scroll area by the header and the search row, the latter being 70 + 20
    // = 90 high, so that rows do not pass underneath the bar.
    SetOffsetMax(skeleton.scroll.GetNode(), {0.0f, -(kWindowHeaderHeight + kRowHeight + kPadding)});
    auto& behavior = window.AddBehavior<SelectDestinationWindow>(environment);
    behavior.plotId = plotId;
    // Carried along from the previous window so that SelectDestination knows which airplane to
    // send.
    behavior.airplaneId = airplaneId;
    // Its rows fill the screen; it does not shrink to them.
    behavior.adaptWindowSize = false;
    return window;
}

void RegisterAirportWindowTemplates(WindowManager& windows) {
    // Only the airport window is registered by kind. The other three are built directly by the
    // behaviours below, since they take a plot id or an airplane id in place of a WindowOpening.
    windows.RegisterTemplate(WindowKind::Airport, BuildAirportWindow);
}

// [behaviours] --------------------------------------------------------------------------------

CityScene& AirportWindowBase::City() const {
    // The city is looked up on each call and not kept. A missing one throws, so callers that have
    // to finish their work regardless call this inside a try block.
    auto* city = GetScene().GetServices().Find<CityScene>();
    if (city == nullptr) throw GameError("The airport's windows need a city scene");
    return *city;
}

void AirportWindowBase::CloseAndReopenAirportWindow() {
    // The test has to come before CloseWindow, and it makes a second call during the closing do
    // nothing.
    if (IsClosing()) return;
    CloseWindow();
    ReopenAirportWindow();
}

void AirportWindowBase::ReopenAirportWindow() {
    // Both the close button and CloseAndReopenAirportWindow end up here. The flag is set before
    // the window is opened, so whichever comes first wins and a single airport window appears.
    if (airportReopened_) return;
    airportReopened_ = true;
    Environment().Windows().OpenAirportWindow(plotId, true);
}

void AirportWindowBase::OnFirstFrame() {
    // Windows that answer false simply close. For the others the listener calls
    // ReopenAirportWindow directly: CloseAndReopenAirportWindow would return early if the base's
    // listener had already started the closing.
    if (!ReopensAirportWindow()) return;
    if (Node* close = GetNode().FindDescendant("buttonClose")) {
        // The base's listener closes; this one brings the airport window back, once.
        if (auto* button = close->GetBehavior<Button>()) button->AddListener([this] { ReopenAirportWindow(); });
    }
}

void AirplaneItem::FillUserInterface(const AirplaneProperties& props, Mode itemMode, const std::string& itemPlotId) {
    // Only the id is kept, not a reference to props. Refresh looks the airplane up again by it, so
    // the row does not depend on where the caller's object lives.
    airplaneId = props.id;
    mode = itemMode;
    plotId = itemPlotId;
    const Node& node = GetNode();
    if (Text* name = TextIn(node, "textName")) name->SetText(props.name);
    if (Node* preview = node.FindChild("imagePreview")) {
        // Seen from above ("#top": the presenter's view of a model from straight above).
        if (auto* image = preview->GetBehavior<Image>()) image->picture = props.GetModelAssetPath() + "#top";
    }
    // Fills in the flight texts at once; otherwise they would stay blank until Update has counted
    // its first second.
    Refresh();
}

void AirplaneItem::Refresh() {
    Text* destination = TextIn(GetNode(), "textDestination");
    Text* time = TextIn(GetNode(), "textTime");
    if (destination == nullptr || time == nullptr) return;
    // When choosing an airplane to send there is no flight to show, so both texts are blanked and
    // the city is not consulted.
    if (mode == Mode::Schedule) {
        destination->SetText("");
        time->SetText("");
        return;
    }
    auto* city = GetScene().GetServices().Find<CityScene>();
    // If the airplane is no longer in the city's data, the row keeps the texts it had last.
    if (city == nullptr || !city->Persistence().AirplanePropertiesDoesExist(airplaneId)) return;
    const AirplaneProperties& props = city->Persistence().GetAirplaneProperties(airplaneId);
    destination->SetText(props.targetDestination);
    std::string left;
    // An airplane that is not flying has no time left, and the text then stays empty instead of
    // showing a zero.
    if (props.flyingTimeLeft > 0) {
        if (const auto* formats = city->GetServices().Find<MathUtils>()) {
            left = formats->ConvertSecondsToTime(props.flyingTimeLeft, true, 4);
        } else {
            // Without the formatter the plain number of seconds is shown, so 90 seconds reads
            // "90".
            left = std::to_string(props.flyingTimeLeft);
        }
    }
    time->SetText(std::move(left));
}

void AirplaneItem::Update(double deltaSeconds) {
    sinceRefresh += static_cast<float>(deltaSeconds);
    if (sinceRefresh < 1.0f) return;
    // Subtracting one second instead of resetting keeps the remainder: 0.99 plus a frame of 0.03
    // refreshes at 1.02 and carries 0.02 over. After a frame of 3.5 seconds one refresh happens
    // now and the following two frames each do another.
    sinceRefresh -= 1.0f;
    Refresh();
}

void AirportWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    // The base part runs on every call, but the listeners and rows must be added once. A second
    // pass would make each tap fire twice and stack the rows on top of each other.
    if (filled_) return;
    filled_ = true;
    Node& window = GetNode();
    Node* buy = window.FindDescendant("buttonBuyAirplane");
    Node* schedule = window.FindDescendant("buttonScheduleFlight");
    // The listeners are attached ahead of the try block, so an error while reading the city does
    // not leave the buttons without them.
    if (buy != nullptr) buy->GetBehavior<Button>()->AddListener([this] { OpenAirplaneWindow(); });
    if (schedule != nullptr) schedule->GetBehavior<Button>()->AddListener([this] { ScheduleFlight(); });
    try {
        CityScene& city = City();
        const std::vector<AirplaneProperties>& fleet = city.Persistence().airplaneProperties;
        const BuildingWindowFacts building = GetBuildingProperties();
        const TextSource& texts = Environment().Texts();
        if (textName != nullptr) textName->SetText(building.name);
        if (Text* level = TextIn(window, "textLevel")) level->SetText(texts.FormatNumber(building.level));
        // Shows owned and allowed airplanes as one text, such as "2/5".
        if (Text* count = TextIn(window, "textAirplaneCount")) {
            count->SetText(texts.FormatNumber(static_cast<std::int64_t>(fleet.size())) + "/" +
                           texts.FormatNumber(static_cast<std::int64_t>(GetMaxAirplanes(city))));
        }
        Node* listNode = window.FindDescendant("AirplaneList");
        if (listNode == nullptr) return;
        auto& list = *listNode->GetBehavior<ScrollView>();
        for (std::size_t i = 0; i < fleet.size(); ++i) {
            AddAirplaneRow(*list.content, i, 980.0f).FillUserInterface(fleet[i], AirplaneItem::Mode::Normal, plotId);
        }
        const float contentHeight = kItemHeight * static_cast<float>(fleet.size());
        list.content->Ui().size.y = contentHeight;
        const float visible = std::min(contentHeight, kListVisibleHeight);
        // The amount of the list's height that is not needed. Two airplanes need 120 of the 200,
        // so d is 80; five need 300, the list stays at 200, d is 0 and the rest is reached by
        // scrolling.
        const float d = Height(*listNode) - visible;
        listNode->Ui().size.y = visible;
        // The window shrinks by d and what lies below the list moves up by it.
        const float listTop = TopOf(*listNode);
        // This is the window's content, the parent of the list, and not the list's own scrolling
        // content.
        Node* content = listNode->Parent();
        for (const auto& child : content->Children()) {
            // Only nodes that start below the list's top move, so the labels above stay put. With
            // d = 80 the buttons go from 450 to 370 and the window's content from 560 to 480.
            if (child.get() != listNode && TopOf(*child) > listTop) SetTop(*child, TopOf(*child) - d);
        }
        content->Ui().size.y -= d;
    } catch (const std::exception& error) {
        // The error is logged and the window stays open with whatever was filled in before it.
        GetScene().GetLog().Error(error);
    }
}

void AirportWindowBehavior::OpenAirplaneWindow() {
    if (IsClosing()) return;
    CityScene& city = City();
    // A full fleet is caught before the buying window is built. The dialog then opens over this
    // window, which is not closed.
    if (city.Persistence().airplaneProperties.size() >= GetMaxAirplanes(city)) {
        Environment().Windows().OpenNoAirplaneSlotLeftDialog();
        return;
    }
    WindowManager& windows = Environment().Windows();
    BuildBuyAirplaneWindow(windows.Container(), windows.Environment(), plotId);
    CloseWindow();
}

void AirportWindowBehavior::ScheduleFlight() {
    // Once the window is closing, further taps end here, so a double tap does not build two
    // windows. Whether any airplane is free is not tested, because the next window has its own
    // message for that.
    if (IsClosing()) return;
    WindowManager& windows = Environment().Windows();
    BuildSelectAirplaneWindow(windows.Container(), windows.Environment(), plotId);
    CloseWindow();
}

void SelectAirplaneWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    if (filled_) return;
    filled_ = true;
    Node& window = GetNode();
    Node* listNode = window.FindDescendant("AirplaneList");
    if (listNode == nullptr) return;
    auto& list = *listNode->GetBehavior<ScrollView>();
    std::size_t rows = 0;
    // Lists the free airplanes only, so rows are numbered by their own counter and not by position
    // in the fleet.
    for (const AirplaneProperties* airplane : City().Persistence().GetFreeAirplanes()) {
        AirplaneItem& item = AddAirplaneRow(*list.content, rows++, 980.0f);
        item.FillUserInterface(*airplane, AirplaneItem::Mode::Schedule, plotId);
        // The listener captures the id by value and not the airplane pointer, so a later tap does
        // not rely on the object still being in the same place.
        const std::int32_t id = airplane->id;
        item.GetNode().GetBehavior<Button>()->AddListener([this, id] { SelectAirplane(id); });
    }
    // With no free airplane the window keeps the state its template gave it: both message texts
    // visible and a list without height.
    if (rows == 0) return;
    // The list becomes as high as its rows, so it has nothing to scroll itself. Three rows give
    // 180, and the window's content becomes 180 + 2 * 20 = 220.
    const float height = kItemHeight * static_cast<float>(rows);
    list.content->Ui().size.y = height;
    listNode->Ui().size.y = height;
    if (Node* title = window.FindDescendant("textNoAirplaneTitle")) title->SetActive(false);
    if (Node* message = window.FindDescendant("textNoAirplaneMessage")) message->SetActive(false);
    listNode->Parent()->Ui().size.y = height + 2 * kPadding;
}

void SelectAirplaneWindowBehavior::SelectAirplane(std::int32_t airplaneId) {
    // Keeps a second tap from building another destination window while this one closes.
    if (IsClosing()) return;
    WindowManager& windows = Environment().Windows();
    BuildSelectDestinationWindow(windows.Container(), windows.Environment(), plotId, airplaneId);
    CloseWindow();
}

void BuyAirplaneWindow::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    if (filled_) return;
    filled_ = true;
    Node& window = GetNode();
    Node* listNode = window.FindDescendant("ModelList");
    if (listNode == nullptr) return;
    auto& list = *listNode->GetBehavior<ScrollView>();
    CityScene& city = City();
    const TextSource& texts = Environment().Texts();
    const auto presets = AirplaneProperties::ModelPresets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const AirplaneProperties& preset = presets[i];
        // SelectModel looks the item up by this exact name, so the prefix has to be the same in
        // both places.
        Button& item = TopLeft(AddWidget<Button>(*list.content, "ModelItem_" + ModelName(preset.model), {}),
                               kModelItemWidth * static_cast<float>(i), 0.0f, kModelItemWidth - 10.0f, kModelItemWidth);
        item.GetNode().AddTag("BuyAirplaneItem");
        item.colors.normalColor = Color::Clear();
        Image& preview = TopLeft(AddWidget<Image>(item.GetNode(), "imagePreview", {}), 10.0f, 10.0f,
                                 kModelItemWidth - 30.0f, kModelItemWidth - 80.0f);
        preview.picture = preset.GetModelAssetPath();
        preview.GetNode().Ui().scale = {1.2f, 1.2f};
        std::string price;
        if (const auto* formats = city.GetServices().Find<MathUtils>()) {
            // Uses the shorter money format when the formatter service exists and the window's own
            // text source otherwise.
            price = formats->FormatMoneyWithSuffix(GetAirplanePrice(city, preset.model));
        } else {
            price = texts.FormatMoney(GetAirplanePrice(city, preset.model), false);
        }
        TopLeft(AddText(item.GetNode(), "textPrice", {}, std::move(price), 28.0f, TextAlignment::MiddleCenter), 0.0f,
                kModelItemWidth - 70.0f, kModelItemWidth - 10.0f, 60.0f)
            .bold = true;
        // The listener outlives this loop and its local presets, so it captures a copy of the
        // model and not the preset reference.
        const AirplaneProperties::Model model = preset.model;
        item.AddListener([this, model] { SelectModel(model); });
    }
    // The last item needs no gap after it, hence the minus 10: three models give 3 * 330 - 10 =
    // 980, exactly the width of the list.
    list.content->Ui().size.x = kModelItemWidth * static_cast<float>(presets.size()) - 10.0f;
    if (Node* buy = window.FindDescendant("buttonBuy")) {
        auto* button = buy->GetBehavior<Button>();
        // Buying stays off until SelectColor turns it on, which takes a model and then a colour.
        button->interactable = false;
        button->AddListener([this] { BuyAirplane(); });
    }
}

void BuyAirplaneWindow::SelectModel(AirplaneProperties::Model model) {
    if (IsClosing()) return;
    selectedModel = model;
    modelChosen = true;
    // The colours offered belong to the model, so choosing a model, even the same one again, drops
    // the earlier colour.
    colorChosen = false;
    Node& window = GetNode();
    if (Node* list = window.FindDescendant("ModelList")) {
        MarkSelected(*list->GetBehavior<ScrollView>()->content, window.FindDescendant("ModelItem_" + ModelName(model)));
    }
    // Reads selectedModel, which therefore has to be set before this call.
    FillColorList();
    if (Node* buy = window.FindDescendant("buttonBuy")) buy->GetBehavior<Button>()->interactable = false;
}

void BuyAirplaneWindow::FillColorList() {
    Node* listNode = GetNode().FindDescendant("ColorList");
    if (listNode == nullptr) return;
    Node& content = *listNode->GetBehavior<ScrollView>()->content;
    // The rows of the previous model go first, since the new items are placed from the left edge
    // again.
    ClearRows(content);
    // Depends on the chosen model, so different models may offer different colours and a list of
    // different length.
    const auto colors = AirplaneProperties::ColorPresets(selectedModel);
    const float height = kColorItemWidth * 0.6f;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const AirplaneProperties::ColorVariant color = colors[i];
        Button& item =
            TopLeft(AddWidget<Button>(content, "ColorItem_" + std::string(AirplaneProperties::ColorName(color)), {}),
                    kColorItemWidth * static_cast<float>(i), 0.0f, kColorItemWidth - 10.0f, height);
        item.GetNode().AddTag("BuyAirplaneItem");
        item.colors.normalColor = Color::Clear();
        TopLeft(AddWidget<Image>(item.GetNode(), "imageColor", {}), 15.0f, 15.0f, kColorItemWidth - 40.0f,
                height - 30.0f)
            .color = SwatchOf(color);
        item.AddListener([this, color] { SelectColor(color); });
    }
    // Sets the scrolling width to the new number of colours, again without the last gap: four give
    // 4 * 200 - 10 = 790.
    content.Ui().size.x = kColorItemWidth * static_cast<float>(colors.size()) - 10.0f;
}

void BuyAirplaneWindow::SelectColor(AirplaneProperties::ColorVariant color) {
    // A colour without a model would mean nothing to the purchase, so it is ignored.
    if (IsClosing() || !modelChosen) return;
    selectedColor = color;
    colorChosen = true;
    Node& window = GetNode();
    if (Node* list = window.FindDescendant("ColorList")) {
        MarkSelected(*list->GetBehavior<ScrollView>()->content,
                     window.FindDescendant("ColorItem_" + std::string(AirplaneProperties::ColorName(color))));
    }
    // The only place that enables the button. SelectModel disables it again.
    if (Node* buy = window.FindDescendant("buttonBuy")) buy->GetBehavior<Button>()->interactable = true;
}

void BuyAirplaneWindow::BuyAirplane() {
    // A second tap while the window slides out buys nothing.
    if (IsClosing() || !colorChosen) return;
    CityScene& city = City();
    // Read before the purchase so that the dialog can name the price the player could not pay.
    const std::int64_t price = GetAirplanePrice(city, selectedModel);
    // The leading :: is needed because inside this class the plain name means the member function,
    // which hides the free function that does the purchase. On the two refusals the window stays
    // open with its choices intact; only a completed purchase closes it.
    switch (::bm::BuyAirplane(city, selectedModel, selectedColor)) {
        case BuyAirplaneResult::NotEnoughMoney:
            Environment().Windows().OpenNoMoneyDialog(price);
            return;
        case BuyAirplaneResult::FleetFull:
            Environment().Windows().OpenNoAirplaneSlotLeftDialog();
            return;
        case BuyAirplaneResult::Bought:
            CloseAndReopenAirportWindow();
            return;
    }
}

void SelectDestinationWindow::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    if (filled_) return;
    filled_ = true;
    Node& window = GetNode();
    // Loaded once. The entries of shown are indices into this list, so it must not be reordered or
    // changed while rows are on screen.
    destinations = GetDestinationsByDistance(City());
    if (Node* next = window.FindDescendant("buttonNextLetter"))
        next->GetBehavior<Button>()->AddListener([this] { NextLetter(); });
    if (Node* previous = window.FindDescendant("buttonPreviousLetter")) {
        previous->GetBehavior<Button>()->AddListener([this] { PreviousLetter(); });
    }
    if (Node* bar = window.FindDescendant("searchBar")) {
        // The search runs when editing ends, not on each typed character.
        bar->GetBehavior<InputField>()->AddEndEditListener([this](const std::string& text) { Search(text); });
    }
    // Shows the first rows, using the current letter.
    ShowLetter();
}

void SelectDestinationWindow::NextLetter() {
    // Wraps from the last letter to the first: (25 + 1) % 26 = 0.
    letterIndex = (letterIndex + 1) % static_cast<std::int32_t>(kAlphabet.size());
    ShowLetter();
}

void SelectDestinationWindow::PreviousLetter() {
    const auto size = static_cast<std::int32_t>(kAlphabet.size());
    // The size is added before subtracting because % keeps the sign in C++: from 0 this gives 25 %
    // 26 = 25, while -1 % 26 would be -1 and no valid index into the alphabet.
    letterIndex = (letterIndex + size - 1) % size;
    ShowLetter();
}

void SelectDestinationWindow::ShowLetter() {
    Node& window = GetNode();
    // Browsing by letter replaces a search, so its text is removed and does not stand above rows
    // it did not produce.
    if (Node* bar = window.FindDescendant("searchBar")) bar->GetBehavior<InputField>()->SetText("");
    const char letter = kAlphabet[static_cast<std::size_t>(letterIndex)];
    if (Text* indicator = TextIn(window, "textLetter")) indicator->SetText(std::string(1, letter));
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    shown.clear();
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const std::string& place = destinations[i].locationName;
        // The empty test must come first, as an empty name has no first character to compare. The
        // match is on locationName, not on name, and ignores case.
        if (!place.empty() && std::tolower(static_cast<unsigned char>(place[0])) == lower) shown.push_back(i);
    }
    ShowRows();
}

void SelectDestinationWindow::Search(const std::string& text) {
    // Ending the edit with an empty field returns to the letter that was shown before, since a
    // search leaves letterIndex alone.
    if (text.empty()) {
        ShowLetter();
        return;
    }
    // Search results are not tied to one letter, so the indicator is blanked.
    if (Text* indicator = TextIn(GetNode(), "textLetter")) indicator->SetText("");
    const std::string needle = Lower(text);
    shown.clear();
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        // Finds the text anywhere in either name, ignoring case, so "york" matches "New York". A
        // destination that matches in both is still added once.
        if (Lower(destinations[i].locationName).find(needle) != std::string::npos ||
            Lower(destinations[i].name).find(needle) != std::string::npos) {
            shown.push_back(i);
        }
    }
    ShowRows();
}

void SelectDestinationWindow::ShowRows() {
    Node& window = GetNode();
    auto* scroll = window.GetBehaviorInDescendants<ScrollView>();
    if (scroll == nullptr || scroll->content == nullptr) return;
    Node& content = *scroll->content;
    ClearRows(content);
    const DeviceInfo* device = GetScene().GetServices().Find<DeviceInfo>();
    // The number of rows grows with the device's quality level: level 0 gives 20, level 2 gives
    // 60. Negative levels count as 0, and without device information level 2 is assumed.
    const std::size_t limit =
        20 * static_cast<std::size_t>(std::max(0, device != nullptr ? device->qualityLevel : 2) + 1);
    // Cuts the tail of shown itself, not just the rows drawn, so shown and the rows stay the same
    // length. What remains are the matches that come first in destinations.
    if (shown.size() > limit) shown.resize(limit);
    const CityLocation city = GetCityLocation(City());
    const TextSource& texts = Environment().Texts();
    const auto* formats = GetScene().GetServices().Find<MathUtils>();
    for (std::size_t row = 0; row < shown.size(); ++row) {
        const Destination& destination = destinations[shown[row]];
        // Rows start 5 below the top, so row 2 is at 5 + 2 * 60 = 125.
        Button& button =
            TopLeft(AddWidget<Button>(content, "Row" + std::to_string(row), {}), kPadding,
                    5.0f + kItemHeight * static_cast<float>(row), 1020.0f - 2 * kPadding, kItemHeight - 4.0f);
        Node& node = button.GetNode();
        // The same whole number of metres feeds both the distance text and the reward, so the two
        // agree.
        const std::int32_t meters = numeric::TruncateToInt32(destination.GetDistance(city));
        Text& name = TopLeft(AddText(node, "textName", {}, destination.name, 20.0f), 10.0f, 0.0f, 560.0f, 28.0f);
        name.bold = true;
        name.wrap = false;
        TopLeft(AddText(node, "textLocation", {}, destination.locationName, 20.0f), 10.0f, 28.0f, 560.0f, 28.0f).wrap =
            false;
        // Without the formatter the kilometres are cut down to a whole number: 12900 metres reads
        // "12".
        TopLeft(AddText(node, "textDistance", {},
                        (formats != nullptr ? formats->FormatDistance(meters) : std::to_string(meters / 1000)) + " " +
                            texts.Translate("Kilometers"),
                        24.0f, TextAlignment::MiddleRight),
                580.0f, 0.0f, 180.0f, 56.0f);
        TopLeft(AddText(node, "textReward", {}, texts.FormatMoney(GetMoneyReward(meters), false), 24.0f,
                        TextAlignment::MiddleRight),
                770.0f, 0.0f, 190.0f, 56.0f);
        // Captures the position in shown, not in destinations. That holds because shown is only
        // refilled by ShowLetter and Search, and both rebuild the rows straight afterwards.
        button.AddListener([this, row] { SelectDestination(row); });
    }
    content.Ui().size.y = 5.0f + kItemHeight * static_cast<float>(shown.size());
    // Puts the view back at the top, so a new letter or search starts at its first row even if the
    // previous list was scrolled down.
    scroll->verticalNormalizedPosition = 1.0f;
}

void SelectDestinationWindow::SelectDestination(std::size_t shownIndex) {
    // A second tap while the window slides out schedules nothing.
    if (IsClosing() || shownIndex >= shown.size()) return;
    try {
        CityScene& city = City();
        // The achievement is unlocked only if the flight was really scheduled.
        if (::bm::ScheduleFlight(city, airplaneId, destinations[shown[shownIndex]])) {
            city.Hub().UnlockAndRevealAchievement("MrWorldwide");
        }
    } catch (const std::exception& error) {
        GetScene().GetLog().Error(error);
    }
    // Reached after success, refusal and a logged error alike, so the player always gets from here
    // back to the airport window.
    CloseAndReopenAirportWindow();
}

}  // namespace bm::ui
