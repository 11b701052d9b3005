// The records owned by the persistence owner: their saved form and their own operations.
#include "engine/random.h"
#include "cityview/city_camera.h"
#include "saving/camera_properties.h"
#include "saving/city_properties.h"
#include "saving/name_validation.h"
#include "saving/record_codec.h"
#include "saving/serializable_types.h"
#include "saving/settings_properties.h"

#include <gtest/gtest.h>

#include <set>

namespace bm {
namespace {

TEST(CityPropertiesTest, SavesItsFieldsInOrderWithAnEmptyChiefExecutiveForNone) {
    // A new city has no chief executive. The JSON still carries a ceo object with an empty name
    // and zeros, so the field is present in each saved city.
    CityProperties city;
    city.name = "Oak";
    // Both numbers are exact in binary, so the expected text does not hinge on rounding.
    city.location = {1.5f, -2.25f};
    city.foundingDate = 1'700'000'000;
    city.userId = "abc";
    EXPECT_EQ(ToJson(city),
              R"({"name":"Oak","location":{"longitude":1.5,"latitude":-2.25},"foundingDate":1700000000,)"
              R"("ceo":{"name":"","competence":0,"salary":0,"ceoNumber":0},"userId":"abc"})");
}

TEST(CityPropertiesTest, FieldsMissingFromTheJsonReadAsZero) {
    // Shaped like a record from another state of the game: most fields are absent and one is
    // unknown. A missing ceo reads as none.
    const CityProperties city = FromJson<CityProperties>(R"({"name":"Old","unknown":[1,2]})");
    EXPECT_EQ(city.name, "Old");
    EXPECT_EQ(city.foundingDate, 0);
    EXPECT_FALSE(city.ceo.has_value());
    EXPECT_EQ(city.userId, "");
}

TEST(CityPropertiesTest, FoundingTakesTheClockAndDrawsAnIdFromTheAlphabet) {
    // The fraction shows how the clock is turned into whole seconds: .75 is cut off, giving
    // 1234567890, where rounding would give 1234567891.
    ManualClock clock(1'234'567'890.75);
    Random random(99);
    const CityProperties city("River", 3.0f, 4.0f, clock, random);
    EXPECT_EQ(city.foundingDate, 1'234'567'890);
    EXPECT_EQ(city.GetFoundingDate(), (DateTime{1'234'567'890, 0}));
    // Has to hold before the loop below means anything, since an empty id would pass it without a
    // single check.
    ASSERT_EQ(city.userId.size(), kUserIdLength);
    for (const char c : city.userId) EXPECT_NE(kUserIdAlphabet.find(c), std::string_view::npos) << c;
}

TEST(CityPropertiesTest, UserIdsUseEveryCharacterAndAnExistingIdIsKept) {
    Random random(5);
    std::set<char> seen;
    // Collects the distinct characters of 200 ids. When their number equals the size of the
    // alphabet, no character is out of reach of the draw, such as the last one through an index
    // that stops one short. The fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 200; ++i) {
        CityProperties city;
        city.GenerateUserId(random);
        seen.insert(city.userId.begin(), city.userId.end());
    }
    EXPECT_EQ(seen.size(), kUserIdAlphabet.size());

    CityProperties kept;
    kept.userId = "keepme00";
    // An id that is already set must survive, because GenerateUserId fills in a missing id and
    // does not renew one.
    kept.GenerateUserId(random);
    EXPECT_EQ(kept.userId, "keepme00");
}

TEST(SettingsPropertiesTest, DefaultsAndSavedForm) {
    // playMusic is the one switch that starts as true, which makes it the field that can tell a
    // default from a missing value.
    EXPECT_EQ(ToJson(SettingsProperties{}), R"({"playMusic":true,"playEnvironmentSounds":false,"autoUpgrade":false})");
    // A stored record lacking a field reads it as false, not as the default.
    EXPECT_FALSE(FromJson<SettingsProperties>("{}").playMusic);
}

TEST(SerializableTypesTest, TextFormsAndConversions) {
    const SerializableVector3 vector(Vec3{1.5f, -0.25f, 100.0f});
    EXPECT_EQ(vector.ToString(), "[1.5, -0.25, 100]");
    EXPECT_EQ(vector.ToVector3(), (Vec3{1.5f, -0.25f, 100.0f}));
    // The shortest form that still names the same float is shown, so 0.1f gives 0.1, and whole
    // numbers carry no decimal point.
    EXPECT_EQ(SerializableVector3(0.1f, 0, 0).ToString(), "[0.1, 0, 0]");
    const SerializableQuaternion rotation(Quat{0.0f, 0.5f, 0.0f, 0.8660254f});
    EXPECT_EQ(rotation.ToString(), "[0, 0.5, 0, 0.8660254]");
    EXPECT_EQ(rotation.ToQuaternion(), (Quat{0.0f, 0.5f, 0.0f, 0.8660254f}));
    EXPECT_EQ(ToJson(rotation), R"({"x":0,"y":0.5,"z":0,"w":0.8660254})");
}

TEST(CameraPropertiesTest, SavedFormAndCopyFromTheCameraKeepsTheTopDownFlag) {
    CameraProperties record;
    // Set before the copy, because CopyFrom takes position and size from the camera and must leave
    // this flag alone.
    record.topdownViewEnabled = true;
    CityCamera camera;
    camera.position = {10.0f, 5.0f, -20.0f};
    camera.orthographicSize = 42.5f;
    record.CopyFrom(camera);
    EXPECT_EQ(ToJson(record), R"({"topdownViewEnabled":true,"position":{"x":10,"y":5,"z":-20},"orthographicSize":42.5})");
    // FromCamera builds a new record, so there is no earlier flag to keep and it comes out false.
    EXPECT_FALSE(CameraProperties::FromCamera(camera).topdownViewEnabled);
}

TEST(NameValidationTest, RefusesTheListSeparatorWhereverItStands) {
    // The match is exact in case and spacing. Cutting the separator leaves the blanks on both
    // sides, hence the double blank in "My  City". In "breakbreakJsonJson" the first cut joins the
    // outer halves into a new separator, so cutting has to repeat until none is left.
    const struct {
        std::string_view name;
        bool valid;
        std::string_view sanitized;
    } cases[] = {
        {"Springfield", true, "Springfield"},
        {"", true, ""},
        {"breakJson", false, ""},
        {"My breakJson City", false, "My  City"},
        {"breakjson", true, "breakjson"},
        {"BreakJson", true, "BreakJson"},
        {"xbreakJsonbreakJsony", false, "xy"},
        {"breakbreakJsonJson", false, ""},
        {"break Json", true, "break Json"},
        {"Café breakJson ☕", false, "Café  ☕"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidPlayerName(c.name), c.valid) << c.name;
        const std::string sanitized = SanitizePlayerName(c.name);
        EXPECT_EQ(sanitized, c.sanitized) << c.name;
        // Whatever goes in, the result must pass the check itself.
        EXPECT_TRUE(IsValidPlayerName(sanitized)) << c.name;
    }
}

TEST(NameValidationTest, AValidNameKeepsItsRecordWholeInAList) {
    CityProperties city;
    // Becomes "Evil  Town". A list is cut at the separator wherever it stands, even inside a
    // quoted name, so a name that kept it would break its record in two.
    city.name = SanitizePlayerName("Evil breakJson Town");
    // Two equal records, so that a wrong cut shows in the count or in the second name.
    const auto records = DecodeList<CityProperties>(EncodeList(std::vector<CityProperties>{city, city}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name, city.name);
}

TEST(NameValidationTest, StoredNamesAreHeldToTheRulesOfTypedOnes) {
    // 64 characters in 128 bytes: it passes only if the limit counts characters and not bytes.
    const std::string sixtyFourCafes = [] {
        std::string text;
        for (int i = 0; i < 64; ++i) text += "\xC3\xA9";  // é: two bytes, one character
        return text;
    }();
    // Each row gives a name, a fragment of the expected complaint and what is left after cleaning.
    // Too long a name is cut at 64 characters, without splitting a two-byte one. Control
    // characters are taken out singly, so "Town\x1b[2J" loses ESC and keeps the harmless "[2J".
    const struct {
        std::string name;
        const char* problem;  // nullptr: allowed
        std::string kept;
    } cases[] = {
        {"Springfield", nullptr, "Springfield"},
        {sixtyFourCafes, nullptr, sixtyFourCafes},
        {sixtyFourCafes + "x", "longer than 64", sixtyFourCafes},
        {std::string(10'000, 'a'), "longer than 64", std::string(64, 'a')},
        {"Town\x1b[2J", "control character", "Town[2J"},
        {"Tab\tName", "control character", "TabName"},
        {"Shop\xE2\x80\xAE", "control character", "Shop"},   // U+202E turns the text around
        {"C1\xC2\x9B", "control character", "C1"},           // U+009B, a terminal's escape
        {"xbreakJsony", "breakJson", "xy"},
        {"break\x01Json", "control character", ""},           // the separator formed by the cut goes too
    };
    for (const auto& c : cases) {
        const std::optional<std::string> problem = NameRuleProblem(c.name);
        EXPECT_EQ(problem.has_value(), c.problem != nullptr) << c.name.substr(0, 20);
        // Both must be present before either is used; a mismatch has already been reported by the
        // line above.
        if (problem && c.problem) {
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
        const std::string kept = HoldToNameRules(c.name);
        EXPECT_EQ(kept, c.kept) << c.name.substr(0, 20);
        // A cleaned name has to satisfy all the rules at once, also when one cut creates a new
        // breach.
        EXPECT_FALSE(NameRuleProblem(kept).has_value()) << kept;
    }
}

}  // namespace
}  // namespace bm
