/*
 * Pins down the arithmetic behind an airplane's life without building a city scene: what it costs,
 * how long it flies, what a flight pays, and how its name and id are drawn. Scheduling turns the
 * great-circle distance into whole meters and those meters into seconds, AdvanceFlight counts the
 * seconds down and reports the end, and EndFlight clears the record. Most expectations are exact
 * integers because truncation and float precision decide the result, so a reordered calculation
 * shows up as an off-by-one. The last test leaves the arithmetic and measures the model assets
 * against the size of a stand.
 */
#include "engine/random.h"
#include "features/airplane_properties.h"
#include "features/airport_flights.h"
#include "features/destination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace bm {
namespace {

using Model = AirplaneProperties::Model;
using Color = AirplaneProperties::ColorVariant;

// The second argument of GetPrice is the number of airplanes already owned. With 0 owned the price
// is divided by ten, so M1 costs 6,000,000 instead of 60,000,000. The unknown model 7 falls back
// to speed 1 and price 1, and its tenth truncates to 0.
TEST(AirplaneTable, SpeedsPricesAndTheFirstAirplaneAtATenth) {
    struct Case {
        Model model;
        float speed;
        std::int64_t price;
        std::int64_t first;
    };
    for (const Case& c : {Case{Model::M1, 150, 60'000'000, 6'000'000}, Case{Model::M2, 250, 100'000'000, 10'000'000},
                          Case{Model::M3, 300, 140'000'000, 14'000'000}, Case{static_cast<Model>(7), 1, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.model));
        EXPECT_EQ(AirplaneProperties(c.model, Color::Green).GetSpeed(), c.speed);
        EXPECT_EQ(AirplaneProperties::GetPrice(c.model, 1), c.price);
        EXPECT_EQ(AirplaneProperties::GetPrice(c.model, 0), c.first);
    }
}

// Seconds come from (km / (speed * 3.6) + 0.25) * 2 * 3600, cut to an integer. For M1 over 1,000
// km that is 1000 / 540 + 0.25 = 2.10185 hours, doubled to 15,133.3 s, so 15,133. A negative
// distance counts as 0, which leaves only the fixed part: 0.25 * 2 * 3600 = 1,800 s.
TEST(AirplaneTable, FlightTimesInSinglePrecision) {
    struct Case {
        Model model;
        std::int32_t meters;
        std::int32_t seconds;
    };
    for (const Case& c :
         {Case{Model::M1, 1'000'000, 15'133}, Case{Model::M3, 500'000, 5'133},
          // Single precision gives 15,134 where double precision would give 15,135.
          Case{Model::M1, 1'000'125, 15'134}, Case{Model::M2, 0, 1'800}, Case{Model::M2, -5'000, 1'800}}) {
        SCOPED_TRACE(c.meters);
        EXPECT_EQ(AirplaneProperties(c.model, Color::Green).GetTotalFlyingTime(c.meters), c.seconds);
    }
    // The same formula in double lands on 15,135, which proves that the 15,134 above really
    // depends on float arithmetic. Widening the calculation would shift flight times by a second.
    const double inDouble = (1000.125 / (150 * 3.6) + 0.25) * 2 * 3600;
    EXPECT_EQ(static_cast<std::int32_t>(inDouble), 15'135);
}

TEST(AirplaneTable, ModelAssetsPerModelAndLivery) {
    EXPECT_EQ(AirplaneProperties::AssetNameOf(Model::M1, Color::Green), "m1 green");
    EXPECT_EQ(AirplaneProperties::AssetNameOf(Model::M1, Color::Grey), "m1 grey");
    EXPECT_EQ(AirplaneProperties::AssetNameOf(Model::M2, Color::Blue), "plane 1");
    EXPECT_EQ(AirplaneProperties::AssetNameOf(Model::M2, Color::Red), "plane 5");
    EXPECT_EQ(AirplaneProperties::AssetNameOf(Model::M3, Color::DarkGreen), "plane 8");
    // A livery the model does not offer, like an unknown model or color, falls back to "plane 1"
    // instead of giving an empty name.
    EXPECT_EQ(AirplaneProperties::AssetNameOf(Model::M1, Color::Red), "plane 1");
    EXPECT_EQ(AirplaneProperties::AssetNameOf(static_cast<Model>(9), static_cast<Color>(40)), "plane 1");
    EXPECT_EQ(AirplaneProperties(Model::M3, Color::White).GetModelAssetPath(), "Buildings/Airplanes/plane 6");

    // Every preset livery has its own model among the ten.
    std::set<std::string_view> used;
    for (const AirplaneProperties& preset : AirplaneProperties::ModelPresets()) {
        for (const Color color : AirplaneProperties::ColorPresets(preset.model)) {
            used.insert(AirplaneProperties::AssetNameOf(preset.model, color));
        }
    }
    // The set drops repeated names, so it reaches ten only if the presets together lead to ten
    // different assets.
    EXPECT_EQ(used.size(), 10u);
    EXPECT_EQ(AirplaneProperties::ColorPresets(Model::M2).front(), Color::Blue);
    EXPECT_EQ(AirplaneProperties::ColorName(Color::DarkBlue), "DarkBlue");
}

// The base reward is truncated before the multiplier applies, and the product is truncated again.
// 1,234,567 m gives 12,345, then 24,690 at 2.0; multiplying first would give 24,691. At 1.5 the
// product 18,517.5 drops to 18,517.
TEST(FlightPay, TruncatedMultipleOfAHundredthOfTheMeters) {
    EXPECT_EQ(GetMoneyReward(1'234'567), 12'345);
    EXPECT_EQ(FlightPay(1'234'567, 2.0f), 24'690);
    EXPECT_EQ(FlightPay(1'234'567, 1.5f), 18'517);
    EXPECT_EQ(FlightPay(99, 3.0f), 0);
    EXPECT_EQ(FlightPay(-500'000, 2.0f), 0) << "a negative distance takes no money";
    EXPECT_EQ(FlightPay(500'000, -1.0f), 0);
}

// AdvanceFlight returns true only in the tick that brings a running flight to its end, and callers
// rely on that to pay once. An airplane with 0 s left is already on the ground, so it returns
// false and merely clears a leftover destination.
TEST(FlightTick, EndsOnceAndIdleAtExactlyZero) {
    AirplaneProperties plane(1, "AB-123", Model::M1, Color::Green);
    plane.flyingTimeLeft = 0;
    plane.targetDestination = "stale";
    EXPECT_FALSE(AdvanceFlight(plane, 10));
    EXPECT_TRUE(plane.targetDestination.empty()) << "exactly 0 left is on the ground";
    EXPECT_FALSE(plane.GetIsFlying());

    plane.flyingTimeLeft = 30;
    EXPECT_FALSE(AdvanceFlight(plane, 10));
    EXPECT_EQ(plane.flyingTimeLeft, 20);
    EXPECT_TRUE(AdvanceFlight(plane, 1'000'000)) << "an overshooting tick ends the flight";
    // AdvanceFlight only reports the end; EndFlight is the step after which the distance reads 0.
    EndFlight(plane);
    EXPECT_FALSE(AdvanceFlight(plane, 10)) << "and it does not end again";
    EXPECT_EQ(plane.currentFlightDistance, 0);
}

TEST(FlightScheduling, DistanceTruncatedAndTimeFromIt) {
    // Coordinates are written longitude first, then latitude.
    const Destination zurich{"Zurich Airport", "Zurich, Switzerland", {8.5555f, 47.4582f}};
    const CityLocation city{8.5f, 47.3f};
    AirplaneProperties plane(1, "AB-123", Model::M1, Color::Green);
    ASSERT_TRUE(ScheduleFlight(plane, zurich, city));
    EXPECT_EQ(plane.currentFlightDistance, 18'096);
    // The time is worked out from the truncated distance: 18.096 km at 540 km/h plus the quarter
    // hour, doubled, is about 2,041 s.
    EXPECT_EQ(plane.flyingTimeLeft, plane.GetTotalFlyingTime(18'096));
    EXPECT_EQ(plane.targetDestination, "Zurich Airport");
    EXPECT_FALSE(ScheduleFlight(plane, Destination{"Elsewhere", "x", {0, 0}}, city)) << "a flying airplane is refused";
    EXPECT_EQ(plane.targetDestination, "Zurich Airport");
}

TEST(GreatCircle, DoublePrecisionNarrowedOnce) {
    // In single precision throughout the same pair would come to 18,095 m.
    EXPECT_EQ(static_cast<std::int32_t>(Destination::GreatCircleDistance({8.5f, 47.3f}, {8.5555f, 47.4582f})), 18'096);
    EXPECT_EQ(Destination::GreatCircleDistance({10.0f, 20.0f}, {10.0f, 20.0f}), 0.0f);
    const float halfWay = static_cast<float>(std::numbers::pi * kEarthRadiusMeters);
    // Exact antipodes over a grid of points: the clamp keeps every one finite and at half the
    // circumference.
    int checked = 0;
    // The grid has 25 latitudes and 16 longitudes, 400 pairs in all. Rounding can push the
    // haversine term of exact antipodes just past 1, where the inverse sine would yield NaN.
    for (float lat = -89.5f; lat <= 89.5f; lat += 7.25f) {
        for (float lon = -179.0f; lon <= 0.0f; lon += 11.5f) {
            const float d = Destination::GreatCircleDistance({lon, lat}, {lon + 180.0f, -lat});
            ASSERT_TRUE(std::isfinite(d)) << lon << "," << lat;
            // Around 20 million meters neighboring floats lie 2 m apart, so a tolerance of 1 m
            // allows practically no deviation.
            EXPECT_NEAR(d, halfWay, 1.0f);
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

TEST(AirplaneIdentity, NamesAndIdsFromTheRandomSource) {
    Random random(42);
    bool sawHighest = false;
    // There are 899 possible numbers, 100 to 998, so 20,000 draws hit each about 22 times on
    // average. The fixed seed makes the outcome repeatable.
    for (int i = 0; i < 20'000; ++i) {
        const std::string name = DrawAirplaneName(random);
        ASSERT_EQ(name.size(), 6u);
        ASSERT_TRUE(name[0] >= 'A' && name[0] <= 'Z' && name[1] >= 'A' && name[1] <= 'Z' && name[2] == '-') << name;
        const int number = std::stoi(name.substr(3));
        ASSERT_GE(number, 100);
        ASSERT_LE(number, 998) << "999 is never drawn";
        sawHighest = sawHighest || number == 998;
    }
    EXPECT_TRUE(sawHighest);

    // A taken id is drawn again: the same seed's first draw is taken by the fleet.
    Random first(7);
    // The bounds matter: the id is only taken if this draw equals the first one DrawAirplaneId
    // makes from the same seed.
    const std::int32_t taken = first.Range(0, std::numeric_limits<std::int32_t>::max());
    std::vector<AirplaneProperties> fleet{AirplaneProperties(taken, "AA-100", Model::M1, Color::Green)};
    Random again(7);
    const std::int32_t id = DrawAirplaneId(again, fleet);
    EXPECT_NE(id, taken);
    EXPECT_GE(id, 0);
}

}  // namespace
}  // namespace bm

#include "engine/asset_store.h"
#include "engine/model_library.h"

namespace bm {
namespace {

// Every model the table names exists, fits a stand (stands are 5 units apart) and points its
// nose along +z; the three models differ in silhouette.
TEST(AirplaneModels, TenModelsThatFitTheStands) {
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    ModelLibrary models(assets);
    std::set<float> lengths;
    for (const std::string_view name : kAirplaneAssetNames) {
        const std::string path = std::string(kAirplaneModelFolder) + std::string(name);
        SCOPED_TRACE(path);
        ASSERT_TRUE(models.Has(path));
        const Bounds bounds = models.Bounds(path);
        // Slightly less than the 5 units between stands, so that neighbors never touch.
        EXPECT_LT(bounds.Size().x, 4.9f);
        EXPECT_LT(bounds.Size().z, 7.0f);
        EXPECT_GE(bounds.min.y, 0.0f) << "stands on the ground";
        for (const ModelPart& part : models.Get(path).parts) {
            if (part.name == "cockpit") {
                EXPECT_GT(part.offset.z, 1.0f) << "the nose points along +z";
            }
            if (part.name == "fin") {
                EXPECT_LT(part.offset.z, -1.0f) << "the tail points along -z";
            }
        }
        // Rounding to a tenth lets liveries of one model share a length despite small differences,
        // so the set ends with one entry per silhouette.
        lengths.insert(std::round(bounds.Size().z * 10.0f) / 10.0f);
    }
    EXPECT_EQ(lengths.size(), 3u);
}

}  // namespace
}  // namespace bm
