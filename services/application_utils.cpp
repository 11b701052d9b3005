/*
 * Answers questions about build switches and screen size without keeping state; a scene with no
 * registered configuration gets the defaults of a fresh one.
 */
#include "services/application_utils.h"

#include "engine/scene.h"
#include "platform/config.h"

#include <cmath>

namespace bm::services {

bool ApplicationUtils::LeaderboardsActivated(Scene& scene) {
    const GameConfig* config = scene.GetServices().Find<GameConfig>();
    return config == nullptr ? GameConfig{}.leaderboardsActivated : config->leaderboardsActivated;
}

bool ApplicationUtils::RateAppActivated(Scene& scene) {
    const GameConfig* config = scene.GetServices().Find<GameConfig>();
    return config == nullptr ? GameConfig{}.rateAppActivated : config->rateAppActivated;
}

double ApplicationUtils::GetPhysicalScreenSizeInches(double widthPixels, double heightPixels, double dotsPerInch) {
    // Written as a negation so that NaN is turned away along with zero and negative densities. For
    // example, 300 by 400 pixels at 100 dots per inch gives 5 inches.
    if (!(dotsPerInch > 0.0)) return 0.0;
    return std::sqrt(widthPixels * widthPixels + heightPixels * heightPixels) / dotsPerInch;
}

}  // namespace bm::services
