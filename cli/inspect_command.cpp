/*
 * Renders a save's stored values and settings as one JSON document and lists what is wrong with
 * them. RunSaveInspect reads a snapshot and hands it to InspectDocument, which calls the section
 * writers in a fixed order, all adding to the same text. Record sections look up their key, decode
 * the text and fall back to null or an empty list when that fails, so one damaged record does not
 * hide the others. Problems gather in a vector that is printed as the last section and also
 * decides the exit code.
 */
#include "cli/inspect_command.h"

#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "economy/string_extensions.h"
#include "features/airplane_properties.h"
#include "engine/game_error.h"
#include "engine/clock.h"
#include "platform/game_services.h"
#include "platform/memory_save_store.h"
#include "platform/paths.h"
#include "platform/save_database.h"
#include "platform/save_snapshot.h"
#include "saving/camera_properties.h"
#include "saving/city_properties.h"
#include "saving/record_codec.h"
#include "saving/record_codec_json.h"
#include "saving/save_keys.h"
#include "saving/save_load_manager.h"
#include "saving/save_value_rules.h"
#include "saving/settings_properties.h"
#include "services/rating.h"
#include "cityview/traffic/vehicle_traffic_properties.h"
#include "cityview/plot_properties.h"
#include "cityview/desktop_settings.h"
#include "cityview/window_placement.h"
#include "platform/memory_save_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <string_view>
#include <tuple>

namespace bm::cli {

namespace {

using record_json::JsonOut;

// The first match wins if a key occurs twice. The pointer leads into values, so it holds only
// while that vector stays unchanged.
const StoredValue* FindValue(const std::vector<StoredValue>& values, std::string_view key) {
    for (const StoredValue& value : values) {
        if (value.key == key) return &value;
    }
    return nullptr;
}

// The text of a record key, or none (with a problem) when the key holds another type.
std::optional<std::string> RecordText(const std::vector<StoredValue>& values, std::string_view key,
                                      std::vector<std::string>& problems) {
    const StoredValue* value = FindValue(values, key);
    // A missing key is no problem: it gives an empty text, which the decoders receive as nothing
    // stored. Only a value of another type gives no text at all.
    if (value == nullptr) return std::string();
    if (const auto* text = std::get_if<std::string>(&value->value)) {
        std::optional<std::string> decoded;
        // This check only reports. The text is returned either way, and the decoder decides what
        // becomes of it.
        if (!text->empty() && !StringExtensions::TryParseBase64(*text, decoded)) {
            problems.push_back(std::string(key) + ": not valid Base64, read as nothing stored");
        }
        return *text;
    }
    problems.push_back(std::string(key) + ": stored as " + std::string(SaveValueTypeName(value->type)) + ", not text");
    return std::nullopt;
}

// Adds exactly one JSON value whatever happens, because the caller has already written the key and
// colon. ToJson returns the finished text before Raw adds it, so an exception from decoding or
// from ToJson leaves no half-written object in front of the "null".
template <class R>
void WriteRecord(JsonOut& out, const std::vector<StoredValue>& values, std::string_view key,
                 std::vector<std::string>& problems) {
    const std::optional<std::string> text = RecordText(values, key, problems);
    try {
        const std::optional<R> record = text ? DecodeRecord<R>(*text) : std::nullopt;
        out.Raw(record ? ToJson(*record) : std::string("null"));
    } catch (const std::exception& error) {
        problems.push_back(std::string(key) + ": " + error.what());
        out.Raw("null");
    }
}

// Shows a list as an array, one record a line. When DecodeList throws, the assignment has not
// happened and records is still empty, so the section becomes "[]" and a problem is noted; records
// decoded before the failure are not shown.
template <class R>
void WriteList(JsonOut& out, const std::vector<StoredValue>& values, std::string_view key,
               std::vector<std::string>& problems) {
    const std::optional<std::string> text = RecordText(values, key, problems);
    std::vector<R> records;
    try {
        if (text) records = DecodeList<R>(*text);
    } catch (const std::exception& error) {
        problems.push_back(std::string(key) + ": " + error.what());
    }
    out.Raw('[');
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.Raw(i == 0 ? "\n    " : ",\n    ");
        out.Raw(ToJson(records[i]));
    }
    out.Raw(records.empty() ? "]" : "\n  ]");
}

// The stock table has no record kind here: each piece is shown as the JSON it holds.
void WriteStockPieces(JsonOut& out, const std::vector<StoredValue>& values, std::vector<std::string>& problems) {
    const std::optional<std::string> text = RecordText(values, kStockDataKey, problems);
    std::string decoded;
    std::vector<std::string> pieces;
    if (text && StringExtensions::TryDecodeBase64Into(*text, decoded)) {
        std::size_t start = 0;
        // For two pieces the first round cuts from 0 to the separator and moves start behind it.
        // The second finds no separator, takes the rest, and start then passes the size, which
        // ends the loop. Empty pieces, such as the one after a trailing separator, fail the end >
        // start test and are dropped.
        while (start <= decoded.size()) {
            std::size_t end = decoded.find(record_codec_detail::kListSeparator, start);
            if (end == std::string::npos) end = decoded.size();
            if (end > start) pieces.push_back(decoded.substr(start, end - start));
            start = end + record_codec_detail::kListSeparator.size();
        }
    }
    out.Raw('[');
    // A flag instead of the loop's position, since a skipped piece at the front must not leave a
    // comma behind.
    bool first = true;
    for (const std::string& piece : pieces) {
        // Pieces are copied into the document as they are, so one that is not valid JSON would
        // spoil the whole output. It is left out and reported instead.
        if (!nlohmann::json::accept(piece)) {
            problems.push_back(std::string(kStockDataKey) + ": a stock is not JSON");
            continue;
        }
        out.Raw(first ? "\n    " : ",\n    ");
        first = false;
        out.Raw(piece);
    }
    out.Raw(first ? "]" : "\n  ]");
}

void WriteDateTime(JsonOut& out, const DateTime& moment) {
    out.Raw('{');
    out.Key("unixSeconds", true);
    out.Int(moment.unixSeconds);
    out.Key("utcOffsetSeconds", false);
    out.Int(moment.utcOffsetSeconds);
    out.Raw('}');
}

// Picks the JSON form by the type held. Booleans need their own branch, or true would come out as
// 1. The last branch takes the remaining types and widens them to 64 bits, so a new kind of value
// must either convert to a whole number or get a branch of its own.
void WriteTypedValue(JsonOut& out, const SaveValueData& value) {
    std::visit(
        [&out](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                out.String(held);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.Bool(held);
            } else if constexpr (std::is_same_v<T, float>) {
                out.Float(held);
            } else if constexpr (std::is_same_v<T, DateTime>) {
                WriteDateTime(out, held);
            } else {
                out.Int(static_cast<std::int64_t>(held));
            }
        },
        value);
}

// The rewards as the game reads them: the tickets (a stored count below 0 spins nothing and
// shows as 0), the two lasting wheel prizes and the owned mansion improvements by id.
void WriteRewards(JsonOut& out, const std::vector<StoredValue>& values) {
    const StoredValue* tickets = FindValue(values, kWheelTicketsKey);
    // Stays 0 when the key is missing or does not hold a 32-bit whole number.
    std::int64_t stored = 0;
    if (tickets != nullptr) {
        if (const auto* count = std::get_if<std::int32_t>(&tickets->value)) stored = *count;
    }
    // A value that is not a float counts like a missing one and takes the fallback, with no
    // problem noted here.
    const auto floatOr = [&values](std::string_view key, float fallback) {
        const StoredValue* value = FindValue(values, key);
        if (value == nullptr) return fallback;
        const auto* held = std::get_if<float>(&value->value);
        return held != nullptr ? *held : fallback;
    };
    out.Raw("{\"wheelTickets\":");
    out.Int(stored < 0 ? 0 : stored);
    out.Raw(",\"buildingCostsReduction\":");
    out.Float(floatOr(kBuildingCostsReductionKey, 0.0f));
    out.Raw(",\"earningsMultiplier\":");
    // The fallback is 1, the factor that changes nothing, where the reduction above falls back to
    // 0.
    out.Float(floatOr(kEarningsMultiplierKey, 1.0f));
    out.Raw(",\"mansionImprovements\":[");
    bool first = true;
    for (const StoredValue& value : values) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix. What follows the prefix is the id. Entries stored as false, or as another
        // type, are not listed.
        if (value.key.rfind(kMansionImprovementKeyPrefix, 0) != 0) continue;
        const auto* owned = std::get_if<bool>(&value.value);
        if (owned == nullptr || !*owned) continue;
        if (!first) out.Raw(',');
        first = false;
        out.String(value.key.substr(kMansionImprovementKeyPrefix.size()));
    }
    out.Raw("]}");
}

// A list of the online-services section, one object a line: a text and two whole numbers under
// the three names, taken from each item by fields.
template <class Items, class Fields>
void WriteServicesList(JsonOut& out, const Items& items, const std::array<std::string_view, 3>& names,
                       const Fields& fields) {
    out.Raw('[');
    bool first = true;
    for (const auto& item : items) {
        out.Raw(first ? "\n      " : ",\n      ");
        first = false;
        const auto [text, one, two] = fields(item);
        // The names are written without escaping, so they must be plain words free of quotes and
        // backslashes. The text from the item goes through String, which makes a JSON string of
        // it.
        out.Raw("{\"");
        out.Raw(names[0]);
        out.Raw("\":");
        out.String(text);
        out.Raw(",\"");
        out.Raw(names[1]);
        out.Raw("\":");
        out.Int(one);
        out.Raw(",\"");
        out.Raw(names[2]);
        out.Raw("\":");
        out.Int(two);
        out.Raw('}');
    }
    out.Raw(first ? "]" : "\n    ]");
}

// What the online services keep: the player's user id (from the city record), the game-services
// platform's achievements and best scores, and the rating prompt's two settings, decoded.
void WriteOnlineServices(JsonOut& out, const std::vector<StoredValue>& values,
                         const std::vector<StoredSetting>& settings) {
    std::optional<CityProperties> city;
    try {
        std::vector<std::string> ignored;  // the city section reports its own problems
        if (const auto text = RecordText(values, kCityPropertiesKey, ignored)) city = DecodeRecord<CityProperties>(*text);
    } catch (const std::exception&) {
        city.reset();
    }
    // The settings are copied into a store in memory so that the game-services class can read them
    // through its usual interface. Text and whole numbers are carried over, floats are not.
    MemorySettingsStore store;
    for (const StoredSetting& setting : settings) {
        if (const auto* text = std::get_if<std::string>(&setting.value)) store.SetString(setting.key, *text);
        if (const auto* number = std::get_if<std::int32_t>(&setting.value)) store.SetInt(setting.key, *number);
    }
    const ManualClock noClock;
    const LocalGameServices gameServices(store, noClock);
    out.Raw("{\n    \"userId\":");
    // A city that is missing or cannot be decoded gives null, which stays distinct from a stored
    // but empty id.
    if (city) {
        out.String(city->userId);
    } else {
        out.Raw("null");
    }
    out.Raw(",\n    \"achievements\":");
    WriteServicesList(out, gameServices.Achievements(), {"id", "unlockedAt", "revealedAt"},
                      [](const AchievementState& achievement) {
                          // The tuple holds a view of the id, not a copy. It points into the item,
                          // which stays alive until its line is written.
                          return std::tuple<std::string_view, std::int64_t, std::int64_t>{
                              achievement.id, achievement.unlockedAt, achievement.revealedAt};
                      });
    out.Raw(",\n    \"bestScores\":");
    WriteServicesList(out, gameServices.BestScores(), {"leaderboard", "score", "postedAt"}, [](const BestScore& best) {
        return std::tuple<std::string_view, std::int64_t, std::int64_t>{best.leaderboard, best.score, best.postedAt};
    });
    out.Raw(",\n    \"rating\":{\"reviewed\":");
    // Both rating settings have fallbacks, so their keys appear in the document even when nothing
    // was stored.
    out.String(store.GetString(services::kReviewedKey, services::kReviewedFalse));
    out.Raw(",\"lastTimeRequestedReview\":");
    out.String(store.GetString(services::kLastTimeRequestedReviewKey, ""));
    out.Raw("}\n  }");
}

// Names the keys that have a section of their own, to keep their encoded text out of "values". A
// record key that gains a section must be added here or it shows up twice. The reward keys are not
// among them, so they appear in "values" as well as under "rewards".
bool IsRecordKey(std::string_view key) {
    return key == kCityPropertiesKey || key == kSettingsPropertiesKey || key == kBuildingPropertiesKey ||
           key == kCompanyPropertiesKey || key == kAirplanePropertiesKey || key == kPlotPropertiesKey ||
           key == kStockDataKey;
}

// Shows each setting under its key, in stored order. The key and colon are written first, so each
// branch has to add exactly one value before it continues. Three settings are unpacked when they
// hold text; if that fails, the raw text is shown and a problem is noted, so the content is not
// lost.
void WriteStoredSettings(JsonOut& out, const std::vector<StoredSetting>& settings, std::vector<std::string>& problems) {
    out.Raw('{');
    bool first = true;
    for (const StoredSetting& setting : settings) {
        out.Raw(first ? "\n    " : ",\n    ");
        out.String(setting.key);
        out.Raw(':');
        first = false;
        const auto* text = std::get_if<std::string>(&setting.value);
        if (text != nullptr && setting.key == kCameraPropertiesSetting) {
            try {
                const std::optional<CameraProperties> camera = DecodeRecord<CameraProperties>(*text);
                out.Raw(camera ? ToJson(*camera) : std::string("null"));
            } catch (const std::exception& error) {
                problems.push_back(std::string(kCameraPropertiesSetting) + ": " + PlainMessage(error));
                out.String(*text);
            }
            continue;
        }
        if (text != nullptr && setting.key == LocalGameServices::kStoreKey) {
            // The platform's memory is JSON text: shown as the object it holds.
            const nlohmann::json stored = nlohmann::json::parse(*text, nullptr, false);
            // With exceptions turned off, a failed parse gives a discarded value, which is not an
            // object; valid JSON of another kind, such as an array, is refused too. The object is
            // written out afresh with its keys sorted, so spacing and order can differ from the
            // stored text.
            if (stored.is_object()) {
                out.Raw(stored.dump());
            } else {
                problems.push_back(std::string(LocalGameServices::kStoreKey) + ": not a JSON object");
                out.String(*text);
            }
            continue;
        }
        if (text != nullptr && setting.key == kVehicleTrafficPropertiesSetting) {
            // The cars on the street, as records.
            try {
                const auto cars = DecodeList<VehicleTrafficProperties>(*text);
                std::string list = "[";
                // The size tells whether a comma is due: it is 1 while only "[" is there and
                // larger after the first car. The list is built apart from out, so an exception
                // halfway leaves nothing behind and the raw text can still take its place.
                for (const VehicleTrafficProperties& car : cars) list += (list.size() > 1 ? "," : "") + ToJson(car);
                out.Raw(list + "]");
            } catch (const std::exception& error) {
                problems.push_back(std::string(kVehicleTrafficPropertiesSetting) + ": " + error.what());
                out.String(*text);
            }
            continue;
        }
        // Also reached by the three special keys when they hold a number instead of text.
        std::visit(
            [&out](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    out.String(held);
                } else if constexpr (std::is_same_v<T, float>) {
                    out.Float(held);
                } else {
                    out.Int(held);
                }
            },
            setting.value);
    }
    out.Raw(first ? "}" : "\n  }");
}

// The device-local switches as the next launch takes them (defaults for missing keys, stored
// values out of range clamped), beside the raw stored settings.
void WriteDesktopSettings(JsonOut& out, const std::vector<StoredSetting>& settings) {
    // Here floats are copied too, so the settings reader sees each stored setting with its type.
    MemorySettingsStore store;
    for (const StoredSetting& setting : settings) {
        std::visit(
            [&](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    store.SetString(setting.key, held);
                } else if constexpr (std::is_same_v<T, float>) {
                    store.SetFloat(setting.key, held);
                } else {
                    store.SetInt(setting.key, held);
                }
            },
            setting.value);
    }
    // Indexed by the notation's enum value, so the order must follow the enum. The lookup itself
    // has no range check and relies on Read delivering a value from 0 to 2.
    constexpr std::array<std::string_view, 3> kNotations{"Default", "Short", "Scientific"};
    const DesktopSettingsValues values = DesktopSettings::Read(store);
    out.Raw("{\n    ");
    // The commas and line breaks are written by hand between members. Each Key is therefore told
    // that it is the first, or it would add a second comma.
    out.Key("interfaceScalePercent", true);
    out.Int(values.interfaceScalePercent);
    out.Raw(",\n    ");
    out.Key("fullscreen", true);
    out.Bool(values.fullscreen);
    out.Raw(",\n    ");
    out.Key("maximised", true);
    // Read from the window placement setting instead of values; any number other than 0 counts as
    // true.
    out.Bool(GetPlacementSetting(store, kWindowMaximisedKey) != 0);
    out.Raw(",\n    ");
    out.Key("vsync", true);
    out.Bool(values.vsync);
    out.Raw(",\n    ");
    out.Key("frameCap", true);
    out.Int(values.frameCap);
    out.Raw(",\n    ");
    out.Key("lowPowerWhenUnfocused", true);
    out.Bool(values.lowPowerWhenUnfocused);
    out.Raw(",\n    ");
    out.Key("numberNotation", true);
    out.String(kNotations[static_cast<std::size_t>(values.numberNotation)]);
    out.Raw(",\n    ");
    out.Key("qualityLevel", true);
    out.String("GraphicsLevel" + std::to_string(values.qualityLevel));
    out.Raw("\n  }");
}

}  // namespace

// Entries already in problems are kept and printed with the new ones. On return the vector holds
// the same list as the document's last section, which is how the caller learns whether anything
// was wrong.
std::string InspectDocument(const std::vector<StoredValue>& values, const std::vector<StoredSetting>& settings,
                            std::vector<std::string>& problems) {
    // The values' problems come from the rules the import applies; the writers below only
    // need to know what they cannot show.
    for (const SaveValueProblem& problem : CheckSaveValues(values)) problems.push_back(problem.key + ": " + problem.reason);
    // Takes the reports of the record writers and is then dropped. Kept apart from problems, it
    // prevents a fault that the import rules have already named from being listed twice.
    std::vector<std::string> shownAsNull;
    std::string json;
    JsonOut out(json);
    out.Raw("{\n  \"city\":");
    WriteRecord<CityProperties>(out, values, kCityPropertiesKey, shownAsNull);
    out.Raw(",\n  \"settings\":");
    WriteRecord<SettingsProperties>(out, values, kSettingsPropertiesKey, shownAsNull);
    out.Raw(",\n  \"buildings\":");
    WriteList<BuildingProperties>(out, values, kBuildingPropertiesKey, shownAsNull);
    out.Raw(",\n  \"companies\":");
    WriteList<CompanyProperties>(out, values, kCompanyPropertiesKey, shownAsNull);
    out.Raw(",\n  \"airplanes\":");
    WriteList<AirplaneProperties>(out, values, kAirplanePropertiesKey, shownAsNull);
    out.Raw(",\n  \"plots\":");
    WriteRecord<PlotProperties>(out, values, kPlotPropertiesKey, shownAsNull);
    out.Raw(",\n  \"stocks\":");
    WriteStockPieces(out, values, shownAsNull);
    out.Raw(",\n  \"rewards\":");
    WriteRewards(out, values);
    out.Raw(",\n  \"onlineServices\":");
    WriteOnlineServices(out, values, settings);

    out.Raw(",\n  \"values\":{");
    // Pointers suffice for sorting, as values is neither changed nor released during the call.
    std::vector<const StoredValue*> typed;
    for (const StoredValue& value : values) {
        if (!IsRecordKey(value.key)) typed.push_back(&value);
    }
    // Sorting by key makes the section independent of the order in which the store returned its
    // values.
    std::sort(typed.begin(), typed.end(), [](const StoredValue* a, const StoredValue* b) { return a->key < b->key; });
    bool first = true;
    for (const StoredValue* value : typed) {
        out.Raw(first ? "\n    " : ",\n    ");
        first = false;
        out.String(value->key);
        out.Raw(':');
        WriteTypedValue(out, value->value);
    }
    out.Raw(first ? "}" : "\n  }");

    out.Raw(",\n  \"storedSettings\":");
    // Problems found below still make it into the list that follows.
    std::string settingsJson;
    JsonOut settingsOut(settingsJson);
    // This writer reports straight into problems, because CheckSaveValues was given the values
    // only and knows nothing of the settings.
    WriteStoredSettings(settingsOut, settings, problems);
    out.Raw(settingsJson);
    out.Raw(",\n  \"desktopSettings\":");
    WriteDesktopSettings(out, settings);

    // Must stay behind all writers that add to problems, or their entries would be missing from
    // the list.
    out.Raw(",\n  \"problems\":[");
    for (std::size_t i = 0; i < problems.size(); ++i) {
        out.Raw(i == 0 ? "\n    " : ",\n    ");
        out.String(problems[i]);
    }
    out.Raw(problems.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return json;
}

int RunSaveInspect(const CommonOptions& options) { return RunSaveInspect(options, std::cout, std::cerr); }

int RunSaveInspect(const CommonOptions& options, std::ostream& out, std::ostream& err) {
    try {
        const SaveSnapshot snapshot = ReadSaveSnapshot(DataDirectory(options.dataDir));
        std::vector<std::string> problems;
        // The document is complete before anything is printed, so an exception while building it
        // leaves out empty. A save with problems is still printed in full, and only the exit code
        // changes.
        out << InspectDocument(snapshot.values, snapshot.settings, problems);
        out.flush();
        // Tested after the flush, when a failure to write buffered text has become visible. Such a
        // failure gives 1 even for a save without problems.
        if (!out) return 1;
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        err << "brightmill save inspect: " << PlainMessage(error) << "\n";
        return 1;
    }
}

}  // namespace bm::cli
