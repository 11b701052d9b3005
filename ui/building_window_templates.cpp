/*
 * Builds the node trees of the real estate and upgrade windows and registers both builders with
 * the window manager. Each builder makes a skeleton, sets the content height to the sum of its
 * rows, adds the widgets and only then attaches the behaviour. The widget names tie the two sides
 * together: the base behaviour finds its fields by name, so a renamed widget stays unbound. The
 * name row and the buttons go through RowLayout, while value rows are given by their distance from
 * the top.
 */
#include "ui/building_window_templates.h"

#include "engine/node.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/real_estate_window_behavior.h"
#include "ui/upgrade_window_behavior.h"
#include "ui/window_environment.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <string>

namespace bm::ui {

namespace {

constexpr float kRowHeight = 70.0f;
constexpr float kPadding = 20.0f;
constexpr float kButtonHeight = 90.0f;
constexpr float kSmallButtonWidth = 200.0f;

// Rows are laid out from the top of the content; y is measured from its bottom.
struct RowLayout {
    float contentHeight;
    // Gives the lower edge of a row: in content 430 high, a row of 70 placed 20 from the top gets
    // y = 430 - 20 - 70 = 340.
    float Bottom(float top, float height) const { return contentHeight - top - height; }
};

// The building's name with its rename button, and the hidden input with its confirm button.
void AddNameRow(Node& content, const RowLayout& rows, float top, const TextSource& texts) {
    const float y = rows.Bottom(top, kRowHeight);
    AddText(content, "textName", {kPadding, y, 700.0f, kRowHeight}, "", 34.0f).bold = true;
    // Moving up by 5 and taking off 10 centres a button 60 high in the row of 70.
    AddTextButton(content, "buttonEditName", {740.0f, y + 5.0f, kSmallButtonWidth, kRowHeight - 10.0f},
                  texts.Translate("Rename"));
    // The input and its confirm button lie exactly over the label and the rename button, so only
    // one pair may be active at a time; this pair starts inactive.
    InputField& input = AddWidget<InputField>(content, "changeName", {kPadding, y, 700.0f, kRowHeight});
    input.GetNode().SetActive(false);
    AddTextButton(content, "buttonConfirmNameEdit", {740.0f, y + 5.0f, kSmallButtonWidth, kRowHeight - 10.0f},
                  texts.Translate("Okay"))
        .GetNode()
        .SetActive(false);
}

// A label row whose value element carries the given name.
Text& AddValueRow(Node& content, float top, const std::string& label, const std::string& valueName) {
    Text& row = AddAutoSizeLabel(content, valueName + "Label", top, kRowHeight, label, "");
    // The label node is called valueName plus "Label" and its Value child gets the plain name, so
    // a search for textLevel finds the value and not its label.
    if (Node* value = row.GetNode().FindChild("Value")) value->SetName(valueName);
    return row;
}

}  // namespace

Node& BuildRealEstateWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kRealEstateWindowName), texts.Translate("RealEstate"));
    // Four rows, one line of buttons and three paddings, above the rows, below them and under the
    // buttons: 280 + 90 + 60 = 430.
    const float height = 4 * kRowHeight + kButtonHeight + 3 * kPadding;
    skeleton.content.Ui().size.y = height;
    const RowLayout rows{height};
    AddNameRow(skeleton.content, rows, kPadding, texts);
    std::vector<Text*> labels;
    labels.push_back(&AddValueRow(skeleton.content, kPadding + kRowHeight, texts.Translate("Level"), "textLevel"));
    labels.push_back(
        &AddValueRow(skeleton.content, kPadding + 2 * kRowHeight, texts.Translate("Tenants"), "textTenants"));
    labels.push_back(&AddValueRow(skeleton.content, kPadding + 3 * kRowHeight, texts.Translate("FinancialBalance"),
                                  "textFinancialBalance"));
    // The buttons start 40 + 280 = 320 from the top, so y = 430 - 320 - 90 = 20, one padding above
    // the bottom.
    const float buttonsY = rows.Bottom(2 * kPadding + 4 * kRowHeight, kButtonHeight);
    AddTextButton(skeleton.content, "buttonUpgrade", {kPadding, buttonsY, 400.0f, kButtonHeight},
                  texts.Translate("Upgrade"), "Images/Icons/Upgrade");
    Button& demolish = AddTextButton(skeleton.content, "buttonDemolish", {440.0f, buttonsY, 400.0f, kButtonHeight},
                                     texts.Translate("Demolish"), "Images/Icons/Demolish");
    Fixed(demolish, Colors::ColorNegative());
    // Added after the widgets, which it has to find by name. The opening is not used, so the
    // window is returned without a plot id.
    auto& window = skeleton.window.AddBehavior<RealEstateWindowBehavior>(environment);
    window.autoSizeElements = std::move(labels);
    return skeleton.window;
}

Node& BuildUpgradeWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kUpgradeWindowName), texts.Translate("UpgradeInProgressTitle"));
    // Two rows, one button and three paddings: 140 + 90 + 60 = 290.
    const float height = 2 * kRowHeight + kButtonHeight + 3 * kPadding;
    skeleton.content.Ui().size.y = height;
    const RowLayout rows{height};
    AddNameRow(skeleton.content, rows, kPadding, texts);
    AddValueRow(skeleton.content, kPadding + kRowHeight, texts.Translate("UpgradeTimeRemaining"), "textTimeCounter");
    const float buttonY = rows.Bottom(2 * kPadding + 2 * kRowHeight, kButtonHeight);
    AddTextButton(skeleton.content, "skipWaitingTimeButton", {kPadding, buttonY, 820.0f, kButtonHeight},
                  texts.Translate("SkipWaitingTime"), "Images/Icons/Video");
    auto& window = skeleton.window.AddBehavior<UpgradeWindowBehavior>(environment);
    // Set before the filling, because the base looks the building up by this id.
    window.plotId = opening.plotId;
    window.FillUserInterface();
    return skeleton.window;
}

void RegisterBuildingWindowTemplates(WindowManager& windows) {
    windows.RegisterTemplate(WindowKind::RealEstate, BuildRealEstateWindow);
    windows.RegisterTemplate(WindowKind::Upgrade, BuildUpgradeWindow);
}

}  // namespace bm::ui
