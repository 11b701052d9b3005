/*
 * Finds a key's number by scanning in stored order; a miss still overwrites the caller's value.
 */
#include "cityview/plot_properties.h"

namespace bm {

bool PlotProperties::TryGetValue(std::string_view key, std::int32_t& value) const {
    for (const Pair& pair : properties) {
        if (pair.key == key) {
            value = pair.value;
            return true;
        }
    }
    value = 0;
    return false;
}

}  // namespace bm
