/*
 * Puts the prize wheel on screen and keeps it in step with FortuneWheel, which holds the tickets,
 * the disc's angle and the prizes. BuildDailyRewardWindow creates the named nodes, and
 * FortuneWheelBehavior::Start finds them again by those names, so both places must change
 * together. While the wheel turns, Update advances it frame by frame and moves the sectors; when
 * the spin ends it shows the prize. The builder ties onNoTicketLeft to AutomaticClose, so the last
 * spin also closes the window.
 */
#include "ui/daily_rewards_window_behavior.h"

#include "cityview/city_scene.h"
#include "economy/math_utils.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "ui/city_interface.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/window_parts.h"

#include <cmath>
#include <numbers>

namespace bm::ui {

namespace {

constexpr float kWheelSize = 580.0f;
// Distance from the disc's centre to a sector's centre. A sector's farthest corner lies about 71
// further out, at 283, which stays inside the disc's radius of 290.
constexpr float kSectorRadius = 212.0f;
constexpr float kSectorWidth = 96.0f;
constexpr float kSectorHeight = 104.0f;
constexpr float kIconSize = 50.0f;
constexpr float kLayoutWidth = 1000.0f;
constexpr float kPadding = 20.0f;
constexpr float kTextHeight = 70.0f;
constexpr float kButtonHeight = 100.0f;

// Falls back to plain digits when the scene has no MathUtils service.
std::string FormatCount(CityScene& scene, std::int64_t count) {
    if (const MathUtils* formatting = scene.GetServices().Find<MathUtils>()) return formatting->FormatNumber(count);
    return std::to_string(count);
}

CityScene& CitySceneOf(Node& node) {
    auto* city = dynamic_cast<CityScene*>(&node.GetScene());
    if (city == nullptr) throw GameError("The prize wheel needs a city scene");
    return *city;
}

}  // namespace

FortuneWheelBehavior::FortuneWheelBehavior(CityScene& scene, const WheelTable& table)
    : scene_(scene), wheel_(scene, table) {}

void FortuneWheelBehavior::Start() {
    Node& node = GetNode();
    if (wheel == nullptr) wheel = node.FindDescendant("wheel");
    // A field set before Start is kept, and a missing node leaves its field null. That is why the
    // other methods test these pointers before use.
    const auto bind = [&node]<class T>(T*& field, std::string_view name) {
        if (field != nullptr) return;
        if (Node* found = node.FindDescendant(name)) field = found->GetBehavior<T>();
    };
    bind(buttonTurn, "buttonTurn");
    bind(textTicketCounter, "textTicketCounter");
    bind(textPrize, "textPrize");
    if (buttonTurn != nullptr) buttonTurn->AddListener([this] { TurnWheel(); });
    sectorNodes_.clear();
    if (wheel != nullptr) {
        for (int i = 0; i < kWheelSectorCount; ++i) {
            Node* sector = wheel->FindChild("Sector" + std::to_string(i));
            // A missing sector is stored as null rather than skipped: the index in this list is
            // the sector's number, from which PlaceSectors works out its angle.
            sectorNodes_.push_back(sector);
            if (sector == nullptr) continue;
            const WheelSector& data = wheel_.Sectors()[static_cast<std::size_t>(i)];
            if (Node* text = sector->FindChild("text")) {
                if (auto* label = text->GetBehavior<Text>()) label->SetText(data.GetText(scene_));
            }
            if (Node* icon = sector->FindChild("icon")) {
                if (auto* image = icon->GetBehavior<Image>()) image->picture = data.icon;
            }
        }
    }
    UpdateTicketCounter();
    PlaceSectors();
    ApplyControlState();
    scene_.GetLog().Info("Prize wheel ready with " + std::to_string(wheel_.Tickets()) + " tickets");
}

void FortuneWheelBehavior::Update(double deltaSeconds) {
    // Runs even while the wheel stands still, so the button follows a change in CanTurn that did
    // not come from this behaviour.
    ApplyControlState();
    if (!wheel_.Turning()) return;
    const FortuneWheel::FrameOutcome outcome = wheel_.Frame(deltaSeconds);
    PlaceSectors();
    if (!outcome.spinEnded) return;
    if (outcome.prize != nullptr) ShowPrize(*outcome.prize);
    // The state set at the top of this frame dates from before the spin ended, so it is worked out
    // again.
    ApplyControlState();
    if (outcome.closeWindow && onNoTicketLeft) onNoTicketLeft();
}

void FortuneWheelBehavior::TurnWheel() {
    // A refused spin changes nothing on screen, so the last prize stays readable. An accepted one
    // clears that text until ShowPrize fills it again.
    if (!wheel_.TurnWheel()) return;
    UpdateTicketCounter();
    if (textPrize != nullptr) textPrize->SetText("");
    ApplyControlState();
}

void FortuneWheelBehavior::UpdateTicketCounter() {
    if (textTicketCounter == nullptr) return;
    const std::string count =
        FillPlaceholder(scene_.Translate("TicketCounter"), FormatCount(scene_, wheel_.Tickets()), 0);
    textTicketCounter->SetText(count);
}

// A spin does not end through here: Update shows the prize that Frame hands back.
void FortuneWheelBehavior::GiveReward() { ShowPrize(wheel_.GiveReward()); }

// Only shows a prize that the wheel has already paid, and refreshes the parts of the screen which
// that prize changes.
void FortuneWheelBehavior::ShowPrize(const WheelSector& sector) {
    if (textPrize != nullptr) textPrize->SetText(sector.GetText(scene_));
    switch (sector.prizeType) {
        case PrizeType::TwoTickets:
            UpdateTicketCounter();
            break;
        case PrizeType::BuildingPriceReduction:
            // The strip shows the halved prices at once.
            if (auto* interface = scene_.GetServices().Find<CityInterface>()) interface->LoadConstructionList();
            break;
        default:
            break;
    }
}

void FortuneWheelBehavior::ApplyControlState() {
    if (buttonTurn == nullptr) return;
    const bool usable = wheel_.CanTurn();
    buttonTurn->interactable = usable;
    const float alpha = usable ? 1.0f : 0.5f;
    // Both colours get the same alpha, so the fade does not depend on which of them the button is
    // drawn with.
    buttonTurn->colors.normalColor.a = alpha;
    buttonTurn->colors.disabledColor.a = alpha;
    if (Text* caption = buttonTurn->Caption()) caption->color.a = alpha;
}

void FortuneWheelBehavior::PlaceSectors() {
    if (wheel == nullptr) return;
    // The disc's angle is used twice: as the picture's rotation and within each sector's angle
    // below. Sectors are moved around the centre but not rotated themselves, so their labels get
    // no rotation here.
    const float disc = wheel_.DiscDegrees();
    wheel->Ui().rotationDegrees = disc;
    const Vec2 center = wheel->Ui().size * 0.5f;
    for (std::size_t i = 0; i < sectorNodes_.size(); ++i) {
        Node* sector = sectorNodes_[i];
        if (sector == nullptr) continue;
        // Angles count counter-clockwise from the top, like the pointer's.
        const float degrees = disc + (static_cast<float>(i) + 0.5f) * kWheelSectorDegrees;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        // The sine is subtracted because angles grow counter-clockwise. At 90 degrees on the 580
        // disc the centre is (290 - 212, 290) = (78, 290), left of the middle, and the node's
        // corner is (30, 238).
        const Vec2 at{center.x - std::sin(radians) * kSectorRadius, center.y + std::cos(radians) * kSectorRadius};
        sector->Ui().position = {at.x - kSectorWidth * 0.5f, at.y - kSectorHeight * 0.5f};
    }
}

void DailyRewardsWindowBehavior::AutomaticClose() {
    if (closeArranged_) return;
    closeArranged_ = true;
    GetScene().GetScheduler().Delay(&GetNode(), kWheelAutomaticCloseSeconds, [this] {
        // Tested when the delay ends, not when it is arranged, because the player may close the
        // window during the wait.
        if (!IsClosing()) CloseWindow();
    });
}

Node& BuildDailyRewardWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& /*opening*/) {
    CityScene& scene = CitySceneOf(container);
    // Loaded before any node is built, so a table that cannot be read throws while the container
    // is still unchanged.
    const WheelTable table = LoadWheelTable(scene.Assets());
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kDailyRewardWindowName), texts.Translate("DailyRewardTitle"));
    const float height = kWheelSize + 2 * kPadding;
    skeleton.content.Ui().size.y = height;
    // The wheel on the left and its column on the right, centred in the window.
    Panel& layout = AddWidget<Panel>(skeleton.content, "Layout", {});
    layout.blocksInput = false;
    // Anchor and pivot are both the top centre, so the 1000 by 620 layout hangs from the middle of
    // the content's top edge.
    layout.anchorMin = layout.anchorMax = {0.5f, 1.0f};
    layout.pivot = {0.5f, 1.0f};
    layout.GetNode().Ui().size = {kLayoutWidth, height};
    Node& area = layout.GetNode();

    const float wheelY = kPadding;
    Image& disc = AddWidget<Image>(area, "wheel", {0.0f, wheelY, kWheelSize, kWheelSize},
                                   std::string("Images/Wheel/Disc"));
    // Sectors are children of the disc and start at its corner with empty labels. Start fills in
    // text and icon, and PlaceSectors moves them to the rim.
    for (int i = 0; i < kWheelSectorCount; ++i) {
        Panel& sector =
            AddWidget<Panel>(disc.GetNode(), "Sector" + std::to_string(i), {0, 0, kSectorWidth, kSectorHeight});
        sector.blocksInput = false;
        AddWidget<Image>(sector.GetNode(), "icon",
                         {(kSectorWidth - kIconSize) * 0.5f, kSectorHeight - kIconSize, kIconSize, kIconSize});
        Text& label = AddText(sector.GetNode(), "text", {0.0f, 0.0f, kSectorWidth, kSectorHeight - kIconSize}, "",
                              15.0f, TextAlignment::TopCenter);
        label.bold = true;
    }
    // The pointer stands over the disc's top edge.
    AddWidget<Image>(area, "pointer", {kWheelSize * 0.5f - 25.0f, wheelY + kWheelSize - 40.0f, 50.0f, 50.0f},
                     std::string("Images/Wheel/Pointer"));

    // The column starts at x = 620 and is 380 wide. With the top at 600, the ticket counter spans
    // y 530 to 600 and the prize text 370 to 510, leaving a gap of 20; the button sits at x = 650.
    const float columnX = kWheelSize + 2 * kPadding;
    const float columnWidth = kLayoutWidth - columnX;
    const float top = height - kPadding;
    AddText(area, "textTicketCounter", {columnX, top - kTextHeight, columnWidth, kTextHeight}, "", 36.0f,
            TextAlignment::MiddleCenter)
        .bold = true;
    Text& prize = AddText(area, "textPrize", {columnX, top - 3 * kTextHeight - kPadding, columnWidth, 2 * kTextHeight},
                          "", 34.0f, TextAlignment::MiddleCenter);
    prize.bold = true;
    Themed(prize, StyleSlot::AccentColor);
    AddTextButton(area, "buttonTurn", {columnX + (columnWidth - 320.0f) * 0.5f, wheelY + 60.0f, 320.0f, kButtonHeight},
                  texts.Translate("TurnWheel"), "Images/Wheel/Turn");

    // Both behaviours sit on the window's own node, so the wheel's name search covers the whole
    // window, and the callback's reference to the window behaviour stays within one node.
    auto& window = skeleton.window.AddBehavior<DailyRewardsWindowBehavior>(environment);
    auto& wheel = skeleton.window.AddBehavior<FortuneWheelBehavior>(scene, table);
    window.fortuneWheel = &wheel;
    wheel.onNoTicketLeft = [&window] { window.AutomaticClose(); };
    return skeleton.window;
}

}  // namespace bm::ui
