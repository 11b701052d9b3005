/*
 * Builds the desktop block of the settings window and ties its controls to DesktopSettings.
 * AddDesktopSettingsSection lays out a heading and labelled controls row by row, then attaches the
 * behavior, whose Start finds the controls again by node name, shows the stored values and only
 * then listens for choices. A control that isn't found is skipped without a message, so the names
 * in the builder and in Start must agree. Choices go straight from the widget to the settings,
 * while Update brings back only the full screen state. Dropdowns report positions, so their
 * options must keep the order of the arrays that the positions index.
 */
#include "ui/desktop_settings_section.h"

#include "cityview/desktop_settings.h"
#include "economy/math_utils.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_environment.h"
#include "ui/window_parts.h"

#include <cstdlib>
#include <string>

namespace bm::ui {

namespace {

// The order is part of the meaning: position i is cast to NumberNotation for the example text, and
// the dropdown's position is stored as the notation, so each name must stand at its notation's
// number.
constexpr std::array<std::string_view, 3> kNotationKeys{"NumberNotationDefault", "NumberNotationShort",
                                                        "NumberNotationScientific"};
// What the notation choices show as their example.
constexpr std::int64_t kExampleAmount = 1'234'567;

// Gives null both when no node has the name and when the node has no T, so callers need a single
// check.
template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

// A cursor over the rows of the section: the rectangles are computed from the present row, and the
// Add functions move it on. Each row takes rowHeight + padding, with the padding above it: from
// top 0 with height 60 and padding 10, row 0 has its bottom at -70 and row 1 at -140.
struct SectionRows {
    Node& parent;
    float top;
    float width;
    float rowHeight;
    float padding;
    int row = 0;
    float Bottom() const { return top - static_cast<float>(row + 1) * (rowHeight + padding); }
    // Three paddings are taken off: left edge, middle and right edge. A width of 630 with padding
    // 10 gives halves of 300, the left one from 10 to 310 and the right one from 320 to 620.
    float Half() const { return (width - 3 * padding) / 2; }
    Rect Left() const { return {padding, Bottom(), Half(), rowHeight}; }
    Rect Right() const { return {2 * padding + Half(), Bottom(), Half(), rowHeight}; }
    Rect Whole() const { return {padding, Bottom(), width - 2 * padding, rowHeight}; }
};

void AddToggle(SectionRows& rows, std::string labelName, std::string label, std::string toggleName) {
    AddText(rows.parent, std::move(labelName), rows.Left(), std::move(label));
    Rect right = rows.Right();
    // Makes a square at the right end of the right half. The shift has to come before the width is
    // overwritten, as it needs the old width: 320 + 300 - 60 puts a 60 wide toggle at 560, ending
    // at 620.
    right.x += right.width - rows.rowHeight;
    right.width = rows.rowHeight;
    AddWidget<Toggle>(rows.parent, std::move(toggleName), right);
    ++rows.row;
}

Dropdown& AddChoice(SectionRows& rows, std::string labelName, std::string label, std::string dropdownName,
                    std::vector<std::string> options) {
    AddText(rows.parent, std::move(labelName), rows.Left(), std::move(label));
    Dropdown& dropdown = AddWidget<Dropdown>(rows.parent, std::move(dropdownName), rows.Right());
    dropdown.options = std::move(options);
    // Moves on only after both halves are placed, since the label and its dropdown must read the
    // same row number.
    ++rows.row;
    return dropdown;
}

}  // namespace

// The strict comparison keeps the earlier choice on a tie: 95 is 5 away from both 90 and 100 and
// gives index 1, which is 90. Values beyond the ends land on the end choices, so 300 gives index
// 7.
std::int32_t DesktopSettingsSectionBehavior::ScaleChoiceIndex(std::int32_t percent) {
    std::int32_t best = 0;
    for (std::size_t i = 1; i < kInterfaceScaleChoices.size(); ++i) {
        if (std::abs(kInterfaceScaleChoices[i] - percent) < std::abs(kInterfaceScaleChoices[best] - percent)) {
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

std::int32_t DesktopSettingsSectionBehavior::FrameCapChoiceIndex(std::int32_t framesPerSecond) {
    const std::int32_t cap = ClampFrameCap(framesPerSecond);
    for (std::size_t i = 0; i < kFrameCaps.size(); ++i) {
        if (kFrameCaps[i] == cap) return static_cast<std::int32_t>(i);
    }
    // Reached when the clamped value isn't an entry of kFrameCaps; the dropdown then still gets a
    // position, which relies on the table having at least two entries.
    return 1;
}

void DesktopSettingsSectionBehavior::Start() {
    const Node& node = GetNode();
    interfaceScaleDropdown = Find<Dropdown>(node, "interfaceScaleDropdown");
    toggleFullscreen = Find<Toggle>(node, "toggleFullscreen");
    toggleVsync = Find<Toggle>(node, "toggleVsync");
    frameCapDropdown = Find<Dropdown>(node, "frameCapDropdown");
    toggleLowPower = Find<Toggle>(node, "toggleLowPower");
    numberNotationDropdown = Find<Dropdown>(node, "numberNotationDropdown");
    // Comes before the listeners are added, so showing a value can't write it back through them: a
    // stored 130 shows as 125 but stays 130 until the player picks something.
    ShowValues();
    // The listeners capture the settings and not this behavior, so they don't depend on its
    // fields. The settings object must live as long as the widgets can call them.
    DesktopSettings& settings = settings_;
    if (interfaceScaleDropdown != nullptr) {
        interfaceScaleDropdown->AddListener([&settings](std::int32_t index) {
            // at() throws for a position outside the table; a negative index becomes a huge
            // unsigned number and is caught the same way.
            settings.SetInterfaceScale(kInterfaceScaleChoices.at(static_cast<std::size_t>(index)));
        });
    }
    if (toggleFullscreen != nullptr)
        toggleFullscreen->AddListener([&settings](bool on) { settings.SetFullscreen(on); });
    if (toggleVsync != nullptr) toggleVsync->AddListener([&settings](bool on) { settings.SetVsync(on); });
    if (frameCapDropdown != nullptr) {
        frameCapDropdown->AddListener(
            [&settings](std::int32_t index) { settings.SetFrameCap(kFrameCaps.at(static_cast<std::size_t>(index))); });
    }
    if (toggleLowPower != nullptr) {
        toggleLowPower->AddListener([&settings](bool on) { settings.SetLowPowerWhenUnfocused(on); });
    }
    if (numberNotationDropdown != nullptr) {
        numberNotationDropdown->AddListener(
            [&settings](std::int32_t index) { settings.SetNumberNotation(ClampNumberNotation(index)); });
    }
}

// Sets the toggle only when it differs from the stored value. The other controls are not compared:
// they take their values from the settings once, in Start.
void DesktopSettingsSectionBehavior::Update(double /*deltaSeconds*/) {
    // F11 switches full screen behind the window's back.
    if (toggleFullscreen != nullptr && toggleFullscreen->IsOn() != settings_.Values().fullscreen) {
        toggleFullscreen->SetIsOn(settings_.Values().fullscreen, false);
    }
}

void DesktopSettingsSectionBehavior::ShowValues() {
    const DesktopSettingsValues& values = settings_.Values();
    if (interfaceScaleDropdown != nullptr) {
        interfaceScaleDropdown->SetValue(ScaleChoiceIndex(values.interfaceScalePercent), false);
    }
    if (toggleFullscreen != nullptr) toggleFullscreen->SetIsOn(values.fullscreen, false);
    if (toggleVsync != nullptr) toggleVsync->SetIsOn(values.vsync, false);
    if (frameCapDropdown != nullptr) frameCapDropdown->SetValue(FrameCapChoiceIndex(values.frameCap), false);
    if (toggleLowPower != nullptr) toggleLowPower->SetIsOn(values.lowPowerWhenUnfocused, false);
    if (numberNotationDropdown != nullptr) {
        numberNotationDropdown->SetValue(static_cast<std::int32_t>(values.numberNotation), false);
    }
}

bool AddDesktopSettingsSection(Node& content, const TextSource& texts, float top, float width, float rowHeight,
                               float padding) {
    Services& services = content.GetScene().GetServices();
    DesktopSettings* settings = services.Find<DesktopSettings>();
    // Leaves before anything is added, so the content is unchanged when the result is false.
    if (settings == nullptr) return false;
    // May be null: the scales are then written plainly, such as "125 %", and the notations appear
    // without their example.
    const MathUtils* formatting = services.Find<MathUtils>();

    Panel& section = AddWidget<Panel>(content, std::string(kDesktopSettingsSectionName), {});
    // The panel is stretched over the whole content, so it must let input through to the widgets
    // it covers.
    section.blocksInput = false;
    Stretch(section.GetNode());
    SectionRows rows{section.GetNode(), top, width, rowHeight, padding};
    // The heading takes row 0 and the six controls rows 1 to 6, which makes the seven of
    // kDesktopSettingsRows; a new row needs that constant raised too.
    AddText(section.GetNode(), "textDesktopSettings", rows.Whole(), texts.Translate("DesktopSettings"), 34.0f,
            TextAlignment::MiddleLeft);
    ++rows.row;

    std::vector<std::string> scales;
    scales.reserve(kInterfaceScaleChoices.size());
    for (std::int32_t percent : kInterfaceScaleChoices) {
        scales.push_back(formatting != nullptr ? formatting->FormatPercent(static_cast<float>(percent), false, 0)
                                               : std::to_string(percent) + " %");
    }
    AddChoice(rows, "textInterfaceScale", texts.Translate("InterfaceScale"), "interfaceScaleDropdown",
              std::move(scales));
    AddToggle(rows, "textFullscreen", texts.Translate("Fullscreen"), "toggleFullscreen");
    AddToggle(rows, "textVsync", texts.Translate("Vsync"), "toggleVsync");
    std::vector<std::string> caps;
    caps.reserve(kFrameCaps.size());
    for (std::int32_t cap : kFrameCaps) {
        // A cap of 0 stands for no limit and gets its own text instead of a number.
        caps.push_back(cap == 0 ? texts.Translate("FrameCapUnlimited")
                                : FillPlaceholder(texts.Translate("FramesPerSecond"), std::to_string(cap), 0));
    }
    AddChoice(rows, "textFrameCap", texts.Translate("FrameCap"), "frameCapDropdown", std::move(caps));
    AddToggle(rows, "textLowPower", texts.Translate("LowPowerUnfocused"), "toggleLowPower");
    std::vector<std::string> notations;
    notations.reserve(kNotationKeys.size());
    for (std::size_t i = 0; i < kNotationKeys.size(); ++i) {
        std::string name = texts.Translate(kNotationKeys[i]);
        if (formatting != nullptr) {
            name += " (" + formatting->FormatMoneyInNotation(kExampleAmount, static_cast<NumberNotation>(i)) + ")";
        }
        notations.push_back(std::move(name));
    }
    AddChoice(rows, "textNumberNotation", texts.Translate("NumberNotation"), "numberNotationDropdown",
              std::move(notations));
    section.GetNode().AddBehavior<DesktopSettingsSectionBehavior>(*settings);
    return true;
}

}  // namespace bm::ui
