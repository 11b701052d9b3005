#include "app/still_frame.h"

#include "app/game_window.h"
#include "app/gl.h"

#include <imgui.h>

namespace bm::app {

StillFrame::~StillFrame() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool StillFrame::Matches(std::uint64_t signature, const WindowSize& size) const {
    return valid_ && signature == signature_ && size.pixelWidth == width_ && size.pixelHeight == height_;
}

void StillFrame::Keep(std::uint64_t signature, const WindowSize& size) {
    if (texture_ == 0 || size.pixelWidth != width_ || size.pixelHeight != height_) {
        if (texture_ == 0) glGenTextures(1, &texture_);
        if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
        width_ = size.pixelWidth;
        height_ = size.pixelHeight;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The window's alpha is not a coverage: blended shadows leave it below 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            valid_ = false;
            return;
        }
    }
    // Resolves the window's multisampling into the copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    signature_ = signature;
    valid_ = true;
}

void StillFrame::Show() const {
    if (!valid_) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // GL rows run bottom to top.
    ImGui::GetBackgroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture_)),
                                             ImVec2(0.0f, 0.0f), display, ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f));
}

}  // namespace bm::app
