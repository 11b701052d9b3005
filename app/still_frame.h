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

// The still city without what moves (cars), kept with its depth: a frame in which only cars
// moved puts it back into the window and draws the cars over it, instead of the whole city.
// Copies go straight between the window and the kept buffers, so it serves only a window
// without multisampling (a software driver's, where drawing costs most); the program turns it
// on there. A driver that refuses the copies turns it off for good.
class CityBackground {
public:
    CityBackground() = default;
    ~CityBackground();
    CityBackground(const CityBackground&) = delete;
    CityBackground& operator=(const CityBackground&) = delete;

    void SetUsable(bool usable) {
        usable_ = usable;
        if (!usable) valid_ = false;
    }
    bool Usable() const { return usable_; }
    bool Matches(std::uint64_t signature, const WindowSize& size) const;
    // Copies the window's colour and depth as they are now.
    void Keep(std::uint64_t signature, const WindowSize& size);
    // Puts the kept colour and depth back into the window; false when that failed.
    bool Restore();

private:
    bool Allocate(int width, int height);

    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t signature_ = 0;
    bool valid_ = false;
    bool usable_ = false;
};

}  // namespace bm::app
