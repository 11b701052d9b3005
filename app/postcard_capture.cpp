/*
 * Photographs the city from a given view into offscreen framebuffers, with an optional interface
 * overlay, and files the texture in the picture cache under a new key. A capture passes through
 * three targets: it is drawn, resolved to one sample per pixel, then turned upside down into a
 * texture. The targets delete their OpenGL objects when they leave scope, so the finished texture
 * is taken out before that. The painter is shared with the window's drawing, so Capture changes
 * its settings only around the paint. The constructor already needs a current OpenGL context and a
 * city with a log.
 */
#include "app/postcard_capture.h"

#include "app/city_painter.h"
#include "app/city_view.h"
#include "app/game_window.h"
#include "app/gl.h"
#include "app/gui_layer.h"
#include "app/picture_cache.h"
#include "app/texture.h"
#include "cityview/city_camera.h"
#include "cityview/city_scene.h"
#include "cityview/interface_walk.h"
#include "cityview/postcard_maker.h"
#include "engine/log.h"
#include "engine/node.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace bm::app {

namespace {

// An upper limit; MakeTargets lowers it to what the driver offers.
constexpr int kPostcardSamples = 4;

// A framebuffer with its attachments, deleted when it goes.
struct Target {
    // Zero means not created, and Reset passes over it.
    unsigned framebuffer = 0;
    unsigned color = 0;  // a renderbuffer, or a texture when `texture`
    unsigned depth = 0;
    // Decides which delete call fits `color`, as textures and renderbuffers have separate names in
    // OpenGL.
    bool texture = false;

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() { Reset(); }
    void Reset() {
        if (depth != 0) glDeleteRenderbuffers(1, &depth);
        if (color != 0 && !texture) glDeleteRenderbuffers(1, &color);
        if (color != 0 && texture) glDeleteTextures(1, &color);
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        // Zeroed so that a second Reset, such as the destructor's, deletes nothing twice.
        depth = color = framebuffer = 0;
    }
    // The colour texture is the caller's from now on.
    unsigned TakeTexture() {
        const unsigned id = color;
        // With the name cleared, Reset leaves the texture alone but still deletes the framebuffer.
        color = 0;
        return id;
    }
};

// Expects an empty target, since names already in it would be overwritten and lost. The new
// framebuffer stays bound, and after a failure the objects made so far remain in the target until
// Reset. With `asTexture` the colour ignores `samples`.
bool MakeTarget(Target& target, int width, int height, int samples, bool withDepth, bool asTexture) {
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    target.texture = asTexture;
    if (asTexture) {
        glGenTextures(1, &target.color);
        glBindTexture(GL_TEXTURE_2D, target.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    } else {
        glGenRenderbuffers(1, &target.color);
        glBindRenderbuffer(GL_RENDERBUFFER, target.color);
        // Zero samples gives ordinary storage, so one call serves both kinds.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        // Colour and depth need the same sample count, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Blit(const Target& from, const Target& to, int width, int height, bool flip) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer);
    // Swapping the target's y ends turns the picture: at a height of 100, source row 0 lands in
    // row 99. Sizes match, so GL_NEAREST copies pixel for pixel.
    glBlitFramebuffer(0, 0, width, height, 0, flip ? height : 0, width, flip ? 0 : height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

// Where a picture is drawn (multisampled when the driver can), resolved, then turned so the
// first row is the picture's top, as pictures loaded from files are.
struct Targets {
    Target drawn;
    Target resolved;
    Target picture;
};

// False when the driver refuses one of them.
bool MakeTargets(Targets& targets, int width, int height) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver limit of 2 gives 2 samples; a limit of 1 or less skips multisampling below.
    const int samples = std::min(kPostcardSamples, static_cast<int>(maxSamples));
    bool ready = MakeTarget(targets.picture, width, height, 0, false, true);
    const bool multisampled = samples > 1 && MakeTarget(targets.drawn, width, height, samples, true, false);
    if (!multisampled) {
        // Clears what a failed multisampled attempt left, so that the retry starts from an empty
        // target; if nothing was tried, this does nothing.
        targets.drawn.Reset();
        ready = ready && MakeTarget(targets.drawn, width, height, 0, true, false);
    }
    // Made last, so on success `resolved` is the framebuffer left bound.
    return ready && MakeTarget(targets.resolved, width, height, 0, false, false);
}

void ResolveAndTurn(const Targets& targets, int width, int height) {
    // Two steps, because a multisample resolve can be refused when its rectangles differ, as they
    // do when the picture is turned.
    Blit(targets.drawn, targets.resolved, width, height, false);
    Blit(targets.resolved, targets.picture, width, height, true);
}

}  // namespace

GlCityCapture::GlCityCapture(CityPainter& painter, const GuiLayer& gui, PictureCache& pictures, const CityView& city)
    : painter_(painter), gui_(gui), pictures_(pictures), city_(city) {
    // A driver that draws on the processor (llvmpipe) is slow the first time it fills pictures
    // of a postcard's size: drawn, resolved, turned and mipmapped into fresh memory, the first
    // postcard took 220 to 250 ms against 70 to 90 for the later ones, and opening the postcard
    // window hitched. Going through those steps once now, while the city loads, leaves the
    // memory ready for the first postcard.
    const auto started = std::chrono::steady_clock::now();
    // Lives only for this constructor; Capture makes its own targets each time.
    Targets targets;
    if (MakeTargets(targets, kPostcardWidth, kPostcardHeight)) {
        glBindFramebuffer(GL_FRAMEBUFFER, targets.drawn.framebuffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ResolveAndTurn(targets, kPostcardWidth, kPostcardHeight);
        glBindTexture(GL_TEXTURE_2D, targets.picture.color);
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Waits until the driver has really done the work; queued commands alone would put off the
        // cost and make the logged time too short.
        glFinish();
    }
    // Outside the condition because MakeTargets leaves one of its framebuffers bound even when it
    // fails.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    city_.City().GetLog().Info("Postcard pictures prepared (" + std::to_string(static_cast<int>(milliseconds)) +
                               " ms)");
}

GlCityCapture::~GlCityCapture() = default;

std::optional<CapturedPicture> GlCityCapture::Capture(const CaptureView& view, int width, int height, Node* overlay,
                                                      bool keepPixels) {
    // Refused before any OpenGL object is made, so no bindings change.
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto started = std::chrono::steady_clock::now();
    Targets targets;
    if (!MakeTargets(targets, width, height)) {
        // The targets free themselves on return; only the binding has to be put back.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return std::nullopt;
    }
    Target& picture = targets.picture;

    // MakeTargets ended with another framebuffer bound, so the one to draw into is chosen here.
    glBindFramebuffer(GL_FRAMEBUFFER, targets.drawn.framebuffer);
    CityCamera camera;
    camera.position = view.position;
    camera.eulerDegrees = view.eulerDegrees;
    camera.orthographicSize = view.orthographicSize;
    camera.nearClipPlane = view.nearClipPlane;
    camera.farClipPlane = view.farClipPlane;
    const WindowSize size{width, height, width, height};
    const CityPainter::PlotColor plotColor = [this](const Node& node) {
        return CityView::PlotColor(node, painter_.Palette());
    };
    // The still picture kept for the window is of another view: neither shown nor replaced.
    const bool keepStill = painter_.KeepsStillFrames();
    painter_.KeepStillFrames(false);
    painter_.LeaveOutHiddenFaces(false);
    painter_.Paint(city_.City().Root(), camera, size, plotColor, 0.0, city_.Canvas());
    // Switched on whatever it was before, whereas the still-frame setting gets its earlier value
    // back.
    painter_.LeaveOutHiddenFaces(true);
    painter_.KeepStillFrames(keepStill);
    // Drawn before the resolve, so the overlay lies over the city and is smoothed and turned along
    // with it.
    if (overlay != nullptr) DrawOverlay(*overlay, width, height);

    ResolveAndTurn(targets, width, height);
    CapturedPicture taken;
    // The counter only grows, so a released key is not used again by this object. The first
    // postcard is "postcard:1", and a refused capture uses up no number.
    taken.key = "postcard:" + std::to_string(++taken_);
    taken.width = width;
    taken.height = height;
    if (keepPixels) {
        glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
        // Four bytes a pixel, multiplied as size_t so that a large picture does not overflow int:
        // 1200 by 800 needs 3,840,000 bytes.
        taken.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // glReadPixels starts at row 0, which in the turned picture is the top, so `rgba` runs
        // from the top down.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, taken.rgba.data());
        // Bytes 3, 7, 11 and so on are alpha. Making them opaque affects only this copy; the
        // texture keeps the alpha that drawing left in it.
        for (std::size_t i = 3; i < taken.rgba.size(); i += 4) taken.rgba[i] = 255;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Must come before `targets` goes out of scope, or the cache would hold a texture that has
    // been deleted.
    const unsigned id = picture.TakeTexture();
    glBindTexture(GL_TEXTURE_2D, id);
    // Only the base level has been filled so far, and the minifying filter needs the smaller ones
    // too.
    glGenerateMipmap(GL_TEXTURE_2D);
    Texture texture;
    texture.Adopt(id, width, height);
    pictures_.Put(taken.key, std::move(texture));
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    city_.City().GetLog().Info("Postcard taken (" + std::to_string(width) + "x" + std::to_string(height) + ", " +
                               std::to_string(static_cast<int>(milliseconds)) + " ms)");
    return taken;
}

void GlCityCapture::Release(const std::string& key) {
    // Drops the texture only; pixels copied into a CapturedPicture are the caller's and stay.
    pictures_.Drop(key);
}

void GlCityCapture::DrawOverlay(Node& overlay, int width, int height) {
    // The root takes the picture's size, with one interface unit to a pixel, as the context below
    // also says.
    overlay.Ui().size = {static_cast<float>(width), static_cast<float>(height)};
    ImDrawList list(ImGui::GetDrawListSharedData());
    // A draw list made by hand has no first command until this call, and the pushes below rely on
    // one.
    list._ResetForNewFrame();
    // The font atlas also holds the white pixel that plain shapes are drawn with, so it is the
    // texture to start from.
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.PushClipRect(ImVec2(0.0f, 0.0f), ImVec2(static_cast<float>(width), static_cast<float>(height)));
    PaintContext context;
    context.list = &list;
    context.pointsPerUnit = 1.0f;
    context.pixelsPerPoint = 1.0f;
    context.theme = &theme_;
    context.gui = &gui_;
    context.texts = &texts_;
    context.pictures = &pictures_;
    widgets_.Begin(context);
    InterfaceWalk walk;
    // Each visited frame is painted at once, between Begin and End, so later widgets cover earlier
    // ones.
    walk.Visit(overlay, [&](const ui::WidgetFrame& frame) { widgets_.Paint(frame); });
    widgets_.End();
    list.PopClipRect();
    list.PopTextureID();

    // The draw data is put together by hand, without ImGui::Render, so the window's own interface
    // frame is not ended. It points at the local list and so has to be drawn before this method
    // returns.
    ImDrawList* lists[] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplayPos = ImVec2(0.0f, 0.0f);
    data.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    data.FramebufferScale = ImVec2(1.0f, 1.0f);
    // Draws into whichever framebuffer is bound at this moment, so the caller has to bind its
    // target first.
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

}  // namespace bm::app
