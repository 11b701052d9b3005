#pragma once

// A city that launches the way the game does: the records are put into the save store first,
// then the scene starts and the persistence owner's start runs the whole load. Header-only so
// the benchmarks (which link the core library alone) can use it too.

#include "saving/persistence_hooks.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "support/city_fixture.h"

#include <string>
#include <variant>
#include <vector>

namespace bm::test {

// Hooks that record what the load and save asked for, instead of opening windows.
class RecordingHooks final : public PersistenceHooks {
public:
    void ApplyTheme(std::int32_t theme) override { appliedTheme = theme; }
    std::optional<std::int32_t> SelectedTheme() const override { return selectedTheme; }
    void BindMansionImprovements() override { ++mansionBindings; }
    void LoadConstructionList() override { ++constructionListLoads; }
    void OpenWelcomeSlide() override { ++welcomeSlides; }
    bool WelcomeScreenRunning() const override { return welcomeSlides > 0; }
    bool EligibleForReviewPrompt() const override { return reviewEligible; }
    bool RateAppActivated() const override { return rateAppActivated; }
    void OpenDailyRewardWindow() override {
        ++dailyRewardWindows;
        if (failWindows) throw GameError("window template missing");
    }
    void OpenRatingWindow() override {
        ++ratingWindows;
        if (failWindows) throw GameError("window template missing");
    }
    void OpenCriticalError(const std::exception& error) override {
        criticalErrors.push_back(std::string(error.what()) + "\n" + StackTraceOf(error));
    }
    void ReloadMenu() override { ++menuReloads; }
    void UnlockAchievement(std::string_view achievement) override { achievements.emplace_back(achievement); }
    void SetUpNotificationChannel() override { ++notificationChannels; }
    void SaveVehicles() override { ++vehicleSaves; }
    void PlanUpgradeNotification(const BuildingPropertiesList&) override { ++notificationPlans; }
    void OpenSingleButtonDialog(const std::string& title, const std::string&, const std::string&,
                                std::function<void()> onButton) override {
        dialogTitles.push_back(title);
        dialogButton = std::move(onButton);
    }
    void QuitApplication() override { ++quits; }

    std::optional<std::int32_t> selectedTheme;
    bool reviewEligible = false;
    bool rateAppActivated = false;
    bool failWindows = false;
    std::int32_t appliedTheme = -1;
    int mansionBindings = 0;
    int constructionListLoads = 0;
    int welcomeSlides = 0;
    int dailyRewardWindows = 0;
    int ratingWindows = 0;
    std::vector<std::string> criticalErrors;
    int menuReloads = 0;
    std::vector<std::string> achievements;
    int notificationChannels = 0;
    int vehicleSaves = 0;
    int notificationPlans = 0;
    std::vector<std::string> dialogTitles;
    std::function<void()> dialogButton;
    int quits = 0;
};

// Everything a save store and the stored settings hold, for before/after comparisons.
struct StoreSnapshot {
    std::vector<StoredValue> values;
    std::vector<StoredSetting> settings;
};

inline bool SameValues(const StoreSnapshot& a, const StoreSnapshot& b) {
    if (a.values.size() != b.values.size() || a.settings.size() != b.settings.size()) return false;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const StoredValue& x = a.values[i];
        const StoredValue& y = b.values[i];
        if (x.key != y.key || x.type != y.type || x.policy != y.policy || !(x.value == y.value)) return false;
    }
    for (std::size_t i = 0; i < a.settings.size(); ++i) {
        const StoredSetting& x = a.settings[i];
        const StoredSetting& y = b.settings[i];
        if (x.key != y.key || x.type != y.type || !(x.value == y.value)) return false;
    }
    return true;
}

// A city world whose launch runs the real load. Put stored state in first (Store...), then
// Launch; the hooks registered in the scene record the windows the load asked for.
struct LaunchWorld : CityWorld {
    explicit LaunchWorld(Content content = Content::Synthetic, bool captureLog = true) : CityWorld(content, captureLog) {
        // A device that played before: the layout choice does not write a first version.
        settings.SetString("firstVersionPlayed", "1.4.0");
    }

    ~LaunchWorld() { scene.reset(); }

    // The hand-driven launch of CityWorld stays available for tests of single steps.
    using CityWorld::Launch;

    // A small catalogue: "Suburbs" (real estate, price 1000, levels 1 to 5, one model per stage
    // at levels 1 and 2) and the model "B/Park" for plots that start with a park.
    void AddSimpleCatalogue() {
        AddCatalogueEntry("1_Suburbs",
                          CatalogueEntryJson(1000, 5, BuildingType::RealEstate, {{1, {"B/S1"}}, {2, {"B/S2"}}}));
        AddBoxModel("B/S1", 8, 8);
        AddBoxModel("B/S2", 10, 10);
        AddBoxModel("B/Park", 10, 10);
    }
    // A record of a constructed Suburbs building on the plot.
    static BuildingProperties Suburbs(const std::string& plotId, std::int32_t level = 1, std::int64_t price = 1000) {
        BuildingProperties record(plotId, plotId + " homes", level, price, BuildingType::RealEstate);
        record.buildingPropertiesId = "Suburbs";
        return record;
    }

    void StoreText(std::string_view key, const std::string& text) {
        saveStore.Write(std::string(key), ConflictPolicy::Latest, SaveValueData{text});
    }
    void StoreValue(std::string_view key, SaveValueData value, ConflictPolicy policy = ConflictPolicy::Latest) {
        saveStore.Write(std::string(key), policy, std::move(value));
    }
    template <class R>
    void StoreRecords(std::string_view key, const std::vector<R>& records) {
        StoreText(key, EncodeList(records));
    }
    template <class R>
    void StoreRecord(std::string_view key, const R& record) {
        StoreText(key, EncodeRecord(record));
    }
    void StoreMoney(std::int64_t money) { StoreValue(kMoneyKey, SaveValueData{money}); }
    // The last save happened this many seconds before the clock's current time.
    void StoreLastSaveSecondsAgo(std::int64_t seconds) {
        StoreValue(kLastTimeOnlineKey, SaveValueData{DateTime{clock.UnixSeconds() - seconds, clock.UtcOffsetSeconds()}});
    }

    // Creates the scene, registers the recording hooks and starts everything: hub and plots,
    // then the persistence owner's load, then the building behaviours it placed.
    CityScene& Launch(PlotLayouts layouts, std::uint64_t seed = 1) {
        CityScene& city = Create(std::move(layouts), seed);
        city.GetServices().Register<PersistenceHooks>(&hooks);
        city.Persistence().loadOnStart = true;
        city.StartPending();
        city.StartPending();
        return city;
    }
    CityScene& Launch(std::vector<ScenePlot> currentPlots, std::uint64_t seed = 1) {
        return Launch(PlotLayouts{std::move(currentPlots), {}}, seed);
    }

    using CityWorld::Logged;
    bool Logged(LogLevel level, std::string_view fragment) const {
        return logCapture && logCapture->Contains(level, fragment);
    }

    void LoseFocus() { Persistence().OnApplicationFocus(false); }
    void Resume() { Persistence().OnApplicationPause(false); }
    // Runs frames of 0.1 s (the last one shorter) until `seconds` of game time have passed.
    void Run(double seconds) {
        while (seconds > 1e-9) {
            const double frame = seconds < 0.1 ? seconds : 0.1;
            City().Frame(frame);
            seconds -= frame;
        }
    }

    StoreSnapshot Snapshot() const { return {saveStore.All(), settings.All()}; }

    std::optional<std::string> StoredText(std::string_view key) const {
        const auto stored = saveStore.Read(std::string(key));
        if (!stored) return std::nullopt;
        if (const auto* text = std::get_if<std::string>(&stored->value)) return *text;
        return std::nullopt;
    }

    RecordingHooks hooks;
};

}  // namespace bm::test
