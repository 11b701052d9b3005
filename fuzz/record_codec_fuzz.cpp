// Feeds arbitrary bytes to the record decoder, as a stored single record, a stored list and
// plain JSON. Every input must either decode or fail with GameError; whatever decodes must
// encode and decode again to the same JSON.
#include "engine/game_error.h"
#include "saving/record_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

enum class Mood { Calm = 0, Busy = 1 };

// The codec learns JSON names and members from the Fields tuple, so a new member needs its entry
// there to be covered.
struct Employee {
    std::string name;
    std::int32_t salary = 0;
    float happiness = 0.0f;
    static constexpr auto Fields() {
        return std::make_tuple(bm::Field("name", &Employee::name), bm::Field("salary", &Employee::salary),
                               bm::Field("happiness", &Employee::happiness));
    }
};

// One record with many kinds of field: integers of three widths, floating point, an enum, a nested
// record, an optional and lists. The list of bool is a kind of its own, since std::vector<bool>
// hands out proxies instead of bool references.
struct Office {
    std::int32_t plotId = 0;
    std::int64_t money = 0;
    double ratio = 0.0;
    bool open = false;
    Mood mood = Mood::Calm;
    Employee chief;
    std::optional<Employee> deputy;
    std::vector<Employee> staff;
    std::vector<std::int32_t> floors;
    std::vector<bool> lights;
    // A valid JSON number such as 70000 does not fit 16 bits.
    std::uint16_t rooms = 0;
    static constexpr auto Fields() {
        return std::make_tuple(bm::Field("plotId", &Office::plotId), bm::Field("money", &Office::money),
                               bm::Field("ratio", &Office::ratio), bm::Field("open", &Office::open),
                               bm::Field("mood", &Office::mood), bm::Field("chief", &Office::chief),
                               bm::Field("deputy", &Office::deputy), bm::Field("staff", &Office::staff),
                               bm::Field("floors", &Office::floors), bm::Field("lights", &Office::lights),
                               bm::Field("rooms", &Office::rooms));
    }
};

// Compares JSON texts, not structs, which have no equality here.
void CheckStable(const Office& office) {
    const std::string json = bm::ToJson(office);
    if (bm::ToJson(bm::FromJson<Office>(json)) != json) std::abort();
    // The same trip through the stored form; an empty result aborts too, as a record just encoded
    // must not read back as absent.
    const auto stored = bm::DecodeRecord<Office>(bm::EncodeRecord(office));
    if (!stored || bm::ToJson(*stored) != json) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Each reading has its own try block, so a refusal by one does not keep the input from the
    // next.
    try {
        if (const auto office = bm::DecodeRecord<Office>(input)) CheckStable(*office);
    } catch (const bm::GameError&) {
    }
    try {
        for (const Office& office : bm::DecodeList<Office>(input)) CheckStable(office);
    } catch (const bm::GameError&) {
    }
    try {
        CheckStable(bm::FromJson<Office>(input));
    } catch (const bm::GameError&) {
    }
    // Arbitrary bytes are rarely valid Base64, so encoding them first lets the list decoder get as
    // far as the JSON.
    try {
        // The same bytes as the JSON inside a stored list.
        for (const Office& office : bm::DecodeList<Office>(bm::StringExtensions::ToBase64(input))) CheckStable(office);
    } catch (const bm::GameError&) {
    }
    return 0;
}
