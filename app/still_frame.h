#pragma once

#include <cstdint>

namespace bm::app {

struct WindowSize;

// The city's picture kept while nothing in it moves: a still camera over an unchanged city (the
// usual sight behind an open window, which locks the camera) is shown from a copy of the last
// frame instead of being drawn again. The copy is taken the second frame in a row that looks
// the same, so a moving camera never pays for copies.
class StillFrame {
public:
    StillFrame() = default;
    ~StillFrame();
    StillFrame(const StillFrame&) = delete;
    StillFrame& operator=(const StillFrame&) = delete;

    bool Matches(std::uint64_t signature, const WindowSize& size) const;
    // Copies the frame just drawn into the window's back buffer.
    void Keep(std::uint64_t signature, const WindowSize& size);
    // Puts the kept picture under the interface, over the whole window.
    void Show() const;
    void Forget() { valid_ = false; }

private:
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t signature_ = 0;
    bool valid_ = false;
};

}  // namespace bm::app
