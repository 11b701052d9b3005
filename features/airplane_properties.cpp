/*
 * Answers from fixed tables and switches what an airplane's speed, price, flight time, model asset
 * and liveries are. Model and colour are the keys, and a value outside the enums gets a fallback
 * instead of an error. Flight time builds on the speed table, the asset path on the asset names.
 * The tables are never written, and only the name generator draws random numbers.
 */
#include "features/airplane_properties.h"

#include "economy/numeric.h"
#include "engine/random.h"

#include <algorithm>

namespace bm {

namespace {
using Model = AirplaneProperties::Model;
using Color = AirplaneProperties::ColorVariant;

// Each preset wears the first colour of its model's list below, so keep the two in step.
const std::array<AirplaneProperties, 3> kModelPresets{AirplaneProperties(Model::M1, Color::Green),
                                                      AirplaneProperties(Model::M2, Color::Blue),
                                                      AirplaneProperties(Model::M3, Color::White)};
constexpr std::array<Color, 2> kM1Colors{Color::Green, Color::Grey};
constexpr std::array<Color, 5> kM2Colors{Color::Blue, Color::Yellow, Color::Red, Color::Green, Color::White};
constexpr std::array<Color, 3> kM3Colors{Color::White, Color::DarkBlue, Color::DarkGreen};
// Indexed by the enum's number, so the order must follow ColorVariant: Blue is 4 and finds the
// fifth entry.
constexpr std::array<std::string_view, 8> kColorNames{"Green", "White", "Yellow",   "Red",
                                                      "Blue",  "Grey",  "DarkBlue", "DarkGreen"};
}  // namespace

float AirplaneProperties::SpeedOf(Model model) {
    switch (model) {
        case Model::M1:
            return 150.0f;
        case Model::M2:
            return 250.0f;
        case Model::M3:
            return 300.0f;
    }
    // Not 0, because GetTotalFlyingTime divides by the speed.
    return 1.0f;
}

std::int64_t AirplaneProperties::GetPrice(Model model, std::size_t airplanesOwned) {
    std::int64_t price = 1;
    switch (model) {
        case Model::M1:
        case Model::M2:
        case Model::M3:
            // The enum's number is the factor: M1 gives 60,000,000, M2 100,000,000 and M3
            // 140,000,000.
            price = 60'000'000 + 40'000'000 * static_cast<std::int64_t>(model);
            break;
    }
    return airplanesOwned == 0 ? price / 10 : price;
}

std::int32_t AirplaneProperties::GetTotalFlyingTime(std::int32_t distance) const {
    const float kilometres = static_cast<float>(std::max(distance, 0)) / 1000.0f;
    // Metres per second times 3.6 is kilometres per hour. For 900,000 m with M2: 900 / 900 + 0.25
    // = 1.25 hours one way, so 9000 seconds in all. Distance 0 still gives 1800 seconds.
    const float hoursOneWay = kilometres / (GetSpeed() * 3.6f) + 0.25f;
    return numeric::TruncateToInt32(hoursOneWay * 2.0f * 3600.0f);
}

std::string_view AirplaneProperties::AssetNameOf(Model model, ColorVariant colorVariant) {
    switch (model) {
        case Model::M1:
            if (colorVariant == Color::Green) return "m1 green";
            if (colorVariant == Color::Grey) return "m1 grey";
            break;
        case Model::M2:
            switch (colorVariant) {
                case Color::Green:
                    return "plane 2";
                case Color::White:
                    return "plane 3";
                case Color::Yellow:
                    return "plane 4";
                case Color::Red:
                    return "plane 5";
                // Blue, the preset colour of M2, has no case of its own and takes its name from
                // the last return.
                default:
                    break;
            }
            break;
        case Model::M3:
            switch (colorVariant) {
                case Color::White:
                    return "plane 6";
                case Color::DarkBlue:
                    return "plane 7";
                case Color::DarkGreen:
                    return "plane 8";
                default:
                    break;
            }
            break;
    }
    return "plane 1";
}

std::string AirplaneProperties::GetModelAssetPath() const {
    return std::string(kAirplaneModelFolder) + std::string(AssetNameOf(model, colorVariant));
}

std::span<const AirplaneProperties> AirplaneProperties::ModelPresets() {
    return kModelPresets;
}

std::span<const AirplaneProperties::ColorVariant> AirplaneProperties::ColorPresets(Model model) {
    switch (model) {
        case Model::M1:
            return kM1Colors;
        case Model::M2:
            return kM2Colors;
        case Model::M3:
            return kM3Colors;
    }
    return {};
}

std::string_view AirplaneProperties::ColorName(ColorVariant colorVariant) {
    const auto index = static_cast<std::int32_t>(colorVariant);
    // Checked while still signed, so a negative number is refused before the cast to an unsigned
    // index.
    if (index < 0 || index >= static_cast<std::int32_t>(kColorNames.size())) return "Unknown";
    return kColorNames[static_cast<std::size_t>(index)];
}

std::string DrawAirplaneName(Random& random) {
    std::string name;
    // Range gives 0 to 25 here, so A to Z. Separate statements fix the order of the three draws,
    // and the same random state gives the same name.
    name += static_cast<char>('A' + random.Range(0, 26));
    name += static_cast<char>('A' + random.Range(0, 26));
    name += '-';
    // The upper bound is exclusive: 999 is never drawn.
    name += std::to_string(random.Range(100, 999));
    return name;
}

}  // namespace bm
