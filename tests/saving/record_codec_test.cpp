/*
 * Pins down how saved records become text and come back: Base64 at the bottom, a JSON codec above
 * it, and a stored envelope that joins the two. Small records declared here name their saved
 * members through Fields(), and the tests pass them through ToJson and FromJson, or through the
 * Encode and Decode calls, then compare exact text or the values that return. Failure has two
 * levels: text that is not Base64 counts as nothing stored, while good Base64 around bad JSON
 * throws GameError. The tests share no state, since each builds its own records.
 */
#include "saving/record_codec.h"

#include "economy/string_extensions.h"
#include "engine/game_error.h"
#include "engine/random.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <limits>

namespace bm {
namespace {

// Saved as the bare number, so Square is written as 1. Zero has to be a named value because a
// missing field reads as zero, which is Round here; the gap up to 7 shows that values need not be
// consecutive.
enum class Shape { Round = 0, Square = 1, Tall = 7 };

struct Part {
    std::string label = "unnamed";
    std::int32_t count = 3;
    // Pairs each JSON name with a member pointer. The codec sees just the members listed here, in
    // this order.
    static constexpr auto Fields() {
        return std::make_tuple(Field("label", &Part::label), Field("count", &Part::count));
    }
    // Lets the tests compare whole records, including those inside a vector or an optional.
    friend bool operator==(const Part&, const Part&) = default;
};

// Shaped like the game's saved records: the member initialisers differ from zero on purpose.
struct Sample {
    std::int32_t plotId = 11;
    std::int64_t money = 500;
    float rate = 1.5f;
    double precise = 0.25;
    bool open = true;
    std::string name = "Roseville";
    Shape shape = Shape::Square;
    Part part;
    // Written even when empty: the codec then puts a Part with its initialisers in its place
    // ("unnamed", 3), not null. When the field is missing from the JSON it reads back as empty.
    std::optional<Part> maybe;
    std::vector<Part> parts;
    std::vector<std::int32_t> numbers;
    std::vector<bool> flags;
    // The narrowest integer here: 255 must survive a round trip and 256 must be refused, not
    // wrapped to 0.
    std::uint8_t small = 0;
    // Left out of Fields() on purpose, so it never reaches the JSON and keeps its initialiser
    // after a read.
    std::string notSaved = "kept";

    // The order of this list is the order of the fields in the JSON, which the first writing test
    // compares as one exact text. A new member has to be added here to be saved, and that test's
    // expected text changes with it.
    static constexpr auto Fields() {
        return std::make_tuple(
            Field("plotId", &Sample::plotId), Field("money", &Sample::money), Field("rate", &Sample::rate),
            Field("precise", &Sample::precise), Field("open", &Sample::open), Field("name", &Sample::name),
            Field("shape", &Sample::shape), Field("part", &Sample::part), Field("maybe", &Sample::maybe),
            Field("parts", &Sample::parts), Field("numbers", &Sample::numbers), Field("flags", &Sample::flags),
            Field("small", &Sample::small));
    }
};

// A record that contains a list of itself, so that a JSON text can drive the typed reader as deep
// as it likes.
struct Deep {
    std::vector<Deep> children;
    static auto Fields() { return std::make_tuple(Field("children", &Deep::children)); }
};

// Takes off the Base64 layer so that a test can compare the JSON inside. A failed decode is
// recorded and yields an empty text, which lets the caller's comparison still run. Not fit for an
// empty stored text, because TryParseBase64 returns false for that too.
std::string JsonOfStored(const std::string& stored) {
    std::optional<std::string> decoded;
    EXPECT_TRUE(StringExtensions::TryParseBase64(stored, decoded));
    return decoded.value_or("");
}

// ---------------------------------------------------------------------------------------------
// Base64

TEST(StringExtensions, EncodesTheStandardVectors) {
    // One, two and three bytes left over give two, one and no padding signs. The last rows hold
    // bytes above 0x7F: FF FE FD splits into the six-bit values 63, 63, 59 and 61, giving "//79",
    // which would go wrong if bytes were treated as signed.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"\xC3\xA9t\xC3\xA9", "w6l0w6k="},
                                                         {"\xFF\xFE\xFD", "//79"}};
    for (const auto& [text, base64] : cases) {
        EXPECT_EQ(StringExtensions::ToBase64(text), base64) << text;
        std::optional<std::string> decoded;
        // Empty input is the special case: the call returns false, yet decoded holds an empty
        // text. Text that is not Base64 also returns false but leaves decoded without a value, so
        // a caller can tell the two apart.
        EXPECT_EQ(StringExtensions::TryParseBase64(base64, decoded), *text != '\0') << base64;
        EXPECT_EQ(decoded, std::optional<std::string>(text)) << base64;
    }
}

TEST(StringExtensions, RoundTripsEveryByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // Lengths run 1, 38, 75 and on to 223. A step of 37 leaves remainder 1 when divided by 3, so
    // the lengths pass through each of the three padding forms. The first text is a single zero
    // byte, which must count as content and not as the end of the text.
    for (std::size_t length = 1; length <= bytes.size(); length += 37) {
        const std::string text = bytes.substr(0, length);
        std::optional<std::string> decoded;
        ASSERT_TRUE(StringExtensions::TryParseBase64(StringExtensions::ToBase64(text), decoded));
        EXPECT_EQ(*decoded, text);
    }
}

TEST(StringExtensions, RefusesTextThatIsNotBase64) {
    // Covers missing, surplus and misplaced padding, foreign characters, blanks and line ends
    // around good text, two padded texts joined together, and the '-' and '_' of the URL alphabet.
    for (const char* text :
         {"Zg", "Zg=", "Z===", "====", "Zm9v!A==", "Zm=v", "=Zm9", "Zm9v\n", " Zm9v", "Zg==Zg==", "Zm9-", "Zm9_"}) {
        // Starts with a value so that the check below proves a refusal clears it; otherwise a
        // caller could take an old result for a new one.
        std::optional<std::string> decoded = "stale";
        EXPECT_FALSE(StringExtensions::TryParseBase64(text, decoded)) << text;
        EXPECT_FALSE(decoded.has_value()) << text;
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST(RecordCodec, WritesFieldsInDeclarationOrderWithoutBlanks) {
    // The members not set below keep their initialisers, and maybe stays empty, so the expected
    // text also shows how an empty optional is written.
    Sample sample;
    sample.parts = {{"a", 1}, {"b\"q", -2}};
    sample.numbers = {1, -2};
    sample.flags = {true, false};
    EXPECT_EQ(ToJson(sample),
              R"({"plotId":11,"money":500,"rate":1.5,"precise":0.25,"open":true,"name":"Roseville","shape":1,)"
              R"("part":{"label":"unnamed","count":3},"maybe":{"label":"unnamed","count":3},)"
              R"("parts":[{"label":"a","count":1},{"label":"b\"q","count":-2}],"numbers":[1,-2],)"
              R"("flags":[true,false],"small":0})");
}

TEST(RecordCodec, WritesIntegersInFullAndFloatsInShortestForm) {
    Sample sample;
    // The lowest 64-bit integer has 19 digits, more than a double can hold exactly, so it must be
    // written as an integer from start to end.
    sample.money = std::numeric_limits<std::int64_t>::min();
    sample.plotId = std::numeric_limits<std::int32_t>::max();
    // The float must be shortened as a float. Widened to double first, 0.1f would come out as
    // 0.10000000149011612.
    sample.rate = 0.1f;
    sample.precise = 0.1;
    const std::string json = ToJson(sample);
    EXPECT_NE(json.find(R"("plotId":2147483647,"money":-9223372036854775808,"rate":0.1,"precise":0.1,)"),
              std::string::npos)
        << json;
}

TEST(RecordCodec, EscapesTextsAndReplacesBytesThatAreNotUtf8) {
    Sample sample;
    // The explicit length of 16 counts the bytes up to the end of the emoji. The two bytes added
    // after it are bad UTF-8: FF never occurs in it, and C3 opens a two-byte character that the
    // end of the text cuts off. Each becomes one replacement character.
    sample.name = std::string("q\"b\\n\n\t\x01\x1F/\xC3\xA9\xF0\x9F\x98\x80", 16) + "\xFF" + "\xC3";
    const std::string json = ToJson(sample);
    EXPECT_NE(json.find(R"("name":"q\"b\\n\n\t\u0001\u001f/é😀��")"), std::string::npos) << json;
    // Whatever was written reads back.
    const Sample back = FromJson<Sample>(json);
    // The replacement is lasting: what returns is U+FFFD twice (EF BF BD), not the original bytes.
    EXPECT_EQ(back.name, std::string("q\"b\\n\n\t\x01\x1F/é😀") + "\xEF\xBF\xBD\xEF\xBF\xBD");
    // A second, independent parser confirms that the text is JSON, so the codec is not just
    // agreeing with itself.
    EXPECT_TRUE(nlohmann::json::accept(json));
}

// JSON has no notation for infinity or NaN. The zeros read back also differ from the initialisers
// 1.5 and 0.25, so null really overwrites the member.
TEST(RecordCodec, NonFiniteFloatsAreWrittenAsNullAndReadAsZero) {
    Sample sample;
    sample.rate = std::numeric_limits<float>::infinity();
    sample.precise = std::nan("");
    const std::string json = ToJson(sample);
    EXPECT_NE(json.find(R"("rate":null,"precise":null)"), std::string::npos);
    const Sample back = FromJson<Sample>(json);
    EXPECT_EQ(back.rate, 0.0f);
    EXPECT_EQ(back.precise, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST(RecordCodec, EveryFloatRoundTripsBitForBit) {
    // A fixed seed keeps a failure repeatable.
    Random random(42);
    Sample sample;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns, not random numbers, spread the samples over the whole exponent
        // range, including values near the smallest and largest floats.
        const auto bits = static_cast<std::uint32_t>(random.NextU64());
        const float value = std::bit_cast<float>(bits);
        // Infinities and NaN are written as null and cannot return, so they are left out; about
        // one pattern in 256 has the exponent that marks them.
        if (!std::isfinite(value)) continue;
        sample.rate = value;
        const Sample back = FromJson<Sample>(ToJson(sample));
        // Compares bits because 0.0 == -0.0 would hide a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.rate), bits) << ToJson(sample);
    }
}

TEST(RecordCodec, RoundTripsEveryKindOfField) {
    Sample sample;
    sample.plotId = -7;
    sample.money = std::numeric_limits<std::int64_t>::max();
    sample.rate = -3.4028235e38f;
    // Far below the smallest float, so it would return as zero if a double were read through a
    // float.
    sample.precise = 1e-300;
    sample.open = false;
    sample.name = "Zürich \"Süd\"\n";
    sample.shape = Shape::Tall;
    sample.part = {"", 0};
    sample.maybe = Part{"m", 9};
    sample.parts = {{"x", 1}, {"y", 2}};
    sample.numbers = {std::numeric_limits<std::int32_t>::min()};
    sample.flags = {false, true, true};
    sample.small = 255;
    const Sample back = FromJson<Sample>(ToJson(sample));
    // Sample has no equality operator, so the two JSON texts stand in for it. This covers the
    // members named in Fields() and leaves notSaved out.
    EXPECT_EQ(ToJson(back), ToJson(sample));
    EXPECT_EQ(back.shape, Shape::Tall);
    EXPECT_EQ(back.maybe, (Part{"m", 9}));
}

TEST(RecordCodec, MissingFieldsReadAsZeroNotAsTheInitialiser) {
    // One field is given; the others must come out as zero, false or empty although the
    // initialisers say 11, 500, 1.5 and true.
    const Sample sample = FromJson<Sample>(R"({"name":"Only"})");
    EXPECT_EQ(sample.plotId, 0);
    EXPECT_EQ(sample.money, 0);
    EXPECT_EQ(sample.rate, 0.0f);
    EXPECT_FALSE(sample.open);
    EXPECT_EQ(sample.name, "Only");
    EXPECT_EQ(sample.shape, Shape::Round);
    EXPECT_EQ(sample.part, (Part{"", 0}));
    EXPECT_FALSE(sample.maybe.has_value());
    EXPECT_TRUE(sample.parts.empty());
    // Members that are not saved keep their initialiser.
    EXPECT_EQ(sample.notSaved, "kept");

    // Inside a nested record too.
    const Sample nested = FromJson<Sample>(R"({"part":{"label":"p"},"parts":[{"count":4}]})");
    EXPECT_EQ(nested.part, (Part{"p", 0}));
    ASSERT_EQ(nested.parts.size(), 1u);
    EXPECT_EQ(nested.parts[0], (Part{"", 4}));
}

TEST(RecordCodec, ReadsFieldsInAnyOrderSkipsUnknownOnesAndAcceptsBlanks) {
    // The unknown field holds nested arrays and objects, so skipping it means walking a complete
    // value, not just looking for the next comma.
    const Sample sample = FromJson<Sample>(
        " {\n \"name\" : \"N\", \"extra\": {\"a\": [1, 2.5e3, \"x\", null, true, {\"b\": []}]},\r\n"
        "\t\"plotId\": 4, \"money\": -12, \"plotId\": 5, \"futureField\": false } ");
    EXPECT_EQ(sample.name, "N");
    EXPECT_EQ(sample.plotId, 5);  // the last of a repeated field counts
    EXPECT_EQ(sample.money, -12);
}

TEST(RecordCodec, ReadsWholeNumbersIntoFloatsAndNullAsZero) {
    const Sample sample = FromJson<Sample>(R"({"rate":5,"precise":-2,"plotId":null,"name":null,"part":null})");
    EXPECT_EQ(sample.rate, 5.0f);
    EXPECT_EQ(sample.precise, -2.0);
    EXPECT_EQ(sample.plotId, 0);
    EXPECT_EQ(sample.name, "");
    EXPECT_EQ(sample.part, (Part{"", 0}));
    // Too small for a float rounds to zero, whereas too large (1e39, in the refusal table below)
    // is an error.
    EXPECT_EQ(FromJson<Sample>(R"({"rate":1e-60})").rate, 0.0f);
}

TEST(RecordCodec, DecodesUnicodeEscapes) {
    // Hex digits count in either case, and a surrogate pair joins into one character: D83D and
    // DE00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    const Sample sample = FromJson<Sample>(R"({"name":"\u00e9\u20AC\ud83d\ude00\/\b\f\r"})");
    EXPECT_EQ(sample.name, "é€😀/\b\f\r");
}

TEST(RecordCodec, RefusesJsonThatDoesNotFitTheRecord) {
    // Each row pairs a JSON text with a fragment its message must contain. Integer rows stand one
    // past the limit, and 1e2 is refused although it equals 100, because an exponent is not
    // whole-number notation. In 01 the number ends after the 0, so the message asks for a comma.
    // The UTF-8 rows hold a cut-off character, an encoded surrogate and an overlong slash. The
    // last two rows show that unknown fields are checked while being skipped.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"plotId":"5"})", "expected a number, found a text (field \"plotId\")"},
        {R"({"plotId":2147483648})", "does not fit a 32-bit integer"},
        {R"({"plotId":-2147483649})", "does not fit a 32-bit integer"},
        {R"({"money":9223372036854775808})", "does not fit a 64-bit integer"},
        {R"({"small":256})", "does not fit an unsigned 8-bit integer"},
        {R"({"plotId":1.5})", "expected a whole number"},
        {R"({"plotId":1e2})", "expected a whole number"},
        {R"({"rate":1e39})", "out of range for a 32-bit float"},
        {R"({"open":1})", "expected true or false"},
        {R"({"name":5})", "expected a text"},
        {R"({"parts":{}})", "expected '['"},
        {R"({"part":[]})", "expected '{'"},
        {R"({"plotId":01})", "expected ',' or '}'"},
        {R"({"plotId":-})", "malformed number"},
        {R"({"plotId":.5})", "expected a number"},
        {R"({"rate":NaN})", "expected a number"},
        {R"({"name":"abc)", "unterminated text"},
        {R"({"name":"a\q"})", "invalid escape"},
        {R"({"name":"\ud800"})", "lone high surrogate"},
        {R"({"name":"\udc00"})", "lone low surrogate"},
        {R"({"name":"\u12G4"})", "invalid \\u escape"},
        {"{\"name\":\"a\nb\"}", "control character"},
        {"{\"name\":\"\xC3\"}", "not valid UTF-8"},
        {"{\"name\":\"\xED\xA0\x80\"}", "not valid UTF-8"},
        {"{\"name\":\"\xC0\xAF\"}", "not valid UTF-8"},
        {R"({"plotId":5)", "unexpected end of text"},
        {R"({"plotId":5,})", "expected a field name"},
        {R"({"plotId" 5})", "expected ':'"},
        {R"({"plotId":5} x)", "unexpected text after the record"},
        {R"([])", "expected '{'"},
        {"", "unexpected end of text"},
        {R"({"extra":[1,2)", "unexpected end of text in an array"},
        {R"({"extra":tru})", "unexpected character"},
    };
    for (const auto& [json, fragment] : cases) {
        // Caught by hand instead of with EXPECT_THROW, because the message is examined as well as
        // the type.
        try {
            (void)FromJson<Sample>(json);
            ADD_FAILURE() << "accepted: " << json;
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find("RecordDecodeException: "), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos) << json << " gave: " << error.what();
        }
    }
}

TEST(RecordCodec, LimitsNesting) {
    // The arrays sit in an unknown field, so this tests the limit on the path that skips values;
    // the Deep text below tests it on the path that fills records.
    std::string unknown = R"({"extra":)" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_THROW((void)FromJson<Sample>(unknown), GameError);

    std::string deep;
    // Each round opens one object and one array, and the loop after it closes them in reverse
    // order.
    for (int i = 0; i < 200; ++i) deep += R"({"children":[)";
    for (int i = 0; i < 200; ++i) deep += "]}";
    try {
        (void)FromJson<Deep>(deep);
        ADD_FAILURE() << "deep nesting accepted";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("nested too deeply"), std::string::npos);
    }
    // Moderate nesting is fine.
    EXPECT_NO_THROW((void)FromJson<Deep>(R"({"children":[{"children":[{"children":[]}]}]})"));
}

// ---------------------------------------------------------------------------------------------
// The stored envelope

TEST(RecordCodec, EncodesOneRecordAsBase64OfItsJson) {
    Part part{"é", 2};
    const std::string stored = EncodeRecord(part);
    EXPECT_EQ(stored, StringExtensions::ToBase64(R"({"label":"é","count":2})"));
    EXPECT_EQ(DecodeRecord<Part>(stored), part);
}

// A missing save and a damaged Base64 text look alike to the caller: no record, or an empty list,
// and no exception.
TEST(RecordCodec, EmptyOrInvalidBase64CountsAsNothingStored) {
    EXPECT_FALSE(DecodeRecord<Part>("").has_value());
    EXPECT_FALSE(DecodeRecord<Part>("not base64!").has_value());
    EXPECT_TRUE(DecodeList<Part>("").empty());
    EXPECT_TRUE(DecodeList<Part>("%%%%").empty());
}

TEST(RecordCodec, Base64OfTextThatIsNotTheRecordThrows) {
    EXPECT_THROW((void)DecodeRecord<Part>(StringExtensions::ToBase64("{\"label\":")), GameError);
    EXPECT_THROW((void)DecodeRecord<Part>(StringExtensions::ToBase64("hello")), GameError);
    // The first piece alone would read as a record of zeros. The broken second one makes the whole
    // call throw, so a list is never returned in part.
    EXPECT_THROW((void)DecodeList<Part>(StringExtensions::ToBase64("{}breakJson{oops}breakJson")), GameError);
}

TEST(RecordCodec, ListsEndEveryRecordWithTheSeparator) {
    // No records means no text at all, not an encoded separator, and DecodeList turns that back
    // into an empty list.
    EXPECT_EQ(EncodeList(std::vector<Part>{}), "");
    const std::vector<Part> one = {{"a", 1}};
    EXPECT_EQ(JsonOfStored(EncodeList(one)), R"({"label":"a","count":1}breakJson)");
    const std::vector<Part> two = {{"a", 1}, {"b", 2}};
    // The separator follows the last record too, so it ends records and does not just stand
    // between them.
    EXPECT_EQ(JsonOfStored(EncodeList(two)), R"({"label":"a","count":1}breakJson{"label":"b","count":2}breakJson)");
    EXPECT_EQ(DecodeList<Part>(EncodeList(two)), two);
}

TEST(RecordCodec, ReadingAListDropsEmptyPieces) {
    // Cutting at the separator gives four pieces: empty, the "a" record, empty, and the count
    // record. The empty ones are dropped, and the last record is read although no separator ends
    // it.
    const std::string stored = StringExtensions::ToBase64(R"(breakJson{"label":"a"}breakJsonbreakJson{"count":2})");
    const std::vector<Part> parts = DecodeList<Part>(stored);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (Part{"a", 0}));
    EXPECT_EQ(parts[1], (Part{"", 2}));
    EXPECT_TRUE(DecodeList<Part>(StringExtensions::ToBase64("breakJsonbreakJson")).empty());
}

TEST(RecordCodec, WrittenJsonIsStandardJson) {
    Sample sample;
    // DEL and U+2028 are legal inside a JSON text, so the other parser must give back the same
    // bytes.
    sample.name = "x\x7F\xE2\x80\xA8";
    // Rounds to the smallest float above zero, the value most easily lost to zero when written too
    // short.
    sample.rate = 1e-45f;
    sample.precise = -0.0;
    const nlohmann::json parsed = nlohmann::json::parse(ToJson(sample));
    EXPECT_EQ(parsed["name"].get<std::string>(), sample.name);
    EXPECT_EQ(parsed["rate"].get<float>(), 1e-45f);
    EXPECT_EQ(parsed["shape"].get<int>(), 1);
}

}  // namespace
}  // namespace bm
