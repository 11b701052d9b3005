// The stored building list through the record codec (JSON → UTF-8 → Base64, "breakJson"
// separators) against nlohmann's plain parse and dump of the same JSON text, for 10,000
// building-sized records. The counter "per_record" is the time per record.
#include "engine/random.h"
#include "saving/record_codec.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Both the size of the list and the divisor in PerRecord, so the time per record stays right if it
// changes.
constexpr std::size_t kRecords = 10'000;

struct BenchProblem {
    std::int32_t problemType = 0;
    std::int64_t since = 0;
    // Pairs each JSON key with its member. A member added to the struct must be listed here too,
    // or the codec has no way to know of it.
    static constexpr auto Fields() {
        return std::make_tuple(bm::Field("problemType", &BenchProblem::problemType),
                               bm::Field("since", &BenchProblem::since));
    }
};

// Shaped like a building record: ids, a type, texts, money in 64 bits, rates in floats.
struct BenchBuilding {
    std::int32_t plotId = 0;
    std::int32_t buildingType = 0;
    std::string prefabName;
    std::string displayName;
    std::int32_t level = 1;
    std::int64_t price = 0;
    std::int64_t originalBuildingPrice = 0;
    std::int64_t upgradeTimeRemaining = 0;
    float rentPerHour = 0.0f;
    float wagesPerHour = 0.0f;
    float satisfaction = 0.0f;
    std::int32_t employees = 0;
    std::int32_t companyId = -1;
    bool hasProblem = false;
    std::int64_t constructedAt = 0;
    // A list of records inside the record, so the codec has to handle nesting too.
    std::vector<BenchProblem> problems;

    static constexpr auto Fields() {
        return std::make_tuple(
            bm::Field("plotId", &BenchBuilding::plotId), bm::Field("buildingType", &BenchBuilding::buildingType),
            bm::Field("prefabName", &BenchBuilding::prefabName), bm::Field("displayName", &BenchBuilding::displayName),
            bm::Field("level", &BenchBuilding::level), bm::Field("price", &BenchBuilding::price),
            bm::Field("originalBuildingPrice", &BenchBuilding::originalBuildingPrice),
            bm::Field("upgradeTimeRemaining", &BenchBuilding::upgradeTimeRemaining),
            bm::Field("rentPerHour", &BenchBuilding::rentPerHour),
            bm::Field("wagesPerHour", &BenchBuilding::wagesPerHour),
            bm::Field("satisfaction", &BenchBuilding::satisfaction), bm::Field("employees", &BenchBuilding::employees),
            bm::Field("companyId", &BenchBuilding::companyId), bm::Field("hasProblem", &BenchBuilding::hasProblem),
            bm::Field("constructedAt", &BenchBuilding::constructedAt), bm::Field("problems", &BenchBuilding::problems));
    }
};

// The fixed seed gives every benchmark the same records. The draws share one sequence, so adding
// or moving one changes the values after it.
std::vector<BenchBuilding> MakeBuildings() {
    bm::Random random(2024);
    const char* prefabs[] = {"RealEstate_Suburbs_3", "Shop_10", "CompanyHQ_Tower", "Warehouse_Large", "Park_Fountain"};
    std::vector<BenchBuilding> buildings(kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
        BenchBuilding& b = buildings[i];
        b.plotId = static_cast<std::int32_t>(i);
        b.buildingType = random.Range(0, 11);
        // Relies on Range leaving out its upper bound: five names, indices 0 to 4.
        b.prefabName = prefabs[random.Range(0, 5)];
        // The "ä" takes two bytes in UTF-8, so the texts aren't plain ASCII and the codec's
        // conversion has real work to do.
        b.displayName = "Bäckerei Nummer " + std::to_string(i);
        b.level = random.Range(1, 20);
        // Prices reach far beyond the 2,147,483,647 that fits in 32 bits, so they need the 64-bit
        // field.
        b.price = random.Range64(1'000, 50'000'000'000LL);
        b.originalBuildingPrice = b.price / 2;
        b.upgradeTimeRemaining = random.Range64(0, 86'400);
        b.rentPerHour = random.Range(0.0f, 100'000.0f);
        b.wagesPerHour = random.Range(0.0f, 5'000.0f);
        b.satisfaction = random.NextFloat();
        b.employees = random.Range(0, 500);
        b.companyId = random.Range(-1, 40);
        b.hasProblem = random.Chance(0.2);
        b.constructedAt = 1'700'000'000 + random.Range64(0, 10'000'000);
        // About one record in five carries a single problem, dated 60 s after construction, and
        // the rest keep an empty list. constructedAt must be set before this line.
        if (b.hasProblem) b.problems.push_back({random.Range(0, 4), b.constructedAt + 60});
    }
    return buildings;
}

// The same records as separate JSON texts, for the nlohmann baseline.
std::vector<std::string> JsonTexts(const std::vector<BenchBuilding>& buildings) {
    // One plain JSON text per record, without the Base64 step and the separators of the stored
    // list.
    std::vector<std::string> texts;
    for (const BenchBuilding& building : buildings) texts.push_back(bm::ToJson(building));
    return texts;
}

void PerRecord(benchmark::State& state) {
    // The rate is records times iterations divided by time, and kInvert turns it into time per
    // record: one pass of 20 ms over 10,000 records gives 2 microseconds.
    state.counters["per_record"] = benchmark::Counter(
        static_cast<double>(kRecords), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CodecEncodeList(benchmark::State& state) {
    const std::vector<BenchBuilding> buildings = MakeBuildings();
    for (auto _ : state) {
        // The string is made and freed inside the loop, so its allocation counts as part of
        // encoding.
        std::string stored = bm::EncodeList(buildings);
        benchmark::DoNotOptimize(stored);
    }
    PerRecord(state);
}
BENCHMARK(CodecEncodeList)->Unit(benchmark::kMillisecond);

void CodecDecodeList(benchmark::State& state) {
    // Encoded once before the loop, so only the decoding is timed.
    const std::string stored = bm::EncodeList(MakeBuildings());
    for (auto _ : state) {
        std::vector<BenchBuilding> buildings = bm::DecodeList<BenchBuilding>(stored);
        benchmark::DoNotOptimize(buildings);
    }
    PerRecord(state);
}
BENCHMARK(CodecDecodeList)->Unit(benchmark::kMillisecond);

void NlohmannDump(benchmark::State& state) {
    // The trees are built before the loop, so only the dump is timed. Unlike CodecEncodeList, it
    // starts from finished JSON trees and not from the structs.
    std::vector<nlohmann::json> trees;
    for (const std::string& text : JsonTexts(MakeBuildings())) trees.push_back(nlohmann::json::parse(text));
    for (auto _ : state) {
        std::string all;
        for (const nlohmann::json& tree : trees) all += tree.dump();
        benchmark::DoNotOptimize(all);
    }
    PerRecord(state);
}
BENCHMARK(NlohmannDump)->Unit(benchmark::kMillisecond);

// Stops at generic JSON trees and fills no structs, which CodecDecodeList does, so the comparison
// is with parsing alone.
void NlohmannParse(benchmark::State& state) {
    const std::vector<std::string> texts = JsonTexts(MakeBuildings());
    for (auto _ : state) {
        std::vector<nlohmann::json> trees;
        // Room for all trees at once, so regrowing the vector doesn't add to the parse time.
        trees.reserve(texts.size());
        for (const std::string& text : texts) trees.push_back(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(trees);
    }
    PerRecord(state);
}
BENCHMARK(NlohmannParse)->Unit(benchmark::kMillisecond);

}  // namespace
