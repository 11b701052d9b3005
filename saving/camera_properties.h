#pragma once

#include "saving/record_fields.h"
#include "saving/serializable_types.h"

#include <string_view>
#include <tuple>

namespace bm {

class CityCamera;

// The stored setting that holds the camera record (encoded like one saved record).
inline constexpr std::string_view kCameraPropertiesSetting = "CameraProperties";
// The camera transform store, which no launch step reads.
inline constexpr std::string_view kCameraPositionSetting = "cameraPosition";
inline constexpr std::string_view kCameraRotationSetting = "cameraRotation";
inline constexpr std::string_view kCameraOrthographicSizeSetting = "cameraOrthographicSize";

// Where the city camera was when the game was last saved.
struct CameraProperties {
    bool topdownViewEnabled = false;
    SerializableVector3 position;
    float orthographicSize = 0.0f;

    static constexpr auto Fields() {
        return std::make_tuple(Field("topdownViewEnabled", &CameraProperties::topdownViewEnabled),
                               Field("position", &CameraProperties::position),
                               Field("orthographicSize", &CameraProperties::orthographicSize));
    }

    // The camera as it stands, top-down off (what a device without a saved camera starts with).
    static CameraProperties FromCamera(const CityCamera& camera);
    // Sets the camera's position and orthographic size from the record.
    void ApplyTo(CityCamera& camera) const;
    // Copies position and orthographic size from the camera; the top-down flag is kept.
    void CopyFrom(const CityCamera& camera);
};

}  // namespace bm
