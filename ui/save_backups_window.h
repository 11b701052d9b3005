#pragma once

#include "platform/save_backups.h"
#include "ui/building_window_behavior.h"
#include "ui/two_choice_dialog_behavior.h"

#include <string>
#include <string_view>
#include <vector>

namespace bm {
class CityScene;
}

namespace bm::ui {

class TextSource;

inline constexpr std::string_view kSaveBackupsWindowName = "SaveBackupsWindow";
// The most backups the window lists (the set keeps the last ten and one a day for a week).
inline constexpr std::size_t kListedBackups = 17;

// The backups of the save, newest first: one row per backup ("Row0"...) with its moment, city
// and money ("textBackup") and a restore button ("buttonRestore"), or "textNoBackups". A restore
// asks first (Yes/No), then goes through the persistence owner's RestoreBackup; a refused
// backup is said in a message and nothing changes.
class SaveBackupsWindowBehavior final : public BuildingWindowBehavior {
public:
    SaveBackupsWindowBehavior(CityScene& scene, const WindowEnvironment& environment)
        : BuildingWindowBehavior(environment), scene_(scene) {}

    void FillUserInterface() override;
    // Asks whether to put the listed backup back.
    void AskRestore(std::size_t row);
    void ConfirmRestore();

    const std::vector<SaveBackup>& Listed() const { return backups_; }

private:
    CityScene& scene_;
    std::vector<SaveBackup> backups_;
    std::string chosen_;
    DialogHandle confirm_;
};

// "25/12/2026 04:20 · Millbrook · $12,345" (or the reason it cannot be read).
std::string DescribeBackupRow(const TextSource& texts, CityScene& scene, const SaveBackup& backup);

Node& BuildSaveBackupsWindow(Node& container, const WindowEnvironment& environment);

}  // namespace bm::ui
