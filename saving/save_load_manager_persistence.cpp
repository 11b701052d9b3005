// The persisted half of the persistence owner: the save-store values, loaders and savers, the
// launch's load in its fixed order, saving on focus loss, catch-up on resume and the reset.
//
// Section map: helpers · start and load · daily check · save · reset · catch-up and
// achievements · loaders · savers · camera and theme · values and hooks.
#include "saving/save_load_manager.h"

#include "economy/string_extensions.h"

#include "cityview/city_camera.h"
#include "cityview/city_camera_behavior.h"
#include "cityview/city_scene.h"
#include "cityview/city_statistics_recorder.h"
#include "cityview/city_view_manager.h"
#include "economy/clicker.h"
#include "economy/building_prefab_properties.h"
#include "economy/math_utils.h"
#include "economy/money_manager.h"
#include "engine/game_error.h"
#include "engine/log.h"
#include "platform/save_backups.h"
#include "saving/daily_check.h"
#include "saving/name_validation.h"
#include "saving/offline_catch_up.h"
#include "saving/persistence_hooks.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bm {

// ---------------------------------------------------------------------------------- helpers

namespace {

// Moves the player's records between memory and the save store. A load declares the stored values,
// decodes each text into records, restores money and buildings and then credits the time away; a
// save encodes the records back and asks the store to write. DeclareSaveValues has to run before
// the record loaders, which read through the handles it binds. Saving is gated by loaded, set as
// loading begins, and blocked for the rest of the run by loadFailure_ or resetConfirmed_. Windows,
// theme and notifications go through the hooks, and camera and theme values live in the settings
// store.
constexpr std::int32_t kCheatingClicks = 10'000'000;
// Both limits are compared with >, so 1,000,000 is the first balance that counts for the first of
// them and 999,999 does not.
constexpr std::int64_t kMillionaireAbove = 999'999;
constexpr std::int64_t kBillionaireAbove = 999'999'999;
constexpr double kResetDialogDelaySeconds = 1.0;

// Each record's JSON followed by the list separator, all of it Base64; "" for no records.
template <class Range>
std::string EncodeRecords(const Range& records) {
    std::string json;
    for (const auto& record : records) {
        record_codec_detail::AppendJson(json, record);
        json.append(record_codec_detail::kListSeparator);
    }
    // An empty list skips the encoder and is stored as the same "" that KeepUnreadable passes on
    // as nothing stored.
    return json.empty() ? std::string() : StringExtensions::ToBase64(json);
}

// Writes only when the text differs, so an unchanged record is not saved again.
void SetIfChanged(SaveValue<std::string>& value, std::string text) {
    // Exists is asked as well because an absent key reads as its default "": an empty list also
    // encodes to "", and comparing the texts alone would never write it.
    if (!value.Exists() || value.Get() != text) value.Set(text);
}

// A stored text that is not Base64 reads as nothing stored, so the next save would overwrite
// it with the new, empty state. Before that happens its bytes are copied to key + "Unreadable"
// (once: an earlier copy is never replaced), so a damaged save can still be recovered by hand.
// Returns the stored text for the loader.
std::string KeepUnreadable(SaveValue<std::string>& value, CityScene& scene) {
    std::string stored = value.Get();
    std::optional<std::string> decoded;
    // An empty text is a valid empty state and needs no copy. The decoded result is used only as a
    // test here; the loaders decode the returned text themselves.
    if (stored.empty() || StringExtensions::TryParseBase64(stored, decoded)) return stored;
    // For the key "plotProperties" the copy goes to "plotPropertiesUnreadable".
    SaveValue<std::string> backup(scene.GetSaveStore(), value.Key() + "Unreadable", ConflictPolicy::Latest, "");
    if (backup.Get().empty()) backup.Set(stored);
    scene.GetLog().Warning("The stored \"" + value.Key() + "\" is not readable and counts as empty; its text is kept under \"" +
                           backup.Key() + "\"");
    return stored;
}

// A loaded name is held to the rules a typed one obeys: cut and logged, never a failed load.
void HoldNameToRules(std::string& name, const std::string& owner, Scene& scene) {
    const std::optional<std::string> problem = NameRuleProblem(name);
    if (!problem) return;
    // Built before the message, which quotes both the refused name and its replacement; the name
    // itself is overwritten last.
    std::string kept = HoldToNameRules(name);
    scene.GetLog().Warning("The stored name of the " + owner + " " + QuoteForMessage(name) + " was refused (" + *problem +
                           "); it reads as " + QuoteForMessage(kept));
    name = std::move(kept);
}

// Falls back to plain digits when no MathUtils is registered, so that logging a number does not
// depend on that service.
std::string FormatNumber(Scene& scene, std::int64_t number) {
    if (const MathUtils* formatting = scene.GetServices().Find<MathUtils>()) return formatting->FormatNumber(number);
    return std::to_string(number);
}

// "yyyy-MM-dd HH:mm:ss" of the moment's wall-clock reading.
std::string FormatLocalDateTime(const DateTime& moment) {
    const std::int64_t local = moment.LocalSeconds();
    std::int64_t days = local / 86'400;
    std::int64_t secondsOfDay = local % 86'400;
    // Integer division truncates toward zero, so a moment before 1970 leaves a negative remainder
    // and a day has to be borrowed. A local value of -1 first gives day 0 and second -1, then day
    // -1 and second 86,399, which prints as 1969-12-31 23:59:59.
    if (secondsOfDay < 0) {
        secondsOfDay += 86'400;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    const std::int64_t z = days + 719'468;
    // z counts days from 0000-03-01, and an era is the 400-year cycle of 146,097 days. Subtracting
    // 146,096 first makes the division round down for a negative z: -1 gives -146,097 / 146,097 =
    // -1, so dayOfEra stays within 0 to 146,096.
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t dayOfEra = z - era * 146'097;
    // Takes the leap days out before dividing by 365. For 1970-01-01, z is 719,468, era is 4 and
    // dayOfEra is 135,080; minus 92 leap days plus 3 skipped century ones leaves 134,991, which
    // gives yearOfEra 369.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    // Years start on 1 March here, which puts the leap day at the very end. The example gives
    // 135,080 - 134,774 = 306, the day number of 1 January.
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Five months in a row from March span 153 days, so this formula finds the month without a
    // table: (5 * 306 + 2) / 153 = 10, and the day becomes 306 - 306 + 1 = 1.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    // Indexes 0 to 9 are March to December; 10 and 11 are January and February, which belong to
    // the next calendar year. Index 10 gives month 1 and the year 369 + 1600 + 1 = 1970.
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    // The casts match %lld, because std::int64_t is not long long on every platform.
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(secondsOfDay / 3600), static_cast<long long>(secondsOfDay / 60 % 60),
                  static_cast<long long>(secondsOfDay % 60));
    return text;
}

// A stored local date-time as an instant, with the device's current offset from UTC.
std::int64_t LocalDateTimeToUnixSeconds(const DateTime& moment, const Clock& clock) {
    // A reading of 7,200 local seconds with an offset of 3,600 is the instant 3,600. The
    // subtraction saturates, so an extreme stored value cannot overflow.
    return SaturatingSubtract(moment.LocalSeconds(), clock.UtcOffsetSeconds());
}

}  // namespace

// ------------------------------------------------------------------------- start and load

void SaveLoadManager::Start() {
    if (!loadOnStart) return;
    // Gives the first timed step in Load its starting point; left at 0, that step would be
    // measured from 1970.
    timeSinceLastStep = NowMilliseconds();
    // A failure to set up notifications must not keep the saved progress from loading, so it is
    // only logged.
    try {
        Hooks().SetUpNotificationChannel();
    } catch (const std::exception& error) {
        scene_.GetLog().Error("Could not set up the notification channel", error);
    }
    Load();
}

void SaveLoadManager::Load() {
    Log& log = scene_.GetLog();
    log.Info("Starting Loading Process");
    // Set before the steps, not after them: it says that loading has begun, and a load that fails
    // is told apart by loadFailure_.
    loaded = true;
    try {
        // Without its content the city would load empty and the next save would overwrite the
        // stored one with it (and credit nothing for the time away).
        if (const auto& failure = scene_.ContentFailure()) throw GameError(*failure);
        // Has to come before the click check and the loaders, which read the handles bound here.
        DeclareSaveValues();
        CheckStoredClickerValues(*this, log);
        Hooks().ApplyTheme(GetTheme());
        Hooks().BindMansionImprovements();
        LogTimeSinceLastStep("Declaring Cloud Variables");
        LogStoredSizes();

        LoadCityProperties();
        LoadSettingsProperties();
        LoadBuildingProperties();
        LoadCompanyProperties();
        LoadAirplaneProperties();
        LoadPlotProperties();
        LogTimeSinceLastStep("Parsing Properties");

        MoneyManager& money = scene_.MoneyLedger();
        money.LoadMoney();
        scene_.Hub().LoadAllBuildings();
        Hooks().LoadConstructionList();
        LogTimeSinceLastStep("Preparing Plots, Set Buildings");

        // Needs the money and the building records in place, since it credits the buildings and
        // compares the balance before and after.
        CatchUpTimeOffline();
        // With nothing stored, a default record is made here so that the next save has settings to
        // write.
        if (!settingsProperties) settingsProperties.emplace();
        // The city stays missing after this; SaveCityProperties fills in a fallback if nothing has
        // founded one by the next save.
        if (!cityProperties) Hooks().OpenWelcomeSlide();
        // Lifted to 0 only after the catch-up, so what the time away earned first pays off the
        // debt: -500 with 300 credited ends at 0, while lifting it earlier would end at 300.
        if (money.Money() < 0) money.SetMoney(0);
        CatchUpAchievements();
        log.Info("Last Time Online: " + FormatLocalDateTime(LastTimeOnline()));
        RunDailyCheck();
        log.Info("Finished Daily Reward!");
    } catch (const std::exception& error) {
        // From here on this run never saves: the records in memory may be half parsed.
        loadFailure_ = std::string(error.what()) + "\n" + StackTraceOf(error);
        log.Error("Loading failed", error);
        // Opening the window can fail too, and that second exception must neither leave Load nor
        // skip the menu rebuild below.
        try {
            Hooks().OpenCriticalError(error);
        } catch (const std::exception& windowError) {
            log.Error("Could not open the critical-error window", windowError);
        }
    }
    try {
        Hooks().ReloadMenu();
    } catch (const std::exception& error) {
        log.Error("Could not rebuild the main menu", error);
    }
}

// The defaults are what a fresh save reads: clicker and earnings multipliers of 1, a cost
// reduction of 0, no clicks or tickets, and texts of "" that count as nothing stored. Key, type,
// policy and default are part of the stored format and must stay in step with the key table.
void SaveLoadManager::DeclareSaveValues() {
    SaveStore& store = scene_.GetSaveStore();
    const auto text = [&store](std::string_view key) {
        return SaveValue<std::string>(store, std::string(key), ConflictPolicy::Latest, std::string());
    };
    // The default is the present moment, so a player with nothing stored has no time away to be
    // credited.
    lastTimeOnline_ =
        SaveValue<DateTime>(store, std::string(kLastTimeOnlineKey), ConflictPolicy::Latest, scene_.GetClock().Now());
    // A moment outside the years 1970 to 9999 is no moment the game wrote: read as absent.
    if (const DateTime stored = lastTimeOnline_.Get(); !IsMomentInRange(stored.unixSeconds)) {
        scene_.GetLog().Warning("The stored \"" + std::string(kLastTimeOnlineKey) + "\" (" +
                                std::to_string(stored.unixSeconds) +
                                ") is outside the years 1970 to 9999 and counts as absent: no offline time is credited");
        // Replaced in the handle itself, because the catch-up and the daily check read it again
        // later in the load.
        lastTimeOnline_.Set(scene_.GetClock().Now());
    }
    cityPropertiesSave_ = text(kCityPropertiesKey);
    settingsPropertiesSave_ = text(kSettingsPropertiesKey);
    buildingPropertiesSave_ = text(kBuildingPropertiesKey);
    companyPropertiesSave_ = text(kCompanyPropertiesKey);
    airplanePropertiesSave_ = text(kAirplanePropertiesKey);
    plotPropertiesSave_ = text(kPlotPropertiesKey);
    multiplier_ = SaveValue<std::int32_t>(store, std::string(kClickerMultiplierKey), ConflictPolicy::Highest, 1);
    boosterTimeLeft_ = SaveValue<std::int32_t>(store, std::string(kClickerBoosterLeftKey), ConflictPolicy::Latest, 0);
    timesClicked_ = SaveValue<std::int32_t>(store, std::string(kTimesClickedKey), ConflictPolicy::Highest, 0);
    caughtCheating_ = SaveValue<bool>(store, std::string(kCaughtCheatingKey), ConflictPolicy::Highest, false);
    buildingCostsReduction_ =
        SaveValue<float>(store, std::string(kBuildingCostsReductionKey), ConflictPolicy::Latest, 0.0f);
    earningsMultiplier_ = SaveValue<float>(store, std::string(kEarningsMultiplierKey), ConflictPolicy::Latest, 1.0f);
    wheelTickets_ = SaveValue<std::int32_t>(store, std::string(kWheelTicketsKey), ConflictPolicy::Latest, 0);
    stockDataSave_ = text(kStockDataKey);
    // Replaces the whole list, which ends references to its earlier items; only then does each new
    // item read its ownership from the store.
    mansionImprovementItems = scene_.Hub().LoadImprovementItems();
    for (MansionImprovement& item : mansionImprovementItems) item.Load(store);
}

void SaveLoadManager::LogStoredSizes() {
    // Two bytes per character, as the stored text's size in memory.
    const auto kibibytes = [](const SaveValue<std::string>& value) {
        // Whole units, rounded down: 10,000 characters give 20,000 / 1024 = 19, and fewer than 512
        // give 0.
        return static_cast<std::int64_t>(value.Get().size() * 2 / 1024);
    };
    scene_.GetLog().Info("Size BuildingProperties: " + FormatNumber(scene_, kibibytes(buildingPropertiesSave_)));
    scene_.GetLog().Info("Size CompanyProperties: " + FormatNumber(scene_, kibibytes(companyPropertiesSave_)));
}

// ------------------------------------------------------------------------------ daily check

void SaveLoadManager::RunDailyCheck() {
    PersistenceHooks& hooks = Hooks();
    // DecideDailyCheck sees nothing but these facts, so each one it weighs has to be filled in
    // before the switch.
    DailyCheckFacts facts;
    facts.now = scene_.GetClock().Now();
    facts.lastTimeOnline = LastTimeOnline();
    facts.welcomeScreenRunning = hooks.WelcomeScreenRunning();
    if (cityProperties) facts.cityFoundingDate = cityProperties->foundingDate;
    facts.rateAppActivated = hooks.RateAppActivated();
    // The && keeps the second hook from being asked while rating is not activated.
    facts.eligibleForReviewPrompt = facts.rateAppActivated && hooks.EligibleForReviewPrompt();

    // The delayed calls capture the scene and look up the manager and its hooks when they run, so
    // hooks registered during the delay are the ones used.
    CityScene& scene = scene_;
    switch (DecideDailyCheck(facts)) {
        case DailyCheckOutcome::DailyReward:
            // The tickets are added at once and only the window waits, so a window that fails to
            // open costs the player nothing.
            SetWheelTickets(WheelTickets() + kDailyWheelTickets);
            scene_.GetScheduler().Delay(&GetNode(), kDailyWindowDelaySeconds, [&scene] {
                // The scheduler runs this after Load has returned, out of reach of its try block,
                // so a failure has to be caught here.
                try {
                    scene.Persistence().Hooks().OpenDailyRewardWindow();
                } catch (const std::exception& error) {
                    scene.GetLog().Error("Could not open the daily reward window", error);
                }
            });
            break;
        case DailyCheckOutcome::RatingPrompt:
            scene_.GetScheduler().Delay(&GetNode(), kDailyWindowDelaySeconds, [&scene] {
                try {
                    scene.Persistence().Hooks().OpenRatingWindow();
                } catch (const std::exception& error) {
                    scene.GetLog().Error("Could not open the rating window", error);
                }
            });
            break;
        case DailyCheckOutcome::Nothing:
            break;
    }
}

// -------------------------------------------------------------------------------------- save

void SaveLoadManager::Save() {
    // Without a load the records are empty and most handles are unbound, so there is no progress
    // to write.
    if (!loaded) return;
    if (LoadFailed()) {
        scene_.GetLog().Warning("Not saved: this launch could not load the stored state, which is kept as it is");
        return;
    }
    if (resetConfirmed_) {
        scene_.GetLog().Warning("Not saved: the progress is being reset");
        return;
    }
    // Stamped together with the records, so the next catch-up counts from the moment of the state
    // that is stored.
    SetLastTimeOnline(scene_.GetClock().Now());
    SaveTheme();
    SaveCityProperties();
    SaveSettingsProperties();
    SaveBuildingProperties();
    SaveCompanyProperties();
    SaveAirplaneProperties();
    SavePlotProperties();
    SaveCameraProperties();
    Hooks().SaveVehicles();
    // Asked once, after all the values above are set, so that one request covers them together.
    // The notification is planned afterwards from the same building records.
    scene_.GetSaveStore().SaveNow();
    Hooks().PlanUpgradeNotification(buildingProperties);
}

void SaveLoadManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    try {
        Save();
    } catch (const std::exception& error) {
        scene_.GetLog().Error("Saving on focus loss failed", error);
    }
}

void SaveLoadManager::OnApplicationPause(bool pauseStatus) {
    // Only DeclareSaveValues binds this handle, so a resume before the load is ignored instead of
    // being credited from a default time stamp.
    if (pauseStatus || !lastTimeOnline_.Bound()) return;
    try {
        CatchUpTimeOffline();
    } catch (const std::exception& error) {
        scene_.GetLog().Error("Catching up after the pause failed", error);
    }
}

// ------------------------------------------------------------------------------------- reset

bool KeptOnReset(std::string_view settingKey) {
    // A key such as "desktop.x" is kept for its prefix alone, while the names in the list must
    // match exactly.
    if (settingKey.starts_with(kDesktopSettingPrefix)) return true;
    return std::find(kDeviceSettingsKeptOnReset.begin(), kDeviceSettingsKeptOnReset.end(), settingKey) !=
           kDeviceSettingsKeptOnReset.end();
}

void ClearSettingsForReset(SettingsStore& settings) {
    // Between DeleteAll and the writes below, the kept settings exist only in this vector, so it
    // has to be filled first.
    std::vector<StoredSetting> kept;
    for (StoredSetting& setting : settings.All()) {
        if (KeptOnReset(setting.key)) kept.push_back(std::move(setting));
    }
    settings.DeleteAll();
    for (const StoredSetting& setting : kept) {
        // A variant holds one type at a time, so at most one of these three writes runs and the
        // setting comes back under its own type.
        if (const auto* text = std::get_if<std::string>(&setting.value)) settings.SetString(setting.key, *text);
        if (const auto* number = std::get_if<std::int32_t>(&setting.value)) settings.SetInt(setting.key, *number);
        if (const auto* fraction = std::get_if<float>(&setting.value)) settings.SetFloat(setting.key, *fraction);
    }
    settings.Flush();
}

void SaveLoadManager::ResetProgress() {
    // Confirmed by the player: whatever happens until the restart must not write the old
    // progress back (a focus loss in between would otherwise save it).
    resetConfirmed_ = true;
    // What was saved last is kept aside first, so a reset can be undone from the backups.
    if (auto* backups = scene_.GetServices().Find<SaveBackupService>()) backups->BackUpNow("before the progress reset");
    CityScene& scene = scene_;
    scene_.GetScheduler().Delay(&GetNode(), kResetDialogDelaySeconds, [&scene] {
        scene.Persistence().Hooks().OpenSingleButtonDialog(
            scene.Translate("ResetProgressRestartTitle"), scene.Translate("ResetProgressRestartMessage"),
            scene.Translate("ResetProgressRestartButton"), [&scene] {
                // Up to this button press the stored progress is untouched. resetConfirmed_ is
                // still set while the application quits, so a focus loss on the way out does not
                // save the records in memory into the emptied store.
                scene.GetSaveStore().DeleteAll();
                ClearSettingsForReset(scene.GetSettingsStore());
                scene.Persistence().Hooks().QuitApplication();
            });
    });
}

bool SaveLoadManager::RestoreBackup(std::string_view id, std::string& problem) {
    auto* backups = scene_.GetServices().Find<SaveBackupService>();
    // The backup service is optional; without it the request is refused before anything changes.
    if (backups == nullptr) {
        problem = "this game keeps no backups";
        return false;
    }
    try {
        backups->RestoreBackup(id);
    } catch (const std::exception& error) {
        problem = error.what();
        scene_.GetLog().Warning("The backup " + std::string(id) + " was not restored: " + problem);
        return false;
    }
    // Shares the reset's flag, so ResetConfirmed is true after a restore as well. It is set only
    // once the restore has succeeded, because a refused backup must leave saving switched on.
    resetConfirmed_ = true;
    CityScene& scene = scene_;
    // After the confirmation has gone, as the reset's restart dialog.
    scene_.GetScheduler().Delay(&GetNode(), kResetDialogDelaySeconds, [&scene] {
        // Unlike the reset's button, this one only quits, since the restored state is already in
        // place.
        scene.Persistence().Hooks().OpenSingleButtonDialog(
            scene.Translate("BackupRestoredTitle"), scene.Translate("BackupRestoredMessage"),
            scene.Translate("BackupRestoredButton"), [&scene] { scene.Persistence().Hooks().QuitApplication(); });
    });
    return true;
}

// ----------------------------------------------------------------- catch-up and achievements

void SaveLoadManager::CatchUpTimeOffline() {
    const Clock& clock = scene_.GetClock();
    const double start = clock.UnixSecondsPrecise();
    MoneyManager& money = scene_.MoneyLedger();
    WelcomeBackReport report;
    report.moneyBefore = money.Money();
    // The period has to enclose the catch-up, and the two balances are read just outside it, so
    // that the book and the balances in the report describe the same credit.
    money.BeginPeriod();
    // The leading :: reaches the free function; the bare name would find this method and not
    // accept these arguments.
    const OfflineCatchUpResult result =
        ::bm::CatchUpTimeOffline(scene_, LocalDateTimeToUnixSeconds(LastTimeOnline(), clock));
    report.book = money.EndPeriod();
    report.moneyAfter = money.Money();
    report.elapsedSeconds = result.elapsedSeconds;
    report.creditedSeconds = result.creditedSeconds;
    // Stored whether or not the catch-up ran, so an earlier report does not linger after a resume
    // that credited nothing.
    lastWelcomeBack = report;
    if (result.ran) {
        if (auto* statistics = scene_.GetServices().Find<CityStatisticsRecorder>()) {
            statistics->Record(CityStatisticsRecorder::kCatchUpSource);
        }
    }
    // A setting that was never stored reads as 1, so the report is on by default and a stored 0
    // turns it off.
    if (result.ran && report.WorthShowing() &&
        scene_.GetSettingsStore().GetInt(std::string(kWelcomeBackReportSetting), 1) != 0) {
        Hooks().OpenWelcomeBackReport(report);
    }
    // Seconds are scaled and then rounded, so 0.0126 s is logged as 13 ms.
    const auto milliseconds = static_cast<std::int64_t>(std::llround((clock.UnixSecondsPrecise() - start) * 1000.0));
    scene_.GetLog().Info("Catch Up Time (ms): " + std::to_string(milliseconds));
}

void SaveLoadManager::CatchUpAchievements() {
    PersistenceHooks& hooks = Hooks();
    if (BuildingsOnMaxLevel()) hooks.UnlockAchievement("RealEstateDeveloper");
    const std::int64_t money = scene_.MoneyLedger().Money();
    // The two tests are independent, so a balance of 2,000,000,000 asks for both. Since they run
    // at each load, the hook can be asked for an achievement it was already asked for.
    if (money > kMillionaireAbove) hooks.UnlockAchievement("Millionaire");
    if (money > kBillionaireAbove) hooks.UnlockAchievement("Billionaire");
}

void SaveLoadManager::LogTimeSinceLastStep(std::string_view stepName) {
    const std::int64_t now = NowMilliseconds();
    scene_.GetLog().Info("Loading: " + std::string(stepName) +
                         ", Time passed (ms): " + FormatNumber(scene_, now - timeSinceLastStep));
    // Moving the mark makes each line report its own step: times of 1,000, 1,400 and 1,900 ms log
    // 400 and then 500.
    timeSinceLastStep = now;
}

// ----------------------------------------------------------------------------------- loaders

void SaveLoadManager::LoadCityProperties() {
    std::optional<CityProperties> city = DecodeRecord<CityProperties>(KeepUnreadable(cityPropertiesSave_, scene_));
    if (city) HoldNameToRules(city->name, "city", scene_);
    // A city without a chief executive is saved with an empty-named one.
    if (city && city->ceo && city->ceo->name.empty()) city->ceo.reset();
    // Assigned last, so a text that fails to decode leaves the previous city in place.
    cityProperties = std::move(city);
}

void SaveLoadManager::LoadSettingsProperties() {
    // Stays empty when nothing is stored until Load supplies defaults after the catch-up, so
    // AutoUpgrade reads false in between.
    settingsProperties = DecodeRecord<SettingsProperties>(KeepUnreadable(settingsPropertiesSave_, scene_));
}

void SaveLoadManager::LoadBuildingProperties() {
    std::vector<BuildingProperties> records = DecodeList<BuildingProperties>(KeepUnreadable(buildingPropertiesSave_, scene_));
    for (BuildingProperties& record : records) HoldNameToRules(record.name, "building on " + record.plotId, scene_);
    const CityViewManager& hub = scene_.Hub();
    for (BuildingProperties& record : records) {
        // Older records lack the price paid; the catalogue's price stands in. Default
        // buildings have no catalogue entry and keep 0, as expected.
        if (record.originalBuildingPrice != 0 || record.buildingPropertiesId.empty()) continue;
        if (const BuildingPrefabProperties* entry = hub.Catalogue().Find(record.buildingPropertiesId)) {
            record.originalBuildingPrice = entry->price;
        } else {
            // A missing entry is logged and not thrown: the price stays 0 and the other buildings
            // still load.
            scene_.GetLog().Error("No catalogue price for the building on " + record.plotId + ": no catalogue entry \"" +
                                  record.buildingPropertiesId + "\"");
        }
    }
    LoadUpgradeTimeTotals(records);
    // Handed over only once names, prices and upgrade lengths are settled. Assign replaces the
    // whole list, which ends references to earlier records.
    buildingProperties.Assign(std::move(records));
}

namespace {

// Each plot has its own key: the plot id "12" uses "upgradeTimeTotal12", which reads as 0 when
// nothing is stored.
SaveValue<std::int64_t> UpgradeTimeTotalValue(SaveStore& store, const std::string& plotId) {
    return SaveValue<std::int64_t>(store, std::string(kUpgradeTimeTotalKeyPrefix) + plotId, ConflictPolicy::Latest, 0);
}

}  // namespace

void SaveLoadManager::LoadUpgradeTimeTotals(std::vector<BuildingProperties>& records) {
    SaveStore& store = scene_.GetSaveStore();
    for (BuildingProperties& record : records) {
        if (!record.GetInUpgrade()) continue;
        // Seen before the offline time is credited: without a stored length, the upgrade has
        // lasted at least since the last save.
        record.upgradeTimeTotal = UpgradeTimeTotalValue(store, record.plotId).Get();
        record.NoteUpgradeTime();
    }
}

void SaveLoadManager::SaveUpgradeTimeTotals() {
    SaveStore& store = scene_.GetSaveStore();
    for (BuildingProperties& record : buildingProperties) {
        // Needed apart from the handle so that a plot without a running upgrade can be checked
        // with Exists first; one that never stored a length is then skipped.
        const std::string key = std::string(kUpgradeTimeTotalKeyPrefix) + record.plotId;
        if (record.GetInUpgrade()) {
            record.NoteUpgradeTime();
            SaveValue<std::int64_t> total = UpgradeTimeTotalValue(store, record.plotId);
            // Written only on a difference, as with the record texts, so an unchanged length is
            // not stored again at each save.
            if (total.Get() != record.upgradeTimeTotal) total.Set(record.upgradeTimeTotal);
        } else if (store.Exists(key)) {
            // An ended upgrade must not lend its length to a later one on the same plot.
            SaveValue<std::int64_t> total = UpgradeTimeTotalValue(store, record.plotId);
            if (total.Get() != 0) total.Set(0);
        }
    }
}

void SaveLoadManager::LoadCompanyProperties() {
    std::vector<CompanyProperties> companies = DecodeList<CompanyProperties>(KeepUnreadable(companyPropertiesSave_, scene_));
    for (CompanyProperties& company : companies) {
        HoldNameToRules(company.name, "company " + std::to_string(company.id), scene_);
        // A product's nameId is held to the same rules as a company's name, before the finished
        // list is handed over.
        for (Product& product : company.products) {
            HoldNameToRules(product.nameId, "product " + std::to_string(product.productId), scene_);
        }
    }
    companyProperties.Assign(std::move(companies));
}

void SaveLoadManager::LoadAirplaneProperties() {
    // Replaces the vector, so pointers obtained from GetFreeAirplanes before a load no longer
    // hold.
    airplaneProperties = DecodeList<AirplaneProperties>(KeepUnreadable(airplanePropertiesSave_, scene_));
}

void SaveLoadManager::LoadPlotProperties() {
    std::optional<PlotProperties> plots = DecodeRecord<PlotProperties>(KeepUnreadable(plotPropertiesSave_, scene_));
    // This member is not optional, so with nothing stored it is set to a default record instead of
    // keeping what was there before.
    plotProperties = plots ? std::move(*plots) : PlotProperties{};
}

// ------------------------------------------------------------------------------------ savers

void SaveLoadManager::SaveCityProperties() {
    // The fallback city is created in memory as well as in the store, so after the first save
    // CityName is no longer the missing-city answer and a later launch that reads it back skips
    // the welcome slide.
    if (!cityProperties) {
        cityProperties.emplace(std::string(kFallbackCityName), 0.0f, 0.0f, scene_.GetClock(), scene_.GetRandom());
    }
    SetIfChanged(cityPropertiesSave_, EncodeRecord(*cityProperties));
}

void SaveLoadManager::SaveSettingsProperties() {
    // Without settings there is nothing to encode, and the stored text stays as it is.
    if (settingsProperties) SetIfChanged(settingsPropertiesSave_, EncodeRecord(*settingsProperties));
}

void SaveLoadManager::SaveBuildingProperties() {
    SetIfChanged(buildingPropertiesSave_, EncodeRecords(buildingProperties));
    // The upgrade lengths have keys of their own, so they are checked even when the building text
    // above did not change.
    SaveUpgradeTimeTotals();
}

void SaveLoadManager::SaveCompanyProperties() { SetIfChanged(companyPropertiesSave_, EncodeRecords(companyProperties)); }

void SaveLoadManager::SaveAirplaneProperties() { SetIfChanged(airplanePropertiesSave_, EncodeRecords(airplaneProperties)); }

void SaveLoadManager::SavePlotProperties() { SetIfChanged(plotPropertiesSave_, EncodeRecord(plotProperties)); }

// -------------------------------------------------------------------------- camera and theme

void SaveLoadManager::SaveCameraProperties() {
    // A run without a camera (headless tools) has nothing to copy and must not overwrite the
    // player's camera with an empty record.
    const auto* camera = scene_.GetServices().Find<CityViewCameraBehavior>();
    if (camera == nullptr) return;
    cameraProperties.CopyFrom(camera->Camera());
    // Goes to the settings store, which SaveNow does not cover. The key is not among those kept on
    // a reset, so a reset drops it.
    scene_.GetSettingsStore().SetString(std::string(kCameraPropertiesSetting), EncodeRecord(cameraProperties));
}

void SaveLoadManager::LoadCameraProperties(CityCamera& camera) {
    std::optional<CameraProperties> stored;
    try {
        stored = DecodeRecord<CameraProperties>(
            scene_.GetSettingsStore().GetString(std::string(kCameraPropertiesSetting), ""));
    } catch (const std::exception& error) {
        scene_.GetLog().Error("The saved camera cannot be read; the camera stays where it is", error);
    }
    // Without a usable record the camera's own state is taken and applied back to it, so on both
    // paths the record and the camera agree afterwards.
    cameraProperties = stored ? *stored : CameraProperties::FromCamera(camera);
    cameraProperties.ApplyTo(camera);
}

void SaveLoadManager::ConnectCamera(CityViewCameraBehavior& camera) {
    // These callbacks keep a pointer to this manager, so it has to stay alive for as long as the
    // camera can call them.
    camera.onStart = [this, &camera](CityCamera& cityCamera) {
        // Comes first because the two calls after it read the top-down flag that it loads.
        LoadCameraProperties(cityCamera);
        camera.SetTopdownViewEnabledSilently(cameraProperties.topdownViewEnabled);
        cityCamera.SetTopdownRotation(cameraProperties.topdownViewEnabled);
    };
    camera.onTopdownChanged = [this](bool enabled) { cameraProperties.topdownViewEnabled = enabled; };
    // Evaluated at each call and not copied, so a changed setting counts from the next call on;
    // without settings the sounds are off.
    camera.environmentSoundsEnabled = [this] {
        return settingsProperties && settingsProperties->playEnvironmentSounds && scene_.Hub().EnvironmentSoundsEnabled();
    };
}

void SaveLoadManager::SaveCameraTransform(const CityCamera& camera) {
    SettingsStore& settings = scene_.GetSettingsStore();
    // Position, rotation and size are separate settings, which lets LoadCameraTransform fall back
    // for each one alone.
    settings.SetString(std::string(kCameraPositionSetting), ToJson(SerializableVector3(camera.position)));
    settings.SetString(std::string(kCameraRotationSetting), ToJson(SerializableVector3(camera.eulerDegrees)));
    settings.SetFloat(std::string(kCameraOrthographicSizeSetting), camera.orthographicSize);
    settings.Flush();
}

void SaveLoadManager::LoadCameraTransform(CityCamera& camera) {
    const SettingsStore& settings = scene_.GetSettingsStore();
    const auto read = [&](std::string_view key, Vec3 current) {
        const std::string json = settings.GetString(std::string(key), "");
        if (json.empty()) return current;
        // Caught per value: an unreadable position keeps the camera's current one, and the stored
        // rotation and size are still read.
        try {
            return FromJson<SerializableVector3>(json).ToVector3();
        } catch (const std::exception& error) {
            scene_.GetLog().Error("The stored setting " + std::string(key) + " cannot be read", error);
            return current;
        }
    };
    camera.position = read(kCameraPositionSetting, camera.position);
    camera.eulerDegrees = read(kCameraRotationSetting, camera.eulerDegrees);
    camera.orthographicSize = settings.GetFloat(std::string(kCameraOrthographicSizeSetting), camera.orthographicSize);
}

std::int32_t SaveLoadManager::GetTheme() const { return scene_.GetSettingsStore().GetInt(std::string(kThemeSetting), 0); }

void SaveLoadManager::SaveTheme() {
    // With no theme selected the stored one is left alone; writing a default here would undo the
    // player's earlier choice.
    if (const auto theme = Hooks().SelectedTheme()) scene_.GetSettingsStore().SetInt(std::string(kThemeSetting), *theme);
}

// ------------------------------------------------------------------------- values and hooks

std::string SaveLoadManager::GetUserIdAndGenerateIfNeeded() {
    // Returns early instead of creating a city, which would otherwise hide that none has been
    // founded.
    if (!cityProperties) return {};
    return cityProperties->GetUserIdAndGenerateIfNeeded(scene_.GetRandom());
}

// The limit itself is still allowed: 10,000,000 clicks pass and 10,000,001 do not, while the
// stored flag decides at any count.
bool SaveLoadManager::IsCheater() const { return CaughtCheating() || TimesClicked() > kCheatingClicks; }

// Looked up at each call, so hooks registered or removed during the run take effect at the next
// use; do not hold on to the reference across such a change.
PersistenceHooks& SaveLoadManager::Hooks() {
    if (auto* registered = scene_.GetServices().Find<PersistenceHooks>()) return *registered;
    return FallbackHooks();
}

DefaultPersistenceHooks& SaveLoadManager::FallbackHooks() {
    // Made once and then kept, so its callers share one object even if other hooks are registered
    // in between.
    if (!fallbackHooks_) fallbackHooks_ = std::make_shared<DefaultPersistenceHooks>(scene_);
    return *fallbackHooks_;
}

std::int64_t SaveLoadManager::NowMilliseconds() const {
    // Rounded to the nearest millisecond, not cut off: 12.3456 s gives 12,346.
    return static_cast<std::int64_t>(std::llround(scene_.GetClock().UnixSecondsPrecise() * 1000.0));
}

}  // namespace bm
