/*
 * Turns an asset path into a texture, from a picture file or by drawing the model at that path,
 * and remembers the outcome. Get checks the kept textures and the known failures before it tries
 * the file or RenderPreview, so repeated requests cost only a lookup. Previews share one
 * framebuffer and depth buffer, made at the first preview, while each has its own colour texture.
 * Loading, drawing and destruction need the OpenGL context to be current.
 */
#include "app/picture_cache.h"

#include "app/game_window.h"
#include "app/gl.h"
#include "app/renderer.h"
#include "cityview/city_camera.h"
#include "engine/asset_store.h"
#include "engine/model_library.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace bm::app {

PictureCache::~PictureCache() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (depthBuffer_ != 0) glDeleteRenderbuffers(1, &depthBuffer_);
}

const Texture* PictureCache::Get(std::string_view path) {
    if (path.empty()) return nullptr;
    if (auto found = textures_.find(path); found != textures_.end()) return &found->second;
    // Stops a path that failed from being tried and reported again on every frame; Put clears the
    // entry.
    if (missing_.contains(path)) return nullptr;
    const std::string key(path);
    Texture texture;
    bool loaded = false;
    // A .json file is no image, so it takes the model branch, as does a path with no file. An
    // image that fails to load is not tried as a model.
    if (const auto file = assets_.Resolve(path); file && file->extension() != ".json") {
        std::string error;
        loaded = texture.Load(file->string(), error);
        if (!loaded) std::fprintf(stderr, "brightmill: %s\n", error.c_str());
    } else {
        try {
            constexpr std::string_view kFromAbove = "#top";
            const bool fromAbove = path.ends_with(kFromAbove);
            // "Mill#top" becomes the model "Mill" seen from above. The key keeps the suffix, so
            // both views of a model can be cached side by side.
            const std::string model(fromAbove ? path.substr(0, path.size() - kFromAbove.size()) : path);
            loaded = models_.Has(model) && RenderPreview(model, texture, fromAbove);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "brightmill: no preview of %s: %s\n", key.c_str(), error.what());
        }
    }
    if (!loaded) {
        std::fprintf(stderr, "brightmill: the picture %s is missing\n", key.c_str());
        missing_.emplace(key, true);
        return nullptr;
    }
    // std::map does not move its entries, so the pointer survives later additions; dropping this
    // key ends it.
    return &textures_.emplace(key, std::move(texture)).first->second;
}

bool PictureCache::RenderPreview(const std::string& path, Texture& into, bool fromAbove) {
    const Mesh& mesh = models_.MeshOf(path);
    const Bounds bounds = models_.Bounds(path);
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        // One size fits all previews, which is why the depth buffer can be reused.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kPreviewPixels, kPreviewPixels);
    }
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPreviewPixels, kPreviewPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Nothing has adopted the texture yet, so it is deleted here; the framebuffer stays for
        // the next preview.
        glDeleteTextures(1, &texture);
        return false;
    }

    // The city's own angle (or straight from above), the model filling the picture.
    CityCamera camera;
    camera.SetTopdownRotation(fromAbove);
    const Vec3 right = camera.Right();
    const Vec3 up = camera.Up();
    const Vec3 centre = bounds.Center();
    // The ranges start inside out, so the first corner sets both ends.
    float lowRight = 1e9f, highRight = -1e9f, lowUp = 1e9f, highUp = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number pick max or min per axis: corner 5 is max x, min y, max z.
        const Vec3 p{(corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                     (corner & 4) ? bounds.max.z : bounds.min.z};
        const Vec3 d = p - centre;
        // Distances along the camera's right and up axes give the extent as seen on the picture.
        const float r = Dot(d, right);
        const float u = Dot(d, up);
        lowRight = std::min(lowRight, r);
        highRight = std::max(highRight, r);
        lowUp = std::min(lowUp, u);
        highUp = std::max(highUp, u);
    }
    camera.position = centre + right * ((lowRight + highRight) * 0.5f) + up * ((lowUp + highUp) * 0.5f);
    // Half the larger extent plus 8%: 10 wide and 6 high gives 5 * 1.08 = 5.4. The floor of 0.1
    // keeps a model without extent from giving a view of size zero.
    camera.orthographicSize = std::max({(highRight - lowRight) * 0.5f, (highUp - lowUp) * 0.5f, 0.1f}) * 1.08f;
    // The camera sits level with the model's middle, so the near plane must lie behind it or the
    // front half would be cut away.
    camera.nearClipPlane = -2000.0f;
    camera.farClipPlane = 2000.0f;

    const WindowSize size{kPreviewPixels, kPreviewPixels, kPreviewPixels, kPreviewPixels};
    renderer_.Begin(camera, size, {0.0f, 0.0f, 0.0f});
    // The colour given to Begin has no alpha; this clear sets it to 0, leaving the surroundings
    // transparent.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer_.Draw(path, mesh, Mat4{});
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The minifying filter reads mipmaps, which can only be built once the drawing is done.
    glGenerateMipmap(GL_TEXTURE_2D);
    // From here the texture belongs to `into`, so it is not deleted here.
    into.Adopt(texture, kPreviewPixels, kPreviewPixels);
    ++previews_;
    return true;
}

}  // namespace bm::app
