/*
 * Converts saved values and settings to JSON text and back, in two kinds of document: an export
 * with values and settings but no write times, and a cloud copy with values and their write times.
 * Writing assembles the text by hand, one line per entry and sorted by key. Reading builds a JSON
 * tree with a strict parser, checks the format tag and the top-level parts, then turns each entry
 * into a typed record. The first problem found throws a GameError that starts with the prefix of
 * that document kind, so a caller never receives a partly read document. The two directions share
 * one notation, so a change to what is written needs the matching change in the entry readers.
 */
#include "platform/save_document.h"

#include "engine/game_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace bm {

namespace {

using Json = nlohmann::json;

// Counts open objects and arrays together: the sixteenth nested container is accepted and the
// seventeenth refused. The documents written here need only three levels: the root, a section and
// an entry.
constexpr std::size_t kMaxDepth = 16;
// 18 hours is 64800 seconds; the reader accepts offsets from -64800 to 64800, both ends included.
constexpr std::int64_t kMaxUtcOffsetSeconds = std::int64_t{18} * 3600;

// Builds a JSON tree like nlohmann's own parser, but refuses repeated keys and keeps each
// fractional number as the nearest 32-bit float (read from its text, so a float written in
// its shortest form comes back bit for bit).
class StrictTreeBuilder {
public:
    explicit StrictTreeBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool value) { return Put(value) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return Put(value) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value) != nullptr; }
    // Parsing the text straight to float rounds once; going through the double could round twice
    // and end on a neighbouring float. A number such as 1e39 has no float, so its double is stored
    // and EntryReader::Float refuses it later, with the entry's name in the message. Whole numbers
    // too large for 64 bits also arrive here, and so reach Integer as fractional numbers, which it
    // refuses.
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        float nearest = 0.0f;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), nearest);
        // Out of float range: keep the wide value so validation can name it.
        return Put(result.ec == std::errc() ? static_cast<double>(nearest) : value) != nullptr;
    }
    bool string(Json::string_t& value) { return Put(std::move(value)) != nullptr; }
    bool binary(Json::binary_t& /*value*/) { return false; }
    bool start_object(std::size_t /*size*/) { return Open(Json::object()); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t /*size*/) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    // The parser hands over names already unescaped, so two spellings of the same key count as a
    // repeat. The check covers only the innermost open object, which lets different entries each
    // have their own "type". The name waits in key_ until Put stores the value that follows it.
    bool key(Json::string_t& name) {
        if (stack_.back()->contains(name)) {
            error_ = "the key " + QuoteForMessage(name) + " appears twice";
            return false;
        }
        key_ = std::move(name);
        return true;
    }
    // Called only for errors the parser itself finds. When key or Open returns false the parse
    // simply stops, so the message they left in error_ survives.
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, ...": the words only.
        const std::string_view what = error.what();
        // Without the expected bracketed tag, close is npos and the whole message is used.
        const std::size_t close = what.starts_with("[json.exception.") ? what.find("] ") : std::string_view::npos;
        // The library quotes the last token read, which may be the whole input: cut and escaped.
        error_ = EscapeForMessage(close == std::string_view::npos ? what : what.substr(close + 2), 160);
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    // Stores a value where the parse currently stands: as the root, under key_ in an open object,
    // or at the end of an open array. The result is never null, which is why the callers'
    // comparisons with nullptr let the parse go on. The returned address is what Open needs to
    // descend into a new container.
    Json* Put(Json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_object()) {
            Json& slot = top[key_];
            slot = std::move(value);
            return &slot;
        }
        top.push_back(std::move(value));
        return &top.back();
    }
    // The container is put into its parent first and then filled in place through the pointer on
    // the stack. That pointer stays valid because a parent gains no further members until its
    // child is closed. A nested object may overwrite key_ freely, since Put has already used the
    // outer name.
    bool Open(Json container) {
        if (stack_.size() >= kMaxDepth) {
            error_ = "values nested too deeply";
            return false;
        }
        stack_.push_back(Put(std::move(container)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> stack_;
    std::string key_;
    std::string error_;
};

// The builder fills root by reference, so root must be declared first and outlive it. Text left
// over after the JSON value also makes sax_parse fail, so a document with something appended is
// refused.
Json ParseStrict(std::string_view text, const std::string& errorPrefix) {
    Json root;
    StrictTreeBuilder builder(root);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) throw GameError(errorPrefix + "not a valid document: " + builder.Error());
    return root;
}

// --- writing ---------------------------------------------------------------------------------

std::string QuotedText(const std::string& text, const std::string& key) {
    // The library escapes quotes, backslashes and control characters, so a text containing a line
    // break still takes one line in the document. The strict handler throws on invalid UTF-8
    // instead of substituting characters, which would silently change the saved text.
    try {
        return Json(text).dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception&) {
        throw GameError("SaveStoreException: the text of \"" + key + "\" is not valid UTF-8 and cannot be written");
    }
}

// JSON has no numbers for NaN and the infinities, so they are written as quoted words that
// EntryReader::Float recognises. Other values use the shortest digits that read back to the same
// float: 0.1f gives 0.1, and 5.0f gives 5, which then becomes 5.0. A NaN comes back as the
// standard quiet NaN, without any special bits it had.
std::string FloatText(float value) {
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, result.ptr);
    // A whole float is written as 5.0 so it reads back as a float (and -0.0 keeps its sign).
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Chooses by the type the value actually holds, not by the separate type field, so std::get
// matches the alternative. For a DateTime this yields only the seconds; ValueEntryText adds the
// offset.
std::string ValueText(const StoredValue& value) {
    switch (TypeOf(value.value)) {
        case SaveValueType::Text:
            return QuotedText(std::get<std::string>(value.value), value.key);
        case SaveValueType::Int32:
            return std::to_string(std::get<std::int32_t>(value.value));
        case SaveValueType::Int64:
            return std::to_string(std::get<std::int64_t>(value.value));
        case SaveValueType::Float:
            return FloatText(std::get<float>(value.value));
        case SaveValueType::Bool:
            return std::get<bool>(value.value) ? "true" : "false";
        case SaveValueType::DateTime:
            return std::to_string(std::get<DateTime>(value.value).unixSeconds);
    }
    // The reader refuses null for every value type, so a document containing this could not be
    // read back.
    return "null";
}

// Writes one entry for either kind of document: a null writtenAtMs leaves the time out, as the
// export requires, and a pointer adds it for the cloud copy. The member names must match the lists
// in ReadValueEntry, which refuses names it does not know.
std::string ValueEntryText(const StoredValue& value, const std::int64_t* writtenAtMs) {
    std::string text = QuotedText(value.key, value.key) + ": {\"type\": \"" +
                       std::string(SaveValueTypeName(TypeOf(value.value))) + "\", \"policy\": \"" +
                       std::string(ConflictPolicyName(value.policy)) + "\", \"value\": " + ValueText(value);
    if (const auto* dateTime = std::get_if<DateTime>(&value.value)) {
        text += ", \"utcOffsetSeconds\": " + std::to_string(dateTime->utcOffsetSeconds);
    }
    if (writtenAtMs != nullptr) text += ", \"writtenAtMs\": " + std::to_string(*writtenAtMs);
    return text + "}";
}

std::string SettingEntryText(const StoredSetting& setting) {
    std::string value;
    // Unlike ValueText, this goes by the type field, so the field and the held value must agree;
    // otherwise std::get throws std::bad_variant_access, which is not a GameError.
    switch (setting.type) {
        case SettingType::Text:
            value = QuotedText(std::get<std::string>(setting.value), setting.key);
            break;
        case SettingType::Int:
            value = std::to_string(std::get<std::int32_t>(setting.value));
            break;
        case SettingType::Float:
            value = FloatText(std::get<float>(setting.value));
            break;
    }
    return QuotedText(setting.key, setting.key) + ": {\"type\": \"" + std::string(SettingTypeName(setting.type)) +
           "\", \"value\": " + value + "}";
}

// Commas go before every line but the first, because JSON allows none after the last. An empty
// section becomes a bare pair of braces, which the reader accepts as an object without entries.
// The last flag decides whether a comma follows the section itself.
void AppendSection(std::string& out, const char* name, const std::vector<std::string>& lines, bool last) {
    out += "  \"";
    out += name;
    out += "\": {";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += lines[i];
    }
    out += lines.empty() ? "}" : "\n  }";
    out += last ? "\n" : ",\n";
}

// --- reading ---------------------------------------------------------------------------------

class EntryReader {
public:
    // Keeps only a reference to the entry, so the parsed tree must outlive the reader. Refusing
    // non-objects here lets the other methods look up members without checking again. Fail can
    // already be used at this point because the prefix and place are initialised before the body
    // runs.
    EntryReader(std::string prefix, const std::string& section, const std::string& key, const Json& entry)
        : prefix_(std::move(prefix)), where_(section + " " + QuoteForMessage(key)), entry_(entry) {
        if (!entry.is_object()) Fail("is not an object");
    }

    [[noreturn]] void Fail(const std::string& problem) const { throw GameError(prefix_ + where_ + ": " + problem); }

    // An unknown member is an error rather than ignored, so data this code does not understand is
    // never dropped unnoticed.
    void OnlyMembers(std::initializer_list<const char*> allowed) const {
        for (const auto& [name, value] : entry_.items()) {
            bool known = false;
            for (const char* candidate : allowed) known = known || name == candidate;
            if (!known) Fail("unknown member " + QuoteForMessage(name));
        }
    }
    const Json& Member(const char* name) const {
        const auto found = entry_.find(name);
        if (found == entry_.end()) Fail(std::string("has no \"") + name + "\"");
        return *found;
    }
    std::string Text(const char* name) const {
        const Json& value = Member(name);
        if (!value.is_string()) Fail(std::string("\"") + name + "\" is not a text");
        return value.get<std::string>();
    }
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, hence
    // the two branches. The unsigned one compares before converting, so 9223372036854775808 is
    // refused instead of turning negative. It skips min, so min must not be above zero and max
    // must not be negative; every caller here keeps to that. Fractional notation is refused even
    // for whole amounts: 5.0 is not an integer.
    std::int64_t Integer(const Json& value, std::int64_t min, std::int64_t max, const std::string& what) const {
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) Fail(Misfit(value, what));
            return static_cast<std::int64_t>(value.get<std::uint64_t>());
        }
        if (!value.is_number_integer()) Fail(Misfit(value, what));
        const auto number = value.get<std::int64_t>();
        if (number < min || number > max) Fail(Misfit(value, what));
        return number;
    }
    // The counterpart of FloatText: the three quoted words are matched exactly, and any other text
    // is a misfit. Whole numbers are accepted too, so a hand-written 5 reads as 5.0, though large
    // ones are rounded: 16777217 becomes 16777216.
    float Float(const Json& value) const {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
            if (text == "Infinity") return std::numeric_limits<float>::infinity();
            if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
            Fail(Misfit(value, "float"));
        }
        if (value.is_number_integer()) return static_cast<float>(value.get<std::int64_t>());
        if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
        if (!value.is_number_float()) Fail(Misfit(value, "float"));
        // The builder has already rounded numbers within float range, so the final cast does not
        // change them. What the range test catches are the wide values it kept: 1e39 exceeds the
        // largest float, about 3.4e38.
        const double wide = value.get<double>();
        if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) Fail(Misfit(value, "float"));
        return static_cast<float>(wide);
    }
    // Builds the text for Fail, for example: value 1e+39 does not fit type float. The replace
    // handler keeps invalid UTF-8 in the value from throwing a second error that would hide this
    // one.
    static std::string Misfit(const Json& value, const std::string& type) {
        std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        return "value " + EscapeForMessage(shown, 40) + " does not fit type " + type;
    }

private:
    std::string prefix_;
    std::string where_;
    const Json& entry_;
};

// The 32-bit limits are held as 64-bit numbers because Integer compares in 64 bits and its callers
// narrow the result only afterwards.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Reads one value entry of either document. With withTime the member writtenAtMs is required;
// without it the same member is refused as unknown, so entries of the two kinds cannot be mixed.
SaveEntry ReadValueEntry(const std::string& prefix, const std::string& key, const Json& json, bool withTime) {
    EntryReader entry(prefix, "value", key, json);
    const std::string typeName = entry.Text("type");
    const auto type = ParseSaveValueType(typeName);
    if (!type) entry.Fail("unknown type " + QuoteForMessage(typeName));
    const std::string policyName = entry.Text("policy");
    const auto policy = ParseConflictPolicy(policyName);
    if (!policy) entry.Fail("unknown policy " + QuoteForMessage(policyName));
    // The type has to be known before the member check, because only a DateTime may carry
    // utcOffsetSeconds.
    if (*type == SaveValueType::DateTime) {
        if (withTime)
            entry.OnlyMembers({"type", "policy", "value", "utcOffsetSeconds", "writtenAtMs"});
        else
            entry.OnlyMembers({"type", "policy", "value", "utcOffsetSeconds"});
    } else {
        if (withTime)
            entry.OnlyMembers({"type", "policy", "value", "writtenAtMs"});
        else
            entry.OnlyMembers({"type", "policy", "value"});
    }

    SaveEntry result;
    result.stored.key = key;
    result.stored.type = *type;
    result.stored.policy = *policy;
    const Json& value = entry.Member("value");
    switch (*type) {
        case SaveValueType::Text:
            if (!value.is_string()) entry.Fail(EntryReader::Misfit(value, typeName));
            result.stored.value = value.get<std::string>();
            break;
        case SaveValueType::Int32:
            // Integer has already limited the number to 32 bits, so the cast loses nothing:
            // 3000000000 is refused, as it exceeds 2147483647.
            result.stored.value = static_cast<std::int32_t>(entry.Integer(value, kInt32Min, kInt32Max, typeName));
            break;
        case SaveValueType::Int64:
            result.stored.value = entry.Integer(value, kInt64Min, kInt64Max, typeName);
            break;
        case SaveValueType::Float:
            result.stored.value = entry.Float(value);
            break;
        case SaveValueType::Bool:
            if (!value.is_boolean()) entry.Fail(EntryReader::Misfit(value, typeName));
            result.stored.value = value.get<bool>();
            break;
        case SaveValueType::DateTime: {
            DateTime moment;
            moment.unixSeconds = entry.Integer(value, kInt64Min, kInt64Max, typeName);
            // The offset is optional when reading, although the writer always adds it. If it is
            // absent, the field keeps the value a new DateTime starts with.
            if (json.contains("utcOffsetSeconds")) {
                moment.utcOffsetSeconds = static_cast<std::int32_t>(
                    entry.Integer(json.at("utcOffsetSeconds"), -kMaxUtcOffsetSeconds, kMaxUtcOffsetSeconds, "UTC offset in seconds"));
            }
            result.stored.value = moment;
            break;
        }
    }
    if (withTime) {
        // Any 64-bit number is accepted, negative ones included; whether the time is plausible is
        // not judged here.
        result.writtenAtMs = entry.Integer(entry.Member("writtenAtMs"), kInt64Min, kInt64Max, "int64");
    }
    return result;
}

// Settings have neither a conflict policy nor a write time, so either member makes the entry fail.
// The member check can come first because the allowed names do not depend on the type.
StoredSetting ReadSettingEntry(const std::string& prefix, const std::string& key, const Json& json) {
    EntryReader entry(prefix, "setting", key, json);
    entry.OnlyMembers({"type", "value"});
    const std::string typeName = entry.Text("type");
    const auto type = ParseSettingType(typeName);
    if (!type) entry.Fail("unknown type " + QuoteForMessage(typeName));
    StoredSetting result;
    result.key = key;
    result.type = *type;
    const Json& value = entry.Member("value");
    switch (*type) {
        case SettingType::Text:
            if (!value.is_string()) entry.Fail(EntryReader::Misfit(value, typeName));
            result.value = value.get<std::string>();
            break;
        case SettingType::Int:
            result.value = static_cast<std::int32_t>(entry.Integer(value, kInt32Min, kInt32Max, typeName));
            break;
        case SettingType::Float:
            result.value = entry.Float(value);
            break;
    }
    return result;
}

// Returns a reference into root, so the tree must stay alive while the section is walked. A
// missing section is an error, while an empty one is valid and yields no entries.
const Json& Section(const Json& root, const char* name, const std::string& prefix) {
    const auto found = root.find(name);
    if (found == root.end() || !found->is_object()) {
        throw GameError(prefix + "\"" + name + "\" is missing or not an object");
    }
    return *found;
}

// Runs before any entry is read, so a document with another tag is refused for its tag and not for
// some detail inside. It rejects extra top-level parts but does not notice absent ones; Section
// does that.
void CheckFormat(const Json& root, std::string_view format, const std::string& prefix,
                 std::initializer_list<const char*> sections) {
    if (!root.is_object()) throw GameError(prefix + "the document is not a JSON object");
    const auto found = root.find("format");
    if (found == root.end() || !found->is_string() || found->get<std::string>() != format) {
        throw GameError(prefix + "the format tag is not \"" + std::string(format) + "\"");
    }
    for (const auto& [name, value] : root.items()) {
        bool known = name == "format";
        for (const char* section : sections) known = known || name == section;
        if (!known) throw GameError(prefix + "unknown part " + QuoteForMessage(name));
    }
}

}  // namespace

// Sorts pointers, so the caller's lists are neither copied nor reordered, and the same contents
// give the same text in whatever order they arrive. Keys must be unique within each list: a
// repeated one would be written twice, and ParseExportDocument would then refuse the document.
std::string WriteExportDocument(const std::vector<StoredValue>& values, const std::vector<StoredSetting>& settings) {
    std::vector<const StoredValue*> sortedValues;
    sortedValues.reserve(values.size());
    for (const StoredValue& value : values) sortedValues.push_back(&value);
    std::sort(sortedValues.begin(), sortedValues.end(), [](auto* a, auto* b) { return a->key < b->key; });
    std::vector<const StoredSetting*> sortedSettings;
    sortedSettings.reserve(settings.size());
    for (const StoredSetting& setting : settings) sortedSettings.push_back(&setting);
    std::sort(sortedSettings.begin(), sortedSettings.end(), [](auto* a, auto* b) { return a->key < b->key; });

    std::vector<std::string> valueLines;
    valueLines.reserve(values.size());
    for (const StoredValue* value : sortedValues) valueLines.push_back(ValueEntryText(*value, nullptr));
    std::vector<std::string> settingLines;
    settingLines.reserve(settings.size());
    for (const StoredSetting* setting : sortedSettings) settingLines.push_back(SettingEntryText(*setting));

    std::string out = "{\n  \"format\": \"" + std::string(kSaveExportFormat) + "\",\n";
    AppendSection(out, "values", valueLines, false);
    AppendSection(out, "settings", settingLines, true);
    out += "}\n";
    return out;
}

SaveDocument ParseExportDocument(std::string_view text) {
    const std::string prefix = "SaveImportException: ";
    const Json root = ParseStrict(text, prefix);
    CheckFormat(root, kSaveExportFormat, prefix, {"values", "settings"});
    SaveDocument document;
    // The tree keeps object members sorted by key, so entries come out in key order even if the
    // text lists them differently.
    for (const auto& [key, entry] : Section(root, "values", prefix).items()) {
        document.values.push_back(ReadValueEntry(prefix, key, entry, false));
    }
    for (const auto& [key, entry] : Section(root, "settings", prefix).items()) {
        document.settings.push_back(ReadSettingEntry(prefix, key, entry));
    }
    return document;
}

// Settings are not part of the cloud copy, so "values" is the only section and is written as the
// last one. As in the export, each key may occur only once, or the result cannot be read back.
std::string WriteCloudDocument(const std::vector<SaveEntry>& values) {
    std::vector<const SaveEntry*> sorted;
    sorted.reserve(values.size());
    for (const SaveEntry& value : values) sorted.push_back(&value);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->stored.key < b->stored.key; });
    std::vector<std::string> lines;
    lines.reserve(values.size());
    for (const SaveEntry* value : sorted) lines.push_back(ValueEntryText(value->stored, &value->writtenAtMs));
    std::string out = "{\n  \"format\": \"" + std::string(kCloudCopyFormat) + "\",\n";
    AppendSection(out, "values", lines, true);
    out += "}\n";
    return out;
}

// Follows the same steps as ParseExportDocument, but demands a write time in each entry and
// refuses a "settings" part. One bad entry makes the whole copy unusable, so the caller gets an
// exception and never a shortened list.
std::vector<SaveEntry> ParseCloudDocument(std::string_view text) {
    const std::string prefix = "SaveStoreException: the cloud copy is unusable: ";
    const Json root = ParseStrict(text, prefix);
    CheckFormat(root, kCloudCopyFormat, prefix, {"values"});
    std::vector<SaveEntry> values;
    for (const auto& [key, entry] : Section(root, "values", prefix).items()) {
        values.push_back(ReadValueEntry(prefix, key, entry, true));
    }
    return values;
}

}  // namespace bm
