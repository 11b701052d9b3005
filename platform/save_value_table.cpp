#include "platform/save_value_table.h"

#include "engine/clock.h"
#include "engine/game_error.h"

#include <cmath>

namespace bm {

namespace {
constexpr std::string_view kTypeNames[] = {"text", "int32", "int64", "float", "bool", "datetime"};
constexpr std::string_view kSettingTypeNames[] = {"text", "int", "float"};
}  // namespace

std::string_view SaveValueTypeName(SaveValueType type) {
    return kTypeNames[static_cast<int>(type)];
}

std::optional<SaveValueType> ParseSaveValueType(std::string_view name) {
    for (int i = 0; i < 6; ++i) {
        if (kTypeNames[i] == name) return static_cast<SaveValueType>(i);
    }
    return std::nullopt;
}

std::string_view ConflictPolicyName(ConflictPolicy policy) {
    return policy == ConflictPolicy::Highest ? "highest" : "latest";
}

std::optional<ConflictPolicy> ParseConflictPolicy(std::string_view name) {
    if (name == "latest") return ConflictPolicy::Latest;
    if (name == "highest") return ConflictPolicy::Highest;
    return std::nullopt;
}

std::string_view SettingTypeName(SettingType type) {
    return kSettingTypeNames[static_cast<int>(type)];
}

std::optional<SettingType> ParseSettingType(std::string_view name) {
    for (int i = 0; i < 3; ++i) {
        if (kSettingTypeNames[i] == name) return static_cast<SettingType>(i);
    }
    return std::nullopt;
}

// The variant's alternatives are in the order of SaveValueType.
SaveValueType TypeOf(const SaveValueData& value) {
    return static_cast<SaveValueType>(value.index());
}

// ---------------------------------------------------------------------------------------------

std::int64_t SaveValueTable::NowMs() const {
    if (clock_ == nullptr) return 0;
    return static_cast<std::int64_t>(std::llround(clock_->UnixSecondsPrecise() * 1000.0));
}

void SaveValueTable::Declare(const std::string& key, SaveValueType type, ConflictPolicy policy) {
    const auto declared = declared_.find(key);
    if (declared != declared_.end() && declared->second != type) {
        throw GameError("SaveStoreException: the save value \"" + key + "\" is declared as " +
                        std::string(SaveValueTypeName(declared->second)) + " and cannot be declared as " +
                        std::string(SaveValueTypeName(type)));
    }
    const auto stored = entries_.find(key);
    if (stored != entries_.end()) {
        const SaveValueType storedType = stored->second.stored.type;
        if (storedType != type) {
            throw GameError("SaveStoreException: the save value \"" + key + "\" is stored as " +
                            std::string(SaveValueTypeName(storedType)) + " but declared as " +
                            std::string(SaveValueTypeName(type)));
        }
        if (stored->second.stored.policy != policy) {
            stored->second.stored.policy = policy;
            changed_.insert(key);
        }
    }
    declared_[key] = type;
}

std::optional<StoredValue> SaveValueTable::Read(const std::string& key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    return found->second.stored;
}

void SaveValueTable::Write(const std::string& key, ConflictPolicy policy, SaveValueData value) {
    const SaveValueType type = TypeOf(value);
    const auto declared = declared_.find(key);
    if (declared != declared_.end() && declared->second != type) {
        throw GameError("SaveStoreException: the save value \"" + key + "\" is declared as " +
                        std::string(SaveValueTypeName(declared->second)) + " and cannot hold a " +
                        std::string(SaveValueTypeName(type)) + " value");
    }
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        SaveEntry entry;
        entry.stored.key = key;
        found = entries_.emplace(key, std::move(entry)).first;
    } else if (declared == declared_.end() && found->second.stored.type != type) {
        throw GameError("SaveStoreException: the save value \"" + key + "\" is stored as " +
                        std::string(SaveValueTypeName(found->second.stored.type)) + " and cannot hold a " +
                        std::string(SaveValueTypeName(type)) + " value");
    }
    SaveEntry& entry = found->second;
    entry.stored.type = type;
    entry.stored.policy = policy;
    entry.stored.value = std::move(value);
    // Every write counts as the latest, even of an unchanged value: another device's older
    // write must not win over it.
    entry.writtenAtMs = NowMs();
    changed_.insert(key);
}

std::vector<StoredValue> SaveValueTable::All() const {
    std::vector<StoredValue> all;
    all.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) all.push_back(entry.stored);
    return all;
}

void SaveValueTable::Replace(std::vector<SaveEntry> entries) {
    entries_.clear();
    changed_.clear();
    for (SaveEntry& entry : entries) {
        std::string key = entry.stored.key;
        entries_.insert_or_assign(std::move(key), std::move(entry));
    }
}

std::vector<SaveEntry> SaveValueTable::Entries() const {
    std::vector<SaveEntry> all;
    all.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) all.push_back(entry);
    return all;
}

std::vector<SaveEntry> SaveValueTable::Changed() const {
    std::vector<SaveEntry> changed;
    changed.reserve(changed_.size());
    for (const std::string& key : changed_) {
        const auto found = entries_.find(key);
        if (found != entries_.end()) changed.push_back(found->second);
    }
    return changed;
}

void SaveValueTable::Clear() {
    entries_.clear();
    changed_.clear();
}

// ---------------------------------------------------------------------------------------------

std::optional<StoredSetting> SettingsTable::Find(const std::string& key) const {
    const auto found = settings_.find(key);
    if (found == settings_.end()) return std::nullopt;
    return found->second;
}

std::string SettingsTable::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = settings_.find(key);
    if (found == settings_.end() || found->second.type != SettingType::Text) return defaultValue;
    return std::get<std::string>(found->second.value);
}

std::int32_t SettingsTable::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const auto found = settings_.find(key);
    if (found == settings_.end() || found->second.type != SettingType::Int) return defaultValue;
    return std::get<std::int32_t>(found->second.value);
}

float SettingsTable::GetFloat(const std::string& key, float defaultValue) const {
    const auto found = settings_.find(key);
    if (found == settings_.end() || found->second.type != SettingType::Float) return defaultValue;
    return std::get<float>(found->second.value);
}

void SettingsTable::Set(const std::string& key, SettingType type,
                        std::variant<std::string, std::int32_t, float> value) {
    StoredSetting& setting = settings_[key];
    setting.key = key;
    setting.type = type;
    setting.value = std::move(value);
    changed_.insert(key);
    deleted_.erase(key);
}

void SettingsTable::Delete(const std::string& key) {
    if (settings_.erase(key) == 0) return;
    changed_.erase(key);
    deleted_.insert(key);
}

void SettingsTable::DeleteAll() {
    for (const auto& [key, setting] : settings_) deleted_.insert(key);
    settings_.clear();
    changed_.clear();
}

std::vector<StoredSetting> SettingsTable::All() const {
    std::vector<StoredSetting> all;
    all.reserve(settings_.size());
    for (const auto& [key, setting] : settings_) all.push_back(setting);
    return all;
}

void SettingsTable::Replace(std::vector<StoredSetting> settings) {
    settings_.clear();
    ClearChanges();
    for (StoredSetting& setting : settings) {
        std::string key = setting.key;
        settings_.insert_or_assign(std::move(key), std::move(setting));
    }
}

std::vector<StoredSetting> SettingsTable::Changed() const {
    std::vector<StoredSetting> changed;
    for (const std::string& key : changed_) {
        const auto found = settings_.find(key);
        if (found != settings_.end()) changed.push_back(found->second);
    }
    return changed;
}

}  // namespace bm
