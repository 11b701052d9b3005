/*
 * Paints the loading scene into Dear ImGui's background draw list. Open loads the numbered
 * pictures into one list, notes which of them is the background and starts the slideshow over
 * those that loaded. Draw then advances the slideshow by the frame's time and paints from back to
 * front: gradient, background, slide card, title, progress bar, dots. Background and slides are
 * indices into that list, so its order has to stay as Open left it. The bar and the dots only
 * mirror the progress object passed in.
 */
#include "app/loading_view.h"

#include "app/game_window.h"
#include "app/gui_layer.h"
#include "engine/asset_store.h"
#include "engine/random.h"
#include "saving/loading_progress.h"

#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bm::app {
namespace {

// ImTextureID is an opaque handle for the drawing backend; the OpenGL name is widened to pointer
// size before the cast.
ImTextureID TextureHandle(const Texture& texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.Id()));
}

// Covers the rectangle with the picture, cropping what does not fit (like a wallpaper).
void DrawCover(ImDrawList& list, const Texture& texture, ImVec2 min, ImVec2 max, float alpha) {
    // A box less than 1 high, as in a collapsed window, counts as 1, which keeps the division
    // finite.
    const float boxAspect = (max.x - min.x) / std::max(max.y - min.y, 1.0f);
    const float pictureAspect = static_cast<float>(texture.Width()) / static_cast<float>(std::max(texture.Height(), 1));
    ImVec2 uvMin(0, 0);
    ImVec2 uvMax(1, 1);
    if (pictureAspect > boxAspect) {
        // A 2.0 picture in a 1.6 box keeps 0.8 of its width: u runs from 0.1 to 0.9, a tenth cut
        // from each side.
        const float keep = boxAspect / pictureAspect;
        uvMin.x = (1.0f - keep) * 0.5f;
        uvMax.x = 1.0f - uvMin.x;
    } else {
        // A square picture in a 1.6 box keeps 0.625 of its height, so v runs from 0.1875 to
        // 0.8125.
        const float keep = pictureAspect / boxAspect;
        uvMin.y = (1.0f - keep) * 0.5f;
        uvMax.y = 1.0f - uvMin.y;
    }
    list.AddImage(TextureHandle(texture), min, max, uvMin, uvMax,
                  IM_COL32(255, 255, 255, static_cast<int>(alpha * 255)));
}

}  // namespace

void LoadingView::Open(const AssetStore& assets, Random& random) {
    const std::string chosen = ui::PickLoadingBackgroundPicture(random);
    for (int i = 1; i <= ui::kLoadingPictureCount; ++i) {
        const std::string asset = "LoadingImages/LoadingScreen" + std::to_string(i);
        const auto file = assets.Resolve(asset);
        Texture texture;
        std::string error;
        if (!file) {
            std::fprintf(stderr, "brightmill: the picture %s is missing\n", asset.c_str());
            continue;
        }
        if (!texture.Load(file->string(), error)) {
            std::fprintf(stderr, "brightmill: %s\n", error.c_str());
            continue;
        }
        // The size before the push is the index this picture gets. If the chosen picture fails to
        // load, background_ stays -1 and Draw shows the gradient instead.
        if (asset == chosen) background_ = static_cast<int>(pictures_.size());
        pictures_.push_back(std::move(texture));
    }
    // The count is of loaded pictures, not of those asked for, since slides index pictures_.
    slideshow_.Start(static_cast<int>(pictures_.size()), random);
}

void LoadingView::Draw(const GuiLayer& gui, const WindowSize& size, const LoadingProgress& loading,
                       double deltaSeconds) {
    slideshow_.Update(deltaSeconds);
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    // Corner colours go clockwise from the top left: deeper blue above, paler below.
    list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(width, height), IM_COL32(120, 190, 245, 255),
                                 IM_COL32(120, 190, 245, 255), IM_COL32(200, 235, 255, 255),
                                 IM_COL32(200, 235, 255, 255));
    if (background_ >= 0)
        DrawCover(list, pictures_[static_cast<std::size_t>(background_)], ImVec2(0, 0), ImVec2(width, height), 1.0f);

    // The slideshow: a framed card in the middle, the next picture sliding in from the left.
    const ImVec2 cardSize(std::min(width * 0.5f, 640.0f), std::min(width * 0.5f, 640.0f) * 9.0f / 16.0f);
    // In a 1600 by 900 window the card is 640 by 360 with its corner at (480, 198); centring it at
    // 42% of the height leaves room for the title and bar below.
    const ImVec2 cardMin((width - cardSize.x) * 0.5f, height * 0.42f - cardSize.y * 0.5f);
    const ImVec2 cardMax(cardMin.x + cardSize.x, cardMin.y + cardSize.y);
    list.AddRectFilled(ImVec2(cardMin.x - 8, cardMin.y - 8), ImVec2(cardMax.x + 8, cardMax.y + 8),
                       IM_COL32(255, 255, 255, 235), 18.0f);
    // Cuts sliding pictures off at the card's edge; the white frame is drawn before this, so it is
    // not clipped.
    list.PushClipRect(cardMin, cardMax, true);
    auto drawSlide = [&](const ui::LoadingSlideshow::Slide& slide) {
        // Also covers the case where no picture loaded and every index is out of range.
        if (slide.picture < 0 || slide.picture >= static_cast<int>(pictures_.size())) return;
        // The offset counts card widths: -0.25 on a 640 wide card puts the picture 160 to the
        // left.
        const float dx = slide.offset * cardSize.x;
        DrawCover(list, pictures_[static_cast<std::size_t>(slide.picture)], ImVec2(cardMin.x + dx, cardMin.y),
                  ImVec2(cardMax.x + dx, cardMax.y), 1.0f);
    };
    // The leaving slide goes first so that the current one lies on top where they overlap.
    if (const auto* leaving = slideshow_.Leaving()) drawSlide(*leaving);
    drawSlide(slideshow_.Current());
    list.PopClipRect();

    // Title.
    ImGui::PushFont(gui.Large());
    const char* title = "Brightmill";
    // CalcTextSize measures with the current font, which is why the large one is pushed first.
    const ImVec2 titleSize = ImGui::CalcTextSize(title);
    const ImVec2 titleAt((width - titleSize.x) * 0.5f, cardMax.y + 28.0f);
    // A panel behind the title and the bar keeps them readable on any picture.
    list.AddRectFilled(ImVec2(width * 0.28f, titleAt.y - 12.0f), ImVec2(width * 0.72f, titleAt.y + titleSize.y + 54.0f),
                       IM_COL32(40, 70, 110, 150), 16.0f);
    list.AddText(gui.Large(), gui.Large()->FontSize, ImVec2(titleAt.x + 2, titleAt.y + 2), IM_COL32(40, 60, 90, 120),
                 title);
    list.AddText(gui.Large(), gui.Large()->FontSize, titleAt, IM_COL32(255, 255, 255, 255), title);
    ImGui::PopFont();

    // Progress bar.
    if (loading.ProgressBarVisible()) {
        // The bar starts 24 below the title and is 16 high; the panel reaches 54 below it, leaving
        // 14 under the bar.
        const ImVec2 barMin(width * 0.3f, titleAt.y + titleSize.y + 24.0f);
        const ImVec2 barMax(width * 0.7f, barMin.y + 16.0f);
        list.AddRectFilled(barMin, barMax, IM_COL32(255, 255, 255, 200), 8.0f);
        const float filled = barMin.x + (barMax.x - barMin.x) * loading.ProgressBarValue();
        // A fill of one pixel or less is not drawn, so zero progress shows an empty bar.
        if (filled > barMin.x + 1.0f)
            list.AddRectFilled(barMin, ImVec2(filled, barMax.y), IM_COL32(84, 184, 107, 255), 8.0f);
    }
    // Turning circle: an arc of dots.
    if (loading.CircleVisible()) {
        const ImVec2 centre(width - 56.0f, height - 56.0f);
        const float turn = loading.CircleRotationDegrees() * 3.14159265f / 180.0f;
        for (int i = 0; i < 10; ++i) {
            // Screen y points down, so the minus sign makes a growing rotation run
            // counter-clockwise. Ten dots half a radian apart span 4.5 radians, which leaves a gap
            // in the circle.
            const float angle = -turn - static_cast<float>(i) * 0.5f;
            // Dots fade from 255 to 57 while their radius shrinks from 5 to 2.3.
            const int alpha = 255 - i * 22;
            list.AddCircleFilled(ImVec2(centre.x + std::cos(angle) * 22.0f, centre.y + std::sin(angle) * 22.0f),
                                 5.0f - static_cast<float>(i) * 0.3f, IM_COL32(255, 255, 255, alpha));
        }
    }
}

}  // namespace bm::app
