// Writes a week of city statistics, one sample every 10 minutes up to NOW, into the save
// database of a data folder: a city growing from 40 to 84 buildings whose money climbs and is
// spent on upgrades now and then. For the statistics window's screenshot test:
// statistics_history_writer DATA_DIR NOW.
#include "platform/city_statistics.h"
#include "platform/save_database.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: statistics_history_writer DATA_DIR NOW\n");
        return 2;
    }
    try {
        const std::int64_t now = std::atoll(argv[2]);
        const auto database = bm::SaveDatabase::Open(std::filesystem::path(argv[1]) / bm::kSaveDatabaseFileName);
        constexpr std::int64_t kWeek = 7 * 86'400;
        double money = 300'000.0;
        for (std::int64_t t = now - kWeek; t < now - 300; t += 600) {
            const double f = static_cast<double>(t - (now - kWeek)) / static_cast<double>(kWeek);
            bm::CityStatisticsSample sample;
            sample.takenAtUnixSeconds = t;
            sample.source = "play";
            sample.buildings = 40 + static_cast<std::int64_t>(44.0 * std::pow(f, 1.3));
            sample.incomePerHour = 150'000 + static_cast<std::int64_t>(390'000.0 * std::pow(f, 1.2));
            money += static_cast<double>(*sample.incomePerHour) / 6.0;
            // An upgrade bought whenever the money runs well ahead of the city's growth.
            if (money > 1.4 * (300'000.0 + 4'700'000.0 * std::pow(f, 1.5))) money *= 0.6;
            sample.money = static_cast<std::int64_t>(money);
            sample.inhabitants = 20 + static_cast<std::int64_t>(59.0 * f);
            sample.totalWealth = sample.money + sample.buildings * 6'700;
            database->AppendStatistics(sample, now - bm::kCityStatisticsKeptSeconds);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "statistics_history_writer: %s\n", error.what());
        return 1;
    }
}
