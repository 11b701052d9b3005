#pragma once

// What every fuzz target shares: inputs as text, and the one rule that a door into the game
// either takes an input or refuses it with the game's own error. Anything else (another
// exception, a crash, a sanitizer report) is a finding.
#include "engine/game_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Runs body; GameError is a refusal, every other exception aborts the run.
template <class Body>
void Door(Body&& body) {
    try {
        body();
    } catch (const bm::GameError&) {
    }
}

// A property that must hold for every accepted input.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace fuzz
