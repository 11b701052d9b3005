#include "support/engine_fixture.h"

#include <cmath>

namespace bm::test {

void EngineFixture::Step(double seconds, double frame) {
    if (!(frame > 0.0)) frame = seconds;
    if (!(seconds > 0.0)) {
        scene.Frame(0.0);
        return;
    }
    // Counting frames instead of summing them keeps rounding from adding or dropping one.
    const auto whole = static_cast<long long>(std::floor(seconds / frame + 1e-9));
    for (long long i = 0; i < whole; ++i) scene.Frame(frame);
    const double rest = seconds - static_cast<double>(whole) * frame;
    if (rest > 1e-9) scene.Frame(rest);
}

}  // namespace bm::test
