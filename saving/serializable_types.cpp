/*
 * Writes vectors and quaternions as bracketed text through one shared helper, so both use the same
 * number form; 1, 0.5 and 0 give "[1, 0.5, 0]".
 */
#include "saving/serializable_types.h"

#include <charconv>
#include <initializer_list>

namespace bm {

namespace {
std::string Bracketed(std::initializer_list<float> values) {
    std::string text = "[";
    bool first = true;
    for (const float value : values) {
        if (!first) text += ", ";
        first = false;
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminating null, so result.ptr marks the end.
        text.append(buffer, result.ptr);
    }
    text += "]";
    return text;
}
}  // namespace

std::string SerializableVector3::ToString() const { return Bracketed({x, y, z}); }

std::string SerializableQuaternion::ToString() const { return Bracketed({x, y, z, w}); }

}  // namespace bm
