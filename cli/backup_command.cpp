#include "cli/backup_command.h"

#include "engine/clock.h"
#include "engine/game_error.h"
#include "platform/paths.h"
#include "platform/save_backups.h"
#include "platform/save_database.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"

#include <ctime>
#include <iostream>

namespace bm::cli {

namespace {

std::string UtcText(std::int64_t unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// "CITY  money N" read from the backup's values; a backup that cannot be read says so.
std::string Summary(const SaveBackup& backup) {
    try {
        SaveDatabaseOptions readOnly;
        readOnly.readOnly = true;
        std::string city = "(no city)";
        std::string money = "0";
        for (const SaveEntry& entry : SaveDatabase::Open(backup.file, readOnly)->LoadValues()) {
            const StoredValue& value = entry.stored;
            if (value.key == kCityPropertiesKey) {
                if (const auto* text = std::get_if<std::string>(&value.value)) {
                    if (const auto record = DecodeRecord<CityProperties>(*text); record && !record->name.empty()) {
                        city = record->name;
                    }
                }
            } else if (value.key == "money") {
                if (const auto* number = std::get_if<std::int64_t>(&value.value)) money = std::to_string(*number);
            }
        }
        return city + "  money " + money;
    } catch (const std::exception& error) {
        return std::string("(unreadable: ") + error.what() + ")";
    }
}

std::int64_t Now(const BackupOptions& options) {
    if (options.nowUnixSeconds) return *options.nowUnixSeconds;
    const SystemClock clock;
    return clock.UnixSeconds();
}

}  // namespace

int RunSaveBackups(const BackupOptions& options) { return RunSaveBackups(options, std::cout, std::cerr); }

int RunSaveBackups(const BackupOptions& options, std::ostream& out, std::ostream& err) {
    try {
        const SaveBackups backups(DataDirectory(options.common.dataDir));
        const std::vector<SaveBackup> list = backups.List();
        if (list.empty()) out << "No backups in " << backups.Folder().string() << "\n";
        for (const SaveBackup& backup : list) {
            out << backup.id << "  " << UtcText(backup.unixSeconds) << "  " << Summary(backup) << "\n";
        }
        out.flush();
        return out ? 0 : 1;
    } catch (const std::exception& error) {
        err << "brightmill save backups: " << error.what() << "\n";
        return 1;
    }
}

int RunSaveRestore(const BackupOptions& options) { return RunSaveRestore(options, std::cout, std::cerr); }

int RunSaveRestore(const BackupOptions& options, std::ostream& out, std::ostream& err) {
    try {
        const std::filesystem::path folder = DataDirectory(options.common.dataDir);
        SaveBackups backups(folder);
        const std::optional<SaveBackup> before =
            backups.Restore(options.id, folder / kSaveDatabaseFileName, Now(options));
        if (before) out << "Backed up the current save as " << before->id << "\n";
        out << "Restored the backup " << options.id << "\n";
        return 0;
    } catch (const std::exception& error) {
        err << "brightmill save restore: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace bm::cli
