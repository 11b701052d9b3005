#pragma once

#include "app/texture.h"
#include "ui/loading_slideshow.h"

#include <vector>

namespace bm {
class AssetStore;
class LoadingProgress;
class Random;
}  // namespace bm

namespace bm::app {

struct WindowSize;
class GuiLayer;

// Draws the loading scene: the background picture, the slideshow, the turning circle and the
// progress bar of the loading routine.
class LoadingView {
public:
    // Loads the pictures of "LoadingImages"; a missing picture is reported and left out.
    void Open(const AssetStore& assets, Random& random);
    void Draw(const GuiLayer& gui, const WindowSize& size, const LoadingProgress& loading, double deltaSeconds);

private:
    std::vector<Texture> pictures_;
    int background_ = -1;
    ui::LoadingSlideshow slideshow_;
};

}  // namespace bm::app
