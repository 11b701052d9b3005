/*
 * Tests the driver that operates the interface by window and widget name. A small building window
 * is put together by hand over the fake game, then clicked, typed into and dumped. Two kinds of
 * failure are kept apart: a widget that exists but is hidden or disabled makes the call return
 * false, while a missing window or widget, or one of the wrong kind, throws a GameError that names
 * it.
 */
#include "ui/ui_driver.h"
#include "ui/building_window_behavior.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/window_parts.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bm::ui {
namespace {

// Holds one open RealEstateWindow for "plot1". The bases are built before the members, so the
// canvas exists by the time the driver takes it.
struct UiDriverTest : ::testing::Test, test::UiFixture {
    UiDriverTest() {
        game.buildings["plot1"] = {"Maple Court", "RealEstate", 50};
        WindowSkeleton skeleton = BuildWindowSkeleton(container, "RealEstateWindow");
        skeleton.content.Ui().size.y = 400.0f;
        AddText(skeleton.content, "textName", {20, 300, 400, 50}, "Maple Court");
        AddTextButton(skeleton.content, "buttonEditName", {500, 300, 100, 50}, "Edit");
        // The name field and its OK button start hidden, in the same places as the name text and
        // the Edit button that they stand in for during a rename.
        AddWidget<InputField>(skeleton.content, "changeName", {20, 300, 400, 50}).GetNode().SetActive(false);
        AddTextButton(skeleton.content, "buttonConfirmNameEdit", {500, 300, 100, 50}, "OK").GetNode().SetActive(false);
        Slider& slider = AddWidget<Slider>(skeleton.content, "sliderEmployees", {20, 100, 400, 40});
        slider.maxValue = 100.0f;
        window = &skeleton.window.AddBehavior<BuildingWindowBehavior>(environment);
        // Set before the first frame, so that the window already knows its building when it is
        // first updated.
        window->plotId = "plot1";
        Frame();
    }
    UiDriver driver{canvas};
    BuildingWindowBehavior* window = nullptr;
};

TEST_F(UiDriverTest, RenamesABuildingThroughTheWindowAsThePlayerWould) {
    ASSERT_TRUE(driver.Click("RealEstateWindow", "buttonEditName"));
    // Clicking Edit fills the field with the current name. Typing then replaces that text rather
    // than adding to it, as the stored "Oak Court" shows.
    EXPECT_EQ(driver.ReadText("RealEstateWindow", "changeName"), "Maple Court");
    ASSERT_TRUE(driver.Type("RealEstateWindow", "changeName", "Oak Court"));
    ASSERT_TRUE(driver.Click("RealEstateWindow", "buttonConfirmNameEdit"));
    EXPECT_EQ(driver.ReadText("RealEstateWindow", "textName"), "Oak Court");
    EXPECT_EQ(game.buildings["plot1"].name, "Oak Court");
    // A button can be read by its own name, which gives its caption, or by a path with a slash
    // down to the label inside it.
    EXPECT_EQ(driver.ReadText("RealEstateWindow", "buttonEditName"), "Edit");
    EXPECT_EQ(driver.ReadText("RealEstateWindow", "buttonEditName/Text"), "Edit");
}

TEST_F(UiDriverTest, HiddenOrDisabledWidgetsRefuseThePlayer) {
    EXPECT_FALSE(driver.Click("RealEstateWindow", "buttonConfirmNameEdit"));
    EXPECT_FALSE(driver.Type("RealEstateWindow", "changeName", "x"));
    // The slider first accepts 75, so the refusal after interactable is cleared can only come from
    // that flag.
    EXPECT_TRUE(driver.SetValue("RealEstateWindow", "sliderEmployees", 75.0f));
    driver.Get("RealEstateWindow", "sliderEmployees");
    static_cast<Slider&>(driver.Get("RealEstateWindow", "sliderEmployees")).interactable = false;
    EXPECT_FALSE(driver.SetValue("RealEstateWindow", "sliderEmployees", 10.0f));
}

TEST_F(UiDriverTest, MissingWindowsWidgetsAndWrongKindsFailWithTheirNames) {
    // Returns the error's text, or an empty string when nothing was thrown, so that a missing
    // failure shows up as a mismatch. Exceptions of other types pass through and fail the test.
    const auto message = [&](const std::function<void()>& action) {
        try {
            action();
        } catch (const GameError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(message([&] { driver.Click("CityWindow", "buttonClose"); }), "UiDriver: no open window CityWindow");
    EXPECT_EQ(message([&] { driver.Click("RealEstateWindow", "buttonNope"); }),
              "UiDriver: no widget buttonNope in window RealEstateWindow");
    EXPECT_EQ(message([&] { driver.Click("RealEstateWindow", "textName"); }),
              "UiDriver: cannot click the Text textName in window RealEstateWindow");
    EXPECT_EQ(message([&] { driver.Type("RealEstateWindow", "textName", "x"); }),
              "UiDriver: cannot type into the Text textName in window RealEstateWindow");
}

TEST_F(UiDriverTest, DumpListsEveryWindowWithItsWidgetsTextsAndStates) {
    // Both choice callbacks are left empty because the dialog is only listed here, not answered.
    // The call also creates the window manager, which this fixture makes on first use.
    Manager().OpenTwoChoiceDialogWindow("Demolish?", "Really?", "Yes", "No", {}, {});
    Frame();
    const nlohmann::ordered_json dump = driver.DumpJson();
    std::vector<std::string> windows;
    for (const auto& entry : dump["windows"]) windows.push_back(entry["window"]);
    // The order of the entries matters, since the checks below pick windows by index.
    EXPECT_EQ(windows, (std::vector<std::string>{"RealEstateWindow", "TwoChoiceDialog", "PlayerMessage",
                                                 "PlayerMessageWithButton"}));
    const auto& first = dump["windows"][0];
    EXPECT_EQ(first["plotId"], "plot1");
    EXPECT_EQ(first["closing"], false);
    // The player message is listed although this test did not open it; onScreen tells it apart
    // from a window the player can see.
    EXPECT_EQ(dump["windows"][2]["onScreen"], false);

    const std::string text = driver.Dump();
    // The search strings contain the space after the colon, so they depend on the layout of the
    // printed JSON.
    EXPECT_NE(text.find("\"text\": \"Maple Court\""), std::string::npos);
    EXPECT_NE(text.find("\"text\": \"Demolish?\""), std::string::npos);
    EXPECT_NE(text.find("\"name\": \"buttonConfirmNameEdit\""), std::string::npos);

    // The hidden confirm button is listed as not shown; the edit button as shown.
    const auto find = [](const nlohmann::ordered_json& node, std::string_view name,
                         const auto& self) -> const nlohmann::ordered_json* {
        // Depth-first search in which the lambda receives itself as self, since it cannot refer to
        // its own name. A node without a name counts as "". The returned pointer leads into the
        // dump and is valid only as long as that lives.
        if (node.value("name", "") == name) return &node;
        if (node.contains("children")) {
            for (const auto& child : node["children"]) {
                if (const auto* found = self(child, name, self)) return found;
            }
        }
        return nullptr;
    };
    const auto* confirm = find(first["widgets"], "buttonConfirmNameEdit", find);
    ASSERT_NE(confirm, nullptr);
    // The confirm button is still hidden, yet its type and caption are listed, so a dump also
    // describes what the player cannot see.
    EXPECT_EQ((*confirm)["shown"], false);
    EXPECT_EQ((*confirm)["type"], "Button");
    EXPECT_EQ((*confirm)["caption"], "OK");
    const auto* slider = find(first["widgets"], "sliderEmployees", find);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ((*slider)["max"], 100.0f);
}

}  // namespace
}  // namespace bm::ui
