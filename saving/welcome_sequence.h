#pragma once

namespace bm {

// The pages a player without a city meets (greeting, then founding). The interface registers
// one in the scene's services; the load opens the first page through it when no city exists.
class WelcomeSequence {
public:
    virtual ~WelcomeSequence() = default;
    virtual void OpenFirstSlide() = 0;
    virtual bool WelcomeScreenRunning() const = 0;
};

}  // namespace bm
