#pragma once

#include "saving/record_fields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace bm {

// The saved plot-name to number map. The game keeps it as it was stored and adds nothing.
struct PlotProperties {
    struct Pair {
        std::string key;
        std::int32_t value = 0;

        static constexpr auto Fields() {
            return std::make_tuple(Field("key", &Pair::key), Field("value", &Pair::value));
        }
    };

    std::vector<Pair> properties;

    static constexpr auto Fields() { return std::make_tuple(Field("properties", &PlotProperties::properties)); }

    // The value of the first pair with this key (true), or 0 (false).
    bool TryGetValue(std::string_view key, std::int32_t& value) const;
    void Add(std::string name, std::int32_t id) { properties.push_back({std::move(name), id}); }
};

}  // namespace bm
