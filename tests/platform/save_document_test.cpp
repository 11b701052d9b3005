#include "platform/save_document.h"

#include "engine/game_error.h"
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace bm {
namespace {

StoredValue Value(const std::string& key, ConflictPolicy policy, SaveValueData data) {
    StoredValue value;
    value.key = key;
    value.type = TypeOf(data);
    value.policy = policy;
    value.value = std::move(data);
    return value;
}

StoredSetting Setting(const std::string& key, SettingType type, std::variant<std::string, std::int32_t, float> data) {
    return StoredSetting{key, type, std::move(data)};
}

TEST(SaveDocument, ExportsSortedEntriesOnePerLine) {
    const std::vector<StoredValue> values = {
        Value("timesClicked", ConflictPolicy::Highest, std::int32_t{500}),
        Value("cityProperties", ConflictPolicy::Latest, std::string("eyJuYW1lIjoiUiJ9")),
        Value("earningsMultiplier", ConflictPolicy::Latest, 0.1f),
        Value("lastTimeOnline", ConflictPolicy::Latest, DateTime{1'700'000'000, 3600}),
        Value("caughtCheating", ConflictPolicy::Highest, false),
        Value("money", ConflictPolicy::Latest, std::int64_t{-5}),
    };
    const std::vector<StoredSetting> settings = {Setting("theme", SettingType::Int, 1),
                                                 Setting("accentColor", SettingType::Text, std::string("#112233FF"))};
    EXPECT_EQ(WriteExportDocument(values, settings),
              "{\n"
              "  \"format\": \"brightmill-save/1\",\n"
              "  \"values\": {\n"
              "    \"caughtCheating\": {\"type\": \"bool\", \"policy\": \"highest\", \"value\": false},\n"
              "    \"cityProperties\": {\"type\": \"text\", \"policy\": \"latest\", \"value\": \"eyJuYW1lIjoiUiJ9\"},\n"
              "    \"earningsMultiplier\": {\"type\": \"float\", \"policy\": \"latest\", \"value\": 0.1},\n"
              "    \"lastTimeOnline\": {\"type\": \"datetime\", \"policy\": \"latest\", \"value\": 1700000000, "
              "\"utcOffsetSeconds\": 3600},\n"
              "    \"money\": {\"type\": \"int64\", \"policy\": \"latest\", \"value\": -5},\n"
              "    \"timesClicked\": {\"type\": \"int32\", \"policy\": \"highest\", \"value\": 500}\n"
              "  },\n"
              "  \"settings\": {\n"
              "    \"accentColor\": {\"type\": \"text\", \"value\": \"#112233FF\"},\n"
              "    \"theme\": {\"type\": \"int\", \"value\": 1}\n"
              "  }\n"
              "}\n");
    EXPECT_EQ(WriteExportDocument({}, {}),
              "{\n  \"format\": \"brightmill-save/1\",\n  \"values\": {},\n  \"settings\": {}\n}\n");
}

TEST(SaveDocument, ExportAndImportAgreeOnEveryValue) {
    Random random(7);
    std::vector<StoredValue> values;
    for (int i = 0; i < 500; ++i) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random.NextU64()));
        values.push_back(Value("f" + std::to_string(i), ConflictPolicy::Latest, f));
    }
    values.push_back(Value("text", ConflictPolicy::Latest, std::string("tab\t \"quote\" \\ é 😀 \x01")));
    values.push_back(Value("min", ConflictPolicy::Latest, std::numeric_limits<std::int64_t>::min()));
    values.push_back(Value("max32", ConflictPolicy::Highest, std::numeric_limits<std::int32_t>::max()));
    const std::vector<StoredSetting> settings = {Setting("size", SettingType::Float, -0.0f),
                                                 Setting("reviewed", SettingType::Text, std::string("false"))};
    const std::string first = WriteExportDocument(values, settings);
    const SaveDocument document = ParseExportDocument(first);
    std::vector<StoredValue> back;
    for (const SaveEntry& entry : document.values) back.push_back(entry.stored);
    EXPECT_EQ(WriteExportDocument(back, document.settings), first);
    for (std::size_t i = 0; i < 500; ++i) {
        const float original = std::get<float>(values[i].value);
        const auto read = std::find_if(document.values.begin(), document.values.end(),
                                       [&](const SaveEntry& entry) { return entry.stored.key == values[i].key; });
        ASSERT_NE(read, document.values.end());
        const float readBack = std::get<float>(read->stored.value);
        if (std::isnan(original)) {
            EXPECT_TRUE(std::isnan(readBack)) << values[i].key;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(readBack), std::bit_cast<std::uint32_t>(original)) << values[i].key;
        }
    }
}

TEST(SaveDocument, RefusesDocumentsThatAreWrongAndNamesTheKey) {
    const auto doc = [](const std::string& values, const std::string& settings = "{}") {
        return R"({"format":"brightmill-save/1","values":)" + values + R"(,"settings":)" + settings + "}";
    };
    const std::pair<std::string, const char*> cases[] = {
        {"not json at all", "not a valid document"},
        {"[]", "not a JSON object"},
        {R"({"format":"brightmill-save/2","values":{},"settings":{}})", "format tag"},
        {R"({"values":{},"settings":{}})", "format tag"},
        {R"({"format":"brightmill-save/1","settings":{}})", "\"values\" is missing"},
        {R"({"format":"brightmill-save/1","values":{},"settings":{},"extra":1})", "unknown part \"extra\""},
        {doc(R"({"money":{"type":"int128","policy":"latest","value":1}})"), "value \"money\": unknown type \"int128\""},
        {doc(R"({"money":{"type":"int64","policy":"lowest","value":1}})"), "value \"money\": unknown policy"},
        {doc(R"({"money":{"type":"int64","policy":"latest"}})"), "value \"money\": has no \"value\""},
        {doc(R"({"money":{"type":"int64","policy":"latest","value":1.5}})"), "value \"money\": value 1.5 does not fit"},
        {doc(R"({"money":{"type":"int64","policy":"latest","value":"1"}})"),
         "value \"money\": value \"1\" does not fit"},
        {doc(R"({"money":{"type":"int64","policy":"latest","value":18446744073709551615}})"), "value \"money\""},
        {doc(R"({"clicks":{"type":"int32","policy":"highest","value":2147483648}})"),
         "value \"clicks\": value 2147483648"},
        {doc(R"({"rate":{"type":"float","policy":"latest","value":1e39}})"), "value \"rate\": value"},
        {doc(R"({"rate":{"type":"float","policy":"latest","value":"fast"}})"), "value \"rate\""},
        {doc(R"({"flag":{"type":"bool","policy":"highest","value":1}})"), "value \"flag\""},
        {doc(R"({"name":{"type":"text","policy":"latest","value":null}})"), "value \"name\""},
        {doc(R"({"when":{"type":"datetime","policy":"latest","value":5,"utcOffsetSeconds":99999}})"), "value \"when\""},
        {doc(R"({"money":{"type":"int64","policy":"latest","value":1,"writtenAtMs":5}})"),
         "unknown member \"writtenAtMs\""},
        {doc(R"({"money":{"type":"int64","policy":"latest","value":1},"money":{"type":"int64","policy":"latest","value":2}})"),
         "\"money\" appears twice"},
        {doc(R"({"money":5})"), "value \"money\": is not an object"},
        {doc("{}", R"({"theme":{"type":"int32","value":1}})"), "setting \"theme\": unknown type \"int32\""},
        {doc("{}", R"({"theme":{"type":"int","value":2147483648}})"), "setting \"theme\""},
        {doc("{}", R"({"theme":{"type":"int","value":1,"policy":"latest"}})"), "setting \"theme\": unknown member"},
        {doc(R"({"a":{"b":{"c":{"d":{"e":{"f":{"g":{"h":{"i":{"j":{"k":{"l":{"m":{"n":{"o":{"p":{"q":{}}}}}}}}}}}}}}}}}})"),
         "nested too deeply"},
    };
    for (const auto& [text, fragment] : cases) {
        try {
            (void)ParseExportDocument(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find("SaveImportException: "), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos)
                << text << "\ngave: " << error.what();
        }
    }
}

TEST(SaveDocument, CloudCopyKeepsTheWriteMoments) {
    SaveEntry entry;
    entry.stored = Value("money", ConflictPolicy::Latest, std::int64_t{12});
    entry.writtenAtMs = 1'700'000'000'123;
    const std::vector<SaveEntry> back = ParseCloudDocument(WriteCloudDocument({entry}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].writtenAtMs, 1'700'000'000'123);
    EXPECT_EQ(std::get<std::int64_t>(back[0].stored.value), 12);
    EXPECT_THROW((void)ParseCloudDocument(WriteExportDocument({entry.stored}, {})), GameError);
}

}  // namespace
}  // namespace bm
