/*
 * Builds the credits window and the developer window and runs their behaviour. The credits text is
 * a translated template whose numbered placeholders are filled when the window starts. While that
 * window is open, each update watches for a key or a long press that replaces it with the
 * developer window. There, entering the configured code stores a setting and reveals a hidden
 * group of controls; later openings read the setting and show the group at once. The builders and
 * behaviours are tied together by node names, so a renamed node must be changed in both.
 */
#include "ui/credits_window.h"

#include "cityview/city_scene.h"
#include "economy/money_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "localization/translation_manager.h"
#include "platform/device_info.h"
#include "platform/installation_id.h"
#include "platform/runtime_info.h"
#include "platform/input.h"
#include "platform/save_store.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/rainbow_text.h"
#include "ui/settings_window.h"
#include "ui/text_placeholders.h"
#include "ui/user_interface_manager.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bm::ui {

namespace {

constexpr float kPadding = 20.0f;
constexpr float kRowHeight = 90.0f;
constexpr float kWidth = 1040.0f;
// Two columns with three gaps fill the width: 20 + 490 + 20 + 490 + 20 = 1040.
constexpr float kHalf = (kWidth - 3 * kPadding) / 2;
// The Arabic credit as an Arabic device shows it.
constexpr std::string_view kArabicCredit = "فريق برايتميل";

// Null means either that no descendant has the name or that the one found carries no T, so callers
// check just once.
template <class T>
T* Find(const Node& root, std::string_view name) {
    Node* node = root.FindDescendant(name);
    return node == nullptr ? nullptr : node->GetBehavior<T>();
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number that fits 64 bits. "-250" passes; "+5", "12 ", "1.5" and
    // an overflowing number give none, because std::from_chars takes no plus sign and reports
    // where it stopped.
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

}  // namespace

// The stored setting wins over the environment variable. An empty value in either place counts as
// not set, so a returned code has at least one character.
std::optional<std::string> DeveloperAccessCode(const SettingsStore& settings) {
    std::string stored = settings.GetString(std::string(kDeveloperAccessCodeSetting), "");
    if (!stored.empty()) return stored;
    if (const char* fromEnvironment = std::getenv("BRIGHTMILL_DEVELOPER_CODE");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return std::string(fromEnvironment);
    }
    return std::nullopt;
}

std::string GetAllTranslationAuthors(const TranslationManager& translations) {
    std::string lines;
    for (const Language& language : translations.GetTranslationDatabase().languages) {
        const TranslationObject* credit = language.FindTranslationObject("TranslationAuthorship");
        // A language without a credit entry gets no line at all.
        if (credit == nullptr) continue;
        std::string text = credit->text;
        // The table keeps the Arabic column shaped and in drawing order, as every other Arabic
        // text is shown; an Arabic device credits the team by its own name, shaped the same way.
        if (language.languageName == "Arabic" && translations.IsRightToLeft()) {
            text = translations.ToDrawingOrder(kArabicCredit);
        }
        lines += "\xE2\x80\xA2" + language.languageName + ": " + text + "\n";
    }
    return lines;
}

// ---------------------------------------------------------------------------- credits

void CreditsWindowBehavior::Start() {
    text = Find<Text>(GetNode(), "text");
    if (text != nullptr) {
        // The fills work on a local copy, and the widget receives the finished text once at the
        // end.
        std::string filled = text->GetText();
        FillPlaceholderInPlace(filled, scene_.ApplicationVersion(), 1);
        FillPlaceholderInPlace(filled, kApplicationId, 2);
        FillPlaceholderInPlace(filled, DescribeRuntime(scene_.GetServices().Find<RuntimeInfo>()), 3);
        FillPlaceholderInPlace(filled, "Linux", 4);
        FillPlaceholderInPlace(filled, EnsureInstallationId(scene_.GetSettingsStore()), 6);
        FillPlaceholderInPlace(filled, GetAllTranslationAuthors(), 7);
        // Runs after the fills, so it also handles break markers that came in with a filled value.
        MakePageBreakInPlace(filled);
        text->SetText(std::move(filled));
    }
    BuildingWindowBehavior::Start();
}

std::string CreditsWindowBehavior::GetAllTranslationAuthors() const {
    auto* translations = scene_.GetServices().Find<TranslationManager>();
    // The ui:: prefix is needed because this member hides the free function of the same name.
    // Without a translation service the placeholder is filled with nothing.
    return translations == nullptr ? std::string() : ui::GetAllTranslationAuthors(*translations);
}

std::int64_t CreditsWindowBehavior::NowMilliseconds() const {
    return static_cast<std::int64_t>(std::llround(scene_.GetClock().UnixSecondsPrecise() * 1000.0));
}

void CreditsWindowBehavior::Update(double deltaSeconds) {
    BuildingWindowBehavior::Update(deltaSeconds);
    // Once the developer window has been opened or this one is closing, further frames must not
    // react, or a key still held would trigger again.
    if (opened_ || IsClosing()) return;
    const auto* input = scene_.GetServices().Find<InputState>();
    if (input == nullptr) return;
    // The key acts at once, without the hold time that the pointer needs.
    if (input->KeyHeld(InputKey::Z)) {
        OpenDebugWindow();
        return;
    }
    std::size_t resting = 0;
    // A touch in its Ended phase may still be in the list, so it is left out of the count.
    for (const TouchPoint& touch : input->touches) resting += touch.phase != TouchPhase::Ended ? 1 : 0;
    // One or three resting fingers count as holding; two do not. Going from one finger to two
    // therefore restarts the timing.
    const bool holding = input->mouseHeld[0] || resting == 1 || resting == 3;
    if (!holding) {
        milisecondsTouchBegan = 0;
        return;
    }
    const std::int64_t now = NowMilliseconds();
    // Zero means that no hold is running. The first holding frame records its time and so measures
    // 0 ms; with a start at 5000, the window opens on the first frame at or after 5000 +
    // kHoldMilliseconds.
    if (milisecondsTouchBegan == 0) milisecondsTouchBegan = now;
    if (now - milisecondsTouchBegan >= kHoldMilliseconds) OpenDebugWindow();
}

void CreditsWindowBehavior::OpenDebugWindow() {
    if (opened_) return;
    // Set before anything is built, so a second call cannot create another window. The new window
    // goes into the shared container, not under this one, and so does not depend on this window's
    // node.
    opened_ = true;
    BuildDebugWindow(Environment().Windows().Container(), Environment());
    CloseWindow();
}

Node& BuildCreditsWindow(Node& container, const WindowEnvironment& environment) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kCreditsWindowName), texts.Translate("Credits"));
    const float height = 900.0f + 2 * kPadding;
    // The text's 900 plus 20 of padding above and below gives a content height of 940.
    skeleton.content.Ui().size.y = height;
    Text& body = AddText(skeleton.content, "text", {kPadding, kPadding, kWidth - 2 * kPadding, 900.0f},
                         texts.Translate("CreditsText"), 26.0f, TextAlignment::TopLeft);
    body.wrap = true;
    // Start looks up the body by the name "text", so that child has to exist by the time Start
    // runs.
    skeleton.window.AddBehavior<CreditsWindowBehavior>(CityOf(skeleton.scroll), environment);
    return skeleton.window;
}

// ---------------------------------------------------------------------------- developer

void DebugWindowBehavior::Start() {
    devCode = Find<InputField>(GetNode(), "devCode");
    changeMoney = Find<InputField>(GetNode(), "changeMoney");
    // The group is optional: if the node is missing, the list stays empty and ShowHidden does
    // nothing.
    if (Node* node = GetNode().FindDescendant("Hidden")) hidden.push_back(node);
    if (auto* button = Find<Button>(GetNode(), "buttonEnterCode")) button->AddListener([this] { EnterDeveloperCode(); });
    if (auto* button = Find<Button>(GetNode(), "buttonChangeMoney")) button->AddListener([this] { ChangeMoney(); });
    if (auto* button = Find<Button>(GetNode(), "buttonRating")) button->AddListener([this] { OpenRatingWindow(); });
    // Just the stored value 1 counts as unlocked; an absent setting reads as 0 and keeps the group
    // hidden.
    ShowHidden(scene_.GetSettingsStore().GetInt(std::string(kDeveloperSetting), 0) == 1);
    BuildingWindowBehavior::Start();
}

void DebugWindowBehavior::ShowHidden(bool show) {
    for (Node* node : hidden) node->SetActive(show);
}

void DebugWindowBehavior::EnterDeveloperCode() {
    if (devCode == nullptr) return;
    const std::optional<std::string> code = DeveloperAccessCode(scene_.GetSettingsStore());
    // Without a configured code nothing unlocks.
    if (!code || devCode->GetText() != *code) return;
    // Writes the same value that Start tests, so the unlocked state carries over to the next
    // opening.
    scene_.GetSettingsStore().SetInt(std::string(kDeveloperSetting), 1);
    scene_.GetSettingsStore().Flush();
    ShowHidden(true);
}

void DebugWindowBehavior::ChangeMoney() {
    if (changeMoney == nullptr) return;
    const std::optional<std::int64_t> money = WholeNumber(changeMoney->GetText());
    // Text that is not a whole number changes neither the money nor the input.
    if (!money) return;
    // Replaces the balance instead of adding to it, and a negative number is passed on as typed.
    // The counter is refreshed afterwards so that it can show the new amount.
    scene_.MoneyLedger().SetMoney(*money);
    scene_.MoneyLedger().UpdateMoneyCounter();
    changeMoney->SetText("");
}

void DebugWindowBehavior::OpenRatingWindow() { Environment().Windows().OpenRatingWindow(); }

Node& BuildDebugWindow(Node& container, const WindowEnvironment& environment) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton = BuildWindowSkeleton(container, std::string(kDebugWindowName), "Developer");
    // Three rows of 90, each with a gap of 20, plus one more gap: 3 * 110 + 20 = 350.
    const float height = 3 * (kRowHeight + kPadding) + kPadding;
    skeleton.content.Ui().size.y = height;
    // Positions count up from the lower edge while rows count down from the top: row 0 starts at
    // 240, row 1 at 130 and row 2 at 20.
    const auto bottom = [height](int row) { return height - static_cast<float>(row + 1) * (kRowHeight + kPadding); };
    InputField& code = AddWidget<InputField>(skeleton.content, "devCode", {kPadding, bottom(0), kHalf, kRowHeight});
    code.placeholder = texts.Translate("EnterCode");
    AddTextButton(skeleton.content, "buttonEnterCode", {2 * kPadding + kHalf, bottom(0), kHalf, kRowHeight},
                  texts.Translate("Okay"));
    // Groups rows 1 and 2 under one node, so that ShowHidden switches them together.
    Panel& secret = AddWidget<Panel>(skeleton.content, "Hidden", {});
    // The panel is stretched over the whole content, row 0 included, so it must let presses
    // through to the code input and its button. The stretching also lets its children use the same
    // row coordinates as the content.
    secret.blocksInput = false;
    Stretch(secret.GetNode());
    AddWidget<InputField>(secret.GetNode(), "changeMoney", {kPadding, bottom(1), kHalf, kRowHeight});
    AddTextButton(secret.GetNode(), "buttonChangeMoney", {2 * kPadding + kHalf, bottom(1), kHalf, kRowHeight},
                  "Set money");
    AddTextButton(secret.GetNode(), "buttonRating", {kPadding, bottom(2), kHalf, kRowHeight}, "Rating window");
    // The hidden window announces itself in drifting colours.
    if (Node* title = skeleton.window.FindDescendant("textTitle")) {
        if (auto* text = title->GetBehavior<Text>()) title->AddBehavior<RainbowText>(*text);
    }
    skeleton.window.AddBehavior<DebugWindowBehavior>(CityOf(skeleton.scroll), environment);
    return skeleton.window;
}

}  // namespace bm::ui
