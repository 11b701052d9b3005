/*
 * Copies position and orthographic size between the live camera and its saved record; the top-down
 * flag is neither read from the camera nor applied to it.
 */
#include "saving/camera_properties.h"

#include "cityview/city_camera.h"

namespace bm {

CameraProperties CameraProperties::FromCamera(const CityCamera& camera) {
    CameraProperties record;
    record.CopyFrom(camera);
    return record;
}

void CameraProperties::ApplyTo(CityCamera& camera) const {
    camera.orthographicSize = orthographicSize;
    camera.position = position.ToVector3();
}

void CameraProperties::CopyFrom(const CityCamera& camera) {
    position = SerializableVector3(camera.position);
    orthographicSize = camera.orthographicSize;
}

}  // namespace bm
