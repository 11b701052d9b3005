/*
 * Checks that a damaged store, a failing save or a progress reset never costs the player more than
 * intended. Most tests write a plausible saved city, garble one part, launch, and then compare the
 * store with a snapshot taken before the launch. Input that breaks the load must show one critical
 * error and block later saves, because a save would replace the stored city with a half-loaded
 * one. Text that can't be decoded at all counts as absent, and saving goes on. The reset tests
 * follow the order of confirmation, delayed dialog, backup, wipe and quit.
 */
#include "economy/money_manager.h"
#include "economy/string_extensions.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"
#include "platform/save_backups.h"

#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

std::string Base64(const std::string& text) { return StringExtensions::ToBase64(text); }

// In the stored list each record is followed by the breakJson marker, the last one included, so
// text appended to this is read as a second record.
std::string OneGoodBuilding() { return ToJson(test::LaunchWorld::Suburbs("Plot (1)")) + "breakJson"; }

// A player's city as a previous session saved it (leaving out the key a test garbles).
void StoreSavedCity(test::LaunchWorld& world, std::string_view except = {}) {
    CityProperties city;
    city.name = "Harbor";
    city.foundingDate = 1'600'000'000;
    city.userId = "abcd1234";
    if (except != kCityPropertiesKey) world.StoreRecord(kCityPropertiesKey, city);
    if (except != kBuildingPropertiesKey) world.StoreText(kBuildingPropertiesKey, Base64(OneGoodBuilding()));
    if (except != kMoneyKey) world.StoreMoney(12'345);
    if (except != kLastTimeOnlineKey) world.StoreLastSaveSecondsAgo(2 * 86'400);
}

TEST(FailedLoadTest, ACorruptedBuildingListShowsTheErrorKeepsTheStoreAndStillBuildsTheMenu) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    StoreSavedCity(world);
    // This replaces the valid list written just above. The second record breaks off after
    // "level":, so the first one is readable and the list as a whole is not.
    world.StoreText(kBuildingPropertiesKey, Base64(OneGoodBuilding() + "{\"plotId\":\"Plot (2)\",\"level\":"));
    // The snapshot must be taken after the garbling and before the launch, since it is the state
    // the failed launch has to leave untouched.
    const test::StoreSnapshot before = world.Snapshot();

    world.Launch(test::PlotRow(2));
    SaveLoadManager& persistence = world.Persistence();
    ASSERT_TRUE(persistence.LoadFailed());
    ASSERT_EQ(world.hooks.criticalErrors.size(), 1u);
    const std::string& shown = world.hooks.criticalErrors.front();
    EXPECT_NE(shown.find("RecordDecodeException"), std::string::npos) << shown;
    EXPECT_NE(shown.find('\n'), std::string::npos);
    // The window and the persistence object must carry the same text, which names the exception
    // and spans more than one line.
    EXPECT_EQ(*persistence.LoadFailure(), shown);
    EXPECT_EQ(world.hooks.menuReloads, 1);
    // The load stopped at the broken list: nothing after it ran.
    EXPECT_FALSE(world.Logged("Loading: Parsing Properties"));
    EXPECT_EQ(world.Persistence().WheelTickets(), 0);

    // Running frames and losing focus twice are the occasions on which a save could slip through.
    // None may, or the player's stored records would be lost.
    world.Run(2.0);
    world.LoseFocus();
    world.LoseFocus();
    EXPECT_EQ(world.saveStore.SaveCount(), 0);
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "Not saved: this launch could not load the stored state"));
    EXPECT_TRUE(test::SameValues(world.Snapshot(), before));
}

TEST(ResetProgressTest, NothingIsSavedOnceTheResetIsConfirmed) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    StoreSavedCity(world);
    world.Launch(test::PlotRow(2));
    world.LoseFocus();
    // A normal save has to work first; otherwise the unchanged count after the reset would prove
    // nothing.
    ASSERT_EQ(world.saveStore.SaveCount(), 1);
    const test::StoreSnapshot saved = world.Snapshot();

    world.Persistence().ResetProgress();
    EXPECT_TRUE(world.Persistence().ResetConfirmed());
    // This gives the session something new to save, and the focus loss still must not store it.
    world.Money().AddMoney(1'000'000, true);
    world.LoseFocus();
    EXPECT_EQ(world.saveStore.SaveCount(), 1);
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "Not saved: the progress is being reset"));

    // The restart dialog opens a second after the confirmation.
    world.Run(0.9);
    EXPECT_TRUE(world.hooks.dialogTitles.empty());
    world.Run(0.2);
    ASSERT_EQ(world.hooks.dialogTitles, std::vector<std::string>{"ResetProgressRestartTitle"});
    ASSERT_TRUE(world.hooks.dialogButton);

    // The wipe waits for this button. Confirming the reset only blocks saving, so until now the
    // store still holds the old city.
    world.hooks.dialogButton();
    EXPECT_EQ(world.saveStore.DeleteAllCount(), 1);
    EXPECT_TRUE(world.saveStore.All().empty());
    // The reset covers the settings store as well as the save store.
    EXPECT_TRUE(world.settings.All().empty());
    EXPECT_EQ(world.hooks.quits, 1);
    // The focus loss that comes with quitting must not write the old city back.
    world.LoseFocus();
    EXPECT_TRUE(world.saveStore.All().empty());
    EXPECT_EQ(world.saveStore.SaveCount(), 1);
    static_cast<void>(saved);
}

// Records when it was asked, measured by how often the store had been wiped by then.
struct RecordingBackups final : SaveBackupService {
    explicit RecordingBackups(test::LaunchWorld& launched) : world(launched) {}
    void BackUpNow(std::string_view reason) override {
        reasons.emplace_back(reason);
        wipesBefore.push_back(world.saveStore.DeleteAllCount());
    }
    test::LaunchWorld& world;
    std::vector<std::string> reasons;
    std::vector<int> wipesBefore;
};

TEST(ResetProgressTest, TheSavedCityIsBackedUpBeforeTheResetWipesIt) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    StoreSavedCity(world);
    CityScene& city = world.Launch(test::PlotRow(2));
    RecordingBackups backups(world);
    // The service is registered after the launch, so the reset must look it up when it needs it
    // and not rely on what was present at load time.
    city.GetServices().Register<SaveBackupService>(&backups);

    world.Persistence().ResetProgress();
    world.Run(1.1);
    ASSERT_TRUE(world.hooks.dialogButton);
    world.hooks.dialogButton();
    EXPECT_EQ(backups.reasons, std::vector<std::string>{"before the progress reset"});
    // Zero wipes at the time of the backup, and one in the end, fixes the order: a backup made
    // after the wipe would have recorded 1 and copied an empty store.
    EXPECT_EQ(backups.wipesBefore, std::vector<int>{0});
    EXPECT_EQ(world.saveStore.DeleteAllCount(), 1);
}

// The exception has to stop inside the focus handler and become an error line. It must not block
// later saves either: once the store works again, the next focus loss saves, and the count of 1
// shows that the failed attempt was not counted.
TEST(ResetProgressTest, AFailingSaveIsLoggedNotThrownAtTheFocusEvent) {
    test::LaunchWorld world;
    world.Launch(test::PlotRow(1));
    world.saveStore.SetSaveFails(true);
    EXPECT_NO_THROW(world.LoseFocus());
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Saving on focus loss failed"));
    world.saveStore.SetSaveFails(false);
    world.LoseFocus();
    EXPECT_EQ(world.saveStore.SaveCount(), 1);
}

// Every key holding garbage, one at a time: the fallback the save format gives, or the
// critical-error window with the store left exactly as it was.
struct BadInput {
    const char* name;
    std::string_view key;
    SaveValueData stored;
    // True when the load must fail and leave the store alone; false when the value counts as
    // absent and the session saves as usual.
    bool critical;
};

// Builds 46 cases: six for each of the six text keys, one more for each of the three list keys,
// and seven for keys that hold other kinds of value.
std::vector<BadInput> BadInputs() {
    const std::string notBase64 = "%%% not base64 %%%";
    const std::string notJson = Base64("this is not json");
    // The first record reads as any record kind (every field missing); the second cannot.
    const std::string badRecord = Base64("{}breakJson{\"name\":17}breakJson");
    std::vector<BadInput> cases;
    for (const std::string_view key : {kCityPropertiesKey, kSettingsPropertiesKey, kBuildingPropertiesKey,
                                       kCompanyPropertiesKey, kAirplanePropertiesKey, kPlotPropertiesKey}) {
        // The only case that is not critical. Once text decodes as Base64, whatever is wrong
        // inside it fails the load.
        cases.push_back({"not Base64", key, notBase64, false});
        cases.push_back({"Base64 of non-JSON", key, notJson, true});
        cases.push_back({"JSON array instead of a record", key, Base64("[1,2,3]"), true});
        // One object serves all six keys: it gives the wrong kind to fields of several record
        // types, so each type meets at least one it can't read.
        cases.push_back({"a field of the wrong kind", key, Base64("{\"name\":17,\"plotId\":[],\"properties\":\"x\",\"id\":\"x\",\"playMusic\":3}"), true});
        // An empty object is a readable record, so the trailing x alone must cause the failure.
        cases.push_back({"a record followed by junk", key, Base64("{}x"), true});
        cases.push_back({"a number instead of text", key, std::int32_t{5}, true});
    }
    for (const std::string_view key : {kBuildingPropertiesKey, kCompanyPropertiesKey, kAirplanePropertiesKey}) {
        cases.push_back({"a list with one broken record", key, badRecord, true});
    }
    // Values are not converted between kinds: a 1 is not taken for a true flag, nor 2.5 cut down
    // to 2 tickets.
    cases.push_back({"a number instead of the stock table", kStockDataKey, std::int64_t{1}, true});
    cases.push_back({"text instead of the last save time", kLastTimeOnlineKey, std::string("yesterday"), true});
    cases.push_back({"text instead of the money", kMoneyKey, std::string("lots"), true});
    cases.push_back({"a float instead of the tickets", kWheelTicketsKey, 2.5f, true});
    cases.push_back({"text instead of the clicks", kTimesClickedKey, std::string("many"), true});
    cases.push_back({"a number instead of the cheat flag", kCaughtCheatingKey, std::int32_t{1}, true});
    // The first true is the stored value, the second the critical flag.
    cases.push_back({"a bool instead of the booster", kClickerBoosterLeftKey, true, true});
    return cases;
}

TEST(BadInputTest, EveryGarbledKeyFallsBackOrShowsTheCriticalErrorAndKeepsTheStore) {
    for (const BadInput& bad : BadInputs()) {
        SCOPED_TRACE(std::string(bad.key) + ": " + bad.name);
        // Each case gets its own world, so an error window, a save or a blocked save from one
        // can't affect the next.
        test::LaunchWorld world;
        world.AddSimpleCatalogue();
        StoreSavedCity(world, bad.key);
        world.StoreValue(bad.key, bad.stored);
        const test::StoreSnapshot before = world.Snapshot();

        ASSERT_NO_THROW(world.Launch(test::PlotRow(2)));
        EXPECT_EQ(world.Persistence().LoadFailed(), bad.critical);
        EXPECT_EQ(world.hooks.criticalErrors.size(), bad.critical ? 1u : 0u);
        // The menu must be built exactly once whether the load failed or not.
        EXPECT_EQ(world.hooks.menuReloads, 1);
        ASSERT_NO_THROW(world.Run(1.0));
        ASSERT_NO_THROW(world.LoseFocus());
        if (bad.critical) {
            EXPECT_EQ(world.saveStore.SaveCount(), 0);
            EXPECT_TRUE(test::SameValues(world.Snapshot(), before));
        } else {
            // After a fallback, saving stays enabled, so the focus loss does reach the store.
            EXPECT_EQ(world.saveStore.SaveCount(), 1);
        }
    }
}

TEST(BadInputTest, UnreadableTextCountsAsNothingStored) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    for (const std::string_view key : {kCityPropertiesKey, kSettingsPropertiesKey, kBuildingPropertiesKey,
                                       kCompanyPropertiesKey, kAirplanePropertiesKey, kPlotPropertiesKey}) {
        world.StoreText(key, "not=base64!");
    }
    world.Launch(test::PlotRow(2));
    SaveLoadManager& persistence = world.Persistence();
    ASSERT_FALSE(persistence.LoadFailed());
    EXPECT_FALSE(persistence.cityProperties.has_value());
    // With the city record unreadable, the launch looks like a first one: there is no city, and
    // the welcome slides appear.
    EXPECT_EQ(world.hooks.welcomeSlides, 1);
    EXPECT_EQ(*persistence.settingsProperties, SettingsProperties{});
    EXPECT_EQ(persistence.buildingProperties.Size(), 0u);
    EXPECT_EQ(persistence.companyProperties.Size(), 0u);
    EXPECT_TRUE(persistence.airplaneProperties.empty());
    EXPECT_TRUE(persistence.plotProperties.properties.empty());
}

TEST(BadInputTest, AnUnreadableListSurvivesTheSaveThatReplacesIt) {
    test::LaunchWorld world;
    world.AddSimpleCatalogue();
    world.StoreText(kBuildingPropertiesKey, "not=base64!");
    world.StoreText(kCompanyPropertiesKey, "");
    world.Launch(test::PlotRow(2));
    ASSERT_FALSE(world.Persistence().LoadFailed());
    world.LoseFocus();
    // The raw text is kept under the list's own key with Unreadable appended, so the save that
    // writes a new list does not destroy the damaged one.
    const std::string backupKey = std::string(kBuildingPropertiesKey) + "Unreadable";
    EXPECT_EQ(world.StoredText(backupKey), "not=base64!");
    EXPECT_FALSE(world.StoredText(std::string(kCompanyPropertiesKey) + "Unreadable").has_value());
    // A second damaged launch keeps the first copy.
    world.StoreText(kBuildingPropertiesKey, "still=broken");
    // Only the scene is dropped. The stores belong to the world, so the second launch finds what
    // the first one left, including the copy.
    world.scene.reset();
    world.Launch(test::PlotRow(2));
    EXPECT_EQ(world.StoredText(backupKey), "not=base64!");
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "is not readable"));
}

TEST(BadInputTest, AThemeStoredAsTextReadsAsTheDefault) {
    test::LaunchWorld world;
    // The theme is read as a number from the settings store. Unlike a wrong kind in the save
    // store, text here gives theme 0 and no load failure.
    world.settings.SetString("theme", "dark");
    world.Launch(test::PlotRow(1));
    EXPECT_FALSE(world.Persistence().LoadFailed());
    EXPECT_EQ(world.hooks.appliedTheme, 0);
}

}  // namespace
}  // namespace bm
