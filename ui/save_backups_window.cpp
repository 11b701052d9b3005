/*
 * Lists the save's backups and puts a chosen one back after a confirmation. Each fill rebuilds the
 * rows and the backups_ list together, so a row's number is its place in that list. A restore
 * button leads to AskRestore, which remembers the backup's id and opens the question, and a Yes
 * leads to ConfirmRestore, which hands that id to the scene's persistence.
 */
#include "ui/save_backups_window.h"

#include "cityview/city_scene.h"
#include "economy/math_utils.h"
#include "engine/node.h"
#include "saving/backup_summary.h"
#include "saving/save_load_manager.h"
#include "ui/clicker_window.h"
#include "ui/layout.h"
#include "ui/text_placeholders.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/window_manager.h"
#include "ui/window_parts.h"
#include "ui/window_rows.h"

#include <cstdio>

namespace bm::ui {

namespace {

constexpr float kRow = 80.0f;
constexpr float kGap = 12.0f;
constexpr float kPadding = 20.0f;
constexpr float kButtonWidth = 240.0f;

std::string TimeOfDay(const DateTime& moment) {
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again. For -60 seconds this gives 86,340, shown as 23:59.
    const std::int64_t ofDay = ((moment.LocalSeconds() % 86'400) + 86'400) % 86'400;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 3600), static_cast<int>(ofDay % 3600 / 60));
    return text;
}

}  // namespace

std::string DescribeBackupRow(const TextSource& texts, CityScene& scene, const SaveBackup& backup) {
    const DateTime moment{backup.unixSeconds, scene.GetClock().UtcOffsetSeconds()};
    std::string when = TimeOfDay(moment);
    // Without the MathUtils service the row shows only the time of day, with no date.
    if (const auto* formatting = scene.GetServices().Find<MathUtils>()) when = formatting->FormatShortDate(moment) + " " + when;
    const BackupSummary summary = SummarizeBackup(backup.file);
    // An unreadable backup still gets a row with its moment, but its city and money are not used.
    if (summary.problem) return when + " · " + texts.Translate("BackupUnreadable");
    const std::string city = summary.city.empty() ? texts.Translate("BackupNoCity") : summary.city;
    return when + " · " + city + " · " + texts.FormatMoney(summary.money, false);
}

void SaveBackupsWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    Node* list = GetNode().FindDescendant("BackupList");
    if (list == nullptr) return;
    // The window can be filled more than once, so the old rows go first; otherwise new ones would
    // be stacked on top of them.
    RemoveChildren(*list);
    backups_.clear();
    if (auto* service = scene_.GetServices().Find<SaveBackupService>()) backups_ = service->ListBackups();
    // Cuts from the end of the list, so with the newest first it is the oldest that drop out.
    if (backups_.size() > kListedBackups) backups_.resize(kListedBackups);
    const TextSource& texts = Environment().Texts();
    if (backups_.empty()) {
        AddTopText(*list, "textNoBackups", kPadding, 0.0f, kRowWidth - 2 * kPadding, kRow, texts.Translate("NoBackups"));
    }
    float top = 0.0f;
    for (std::size_t i = 0; i < backups_.size(); ++i) {
        Node& row = list->CreateChild("Row" + std::to_string(i));
        Panel& panel = row.AddBehavior<Panel>();
        panel.blocksInput = false;
        PlaceFromTop(panel, 0.0f, top, kRowWidth, kRow);
        // The text gets what the button leaves over, less three paddings: before the text, between
        // the two and after the button.
        AddTopText(row, "textBackup", kPadding, 0.0f, kRowWidth - kButtonWidth - 3 * kPadding, kRow,
                   DescribeBackupRow(texts, scene_, backups_[i]), 24.0f);
        Button& restore = AddTopButton(row, "buttonRestore", kRowWidth - kButtonWidth - kPadding, 5.0f, kButtonWidth,
                                       kRow - 10.0f, texts.Translate("RestoreBackup"));
        // The button keeps only the row number, which AskRestore checks against the current list.
        restore.AddListener([this, i] { AskRestore(i); });
        top += kRow + kGap;
    }
    // Three rows give 3 * 92 = 276, counting the gap after the last. An empty list keeps one row's
    // height for its message.
    list->Ui().size.y = std::max(top, kRow);
}

void SaveBackupsWindowBehavior::AskRestore(std::size_t row) {
    if (row >= backups_.size()) return;
    // The id is kept instead of the row number, because a refill while the question is open could
    // put another backup in that row.
    chosen_ = backups_[row].id;
    const TextSource& texts = Environment().Texts();
    const std::string question = FillPlaceholder(texts.Translate("RestoreBackupQuestion"),
                                                 DescribeBackupRow(texts, scene_, backups_[row]), 0);
    // The dialog can outlast this window, so both answers test the handle before they touch any
    // member.
    auto alive = Handle();
    confirm_ = Environment()
                   .Windows()
                   .OpenTwoChoiceDialogWindow(
                       texts.Translate("RestoreBackupTitle"), question, texts.Translate("Yes"), texts.Translate("No"),
                       [this, alive] {
                           if (alive) ConfirmRestore();
                       },
                       [this, alive] {
                           if (!alive) return;
                           if (TwoChoiceDialogBehavior* dialog = confirm_.Get()) dialog->CloseWindow();
                       })
                   .Handle();
}

void SaveBackupsWindowBehavior::ConfirmRestore() {
    // The question is closed before the restore is tried, so it is gone whether the restore
    // succeeds or is refused.
    if (TwoChoiceDialogBehavior* dialog = confirm_.Get()) dialog->CloseWindow();
    std::string problem;
    // On success this window closes too. On a refusal it stays open for another choice, and the
    // reason placed in problem goes into the message.
    if (scene_.Persistence().RestoreBackup(chosen_, problem)) {
        CloseWindow();
        return;
    }
    const TextSource& texts = Environment().Texts();
    Environment().Windows().ShowPlayerMessage(texts.Translate("RestoreBackupRefusedTitle"),
                                              FillPlaceholder(texts.Translate("RestoreBackupRefusedMessage"), problem, 0),
                                              5.0f);
}

Node& BuildSaveBackupsWindow(Node& container, const WindowEnvironment& environment) {
    const TextSource& texts = environment.Texts();
    WindowSkeleton skeleton =
        BuildWindowSkeleton(container, std::string(kSaveBackupsWindowName), texts.Translate("SaveBackupsTitle"));
    // Room is reserved for the full list, 17 * 92 = 1564, however many backups there turn out to
    // be.
    const float listHeight = static_cast<float>(kListedBackups) * (kRow + kGap);
    skeleton.content.Ui().size.y = listHeight + 2 * kPadding;
    Node& list = skeleton.content.CreateChild("BackupList");
    Panel& frame = list.AddBehavior<Panel>();
    frame.blocksInput = false;
    PlaceFromTop(frame, 0.0f, kPadding, kRowWidth, listHeight);
    skeleton.window.AddBehavior<SaveBackupsWindowBehavior>(CityOf(skeleton.scroll), environment);
    return skeleton.window;
}

}  // namespace bm::ui
