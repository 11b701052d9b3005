#pragma once

#include "engine/behavior.h"

#include <functional>
#include <vector>

namespace bm {
class Node;
}

namespace bm::ui {

// The opacity of a whole panel and everything below it (the presenter multiplies it in).
class CanvasGroup final : public Behavior {
public:
    float alpha = 1.0f;
};

// The product of the group opacities on the node and above it.
float GroupAlpha(const Node& node);

enum class eFadeType { fade_in = 0, fade_out = 1 };

// Fades a whole panel in or out through its group opacity.
class CanvasFading final : public Behavior {
public:
    static constexpr const char* kMissingGroupWarning =
        "[warning] CanvasFadeScript: please add a Canvas Group to the Canvas";

    eFadeType fadeType = eFadeType::fade_in;
    float fadingDuration = 1.0f;
    float fadeSpeed = 1.0f;
    bool _startFadeOnAwake = false;
    std::vector<std::function<void()>> onCompleteEvent;
    float _alpha = 1.0f;
    bool _isFading = false;

    // What creating the fade does (run by Start when not called before): the start opacity,
    // the group looked up, the speed from the duration, and the fade begun when asked.
    void Awake();
    void Start() override;
    void Update(double deltaSeconds) override;
    void StartFading();
    // Ends the fade now: no longer fading, and the completion listeners run.
    void onFadeCompleted();

private:
    void Apply();
    CanvasGroup* group_ = nullptr;
    bool awake_ = false;
};

// Fades the picture or text of its own element in, after a delay.
class FadeIn final : public Behavior {
public:
    float fadeSpeed = 0.1f;
    float delay = 0.0f;
    float targetAlpha = 1.0f;
    float time = 0.0f;
    bool fadeImage = false;
    bool fadeText = false;

    // Creating it: the element's picture and text become fully transparent, colour kept.
    void Awake();
    void Start() override;
    void Update(double deltaSeconds) override;

private:
    bool awake_ = false;
};

// The interface's content container and banner container, registered in the scene when they
// start (the latest of each mode wins).
class ContainerBehavior final : public Behavior {
public:
    enum class Mode { Content = 0, Banner = 1 };

    explicit ContainerBehavior(Mode containerMode) : mode(containerMode) {}

    void Start() override;
    void OnDestroy() override;
    static ContainerBehavior* FindContentContainerBehavior(Scene& scene);
    static ContainerBehavior* FindBannerContainerBehavior(Scene& scene);
    // Room for an advertising banner along the bottom: the container's bottom edge moves up to
    // bannerHeight + 15, and the first open building window goes back to its default frame and
    // fits its content again.
    void SetBottomOffsetForBanner(float bannerHeight);
    float BottomOffset() const { return bottomOffset_; }

    Mode mode;

private:
    float bottomOffset_ = 0.0f;
};

// The scene's two container slots (registered in its services by the interface).
struct ContainerSlots {
    ContainerBehavior* contentContainerBehavior = nullptr;
    ContainerBehavior* bannerContainerBehavior = nullptr;
};

// The H key shows or hides an interface layer (it starts shown). Put it on a node that stays
// active: a hidden element's own behaviours do not run.
class ToggleElementEnable final : public Behavior {
public:
    explicit ToggleElementEnable(Node* toggled) : element(toggled) {}
    void Update(double deltaSeconds) override;

    Node* element = nullptr;
    bool _enabled = true;
};

}  // namespace bm::ui
