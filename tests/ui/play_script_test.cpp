// Play scripts against a headless city: what each command does and how a bad line stops them.
#include "cli/play_script.h"
#include "cli/simulate_command.h"
#include "saving/save_load_manager.h"

#include "city_ui_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace bm::cli {
namespace {

// Every test starts in a launched city. Scripts write their dumps to out and their complaints to
// err; both keep growing over several Play() calls, so a test that plays more than one script must
// clear them in between.
struct PlayScriptTest : ::testing::Test, test::CityUiWorld {
    PlayScriptTest() { Launch(); }
    int Play(const std::string& script) {
        std::istringstream in(script);
        // The script gets its passing of time from this callback, so "wait 0.5" runs city frames
        // at once instead of waiting on a real clock.
        PlayScript play(
            City(), [this](double seconds) { Run(seconds); }, out, err);
        return play.Run(in);
    }
    void Run(double seconds) {
        // Cuts the time into frames of at most 0.125 s: 0.3 becomes 0.125, 0.125 and 0.05. The
        // bound of 1e-9 rather than 0 keeps a rounding remainder from causing one more tiny frame,
        // and zero or negative time runs none.
        while (seconds > 1e-9) {
            const double frame = seconds < 0.125 ? seconds : 0.125;
            Frame(frame);
            seconds -= frame;
        }
    }
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(PlayScriptTest, AScriptBuildsUpgradesAndDumpsTheOpenWindows) {
    const std::int64_t start = Money();
    // The same tap does two things here. With Homes selected in the panel, it builds on Plot (1);
    // once the panel is closed, it opens the building's window. "*" stands for whichever open
    // window has the widget, and "dialog" for the open two-choice dialog.
    ASSERT_EQ(Play("# comments and blank lines are skipped\n"
                   "\n"
                   "menu OpenBuildingList\n"
                   "wait 0.5\n"
                   "select Homes\n"
                   "tap Plot (1)\n"
                   "click BuildingListPortrait/buttonClose\n"
                   "wait 0.5\n"
                   "tap Plot (1)\n"
                   "click */buttonUpgrade\n"
                   "click dialog/buttonYes\n"
                   "wait 1\n"
                   "dump\n"),
              0)
        << err.str();
    ASSERT_NE(Record("Plot (1)"), nullptr);
    // One upgrade takes the new building to level 2 and costs the original price once more, hence
    // the two prices in the sum below.
    EXPECT_EQ(Record("Plot (1)")->level, 2);
    // Paid for the building and its upgrade (the building has earned a little rent meanwhile).
    EXPECT_NEAR(static_cast<double>(Money()),
                static_cast<double>(start - Record("Plot (1)")->originalBuildingPrice * 2), 5.0);
    // Parsing the whole stream also checks that nothing but the dump was written to out.
    const auto dump = nlohmann::json::parse(out.str());
    std::vector<std::string> windows;
    for (const auto& window : dump["windows"]) windows.push_back(window["window"]);
    // The panel was put away and the dialog is gone: only open windows are dumped.
    EXPECT_EQ(windows, (std::vector<std::string>{"Menu", "RealEstateWindow"}));
    EXPECT_EQ(dump["windows"][1]["plotId"], "Plot (1)");
}

TEST_F(PlayScriptTest, SelectTurnsToThePageOfTheEntry) {
    ASSERT_EQ(Play("menu OpenBuildingList\nselect Homes\nselect Lab\n"), 0) << err.str();
    ASSERT_NE(Strip(), nullptr);
    EXPECT_EQ(Strip()->Page(), 2);
    // Compares addresses: the selection must be the hub's own catalogue entry, not an equal copy.
    EXPECT_EQ(Hub().selectedBuildingPrefabProperties, &Hub().GetBuildingPrefabProperties("Lab"));
}

TEST_F(PlayScriptTest, TypingRenamesThroughTheWindow) {
    world.PlaceBuilding("Plot (2)", "Homes", BuildingType::RealEstate);
    // The typed text runs to the end of the line, so the space in "Elm Row" belongs to the name,
    // just as the one in "Plot (2)" belongs to the plot.
    ASSERT_EQ(Play("tap Plot (2)\n"
                   "click RealEstateWindow/buttonEditName\n"
                   "type RealEstateWindow/changeName Elm Row\n"
                   "click RealEstateWindow/buttonConfirmNameEdit\n"),
              0)
        << err.str();
    EXPECT_EQ(Record("Plot (2)")->name, "Elm Row");
}

TEST_F(PlayScriptTest, TapsOnTheCityLandOnAnOpenWindowAndUnusableWidgetsAreNoted) {
    world.PlaceBuilding("Plot (2)", "Homes", BuildingType::RealEstate);
    ASSERT_EQ(Play("menu OpenBuildingList\nselect Homes\nclick BuildingListPortrait/buttonRevert\n"
                   "click BuildingListPortrait/buttonClose\nwait 0.5\ntap Plot (2)\ntap Plot (2)\n"),
              0)
        << err.str();
    EXPECT_NE(err.str().find("line 3: BuildingListPortrait/buttonRevert is not usable"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("line 7: the tap on Plot (2) lands on an open window"), std::string::npos) << err.str();
}

TEST_F(PlayScriptTest, ABadLineStopsTheScriptWithCodeFourNamingIt) {
    struct Case {
        const char* script;
        // Only a part of the output has to match, so some cases give just the start of the
        // message.
        const char* message;
    };
    const Case cases[] = {
        {"fly away\n", "line 1: unknown command \"fly\""},
        {"wait 0.1\nclick Menu/buttonFly\n", "line 2: no widget buttonFly in window Menu"},
        {"click Castle/buttonYes\n", "line 1: no window Castle"},
        {"click dialog/buttonYes\n", "line 1: no two-choice dialog is open"},
        {"click */buttonFly\n", "line 1: no open window has a widget buttonFly"},
        {"click Menu\n", "line 1: expected WINDOW/WIDGET, not \"Menu\""},
        {"menu OpenCastle\n", "line 1: no main-menu item OpenCastle"},
        {"select Homes\n", "line 1: the construction panel is not open"},
        {"menu OpenBuildingList\nselect Castle\n", "line 2: no catalogue entry Castle"},
        {"tap Plot (77)\n", "line 1: no plot Plot (77)"},
        {"wait soon\n", "line 1: wait needs a number of seconds"},
        {"wait -1\n", "line 1: wait needs a number of seconds"},
        {"tap\n", "line 1: tap needs an argument"},
        {"menu OpenBuildingList\ntype BuildingListPortrait/buttonClose hello\n",
         "line 2: cannot type into the Button BuildingListPortrait/buttonClose"},
        {"menu OpenBuildingList\nclick BuildingListPortrait/textTitle\n",
         "line 2: cannot click the Text BuildingListPortrait/textTitle"},
        {"menu OpenBuildingList\nslide BuildingListPortrait/buttonClose 1\n",
         "line 2: cannot slide the Button BuildingListPortrait/buttonClose"},
        {"menu OpenBuildingList\nslide BuildingListPortrait/buttonClose\n", "line 2: slide needs a widget and a value"},
        {"menu OpenSettings\nwait 0.5\nchoose SettingsWindow/themeDropdown 3\n",
         "line 3: the list SettingsWindow/themeDropdown has options 0 to 2, not \"3\""},
        {"menu OpenSettings\nwait 0.5\nchoose SettingsWindow/themeDropdown -1\n", "line 3: the list"},
        {"menu OpenSettings\nwait 0.5\nchoose SettingsWindow/themeDropdown\n", "line 3: choose needs two arguments"},
        {"menu OpenSettings\nwait 0.5\nchoose SettingsWindow/buttonCredits 0\n",
         "line 3: cannot choose in the Button SettingsWindow/buttonCredits"},
        {"menu OpenSettings\nwait 0.5\ncolor SettingsWindow/themeDropdown #FF0000FF\n",
         "line 3: cannot pick a colour in the Dropdown SettingsWindow/themeDropdown"},
        {"color SettingsWindow/colorPalette #GG0000\n", "line 1: color needs #RRGGBBAA or #RRGGBB, not \"#GG0000\""},
        {"color SettingsWindow/colorPalette #FF00000\n", "line 1: color needs #RRGGBBAA"},
        {"key Q 1\n", "line 1: no key \"Q\""},
        {"key Z 0\n", "line 1: key needs a number of seconds above 0"},
        {"key Z\n", "line 1: key needs two arguments"},
        {"hold forever\n", "line 1: hold needs a number of seconds"},
        {"hold 90000\n", "line 1: hold needs a number of seconds"},
        {"night dusk\n", "line 1: night needs on or off, not \"dusk\""},
    };
    for (const Case& c : cases) {
        // Without clearing, a message from an earlier case could satisfy the search in this one.
        err.str({});
        out.str({});
        EXPECT_EQ(Play(c.script), kPlayScriptFailed) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " gave: " << err.str();
        EXPECT_TRUE(out.str().empty());
        // The next case starts from a city without open panel or windows.
        Panel().CloseWindow();
        // Closes one window per round until the call reports that there was none left, so the loop
        // needs no body.
        while (interface->Windows().CloseTopmostWindow()) {
        }
        // A second of frames lets the closing finish before the next script looks for windows.
        Run(1.0);
    }
}

TEST_F(PlayScriptTest, TheLinesBeforeABadOneHaveRun) {
    // A second dump after the bad line would put two JSON documents into out, and parsing them as
    // one throws. So the parse below succeeds only if the script stopped in time.
    EXPECT_EQ(Play("menu OpenBuildingList\nwait 0.5\ndump\nbogus\ndump\n"), kPlayScriptFailed);
    // Stopping undoes nothing: the panel opened by the first line stays open.
    EXPECT_TRUE(Panel().isOpen);
    // One dump, then the stop.
    EXPECT_NO_THROW(nlohmann::json::parse(out.str()));
}

}  // namespace
}  // namespace bm::cli

namespace bm::cli {
namespace {

TEST(SimulateScriptOption, AScriptThatCannotBeReadIsABadArgument) {
    SimulateOptions options;
    options.now = "1700000000";
    options.scriptFile = "/nonexistent/brightmill/play.script";
    std::ostringstream err;
    // An unreadable file counts as a bad argument, with a code of its own name, not as
    // kPlayScriptFailed, which is for a bad line inside a script that was read.
    EXPECT_EQ(RunSimulate(options, err), kSimulateBadArguments);
    EXPECT_NE(err.str().find("cannot read the play script /nonexistent/brightmill/play.script"), std::string::npos)
        << err.str();
}

}  // namespace
}  // namespace bm::cli
