/*
 * Keeps copies of the window's picture in GL objects, so that an unchanged view need not be drawn
 * again. StillFrame copies colour into a texture and shows it through ImGui's background list;
 * CityBackground copies colour and depth into renderbuffers and back, so that what is drawn
 * afterwards is still hidden behind the city. In both, Keep records a signature and the pixel size
 * for Matches to compare. Show and Restore do not check these themselves, so the caller asks
 * Matches first.
 */
#include "app/still_frame.h"

#include "app/game_window.h"
#include "app/gl.h"

#include <imgui.h>

namespace bm::app {

StillFrame::~StillFrame() {
    // Name 0 means never created. The GL context has to be current still when this runs.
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
        // The null pointer reserves storage without uploading anything; the blit below fills it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps, which this texture does not have, so a
        // filter must be set before it can be sampled.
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
    // Both rectangles are equal because a multisampled source cannot be scaled while it is
    // resolved.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    signature_ = signature;
    valid_ = true;
}

void StillFrame::Show() const {
    if (!valid_) return;
    // ImGui's own units, which can differ from pixels on a dense display; the picture is stretched
    // over the whole area either way.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // GL rows run bottom to top.
    ImGui::GetBackgroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture_)),
                                             ImVec2(0.0f, 0.0f), display, ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f));
}

CityBackground::~CityBackground() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
}

bool CityBackground::Matches(std::uint64_t signature, const WindowSize& size) const {
    return usable_ && valid_ && signature == signature_ && size.pixelWidth == width_ && size.pixelHeight == height_;
}

// Creates the GL names once and gives them new storage for each size. The depth format is chosen
// from what the window reports, and false means that the driver does not accept the combination.
bool CityBackground::Allocate(int width, int height) {
    if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
    if (color_ == 0) glGenRenderbuffers(1, &color_);
    if (depth_ == 0) glGenRenderbuffers(1, &depth_);
    width_ = width;
    height_ = height;
    // Depth is copied only between buffers of one format: the window's own.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL leaves these untouched when a query fails, so the fallback is 24 bits of depth without
    // stencil.
    GLint depthBits = 0;
    GLint stencilBits = 0;
    GLint depthType = GL_UNSIGNED_NORMALIZED;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencilBits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
                                          &depthType);
    // Stays for 24 bits without stencil. With 8 bits of stencil and 24 of depth the packed
    // GL_DEPTH24_STENCIL8 is taken instead.
    GLenum depthFormat = GL_DEPTH_COMPONENT24;
    if (stencilBits > 0) {
        depthFormat = depthBits == 32 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH24_STENCIL8;
    } else if (depthBits == 16) {
        depthFormat = GL_DEPTH_COMPONENT16;
    } else if (depthBits == 32) {
        // 32 bits can be float or integer and the size alone does not tell which, so the component
        // type decides.
        depthFormat = depthType == GL_FLOAT ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT32;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    // A packed buffer has to serve both depth and stencil, hence the combined attachment point.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void CityBackground::Keep(std::uint64_t signature, const WindowSize& size) {
    if (!usable_) return;
    if ((framebuffer_ == 0 || size.pixelWidth != width_ || size.pixelHeight != height_) &&
        !Allocate(size.pixelWidth, size.pixelHeight)) {
        // Also drops the old copy. Nothing in this class turns it on again by itself, so a refused
        // allocation is not tried every frame.
        SetUsable(false);
        return;
    }
    // Clears errors left by earlier calls, so that the check after the blit speaks only of this
    // copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A blit returns nothing; a mismatch in depth format or sample count shows only as a GL error.
    if (glGetError() != GL_NO_ERROR) {
        SetUsable(false);
        return;
    }
    signature_ = signature;
    valid_ = true;
}

// Overwrites the window's colour and depth, so it has to run before the moving things are drawn.
// On false the caller has to draw the city itself.
bool CityBackground::Restore() {
    if (!usable_ || !valid_) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        SetUsable(false);
        return false;
    }
    return true;
}

}  // namespace bm::app
