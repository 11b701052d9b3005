// The greeting page: the first thing a new player sees.
#include "engine/node.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/welcome_screens.h"
#include "ui/window_parts.h"

namespace bm::ui {

namespace {

// Centred horizontally, `y` above the page's middle (negative below it).
template <class T>
T& Middle(T& widget, float y, float width, float height) {
    // With both anchors on one point the size is absolute and the position is an offset from the
    // page's centre, whatever the page measures. The widget is returned so that calls can be
    // chained.
    widget.anchorMin = widget.anchorMax = {0.5f, 0.5f};
    widget.pivot = {0.5f, 0.5f};
    widget.GetNode().Ui().position = {0.0f, y};
    widget.GetNode().Ui().size = {width, height};
    return widget;
}

}  // namespace

void WelcomeScreen1Behavior::Start() {
    const Node& page = GetNode();
    // The order of the names is the order of fading. The list must be filled before the base Start
    // below, which makes the listed texts transparent.
    textToFadeIn.clear();
    for (std::string_view name : {"textTitle", "textWelcome1", "textWelcome2"}) {
        if (Node* node = page.FindDescendant(name)) textToFadeIn.push_back(node->GetBehavior<Text>());
    }
    if (Node* node = page.FindDescendant("buttonContinue")) {
        if (auto* button = node->GetBehavior<Button>()) button->AddListener([this] { Continue(); });
    }
    WelcomeScreenPageBehavior::Start();
}

void WelcomeScreen1Behavior::Continue() {
    // A second press while the page slides out would otherwise advance the manager twice and skip
    // a page.
    if (IsClosing()) return;
    // Closing unlocks the camera and the next page's Start locks it again, so the close comes
    // first.
    CloseWindow();
    if (WelcomeScreenManager* manager = WelcomeScreenManager::FindWelcomeManager(GetScene())) manager->NextPage();
}

Node& BuildWelcomeScreen1(Node& container, const WindowEnvironment& environment) {
    const TextSource& texts = environment.Texts();
    Panel& frame = Themed(AddWidget<Panel>(container, std::string(kWelcomeScreen1Name), {}), StyleSlot::AccentColor);
    Node& page = frame.GetNode();
    frame.pivot = {0.5f, 0.5f};
    // A little past the container on every side, so the frame's rounded corners lie off screen.
    Stretch(page, {-30.0f, -30.0f}, {-30.0f, -30.0f});
    Middle(Themed(AddText(page, "textTitle", {}, texts.Translate("WelcomeTitle"), 64.0f, TextAlignment::MiddleCenter), StyleSlot::AccentColorText),
           300.0f, 1000.0f, 140.0f)
        .bold = true;
    Middle(Themed(AddText(page, "textWelcome1", {}, texts.Translate("WelcomeText1"), 36.0f, TextAlignment::MiddleCenter), StyleSlot::AccentColorText),
           120.0f, 900.0f, 130.0f);
    Middle(Themed(AddText(page, "textWelcome2", {}, texts.Translate("WelcomeText2"), 36.0f, TextAlignment::MiddleCenter), StyleSlot::AccentColorText),
           -40.0f, 900.0f, 170.0f);
    // The button covers -340 to -220, clear of the second text, which ends at -125.
    Button& next = Middle(AddTextButton(page, "buttonContinue", {}, texts.Translate("Continue")), -280.0f, 520.0f, 120.0f);
    Fixed(next, Colors::ColorPositive());
    // Added after the children, because Start looks them up by name.
    page.AddBehavior<WelcomeScreen1Behavior>(environment);
    return page;
}

}  // namespace bm::ui
