// The city's financial balance and the hiring of its chief executive.
#include "ui/balance_and_ceo_windows.h"

#include "cityview/city_scene.h"
#include "economy/company_operations.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "saving/save_load_manager.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_parts.h"
#include "ui/window_rows.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace bm::ui {

namespace {

// Null comes back both when no descendant has the name and when the node found has no such
// behaviour. Callers test the result, so a widget missing from a window is skipped and the rest
// still gets filled.
template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

// An exception whose message contains "BuildingProperties" is dropped without a log entry, and the
// others are logged as errors. The match is on the message text, so rewording such a message where
// it is thrown changes what reaches the log.
void LogUnexpected(Scene& scene, const std::exception& error) {
    if (std::string_view(error.what()).find("BuildingProperties") == std::string_view::npos) {
        scene.GetLog().Error(error);
    }
}

// Used twice when the hiring window is built: for the height of the panel itself and for the
// offset at which the candidate list starts below it. Both have to use the same value, or panel
// and list overlap.
constexpr float kCurrentCeoHeight = 4 * kRowHeight;

}  // namespace

// ---- financial balance ------------------------------------------------------------------------

void FinancialBalanceWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    try {
        // The figures are worked out before the first text is touched. If the city or its balance
        // can't be had, the exception leaves the texts as they were.
        const CityFinancialBalance balance = GetCityFinancialBalance(WindowCity(Environment(), plotId));
        const TextSource& texts = Environment().Texts();
        const Node& window = GetNode();
        const auto show = [&](std::string_view name, std::int64_t amount) {
            if (Text* text = Find<Text>(window, name)) {
                text->SetText(texts.FormatMoney(amount, true));
                // This replaces the whole colour, alpha included, which is why the salary line's
                // transparency is applied only after all amounts have been shown.
                text->color = Colors::ForAmount(amount);
            }
        };
        show("textRentIncome", balance.rentIncome);
        show("textProductionCompanies", balance.productionCompanies);
        show("textServiceCompanies", balance.serviceCompanies);
        show("textCeoSalary", balance.ceoSalary);
        show("textTotal", balance.Total());
        // Without a chief executive the line is there but not seen.
        for (const char* name : {"textCeoSalary", "textCeoSalaryLabel"}) {
            // Alpha is written in both cases, so a line hidden by an earlier fill becomes visible
            // again once a chief executive has been hired.
            if (Text* text = Find<Text>(window, name))
                text->color = text->color.WithAlpha(balance.ceoHired ? 1.0f : 0.0f);
        }
    } catch (const std::exception& error) {
        LogUnexpected(GetScene(), error);
    }
}

// ---- hiring -----------------------------------------------------------------------------------

std::size_t HireCeoWindowBehavior::GridColumns(float listWidth, float itemWidth) {
    // The comparisons are negated so that NaN fails them too. An infinite list width is turned
    // away because converting an infinite quotient to an integer is undefined.
    if (!(itemWidth > 0.0f) || !(listWidth > 0.0f) || !std::isfinite(listWidth)) return 1;
    // The cast cuts off the fraction: with items 480 wide, a list of 1000 gives 2.08 and so 2
    // columns, while a list of 300 gives 0, which is raised to 1. FillCandidates divides by this
    // result, so it must not be zero.
    return std::max<std::size_t>(1, static_cast<std::size_t>(listWidth / itemWidth));
}

void HireCeoWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    // The window can be filled more than once. Checking the listener count keeps a refill from
    // adding a second listener, which would run FireCeo twice for one press.
    if (Button* fire = Find<Button>(GetNode(), "buttonFireCeo"); fire != nullptr && fire->ListenerCount() == 0) {
        fire->AddListener([this] { FireCeo(); });
    }
    try {
        FillCurrentCeo();
        FillCandidates();
    } catch (const std::exception& error) {
        LogUnexpected(GetScene(), error);
    }
}

// Separate from the candidates so that FireCeo can refresh this panel alone. A city without a
// record and a record without a chief executive are shown alike: the "NoCeo" text in all three
// lines, no face and a disabled fire button.
void HireCeoWindowBehavior::FillCurrentCeo() {
    CityScene& city = WindowCity(Environment(), plotId);
    const TextSource& texts = Environment().Texts();
    const Node& window = GetNode();
    const std::optional<CityProperties>& record = city.Persistence().cityProperties;
    // Points into the city's record and is not a copy, so it is used only within this call.
    const Ceo* ceo = record && record->ceo ? &*record->ceo : nullptr;
    const auto set = [&](std::string_view name, std::string text) {
        if (Text* found = Find<Text>(window, name)) found->SetText(std::move(text));
    };
    if (ceo == nullptr) {
        const std::string none = texts.Translate("NoCeo");
        set("textCeoName", none);
        set("textCeoCompetence", none);
        set("textCeoSalary", none);
    } else {
        set("textCeoName", ceo->name);
        set("textCeoCompetence", texts.FormatNumber(ceo->competence));
        set("textCeoSalary", texts.FormatMoney(ceo->salary, false));
    }
    if (Image* face = Find<Image>(window, "imageCeo")) {
        face->picture = ceo == nullptr ? "" : ceo->GetImagePath();
        face->enabled = ceo != nullptr;
    }
    if (Button* fire = Find<Button>(window, "buttonFireCeo")) fire->interactable = ceo != nullptr;
}

// Rebuilds the grid from nothing. Rows and candidates_ have to be replaced together, because each
// row's listener keeps only an index into candidates_.
void HireCeoWindowBehavior::FillCandidates() {
    Node* list = GetNode().FindDescendant("CeoList");
    if (list == nullptr) return;
    RemoveChildren(*list);
    CityScene& city = WindowCity(Environment(), plotId);
    const TextSource& texts = Environment().Texts();
    // Takes the city's random generator, so a refill may show other salaries than the one before.
    // Hire reads the same vector and therefore uses the salary that is on screen.
    candidates_ = SortedCeoCandidates(city.GetRandom());
    const float listWidth = LocalRect(*list).width;
    const std::size_t columns = GridColumns(listWidth, kItemWidth);
    // Width left over by whole items is shared among the columns: a list 1100 wide holds 2 items
    // of 480, and each cell becomes 550 wide.
    const float cellWidth = listWidth / static_cast<float>(columns);
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Ceo& ceo = candidates_[i];
        // Cells fill row by row. With 2 columns, candidate 5 lands in column 1 (5 % 2) and row 2
        // (5 / 2), so its top is at 400.
        const float x = cellWidth * static_cast<float>(i % columns);
        const float top = kItemHeight * static_cast<float>(i / columns);
        Button& row = AddListRow(*list, i, top, kItemHeight - 8.0f, cellWidth - 8.0f);
        // AddListRow is not told the column, so the row is placed again with its x. Taking 8 off
        // the cell's width and height leaves the gap between neighbours.
        PlaceFromTopFixed(row, x, top, cellWidth - 8.0f, kItemHeight - 8.0f);
        row.GetNode().AddTag("HireCeoItem");
        row.GetNode().AddBehavior<HireCeoItemBehavior>(ceo);
        Image& face = AddWidget<Image>(row.GetNode(), "imageFace", {}, ceo.GetImagePath());
        PlaceFromTopFixed(face, 10.0f, 10.0f, 160.0f, 170.0f);
        const float textX = 180.0f;
        // What remains of the cell to the right of the face, less a margin of 10. A cell of 550
        // leaves 352; a very narrow one would go towards zero or below, so 40 is the least.
        const float textWidth = std::max(cellWidth - 8.0f - textX - 10.0f, 40.0f);
        // Cells are laid out for the measured width: their texts keep their place beside the face.
        const auto line = [&](std::string name, float y, float height, std::string text, float size) -> Text& {
            Text& label = AddText(row.GetNode(), std::move(name), {}, std::move(text), size);
            PlaceFromTopFixed(label, textX, y, textWidth, height);
            return label;
        };
        line("textName", 15.0f, 55.0f, ceo.name, 28.0f).bold = true;
        line("textCompetence", 70.0f, 50.0f,
             FillPlaceholder(texts.Translate("CeoCompetenceLevel"), texts.FormatNumber(ceo.competence), 0), 24.0f);
        line("textSalary", 120.0f, 60.0f,
             FillPlaceholder(texts.Translate("CeoSalary"), texts.FormatMoney(ceo.salary, false), 0), 24.0f);
        row.AddListener([this, i] { Hire(i); });
    }
    // Division rounded up, so that a last row that is only partly filled counts: 7 candidates in 2
    // columns give 8 / 2 = 4 rows, and no candidates give 0.
    const std::size_t rows = (candidates_.size() + columns - 1) / columns;
    const float height = kItemHeight * static_cast<float>(rows);
    list->Ui().size.y = height;
    // The list lies below the content's top edge at a negative y. Negating it gives the space
    // above the list, to which the grid's height and a bottom margin are added.
    if (Node* content = list->Parent()) content->Ui().size.y = -list->Ui().position.y + height + kRowPadding;
}

void HireCeoWindowBehavior::Hire(std::size_t row) {
    // A second tap while the window is closing, or a row index beyond the candidates, does
    // nothing.
    if (hired_ || IsClosing() || row >= candidates_.size()) return;
    // Without a city record there is nowhere to keep a chief executive: the window stays.
    if (!HireCeo(WindowCity(Environment(), plotId), candidates_[row])) {
        GetScene().GetLog().Warning("No city to hire a chief executive for");
        return;
    }
    // Set only after the hiring succeeded. After a failure the window stays open and another tap
    // may try again.
    hired_ = true;
    CloseWindow();
}

// The member hides the free function of the same name, hence the full qualification in the call;
// without it the method would call itself by name. Only the current panel is refilled afterwards,
// so the candidates and their salaries stay as shown.
void HireCeoWindowBehavior::FireCeo() {
    if (IsClosing()) return;
    ::bm::FireCeo(WindowCity(Environment(), plotId));
    FillCurrentCeo();
}

// ---- templates --------------------------------------------------------------------------------

Node& BuildFinancialBalanceWindow(Node& container, const WindowEnvironment& environment,
                                  const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(kFinancialBalanceWindowName),
                                                  texts.Translate("FinancialBalanceTitle"));
    // The names given to these rows are the ones FillUserInterface looks up. A row renamed here
    // alone would silently stay empty.
    RowCursor rows{skeleton.content};
    rows.ValueRow("textRentIncome", texts.Translate("RentIncome"));
    rows.ValueRow("textProductionCompanies", texts.Translate("ProductionCompanies"));
    rows.ValueRow("textServiceCompanies", texts.Translate("ServiceCompanies"));
    rows.ValueRow("textCeoSalary", texts.Translate("CeoSalaryLine"));
    rows.ValueRow("textTotal", texts.Translate("IncomeViewTotal")).fontSize = 32.0f;
    rows.FitParent();
    skeleton.window.AddBehavior<FinancialBalanceWindowBehavior>(environment);
    return skeleton.window;
}

Node& BuildHireCeoWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kHireCeoWindowName), texts.Translate("HireCeoTitle"));
    Node& content = skeleton.content;
    Panel& current = Themed(AddWidget<Panel>(content, "CurrentCeo", {}), StyleSlot::ButtonBackground);
    PlaceFromTop(current, kRowPadding, kRowPadding, kRowWidth - 2 * kRowPadding, kCurrentCeoHeight);
    Node& panel = current.GetNode();
    Image& face = AddWidget<Image>(panel, "imageCeo", {});
    PlaceFromTop(face, 10.0f, 10.0f, 200.0f, kCurrentCeoHeight - 20.0f);
    AddTopText(panel, "textCurrentCeo", 230.0f, 10.0f, 500.0f, kRowHeight, texts.Translate("CurrentCeo")).bold = true;
    AddTopText(panel, "textCeoName", 230.0f, 10.0f + kRowHeight, 700.0f, kRowHeight, "");
    AddTopText(panel, "textCeoCompetence", 230.0f, 10.0f + 2 * kRowHeight, 300.0f, kRowHeight, "");
    AddTopText(panel, "textCeoSalary", 540.0f, 10.0f + 2 * kRowHeight, 400.0f, kRowHeight, "");
    AddTopButton(panel, "buttonFireCeo", 700.0f, 10.0f, 240.0f, kRowHeight, texts.Translate("FireCeo"))
        .colors.normalColor = Colors::ColorNegative();
    Panel& list = AddWidget<Panel>(content, "CeoList", {});
    list.blocksInput = false;
    // Across the content, so the grid follows the window's width.
    list.anchorMin = {0.0f, 1.0f};
    list.anchorMax = {1.0f, 1.0f};
    list.pivot = {0.0f, 1.0f};
    list.GetNode().Ui().position = {kRowPadding, -(2 * kRowPadding + kCurrentCeoHeight)};
    // The width is relative to the anchors, which span the content: minus two paddings leaves one
    // padding on each side. The height stays zero until FillCandidates knows the number of rows.
    list.GetNode().Ui().size = {-2 * kRowPadding, 0.0f};
    // Covers the current panel and its margins only; FillCandidates replaces it with a height that
    // includes the grid.
    content.Ui().size.y = 2 * kRowPadding + kCurrentCeoHeight;
    auto& window = skeleton.window.AddBehavior<HireCeoWindowBehavior>(environment);
    // FillCandidates sets the content's height itself.
    window.adaptWindowSize = false;
    return skeleton.window;
}

}  // namespace bm::ui
