#pragma once

#include "saving/record_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

namespace bm {

class Random;

// One airplane of the airport's fleet, as it is saved, with the model table: speeds, prices,
// flight times and the model asset of each model and livery.
struct AirplaneProperties {
    enum class Model : std::int32_t { M1 = 0, M2 = 1, M3 = 2 };
    enum class ColorVariant : std::int32_t {
        Green = 0,
        White = 1,
        Yellow = 2,
        Red = 3,
        Blue = 4,
        Grey = 5,
        DarkBlue = 6,
        DarkGreen = 7
    };

    std::int32_t id = 0;
    std::string name;
    std::int32_t flyingTimeLeft = 0;  // seconds; 0 or less on the ground
    std::string targetDestination;
    std::int32_t currentFlightDistance = 0;  // meters
    Model model = Model::M1;
    ColorVariant colorVariant = ColorVariant::Green;

    AirplaneProperties() = default;
    AirplaneProperties(std::int32_t newId, std::string newName, Model newModel, ColorVariant newColorVariant)
        : id(newId), name(std::move(newName)), model(newModel), colorVariant(newColorVariant) {}
    // A catalogue preset: what the buy window offers.
    AirplaneProperties(Model newModel, ColorVariant newColorVariant) : model(newModel), colorVariant(newColorVariant) {}

    static constexpr auto Fields() {
        using A = AirplaneProperties;
        return std::make_tuple(Field("id", &A::id), Field("name", &A::name),
                               Field("flyingTimeLeft", &A::flyingTimeLeft),
                               Field("targetDestination", &A::targetDestination),
                               Field("currentFlightDistance", &A::currentFlightDistance), Field("model", &A::model),
                               Field("colorVariant", &A::colorVariant));
    }

    bool GetIsFlying() const { return flyingTimeLeft > 0; }

    // Meters per second: 150, 250, 300; 1 for a model the table does not know.
    float GetSpeed() const { return SpeedOf(model); }
    static float SpeedOf(Model model);
    // 60,000,000 + 40,000,000 × model (1 for an unknown model); a tenth of it (integer
    // division) while the player owns no airplane at all.
    static std::int64_t GetPrice(Model model, std::size_t airplanesOwned);
    // Out and back at the model's speed plus a quarter of an hour per leg, in single precision,
    // truncated: (km ÷ (v × 3.6) + 0.25) × 2 × 3600. A negative distance counts as 0.
    std::int32_t GetTotalFlyingTime(std::int32_t distance) const;

    // "m1 green", "plane 2", ...; "plane 1" for every pair the table does not name.
    static std::string_view AssetNameOf(Model model, ColorVariant colorVariant);
    // "Buildings/Airplanes/" + the asset name.
    std::string GetModelAssetPath() const;

    // The catalogue: the three model presets and each model's liveries in display order.
    static std::span<const AirplaneProperties> ModelPresets();
    static std::span<const ColorVariant> ColorPresets(Model model);
    // "Green", "DarkBlue", ...; "Unknown" outside the table.
    static std::string_view ColorName(ColorVariant colorVariant);
};

inline constexpr std::string_view kAirplaneModelFolder = "Buildings/Airplanes/";
// Every asset name the table can give, in table order (the ten airplane models).
inline constexpr std::array<std::string_view, 10> kAirplaneAssetNames{
    "m1 green", "m1 grey", "plane 1", "plane 2", "plane 3", "plane 4", "plane 5", "plane 6", "plane 7", "plane 8"};

// Two capitals from A to Z, "-", and a whole number from 100 to 998: "AB-123".
std::string DrawAirplaneName(Random& random);

}  // namespace bm
