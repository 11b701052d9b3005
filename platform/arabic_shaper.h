#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bm {

// Turns Arabic letters into their contextual presentation forms (isolated, initial, medial,
// final, and the lam-alef ligatures), so that a renderer without shaping draws them joined.
// The text stays in logical order, diacritics stay where they are and every other character is
// left alone (in particular "<", ">" and brackets are not mirrored). UTF-8 in and out.
class ArabicShaper {
public:
    virtual ~ArabicShaper() = default;
    virtual std::string Shape(std::string_view text) const = 0;
};

// The desktop shaper (GNU FriBidi). It remembers what it shaped, so shaping the same text
// again costs a lookup.
std::unique_ptr<ArabicShaper> CreateArabicShaper();

}  // namespace bm
