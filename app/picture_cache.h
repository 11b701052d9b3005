#pragma once

#include "app/texture.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace bm {
class AssetStore;
class ModelLibrary;
}  // namespace bm

namespace bm::app {

class Renderer;

// The pictures the interface shows, by asset path: a picture file of the assets, or else a
// preview of the 3-D model at that path (the building strip shows models), rendered once
// against a clear background ("#top" after a model's path: seen from straight above). A path
// that is neither is reported once and shows nothing.
class PictureCache {
public:
    static constexpr int kPreviewPixels = 384;

    PictureCache(const AssetStore& assets, const ModelLibrary& models, Renderer& renderer)
        : assets_(assets), models_(models), renderer_(renderer) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Null when there is no such picture. May render (call between frames' drawing passes,
    // with the 3-D pass done: it leaves the window's framebuffer bound).
    const Texture* Get(std::string_view path);
    // Pictures made while the game runs (postcards), shown under their key until dropped.
    void Put(const std::string& key, Texture texture) {
        missing_.erase(key);
        textures_.insert_or_assign(key, std::move(texture));
    }
    void Drop(std::string_view key) {
        if (auto found = textures_.find(key); found != textures_.end()) textures_.erase(found);
    }
    // Previews rendered so far (the benchmark reports them).
    int PreviewsRendered() const { return previews_; }

private:
    bool RenderPreview(const std::string& path, Texture& into, bool fromAbove);

    const AssetStore& assets_;
    const ModelLibrary& models_;
    Renderer& renderer_;
    std::map<std::string, Texture, std::less<>> textures_;
    std::map<std::string, bool, std::less<>> missing_;
    unsigned framebuffer_ = 0;
    unsigned depthBuffer_ = 0;
    int previews_ = 0;
};

}  // namespace bm::app
