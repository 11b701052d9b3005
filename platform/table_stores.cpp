/*
 * Forwards the calls of both store interfaces to the in-memory tables. Save-value operations first
 * pass RequireReady, which asks the derived store's IsReady, so a caller gets an exception instead
 * of an empty table before loading; the settings side has no such check. Nothing here reaches
 * disk: changes wait in the tables for the derived store's save or flush.
 */
#include "platform/table_stores.h"

#include "engine/game_error.h"

namespace bm {

void TableSaveStore::RequireReady(const char* operation) const {
    if (!IsReady()) {
        throw GameError(std::string("SaveStoreException: ") + operation + " before the save store was initialised");
    }
}

void TableSaveStore::Declare(const std::string& key, SaveValueType type, ConflictPolicy policy) {
    RequireReady("Declare");
    table_.Declare(key, type, policy);
}

SaveSlot* TableSaveStore::DeclareSlot(const std::string& key, SaveValueType type, ConflictPolicy policy) {
    // CommitSlot skips the readiness test on the strength of this one: DeclareSlot hands out no
    // slot before the store is ready.
    RequireReady("Declare");
    return table_.DeclareSlot(key, type, policy);
}

bool TableSaveStore::Exists(const std::string& key) const {
    RequireReady("Exists");
    return table_.Exists(key);
}

std::optional<StoredValue> TableSaveStore::Read(const std::string& key) const {
    RequireReady("Read");
    return table_.Read(key);
}

void TableSaveStore::Write(const std::string& key, ConflictPolicy policy, SaveValueData value) {
    RequireReady("Write");
    table_.Write(key, policy, std::move(value));
}

std::vector<StoredValue> TableSaveStore::All() const {
    RequireReady("All");
    return table_.All();
}

std::string TableSettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return table_.GetString(key, defaultValue);
}

std::int32_t TableSettingsStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return table_.GetInt(key, defaultValue);
}

float TableSettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    return table_.GetFloat(key, defaultValue);
}

void TableSettingsStore::SetString(const std::string& key, const std::string& value) {
    // The type tag has to match the alternative the value selects in the table's variant, here
    // std::string for Text.
    table_.Set(key, SettingType::Text, value);
}

void TableSettingsStore::SetInt(const std::string& key, std::int32_t value) {
    table_.Set(key, SettingType::Int, value);
}

void TableSettingsStore::SetFloat(const std::string& key, float value) {
    table_.Set(key, SettingType::Float, value);
}

}  // namespace bm
