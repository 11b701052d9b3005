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
    // The drawing order (left to right) of a right-to-left paragraph in reading order: the
    // bidirectional algorithm's visual reordering, so runs of Arabic letters come out reversed
    // while numbers and Latin words keep reading left to right, and brackets inside Arabic are
    // mirrored. Arabic letters are shaped on the way. UTF-8 in and out.
    virtual std::string VisualOrder(std::string_view text) const = 0;
};

// The desktop shaper (GNU FriBidi). It remembers what it shaped, so shaping the same text
// again costs a lookup; reordering (run on every formatted value) remembers nothing.
std::unique_ptr<ArabicShaper> CreateArabicShaper();

}  // namespace bm
