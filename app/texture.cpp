/*
 * Holds one OpenGL texture name with its width and height, and hands it from owner to owner. Load
 * decodes an image file to four-channel pixels and uploads them, while Adopt takes a name made
 * elsewhere. The destructor, Adopt and move assignment delete the name held, so the GL context
 * must be current when they run.
 */
#include "app/texture.h"

#include "app/gl.h"

#include <stb_image.h>

#include <utility>

namespace bm::app {

Texture::~Texture() {
    if (id_ != 0) glDeleteTextures(1, &id_);
}

// The source is left with id 0, so its destructor deletes nothing; its width and height stay.
Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) glDeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

void Texture::Adopt(unsigned id, int width, int height) {
    if (id_ != 0) glDeleteTextures(1, &id_);
    id_ = id;
    width_ = width;
    height_ = height;
}

bool Texture::Load(const std::string& path, std::string& error) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width_, &height_, &channels, 4);
    if (pixels == nullptr) {
        error = "could not read the picture " + path + " (" +
                (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
        return false;
    }
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Only level 0 is uploaded, so the minifying filter must be one that needs no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    return true;
}

}  // namespace bm::app
