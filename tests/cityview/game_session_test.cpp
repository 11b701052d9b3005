/*
 * Runs whole game sessions on a temporary data folder and checks what one run leaves for the next.
 * Every launch builds a new session on the same folder and the same manual clock, so ending one
 * session and launching again acts as a restart of the game. Losing focus, pausing and quitting
 * are the moments that save, and tests call them before they let a session go. The log is shared
 * by the sessions of a test, which allows messages to be counted across several launches.
 */
#include "cityview/game_session.h"

#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "cityview/city_view_persistence_hooks.h"
#include "cityview/city_view_manager.h"
#include "cityview/desktop_settings.h"
#include "cityview/plot_behavior.h"
#include "economy/building_properties.h"
#include "economy/math_utils.h"
#include "economy/money_manager.h"
#include "engine/clock.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "localization/translation_manager.h"
#include "platform/audio.h"
#include "platform/config.h"
#include "platform/culture.h"
#include "platform/device_info.h"
#include "platform/input.h"
#include "platform/sqlite_save_store.h"
#include "saving/loading_progress.h"
#include "saving/save_load_manager.h"
#include "support/store_fixture.h"
#include "ui/city_interface.h"
#include "ui/player_message.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace bm {
namespace {

// An eighth of a second is exact in binary, so frames add up without rounding: 8 make a second and
// 80 make ten.
constexpr double kFrame = 0.125;

// Launches of one data folder on a manual clock, with the desktop's city view parts on a
// silent music voice.
struct SessionFixture : ::testing::Test {
    // Drives the load in frames of kFrame, at most 600 of them. Without the view the music part
    // stays null, which gives a session that has no camera.
    std::unique_ptr<GameSession> Launch(const std::string& culture = "en-US", bool withView = true) {
        GameSessionOptions options;
        options.dataDir = dataDirectory.Path().string();
        options.culture = culture;
        options.log = &log;
        options.seed = 7;
        auto session = std::make_unique<GameSession>(clock, options);
        CityViewParts parts;
        if (withView) parts.music = &music;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(session->LaunchHeadless(kFrame, 600, parts)) << "the load failed";
        return session;
    }

    // The folder, clock, log and music belong to the fixture and so outlive every session made
    // inside a test. The capture refers to the log and has to be declared after it.
    test::TempDirectory dataDirectory;
    ManualClock clock{1'700'000'000.0};
    Log log;
    LogCapture logCapture{log};
    SilentAudioSource music;
};

TEST_F(SessionFixture, ALaunchBuildsTheCityWithEverythingItsWindowsLookUp) {
    auto session = Launch("de-DE");
    CityScene& city = session->City();
    Services& services = city.GetServices();
    EXPECT_NE(services.Find<TranslationManager>(), nullptr);
    EXPECT_NE(services.Find<MathUtils>(), nullptr);
    EXPECT_EQ(services.Find<PersistenceHooks>(), session->Hooks()) << "the city view's own, not the stand-in";
    EXPECT_NE(session->Hooks(), nullptr);
    EXPECT_NE(services.Find<GameConfig>(), nullptr);
    ASSERT_NE(services.Find<DeviceInfo>(), nullptr);
    // Another culture than the usual en-US, so that a default left in place would be noticed.
    EXPECT_EQ(services.Find<DeviceInfo>()->culture, "de-DE");
    EXPECT_EQ(services.Find<DeviceInfo>()->language, "German");
    EXPECT_TRUE(session->Loading().StoreReady());
    EXPECT_TRUE(city.Persistence().loaded);

    // The default buildings stand on their plots from the first launch on.
    int defaultBuildings = 0;
    for (const PlotBehavior* plot : city.Hub().PlotBehaviors()) {
        if (!plot->HasDefaultBuilding()) continue;
        ++defaultBuildings;
        EXPECT_NE(plot->buildingOnPlot, nullptr) << plot->GetPlotId();
        EXPECT_NE(plot->buildingBehavior, nullptr) << plot->GetPlotId();
    }
    // Without this check the loop would also pass in a city that has no default buildings at all.
    EXPECT_GT(defaultBuildings, 0);
    EXPECT_TRUE(session->SaveStore().IsReady());
}

TEST_F(SessionFixture, TheCameraComesBackWhereThePlayerLeftIt) {
    {
        auto session = Launch();
        ASSERT_NE(session->Camera(), nullptr);
        session->City().Frame(kFrame);
        CityCamera& camera = session->Camera()->Camera();
        camera.position = {120.0f, 5.0f, -40.0f};
        camera.orthographicSize = 150.0f;
        session->Camera()->EnableTopdownView(true);
        // Losing the focus is what saves the camera here. The closing brace then ends the session,
        // so the next launch can only know the position from the data folder.
        session->OnApplicationFocus(false);
    }
    auto again = Launch();
    const CityCamera& camera = again->Camera()->Camera();
    EXPECT_FLOAT_EQ(camera.position.x, 120.0f);
    EXPECT_FLOAT_EQ(camera.position.z, -40.0f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 150.0f);
    EXPECT_TRUE(again->Camera()->TopdownViewEnabled());
    EXPECT_TRUE(camera.IsTopdown());
    EXPECT_FLOAT_EQ(camera.farClipPlane, 30.0f * 150.0f) << "clipping follows the restored zoom";
}

// The graphics quality, the interface's size and the number forms chosen in one run are what the
// next run starts with (the quality used to fall back to the default at every start).
TEST_F(SessionFixture, TheDesktopSwitchesOfOneRunCountFromTheNextStart) {
    {
        auto session = Launch();
        DesktopSettings* desktop = session->City().GetServices().Find<DesktopSettings>();
        // The service the windows find has to be the session's own object, or changes made in a
        // window would miss it.
        ASSERT_EQ(desktop, &session->Desktop());
        desktop->SetQualityLevel(4);
        desktop->SetInterfaceScale(150);
        desktop->SetNumberNotation(NumberNotation::Short);
    }
    auto again = Launch();
    const DeviceInfo& device = again->Device();
    EXPECT_EQ(device.qualityLevel, 4);
    EXPECT_FLOAT_EQ(device.interfaceScale, 1.5f);
    EXPECT_EQ(MathUtils::FindMathUtils(again->City()).FormatMoney(std::int64_t{2'500'000}), "$2.5M");
    // Written to the store directly, past the setter that would limit it, so it is the next start
    // that must bring 40 down to 5.
    again->Settings().SetInt(kQualityLevelKey, 40);
    again->Settings().Flush();
    // The session is ended before the next one opens the same folder.
    again.reset();
    EXPECT_EQ(Launch()->Device().qualityLevel, 5) << "a stored level beyond the last is the last";
}

TEST_F(SessionFixture, AHeadlessLaunchHasNoCameraAndLeavesTheSavedOneAlone) {
    {
        auto session = Launch();
        session->City().Frame(kFrame);
        session->Camera()->Camera().position = {60.0f, 5.0f, 60.0f};
        session->OnApplicationFocus(false);
    }
    {
        // This run loses the focus as well, but has no camera to save. Were it to write a default
        // position, the 60 left by the run before would be gone.
        auto replay = Launch("en-US", false);
        EXPECT_EQ(replay->Camera(), nullptr);
        replay->City().Frame(kFrame);
        replay->OnApplicationFocus(false);
    }
    auto again = Launch();
    EXPECT_FLOAT_EQ(again->Camera()->Camera().position.x, 60.0f);
}

TEST_F(SessionFixture, TapsReachBuildingsThroughTheirModelOrAChildOfIt) {
    auto session = Launch();
    CityScene& city = session->City();
    PlotBehavior* plot = nullptr;
    for (PlotBehavior* candidate : city.Hub().PlotBehaviors()) {
        // Any plot with a building will do; the loop keeps the last one it meets.
        if (candidate->buildingOnPlot != nullptr) plot = candidate;
    }
    ASSERT_NE(plot, nullptr);
    // The new child has no behaviour of its own, so the tap must climb from it to the building it
    // belongs to.
    Node& part = plot->buildingOnPlot->CreateChild("Chimney");

    SelectTappedObject(part);
    EXPECT_EQ(city.Hub().selectedPlot, plot);

    // Cleared first, because the selection left by the tap above would otherwise hide whether the
    // second tap did anything.
    city.Hub().selectedPlot = nullptr;
    SelectTappedObject(plot->GetNode());  // outside build mode a plot takes no tap
    EXPECT_EQ(city.Hub().selectedPlot, nullptr);
}

TEST_F(SessionFixture, TheTapSelectorTurnsAMousePressIntoASelection) {
    auto session = Launch();
    CityScene& city = session->City();
    InputState input;
    input.screenSize = {1280.0f, 720.0f};
    city.GetServices().Register<InputState>(&input);
    city.Frame(kFrame);

    PlotBehavior* plot = nullptr;
    for (PlotBehavior* candidate : city.Hub().PlotBehaviors()) {
        if (candidate->buildingOnPlot != nullptr && candidate->GetPlotId() == "Plot (53)") plot = candidate;
    }
    ASSERT_NE(plot, nullptr) << "the stock exchange stands on Plot (53) in the shipped layout";
    CityCamera& camera = session->Camera()->Camera();
    // Brings the building into view, so that the projected point falls inside the screen.
    camera.SetPlotInFocus(plot->buildingOnPlot->WorldPosition());
    Vec3 aim = plot->buildingOnPlot->WorldPosition();
    // Aims at the middle of the model's height instead of its foot, where the ray could meet the
    // ground or a neighbour.
    aim.y = plot->buildingOnPlot->LocalBounds()->Center().y;
    // The pixel is worked out from the world point, so the test does not depend on the zoom or
    // angle of the camera.
    input.mousePosition = camera.WorldToScreenPoint(aim, input.screenSize);
    input.mouseWentDown[0] = true;
    city.Frame(kFrame);
    EXPECT_EQ(city.Hub().selectedPlot, plot);
    // The input lives in this function and is destroyed before the session, so the services must
    // let go of it first.
    city.GetServices().Unregister<InputState>(&input);
}

TEST_F(SessionFixture, ALogFileIsWrittenInTheDataFolderOfARun) {
    GameSessionOptions options;
    // No log is passed in here, unlike in Launch, so the session's own log is the one that writes
    // to the folder. The inner block ends the session before the file is read.
    options.dataDir = dataDirectory.Path().string();
    {
        GameSession session(clock, options);
        session.GetLog().Info("hello from the test");
    }
    EXPECT_NE(test::ReadWholeFile(dataDirectory / kLogFileName).find("hello from the test"), std::string::npos);
}

TEST_F(SessionFixture, ASaveThatIsNotADatabaseStopsTheLaunchWithAMessage) {
    test::WriteWholeFile(dataDirectory / "brightmill.db", "this is not a database, it is a letter");
    GameSessionOptions options;
    options.dataDir = dataDirectory.Path().string();
    options.log = &log;
    GameSession session(clock, options);
    try {
        session.StartLoading();
        FAIL() << "a broken save must not open";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("SaveStoreException"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(session.HasCity());
    // The unreadable file must be left byte for byte as it was, since it may be all the player
    // has.
    EXPECT_EQ(test::ReadWholeFile(dataDirectory / "brightmill.db"), "this is not a database, it is a letter");
}

// A configuration file that is not TOML costs only that file, and the player is told once.
TEST_F(SessionFixture, AnUnreadableConfigurationIsToldToThePlayerOnce) {
    // The broken text is on the third line, which is where the 3 in the expected message comes
    // from. The valid sync_folder above it must not be used either: one bad line discards the
    // whole file.
    test::WriteWholeFile(dataDirectory / kConfigFileName, "[save]\nsync_folder = \"/sync\"\nbroken line\n");
    auto session = Launch();
    EXPECT_TRUE(session->Config().syncFolder.empty());
    EXPECT_TRUE(logCapture.Contains(LogLevel::Warning, "brightmill.toml:3:"));
    ui::CityInterface interface(session->City());
    // Sixteen frames are two seconds, time for the message to reach the window.
    for (int frame = 0; frame < 16; ++frame) session->City().Frame(kFrame);
    const ui::PlayerMessage& message = interface.Windows().GetPlayerMessage();
    ASSERT_NE(message.textDescription, nullptr);
    EXPECT_NE(message.textDescription->GetText().find("brightmill.toml:3:"), std::string::npos)
        << message.textDescription->GetText();
    EXPECT_EQ(message.textTitle->GetText(), "Settings file not used");
}

TEST_F(SessionFixture, NothingOfTheCityIsReachableBeforeItsTurn) {
    GameSessionOptions options;
    options.dataDir = dataDirectory.Path().string();
    options.log = &log;
    GameSession session(clock, options);
    // The order is construct, load, then create the city. Asking for the city too soon throws
    // instead of returning something half made, and loading cannot be started twice.
    EXPECT_THROW(session.CreateCity(), GameError);
    EXPECT_THROW(session.City(), GameError);
    EXPECT_FALSE(session.ActivationAllowed());
    session.OnApplicationFocus(false);  // a focus loss during start-up is harmless
    session.StartLoading();
    EXPECT_THROW(session.StartLoading(), GameError);
}

// The seconds the resume's catch-up credits, from its log line.
std::int64_t CreditedSeconds(const LogCapture& capture) {
    constexpr std::string_view kLine = "Time passed since last opening: ";
    // Returns -1 if no such line was logged, which differs from a credit of 0. With several lines
    // the last one counts.
    std::int64_t credited = -1;
    for (const LogLine& line : capture.Lines()) {
        if (line.text.rfind(kLine, 0) == 0) credited = std::stoll(line.text.substr(kLine.size()));
    }
    return credited;
}

TEST_F(SessionFixture, AResumeCreditsExactlyTheTimeTheGameDidNotRun) {
    // Each step: live seconds run as frames, or seconds passing while the game is paused.
    enum class Step { LoseFocus, GainFocus, Minimise, Resume };
    // The first row must credit 300 and not 500, as the 200 s after the focus loss were played. In
    // the second the loss of focus during the pause must not restart the count, which would give
    // 250. The last row reports 70, the final pause alone, because the earlier one was settled by
    // its own resume.
    const struct {
        const char* sequence;
        std::vector<std::pair<Step, double>> steps;  // the event, then seconds of game time after it
        std::int64_t credited;
    } cases[] = {
        // Played on for 200 s after the focus loss, then minimised for 300 s.
        {"focus loss, minimise, resume", {{Step::LoseFocus, 200}, {Step::Minimise, 300}, {Step::Resume, 0}}, 300},
        // Minimised, the focus goes 50 s later, back after 250 s more.
        {"minimise, focus loss, resume", {{Step::Minimise, 50}, {Step::LoseFocus, 250}, {Step::Resume, 0}}, 300},
        {"minimise, resume, focus back",
         {{Step::Minimise, 120}, {Step::Resume, 0}, {Step::GainFocus, 0}}, 120},
        {"minimised twice, a repeated event in between",
         {{Step::Minimise, 40}, {Step::Minimise, 60}, {Step::Resume, 30}, {Step::LoseFocus, 10}, {Step::Minimise, 70},
          {Step::Resume, 0}},
         70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        auto session = Launch();
        session->City().Frame(kFrame);
        // Drops what the launch itself logged about time away, so that only a resume can supply
        // the number.
        logCapture.Clear();
        bool paused = false;
        for (const auto& [step, seconds] : c.steps) {
            switch (step) {
                case Step::LoseFocus: session->OnApplicationFocus(false); break;
                case Step::GainFocus: session->OnApplicationFocus(true); break;
                case Step::Minimise: session->OnApplicationPause(true); break;
                case Step::Resume: session->OnApplicationPause(false); break;
            }
            // Asked of the session instead of being derived from the step, since losing the focus
            // does not pause the game while minimising does.
            paused = session->Paused();
            if (paused) {
                clock.Advance(seconds);
            } else {
                // Live time is played as frames, 200 s being 1600 of them. The small margin keeps
                // a rounding remainder from adding one more frame.
                for (double left = seconds; left > 1e-9; left -= kFrame) session->City().Frame(kFrame);
            }
        }
        EXPECT_FALSE(paused);
        EXPECT_EQ(CreditedSeconds(logCapture), c.credited);
    }
}

TEST_F(SessionFixture, QuittingAfterPlayingOnWithoutFocusSavesThatPlay) {
    {
        auto session = Launch();
        // This already saves at the starting moment. The 80 frames that follow make 10 s, so a
        // quit that skipped its own save would leave a time ending in 000 instead of 010.
        session->OnApplicationFocus(false);
        for (int frame = 0; frame < 80; ++frame) session->City().Frame(kFrame);
        session->OnApplicationQuit();
    }
    const auto stored = Launch()->SaveStore().Read("lastTimeOnline");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(std::get<DateTime>(stored->value).unixSeconds, 1'700'000'010) << "the quit saved at its own moment";
}

// The daily copy of the save runs beside the launch; a session that ends while it still reads
// must not leave its last writes in the write-ahead log alone.
TEST_F(SessionFixture, AnEndedSessionLeavesItsSaveMergedEvenWhileTheDailyCopyRan) {
    // This first run creates the save that the daily copies need.
    Launch()->OnApplicationQuit();
    std::filesystem::path wal = dataDirectory / "brightmill.db";
    // Appends to the file name itself, where the slash operator would add a folder level. SQLite
    // keeps recent writes in this side file until they are merged into the database, so its
    // absence shows that the merge is done.
    wal += "-wal";
    for (int day = 1; day <= 6; ++day) {
        clock.Advance(86'400.0);
        Launch()->OnApplicationQuit();  // the launch starts the day's copy; the quit saves
        EXPECT_FALSE(std::filesystem::exists(wal)) << "day " << day;
    }
    std::size_t copies = 0;
    // Counts only the .db files, so side files in the folder do not disturb the number.
    for (const auto& entry : std::filesystem::directory_iterator(dataDirectory / "backups")) {
        copies += entry.path().extension() == ".db" ? 1 : 0;
    }
    EXPECT_EQ(copies, 6u);
}

TEST_F(SessionFixture, AnAchievementIsAnnouncedOnlyTheFirstTimeItIsUnlocked) {
    {
        auto session = Launch();
        // No frame follows the change, so the money is saved before the achievement is announced,
        // and the later launches have to find it.
        session->City().MoneyLedger().SetMoney(2'000'000);
        session->OnApplicationFocus(false);
    }
    for (int launch = 0; launch < 2; ++launch) Launch()->City().Frame(kFrame);
    // Both launches start with two million, yet there is one line in the shared log, so the second
    // run must learn from the save that the achievement is already unlocked.
    EXPECT_EQ(logCapture.Count("Achievement unlocked: Millionaire"), 1u);
}

}  // namespace
}  // namespace bm
