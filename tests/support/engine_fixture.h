#pragma once

#include "engine/asset_store.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace bm::test {

// A scene on a manual clock, a capture-only log and the source tree's assets.
// Compose it into a test fixture (or derive alongside ::testing::Test).
struct EngineFixture {
    ManualClock clock;
    Log log;
    LogCapture logCapture{log};
    AssetStore assets{BRIGHTMILL_SOURCE_ASSETS};
    Scene scene{SceneOptions{clock, log, assets, 1}};

    // Runs frames of `frame` seconds until `seconds` have passed; a shorter last frame
    // covers any remainder. Step(0) runs one frame of length 0.
    void Step(double seconds, double frame = 0.1);
};

}  // namespace bm::test
