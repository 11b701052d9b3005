#pragma once

#include <string>

namespace bm::app {

// A picture uploaded to the GPU (RGBA). A file that cannot be read leaves it empty.
class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Returns false and fills error when the file is missing or not a picture.
    bool Load(const std::string& path, std::string& error);
    // Takes over a texture made elsewhere (a rendered preview).
    void Adopt(unsigned id, int width, int height);
    bool Empty() const { return id_ == 0; }
    unsigned Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace bm::app
