#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"
#include "saving/welcome_sequence.h"
#include "ui/controls.h"
#include "ui/window_environment.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace bm {
class Scene;
}

namespace bm::ui {

// Builds one page as the last child of the window container and returns its node.
using WelcomePageFactory = std::function<Node&(Node& container)>;

// The pages a player without a city meets, in order: the greeting, then the founding page. The
// load opens the first one when no city exists; each page's continue opens the next.
class WelcomeScreenManager final : public Behavior, public WelcomeSequence {
public:
    explicit WelcomeScreenManager(Node& container);
    ~WelcomeScreenManager() override;

    void OpenFirstSlide() override;
    void NextPage();
    bool WelcomeScreenRunning() const override { return welcomeScreenRunning; }
    // The founding page founded the city: the sequence is over.
    void Finish() { welcomeScreenRunning = false; }
    // The scene's manager, or null.
    static WelcomeScreenManager* FindWelcomeManager(Scene& scene);

    std::vector<WelcomePageFactory> pages;
    std::int32_t i = -1;
    bool welcomeScreenRunning = false;

private:
    Node& container_;
};

// The base of every welcome page: it comes in from the right, fades its texts in one after
// another once it has arrived, locks the city camera while it is up and leaves to the left.
class WelcomeScreenPageBehavior : public Behavior {
public:
    static constexpr float kFadeSeconds = 1.0f;

    explicit WelcomeScreenPageBehavior(const WindowEnvironment& environment) : environment_(environment) {}

    void Start() override;
    void Update(double deltaSeconds) override;

    void CloseWindow();
    void SetTextTransparent();
    void FadeInText();
    void SetTargetPosAsCurrentPos();
    // Marks a refused entry: the input shows the warning colour.
    static void SetRedInputField(InputField& input);
    bool IsClosing() const { return closing; }

    std::vector<Text*> textToFadeIn;
    Vec2 targetPos;
    Vec2 originalPos;
    float animationTimePassed = 0.0f;
    bool loaded = false;
    bool closing = false;

protected:
    const WindowEnvironment& Environment() const { return environment_; }
    // One unit of the window container's width: how far pages travel in and out.
    float TravelDistance() const;

    // Fades the text from clear to fully shown over that many seconds (frame by frame).
    void FadeTextToFullAlpha(float seconds, Text* text);

private:
    void AdvanceFade(float deltaSeconds);

    WindowEnvironment environment_;
    // Where the page rests (its template's edges) and the size of the container it was laid
    // out in.
    Vec2 restOffsetMin_;
    Vec2 restOffsetMax_;
    Vec2 restParentSize_;
    Text* fading_ = nullptr;
    float fadeSeconds_ = kFadeSeconds;
    std::size_t nextFade_ = 0;
};

}  // namespace bm::ui
