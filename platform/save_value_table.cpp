/*
 * Holds the working copy of the save in memory, typed values in one table and settings in another,
 * and remembers what changed until the changes are cleared. A value lives in a slot owned by
 * slots_ and found through byKey_; a write ends in Commit, which stamps the time and queues the
 * slot in changed_. Slots are emptied but not erased, because pointers to them are handed out. The
 * settings table instead notes the keys that were set or removed.
 */
#include "platform/save_value_table.h"

#include "engine/clock.h"
#include "engine/game_error.h"

#include <algorithm>
#include <cmath>

namespace bm {

namespace {
// Indexed by the enum's number, so the order must follow SaveValueType; the names are also what
// ParseSaveValueType accepts.
constexpr std::string_view kTypeNames[] = {"text", "int32", "int64", "float", "bool", "datetime"};
constexpr std::string_view kSettingTypeNames[] = {"text", "int", "float"};
}  // namespace

std::string_view SaveValueTypeName(SaveValueType type) {
    return kTypeNames[static_cast<int>(type)];
}

// Matches the exact lower-case name and turns its position into the enum value: "int64" is at 2,
// which is Int64. The bound of 6 has to keep step with kTypeNames.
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
    // Without a clock every write is stamped 0, so under Latest a copy with any positive stamp
    // wins over it.
    if (clock_ == nullptr) return 0;
    // Rounded to the nearest millisecond: 12.3456 seconds becomes 12346.
    return static_cast<std::int64_t>(std::llround(clock_->UnixSecondsPrecise() * 1000.0));
}

namespace {
// Builds one sentence from its parts, for example: the save value "coins" is declared as int32 and
// cannot hold a float value.
[[noreturn]] void TypeClash(std::string_view key, std::string_view held, SaveValueType heldType,
                            std::string_view clause, SaveValueType wantedType, std::string_view tail = "") {
    throw GameError("SaveStoreException: the save value \"" + std::string(key) + "\" is " + std::string(held) +
                    std::string(SaveValueTypeName(heldType)) + std::string(clause) +
                    std::string(SaveValueTypeName(wantedType)) + std::string(tail));
}
}  // namespace

const SaveSlot* SaveValueTable::Find(std::string_view key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : found->second;
}

SaveSlot* SaveValueTable::Find(std::string_view key) {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? nullptr : found->second;
}

// Returns the key's slot, adding an empty one when there is none. A new slot has its key but is
// not present until a value is put in.
SaveSlot& SaveValueTable::SlotFor(std::string_view key) {
    if (SaveSlot* slot = Find(key)) return *slot;
    const auto added = slots_.emplace(std::string(key), SaveSlot{}).first;
    SaveSlot& slot = added->second;
    slot.stored.key = added->first;
    // The view must refer to the key held in slots_, which lasts as long as the slot; the caller's
    // text may be gone after the call.
    byKey_.emplace(std::string_view(added->first), &slot);
    return slot;
}

void SaveValueTable::MarkChanged(SaveSlot& slot) {
    // The flag keeps a slot from being queued twice, so it has to be reset whenever changed_ is
    // emptied.
    if (slot.changed) return;
    slot.changed = true;
    changed_.push_back(&slot);
}

SaveSlot* SaveValueTable::DeclareSlot(std::string_view key, SaveValueType type, ConflictPolicy policy) {
    if (SaveSlot* found = Find(key)) {
        SaveSlot& slot = *found;
        if (slot.declaredType && *slot.declaredType != type) {
            TypeClash(key, "declared as ", *slot.declaredType, " and cannot be declared as ", type);
        }
        if (slot.present) {
            // Both type checks come before any change, so a refused declaration leaves the slot as
            // it was.
            if (slot.stored.type != type) TypeClash(key, "stored as ", slot.stored.type, " but declared as ", type);
            if (slot.stored.policy != policy) {
                slot.stored.policy = policy;
                // A new policy is queued for saving, but writtenAtMs stays: declaring a key does
                // not count as a newer write of its value.
                MarkChanged(slot);
            }
        }
        slot.declaredType = type;
        return &slot;
    }
    SaveSlot& slot = SlotFor(key);
    // Only the type is noted for a key without a value; the policy arrives with the first write.
    slot.declaredType = type;
    return &slot;
}

std::optional<StoredValue> SaveValueTable::Read(std::string_view key) const {
    const SaveSlot* slot = Find(key);
    if (slot == nullptr || !slot->present) return std::nullopt;
    return slot->stored;
}

void SaveValueTable::Write(std::string_view key, ConflictPolicy policy, SaveValueData value) {
    const SaveValueType type = TypeOf(value);
    SaveSlot* slot = Find(key);
    if (slot != nullptr) {
        // A declared type rules over the stored one. An undeclared key is held to the type of its
        // present value, and one with neither takes any type.
        if (slot->declaredType) {
            if (*slot->declaredType != type) {
                TypeClash(key, "declared as ", *slot->declaredType, " and cannot hold a ", type, " value");
            }
        } else if (slot->present && slot->stored.type != type) {
            TypeClash(key, "stored as ", slot->stored.type, " and cannot hold a ", type, " value");
        }
    } else {
        slot = &SlotFor(key);
    }
    slot->stored.value = std::move(value);
    Commit(*slot, policy);
}

void SaveValueTable::Commit(SaveSlot& slot, ConflictPolicy policy) {
    // Taken from the variant itself, so the type agrees with the value even when a handle has put
    // it straight into the slot.
    slot.stored.type = TypeOf(slot.stored.value);
    slot.stored.policy = policy;
    slot.present = true;
    // Every write counts as the latest, even of an unchanged value: another device's older
    // write must not win over it.
    slot.writtenAtMs = NowMs();
    MarkChanged(slot);
}

std::vector<StoredValue> SaveValueTable::All() const {
    std::vector<StoredValue> all;
    all.reserve(slots_.size());
    for (const auto& [key, slot] : slots_) {
        if (slot.present) all.push_back(slot.stored);
    }
    return all;
}

// Keeps each slot, its key and its declaredType, so handles stay valid and then read their
// defaults.
void SaveValueTable::EmptySlots() {
    for (auto& [key, slot] : slots_) {
        slot.present = false;
        slot.changed = false;
        slot.writtenAtMs = 0;
        slot.stored.value.emplace<std::string>();  // lets go of a long text at once
    }
    changed_.clear();
}

// Loads a copy as the new starting point: entries keep their own write times and none is queued as
// changed. Keys missing from it stay absent, and if a key comes twice the last entry wins.
void SaveValueTable::Replace(std::vector<SaveEntry> entries) {
    EmptySlots();
    for (SaveEntry& entry : entries) {
        SaveSlot& slot = SlotFor(entry.stored.key);
        slot.stored.type = entry.stored.type;
        slot.stored.policy = entry.stored.policy;
        slot.stored.value = std::move(entry.stored.value);
        slot.writtenAtMs = entry.writtenAtMs;
        slot.present = true;
    }
}

std::vector<SaveEntry> SaveValueTable::Entries() const {
    std::vector<SaveEntry> all;
    all.reserve(slots_.size());
    for (const auto& [key, slot] : slots_) {
        if (slot.present) all.push_back(SaveEntry{slot.stored, slot.writtenAtMs});
    }
    return all;
}

// Copies the pending writes and leaves them queued, so a save that fails can ask again;
// ClearChanged ends the round.
std::vector<SaveEntry> SaveValueTable::Changed() const {
    std::vector<const SaveSlot*> slots;
    slots.reserve(changed_.size());
    for (const SaveSlot* slot : changed_) {
        if (slot->present) slots.push_back(slot);
    }
    // changed_ is in the order of the first change, so sorting makes the result depend on the keys
    // alone.
    std::sort(slots.begin(), slots.end(),
              [](const SaveSlot* a, const SaveSlot* b) { return a->stored.key < b->stored.key; });
    std::vector<SaveEntry> changed;
    changed.reserve(slots.size());
    for (const SaveSlot* slot : slots) changed.push_back(SaveEntry{slot->stored, slot->writtenAtMs});
    return changed;
}

// Queues a present value again without touching its write time; an unknown or empty key is
// ignored.
void SaveValueTable::MarkChanged(std::string_view key) {
    SaveSlot* slot = Find(key);
    if (slot != nullptr && slot->present) MarkChanged(*slot);
}

void SaveValueTable::ClearChanged() {
    // Goes through the queued slots only, so the cost follows the number of changes and not the
    // size of the table.
    for (SaveSlot* slot : changed_) slot->changed = false;
    changed_.clear();
}

void SaveValueTable::Clear() {
    EmptySlots();
}

// ---------------------------------------------------------------------------------------------

std::optional<StoredSetting> SettingsTable::Find(const std::string& key) const {
    const auto found = settings_.find(key);
    if (found == settings_.end()) return std::nullopt;
    return found->second;
}

std::string SettingsTable::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = settings_.find(key);
    // Nothing is converted: a setting stored as Int reads as the default here, just like a missing
    // key.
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

// The type must name the alternative held in value, because the getters test the type and then
// call std::get, which throws on a mismatch.
void SettingsTable::Set(const std::string& key, SettingType type,
                        std::variant<std::string, std::int32_t, float> value) {
    StoredSetting& setting = settings_[key];
    setting.key = key;
    setting.type = type;
    setting.value = std::move(value);
    changed_.insert(key);
    // A key is pending either as changed or as deleted, not both. Setting a key after deleting it
    // therefore cancels the deletion.
    deleted_.erase(key);
}

void SettingsTable::Delete(const std::string& key) {
    // Removing an unknown key records nothing, and a deletion already pending for it stays.
    if (settings_.erase(key) == 0) return;
    changed_.erase(key);
    deleted_.insert(key);
}

void SettingsTable::DeleteAll() {
    // The keys must be noted before the map is cleared; deletions already pending are kept beside
    // them.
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
        // Copied first because the setting is moved into the map whole, and both the map's key and
        // setting.key must stay filled.
        std::string key = setting.key;
        settings_.insert_or_assign(std::move(key), std::move(setting));
    }
}

// Gives the current value of each changed key, so several writes to one key yield a single entry.
// The pending keys are left in place.
std::vector<StoredSetting> SettingsTable::Changed() const {
    std::vector<StoredSetting> changed;
    for (const std::string& key : changed_) {
        const auto found = settings_.find(key);
        if (found != settings_.end()) changed.push_back(found->second);
    }
    return changed;
}

}  // namespace bm
