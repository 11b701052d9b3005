#pragma once

#include "saving/record_fields.h"

#include <tuple>

namespace bm {

// The player's settings record. playMusic is applied to the music every frame by the
// soundtrack; playEnvironmentSounds is read by the camera's volume adaptation; autoUpgrade lets
// the chief executive buy upgrades for the player.
struct SettingsProperties {
    bool playMusic = true;
    bool playEnvironmentSounds = false;
    bool autoUpgrade = false;

    static constexpr auto Fields() {
        return std::make_tuple(Field("playMusic", &SettingsProperties::playMusic),
                               Field("playEnvironmentSounds", &SettingsProperties::playEnvironmentSounds),
                               Field("autoUpgrade", &SettingsProperties::autoUpgrade));
    }
    friend bool operator==(const SettingsProperties&, const SettingsProperties&) = default;
};

}  // namespace bm
