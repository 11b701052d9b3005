/*
 * Reads a save's stored values through a read-only database and picks out the city's name and the
 * money; entries under other keys are passed over.
 */
#include "saving/backup_summary.h"

#include "platform/save_database.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"

#include <exception>
#include <variant>

namespace bm {

BackupSummary SummarizeBackup(const std::filesystem::path& file) {
    BackupSummary summary;
    try {
        SaveDatabaseOptions readOnly;
        readOnly.readOnly = true;
        for (const SaveEntry& entry : SaveDatabase::Open(file, readOnly)->LoadValues()) {
            const StoredValue& value = entry.stored;
            if (value.key == kCityPropertiesKey) {
                if (const auto* text = std::get_if<std::string>(&value.value)) {
                    if (const auto record = DecodeRecord<CityProperties>(*text)) summary.city = record->name;
                }
            } else if (value.key == "money") {
                // A value of another type under this key is skipped: money stays 0 and no problem
                // is set.
                if (const auto* number = std::get_if<std::int64_t>(&value.value)) summary.money = *number;
            }
        }
    } catch (const std::exception& error) {
        // Fields filled before the throw are kept, so a problem can come together with a name.
        summary.problem = error.what();
    }
    return summary;
}

}  // namespace bm
