#pragma once

#include "engine/math_types.h"
#include "saving/record_fields.h"

#include <string>
#include <tuple>

namespace bm {

// A position or direction as saved records hold it: three floats by name.
struct SerializableVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr auto Fields() {
        return std::make_tuple(Field("x", &SerializableVector3::x), Field("y", &SerializableVector3::y),
                               Field("z", &SerializableVector3::z));
    }

    SerializableVector3() = default;
    SerializableVector3(float rX, float rY, float rZ) : x(rX), y(rY), z(rZ) {}
    explicit SerializableVector3(Vec3 vector) : x(vector.x), y(vector.y), z(vector.z) {}

    Vec3 ToVector3() const { return {x, y, z}; }
    // "[x, y, z]", each the shortest text that reads back as the same float, "." for decimals.
    std::string ToString() const;
    friend bool operator==(const SerializableVector3&, const SerializableVector3&) = default;
};

// A rotation as saved records hold it: four floats by name.
struct SerializableQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr auto Fields() {
        return std::make_tuple(Field("x", &SerializableQuaternion::x), Field("y", &SerializableQuaternion::y),
                               Field("z", &SerializableQuaternion::z), Field("w", &SerializableQuaternion::w));
    }

    SerializableQuaternion() = default;
    SerializableQuaternion(float rX, float rY, float rZ, float rW) : x(rX), y(rY), z(rZ), w(rW) {}
    explicit SerializableQuaternion(Quat rotation) : x(rotation.x), y(rotation.y), z(rotation.z), w(rotation.w) {}

    Quat ToQuaternion() const { return {x, y, z, w}; }
    // "[x, y, z, w]" in the same number form as SerializableVector3.
    std::string ToString() const;
    friend bool operator==(const SerializableQuaternion&, const SerializableQuaternion&) = default;
};

}  // namespace bm
