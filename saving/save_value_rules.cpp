/*
 * Checks stored values one at a time and gathers what is wrong with each as a key and a reason in
 * words. A value must first hold the type it is marked with, then the type its key calls for;
 * failing either step ends the check of that value. After that, date-times are tested against the
 * stored range, and texts are decoded according to their key, with the names inside put to the
 * name rules. One Checker per value turns findings, including exceptions from decoding, into
 * entries of that value's problem list.
 */
#include "saving/save_value_rules.h"

#include "cityview/plot_properties.h"
#include "economy/building_properties.h"
#include "economy/company_properties.h"
#include "economy/money_manager.h"
#include "economy/string_extensions.h"
#include "engine/clock.h"
#include "engine/game_error.h"
#include "features/airplane_properties.h"
#include "platform/save_value_table.h"
#include "saving/city_properties.h"
#include "saving/name_validation.h"
#include "saving/record_codec.h"
#include "saving/save_keys.h"
#include "saving/settings_properties.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace bm {

namespace {

// The table is searched first, so an exact entry wins over the prefix rules below. Nullopt means
// no type is known for the key, and CheckSaveValue then skips the type comparison instead of
// reporting a problem.
std::optional<SaveValueType> KeyType(std::string_view key) {
    for (const SaveKeySpec& spec : kSaveKeys) {
        if (spec.key == key) return spec.type;
    }
    if (key == kMoneyKey) return SaveValueType::Int64;
    // The size test demands at least one character after the prefix; the bare prefix falls through
    // to nullopt.
    if (key.starts_with(kMansionImprovementKeyPrefix) && key.size() > kMansionImprovementKeyPrefix.size()) {
        return SaveValueType::Bool;
    }
    if (key.starts_with(kMySharesKeyPrefix) && key.size() > kMySharesKeyPrefix.size()) return SaveValueType::Int64;
    if (key.starts_with(kUpgradeTimeTotalKeyPrefix) && key.size() > kUpgradeTimeTotalKeyPrefix.size()) {
        return SaveValueType::Int64;
    }
    return std::nullopt;
}

// Holds references to the value and the problem list, so both must outlive it.
class Checker {
public:
    Checker(const StoredValue& value, std::vector<SaveValueProblem>& problems) : value_(value), problems_(problems) {}

    void Add(std::string reason) { problems_.push_back({value_.key, std::move(reason)}); }

    void Name(const char* what, const std::string& name) {
        if (const auto problem = NameRuleProblem(name)) Add(std::string(what) + " " + QuoteForMessage(name) + " is refused: " + *problem);
    }

    // Decodes the record text with R, then lets check look at the result.
    template <class R, class Check>
    void Record(const std::string& text, Check&& check) {
        // The callback runs inside the try too; problems it added before an exception stay in the
        // list.
        try {
            if (const std::optional<R> record = DecodeRecord<R>(text)) check(*record);
        } catch (const std::exception& error) {
            Add("does not decode: " + PlainMessage(error));
        }
    }
    template <class R, class Check>
    void List(const std::string& text, Check&& check) {
        try {
            // The whole list is decoded before the first callback, so a record that throws gives a
            // single problem and no name in that list is checked.
            const std::vector<R> records = DecodeList<R>(text);
            for (const R& record : records) check(record);
        } catch (const std::exception& error) {
            Add("a record does not decode: " + PlainMessage(error));
        }
    }

private:
    const StoredValue& value_;
    std::vector<SaveValueProblem>& problems_;
};

void CheckRecordText(const StoredValue& value, const std::string& text, Checker& check) {
    if (text.empty()) return;
    std::string decoded;
    // Only the stock branch reads decoded; the others hand the still encoded text to the record
    // codec.
    if (!StringExtensions::TryDecodeBase64Into(text, decoded)) {
        check.Add("is not valid Base64: the game would read it as nothing stored");
        return;
    }
    const std::string_view key = value.key;
    if (key == kCityPropertiesKey) {
        check.Record<CityProperties>(text, [&](const CityProperties& city) {
            check.Name("the city name", city.name);
            if (city.ceo) check.Name("the chief executive's name", city.ceo->name);
        });
    } else if (key == kSettingsPropertiesKey) {
        // The empty callback is enough: decoding without an exception is the test here.
        check.Record<SettingsProperties>(text, [](const SettingsProperties&) {});
    } else if (key == kPlotPropertiesKey) {
        check.Record<PlotProperties>(text, [](const PlotProperties&) {});
    } else if (key == kBuildingPropertiesKey) {
        check.List<BuildingProperties>(text, [&](const BuildingProperties& building) {
            check.Name("the building name", building.name);
        });
    } else if (key == kCompanyPropertiesKey) {
        check.List<CompanyProperties>(text, [&](const CompanyProperties& company) {
            check.Name("the company name", company.name);
            for (const Product& product : company.products) check.Name("the product name", product.nameId);
        });
    } else if (key == kAirplanePropertiesKey) {
        check.List<AirplaneProperties>(text, [](const AirplaneProperties&) {});
    } else if (key == kStockDataKey) {
        std::size_t start = 0;
        // Each pass takes one piece between separators. With a one-character separator and two
        // one-character stocks, size is 3: the pieces are 0 to 1 and 2 to 3, then start becomes 4
        // and the loop ends.
        while (start <= decoded.size()) {
            std::size_t end = decoded.find(kRecordListSeparator, start);
            if (end == std::string::npos) end = decoded.size();
            // Empty pieces, such as one after a trailing separator, are skipped. Only JSON syntax
            // is tested, not the fields, and the first bad stock ends the walk, so a table gives
            // at most one problem.
            if (end > start && !nlohmann::json::accept(std::string_view(decoded).substr(start, end - start))) {
                check.Add("a stock is not JSON");
                return;
            }
            start = end + kRecordListSeparator.size();
        }
    }
}

}  // namespace

std::vector<SaveValueProblem> CheckSaveValue(const StoredValue& value) {
    std::vector<SaveValueProblem> problems;
    Checker check(value, problems);
    const SaveValueType held = TypeOf(value.value);
    if (held != value.type) {
        check.Add("holds " + std::string(SaveValueTypeName(held)) + " but is marked " +
                  std::string(SaveValueTypeName(value.type)));
        return problems;
    }
    const std::optional<SaveValueType> expected = KeyType(value.key);
    if (expected && *expected != held) {
        check.Add("is stored as " + std::string(SaveValueTypeName(held)) + ", but the game keeps " +
                  std::string(SaveValueTypeName(*expected)) + " under this key");
        return problems;
    }
    if (const auto* moment = std::get_if<DateTime>(&value.value)) {
        if (!IsMomentInRange(moment->unixSeconds)) {
            check.Add("the moment " + std::to_string(moment->unixSeconds) +
                      " is outside the years 1970 to 9999 (Unix seconds 0 to " + std::to_string(kLatestUnixSeconds) + ")");
        }
    }
    // A value holds one alternative, so at most one of the date-time and text checks runs.
    if (const auto* text = std::get_if<std::string>(&value.value)) CheckRecordText(value, *text, check);
    return problems;
}

std::vector<SaveValueProblem> CheckSaveValues(const std::vector<StoredValue>& values) {
    std::vector<SaveValueProblem> problems;
    for (const StoredValue& value : values) {
        // Problems keep the order of the values, and several from one value stay together.
        std::vector<SaveValueProblem> found = CheckSaveValue(value);
        problems.insert(problems.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return problems;
}

}  // namespace bm
