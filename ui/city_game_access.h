#pragma once

#include "ui/window_environment.h"

#include <cstdint>
#include <functional>

namespace bm {
class CityScene;
}

namespace bm::ui {

// The windows' way into a city scene: the persistence owner's building records, the money
// ledger, the plots and the hub's default windows. What a rewarded video pays comes from the
// opportunities; until they are wired the provider may be left empty (no reward).
class CityGameAccess final : public GameAccess {
public:
    explicit CityGameAccess(CityScene& scene, std::function<std::int64_t()> rewardedVideoReward = {})
        : scene_(scene), rewardedVideoReward_(std::move(rewardedVideoReward)) {}

    BuildingWindowFacts GetBuildingFacts(const std::string& plotId) const override;
    UpgradeFacts GetUpgradeFacts(const std::string& plotId) const override;
    void RenameBuilding(const std::string& plotId, const std::string& name) override;
    std::int64_t Money() const override;
    void AddMoney(std::int64_t amount) override;
    void SubtractMoney(std::int64_t amount) override;
    std::int64_t RewardedVideoReward() const override { return rewardedVideoReward_ ? rewardedVideoReward_() : 0; }
    void UpgradeBuilding(const std::string& plotId) override;
    void DemolishBuilding(const std::string& plotId) override;
    void OpenDefaultWindow(const std::string& plotId, bool allowMultipleWindowsOpened) override;
    CityScene* City() const override { return &scene_; }

    void SetRewardedVideoReward(std::function<std::int64_t()> provider) { rewardedVideoReward_ = std::move(provider); }

private:
    CityScene& scene_;
    std::function<std::int64_t()> rewardedVideoReward_;
};

}  // namespace bm::ui
