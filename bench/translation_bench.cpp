// Translation lookups in a small and a large table, and the money and suffix forms with the
// culture's formatters reused. Run: translation_bench --benchmark_repetitions=5
#include "economy/math_utils.h"
#include "engine/log.h"
#include "localization/database_parser.h"
#include "localization/translation_manager.h"
#include "platform/arabic_shaper.h"
#include "platform/culture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The values travel as plain integers in the benchmark's second argument and are cast back in
// BM_Lookup, so reordering them changes which case a run number stands for.
enum class Probe { FirstColumnHit, FallbackHit, Miss };

std::string KeyName(int i) {
    return "WindowLabel" + std::to_string(i);
}

// keys rows; German lacks every fourth text, so a German lookup of those falls back to English.
std::string MakeTable(int keys) {
    std::string table = "\"Key\",\"English\",\"German\"\n";
    for (int i = 0; i < keys; ++i) {
        // Rows 3, 7, 11 and so on get an empty German cell; BM_Lookup's FallbackHit arithmetic
        // depends on this remainder of 3.
        const std::string german = i % 4 == 3 ? "" : "Beschriftung " + std::to_string(i);
        table += "\"" + KeyName(i) + "\",\"Label " + std::to_string(i) + "\",\"" + german + "\"\n";
    }
    return table;
}

// Builds the table, the culture and the manager outside the timed loop. The culture is created
// with log in the initialiser list, so log has to stay declared before it.
struct Setup {
    explicit Setup(int keys, const char* cultureTag) : culture(bm::CreateCulture(cultureTag, log)) {
        const auto shaper = bm::CreateArabicShaper();
        bm::DatabaseParser parser(*shaper);
        parser.ParseText(MakeTable(keys));
        translations = std::make_unique<bm::TranslationManager>(std::move(parser.translationDatabase), log, *culture);
    }
    bm::Log log;
    std::unique_ptr<bm::Culture> culture;
    std::unique_ptr<bm::TranslationManager> translations;
};

void BM_Lookup(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const auto probe = static_cast<Probe>(state.range(1));
    // Only FirstColumnHit runs with the English culture; the fallback and the miss are both looked
    // up as German.
    Setup setup(keys, probe == Probe::FirstColumnHit ? "en-US" : "de-DE");
    // Keys spread over the whole table, written in another case than the table's.
    std::vector<std::string> ids;
    for (int i = 0; i < 16; ++i) {
        // With 20 keys the step is 1 and the rows run from 19 down to 4; with 2000 it is 125 and
        // they run from 1999 down to 124, so no row is negative.
        const int row = (keys - 1) - i * (keys / 16);
        // FallbackHit rounds the row down to the nearest one without German text: 18 % 4 is 2, so
        // 3 is subtracted and row 15 is asked for, while 19 stays 19.
        std::string id = probe == Probe::Miss          ? "MissingLabel" + std::to_string(i)
                         : probe == Probe::FallbackHit ? KeyName(row - ((row % 4) + 1) % 4)
                                                       : KeyName(row);
        // Hits become "windowLabel19" and the like. Misses become "wissingLabel0", which is still
        // in no row.
        id[0] = 'w';
        ids.push_back(id);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.translations->GetTranslation(ids[next]));
        // Walks the 16 prepared ids in a ring, so building strings is not part of the measured
        // time.
        next = (next + 1) % ids.size();
    }
}
// Two table sizes times three probes give six runs.
BENCHMARK(BM_Lookup)
    ->ArgNames({"keys", "probe"})
    ->ArgsProduct({{20, 2000},
                   {static_cast<int>(Probe::FirstColumnHit), static_cast<int>(Probe::FallbackHit),
                    static_cast<int>(Probe::Miss)}});

const char* const kUnitTable =
    "\"Key\",\"English\",\"German\"\n\"SuffixThousand\",\"K\",\" Tsd\\.\"\n\"SuffixMillion\",\"M\",\" Mio\\.\"\n"
    "\"SuffixBillion\",\"B\",\" Mrd\\.\"\n\"SuffixTrillion\",\"T\",\" Bio\\.\"\n";

// Same arrangement as Setup with the small suffix table, plus the MathUtils built on it. Members
// are destroyed in reverse order, so math goes before the translations and culture it was given.
struct FormattingSetup {
    explicit FormattingSetup(const char* cultureTag) : culture(bm::CreateCulture(cultureTag, log)) {
        const auto shaper = bm::CreateArabicShaper();
        bm::DatabaseParser parser(*shaper);
        parser.ParseText(kUnitTable);
        translations = std::make_unique<bm::TranslationManager>(std::move(parser.translationDatabase), log, *culture);
        math = std::make_unique<bm::MathUtils>(*translations, *culture);
    }
    bm::Log log;
    std::unique_ptr<bm::Culture> culture;
    std::unique_ptr<bm::TranslationManager> translations;
    std::unique_ptr<bm::MathUtils> math;
};

const char* CultureOf(const benchmark::State& state) {
    // The argument shown as deDE is a flag: 0 runs English, 1 runs German.
    return state.range(0) == 0 ? "en-US" : "de-DE";
}

void BM_FormatMoney(benchmark::State& state) {
    FormattingSetup setup(CultureOf(state));
    std::int64_t money = 1'234'567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.math->FormatMoney(money, true));
        // Gives a new but repeatable amount each time: 1,234,567 is followed by 38,271,584. The
        // remainder keeps the product far below the 64-bit limit.
        money = (money * 31 + 7) % 9'000'000'000;
    }
}
BENCHMARK(BM_FormatMoney)->ArgName("deDE")->Arg(0)->Arg(1);

void BM_FormatMoneyWithDecimals(benchmark::State& state) {
    FormattingSetup setup(CultureOf(state));
    float money = 1234.56f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.math->FormatMoney(money, false));
        money += 1.25f;
    }
}
BENCHMARK(BM_FormatMoneyWithDecimals)->ArgName("deDE")->Arg(0)->Arg(1);

void BM_FormatNumberWithSuffix(benchmark::State& state) {
    FormattingSetup setup(CultureOf(state));
    std::int64_t number = 1'234'567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.math->FormatNumberWithSuffix(number));
        // The fifth number already passes a trillion (1,234,567, 38,271,584, 1,186,419,111, about
        // 36.8 billion, about 1.14 trillion), so the run soon meets all four suffix sizes.
        number = (number * 31 + 7) % 9'000'000'000'000;
    }
}
BENCHMARK(BM_FormatNumberWithSuffix)->ArgName("deDE")->Arg(0)->Arg(1);

void BM_FormatMoneyWithSuffix(benchmark::State& state) {
    FormattingSetup setup(CultureOf(state));
    std::int64_t number = 1'234'567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.math->FormatMoneyWithSuffix(number));
        number = (number * 31 + 7) % 9'000'000'000'000;
    }
}
BENCHMARK(BM_FormatMoneyWithSuffix)->ArgName("deDE")->Arg(0)->Arg(1);

}  // namespace
