#pragma once

#include <cstdint>

namespace bm {

class CityScene;

// The most offline time credited at once: 10 hours.
inline constexpr std::int64_t kMaximumSecondsOffline = 36'000;

struct OfflineCatchUpResult {
    std::int64_t elapsedSeconds = 0;   // now minus the last save, before the cap
    std::int64_t creditedSeconds = 0;  // what every building's tick was given
    int buildingsCaughtUp = 0;
    int buildingsFailed = 0;
    bool ran = false;                  // false when the last-save time was 0 or less
};

// The hub's catch-up of the time the game was away: every plot with a building behaviour, in
// registration order, runs one tick in catch-up mode with the elapsed time, capped at
// kMaximumSecondsOffline. A clock set back behind the last save credits nothing (the span is
// taken as 0, never handed on negative). A building whose tick fails is logged and skipped.
// Ends with the load step "Catch Up Time Offline Process".
OfflineCatchUpResult CatchUpTimeOffline(CityScene& scene, std::int64_t lastSaveUnixSeconds);

}  // namespace bm
