#pragma once

#include "economy/ceo.h"

#include <cstddef>
#include <vector>

namespace bm {

class Random;

inline constexpr std::size_t kCeoCandidateCount = 21;

// The candidates the hiring window lists, numbers 1 to 21 in order, each with a salary drawn
// now: build the list afresh each time it is shown.
std::vector<Ceo> GetAllCeo(Random& random);

}  // namespace bm
