#pragma once

#include "engine/game_error.h"
#include "platform/advertising.h"
#include "platform/device_info.h"
#include "platform/memory_analytics.h"
#include "support/engine_fixture.h"
#include "ui/layout.h"
#include "ui/window_environment.h"
#include "ui/window_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bm::test {

// Translations are "<key>" unless given; money is "$" + amount, with "+" when asked.
class FakeTexts final : public ui::TextSource {
public:
    std::string Translate(std::string_view key) const override {
        const auto found = translations.find(std::string(key));
        return found == translations.end() ? "<" + std::string(key) + ">" : found->second;
    }
    std::string FormatMoney(std::int64_t amount, bool withSign) const override {
        // Zero counts as positive, so 0 with a sign gives "+$0". A negative amount keeps its minus
        // behind the currency mark: -5 gives "$-5".
        return std::string(withSign && amount >= 0 ? "+" : "") + "$" + std::to_string(amount);
    }
    std::string FormatNumber(std::int64_t number) const override { return std::to_string(number); }
    bool RightToLeft() const override { return rightToLeft; }

    std::map<std::string, std::string> translations;
    bool rightToLeft = false;
};

// Keeps buildings in a map by plot id and logs each change in a list, so that a test can check
// both the new state and the calls that led to it.
class FakeGame final : public ui::GameAccess {
public:
    ui::BuildingWindowFacts GetBuildingFacts(const std::string& plotId) const override {
        // While failWith is set, every lookup throws its text, even for a plot that exists.
        // Upgrade lookups fail with it too, as they come through here.
        if (failWith) throw GameError(*failWith);
        const auto found = buildings.find(plotId);
        if (found == buildings.end()) throw GameError(ui::BuildingPropertiesNotFoundMessage(plotId));
        return found->second;
    }
    ui::UpgradeFacts GetUpgradeFacts(const std::string& plotId) const override {
        // Called only for its exceptions: an unknown plot fails here just as it does for building
        // facts. A known plot without an entry in upgrades gets default facts.
        GetBuildingFacts(plotId);
        const auto found = upgrades.find(plotId);
        return found == upgrades.end() ? ui::UpgradeFacts{} : found->second;
    }
    void RenameBuilding(const std::string& plotId, const std::string& name) override {
        // An unknown plot throws std::out_of_range from the map here, not a GameError, and then no
        // rename is logged.
        buildings.at(plotId).name = name;
        renames.push_back(name);
    }
    std::int64_t Money() const override { return money; }
    void AddMoney(std::int64_t amount) override { money += amount; }
    void SubtractMoney(std::int64_t amount) override {
        // There is no lower limit, so the balance can go below zero; charges keeps each amount in
        // the order taken.
        money -= amount;
        charges.push_back(amount);
    }
    std::int64_t RewardedVideoReward() const override { return reward; }
    void UpgradeBuilding(const std::string& plotId) override {
        ui::BuildingWindowFacts& building = buildings.at(plotId);
        // Raises the level and ends any running upgrade time but takes no money; a charge shows up
        // only through SubtractMoney.
        building.level += 1;
        building.upgradeTimeRemaining = 0;
        upgraded.push_back(plotId);
    }
    void DemolishBuilding(const std::string& plotId) override {
        // Once erased, the plot makes GetBuildingFacts throw, as for a building that was never
        // there.
        buildings.erase(plotId);
        demolished.push_back(plotId);
    }
    void OpenDefaultWindow(const std::string& plotId, bool allowMultipleWindowsOpened) override {
        defaultWindows.push_back({plotId, allowMultipleWindowsOpened});
        // The call is logged before the optional hook runs, so the hook already finds its own
        // entry in the list.
        if (onOpenDefaultWindow) onOpenDefaultWindow(plotId, allowMultipleWindowsOpened);
    }

    std::map<std::string, ui::BuildingWindowFacts> buildings;
    std::map<std::string, ui::UpgradeFacts> upgrades;
    std::optional<std::string> failWith;
    std::vector<std::string> renames;
    std::vector<std::int64_t> charges;
    std::vector<std::string> upgraded;
    std::vector<std::string> demolished;
    std::vector<std::pair<std::string, bool>> defaultWindows;
    std::function<void(const std::string&, bool)> onOpenDefaultWindow;
    std::int64_t money = 0;
    std::int64_t reward = 0;
};

// Shows no video: it counts the requests and holds the reward callback until the test calls
// GrantReward, which lets a test look at the state in between.
class FakeAdvertising final : public Advertising {
public:
    bool IsRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo(std::function<void()> onRewarded) override {
        ++shown;
        // A second request replaces the callback of the first. Granting does not clear it, so each
        // further GrantReward runs it again.
        pendingReward = std::move(onRewarded);
    }
    void GrantReward() {
        if (pendingReward) pendingReward();
    }

    bool available = false;
    int shown = 0;
    std::function<void()> pendingReward;
};

// A scene with a 1000 × 1600 canvas, the window container filling it, a device at quality
// level 2 and a window manager over fakes.
struct UiFixture : EngineFixture {
    UiFixture() {
        scene.GetServices().Register<DeviceInfo>(&device);
        canvas.Ui().size = {1000.0f, 1600.0f};
        ui::Panel& containerPanel = container.AddBehavior<ui::Panel>();
        // With its upper anchor at 1, 1 the container stretches with the canvas.
        containerPanel.anchorMax = {1.0f, 1.0f};
        environment.texts = &texts;
        environment.game = &game;
        environment.cameraLock = &cameraLock;
        environment.advertising = &advertising;
    }

    ui::WindowManager& Manager() {
        // Made on first use, so a test can still change the fakes beforehand. environment.windows
        // is set only here; a test whose windows need the manager must call this first.
        if (!manager) {
            manager = std::make_unique<ui::WindowManager>(
                scene, ui::WindowManager::Options{container, canvas, texts, &game, analytics, advertising, nullptr});
            environment.windows = manager.get();
        }
        return *manager;
    }
    void SetQuality(int level) { device.qualityLevel = level; }
    // One frame that also runs the manager's bookkeeping, as the city view's update does.
    void Frame(double seconds = 0.1) {
        // The scene goes first, so the manager sees the state that this frame produced. Without a
        // manager only the scene advances.
        scene.Frame(seconds);
        if (manager) manager->Update(seconds);
    }
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    // The order of these members matters: the container is created from the canvas, and the
    // manager, which is given references to the members above it, comes last and so is destroyed
    // first.
    DeviceInfo device;
    Node& canvas = scene.CreateNode("Canvas");
    Node& container = canvas.CreateChild("WindowContainer");
    FakeTexts texts;
    FakeGame game;
    MemoryAnalytics analytics;
    FakeAdvertising advertising;
    ui::CameraLock cameraLock;
    ui::WindowEnvironment environment;
    std::unique_ptr<ui::WindowManager> manager;
};

}  // namespace bm::test
