// Draws the five loading-screen pictures (a toy town under different skies) and writes them
// as PNG files: tools/loading_images OUTPUT_FOLDER
//   g++ -std=c++20 -O2 tools/loading_images.cpp -lstb -o /tmp/loading_images
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Paints five variants of one street scene, each from a theme of colours, a sun position and a
// seed, and saves them as numbered PNGs. Draw works from back to front on a Picture, whose shape
// methods all end in Set; Set overwrites without blending, so each step hides what lies beneath
// it. Clouds, buildings and trees take their sizes and places from Next, which advances one state
// seeded by the theme. The same seed therefore gives the same town, and an added or removed call
// to Next changes whatever is drawn after it.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

struct Rgb {
    float r, g, b;
};

// t = 0 gives a and t = 1 gives b. It does not clamp; Set does that when the colour is stored.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

struct Theme {
    Rgb skyTop, skyBottom, sun, hillFar, hillNear, ground;
    // The sun's centre in pixels from the upper left corner.
    float sunX, sunY;
    unsigned seed;
};

class Picture {
public:
    // Three bytes per pixel without alpha, starting as black.
    Picture() : pixels_(static_cast<std::size_t>(kWidth * kHeight * 3)) {}
    // Ignores pixels outside the picture, which lets the shapes below run over the edges without
    // checks of their own.
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        auto* p = &pixels_[static_cast<std::size_t>((y * kWidth + x) * 3)];
        // The cast cuts off the fraction, so 0.5 is stored as 127.
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
    }
    // x1 and y1 are exclusive, so rectangles that share a border value touch without overlapping.
    void Rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
    // Tests whole pixels against the radius, which gives hard edges without smoothing.
    void Circle(float cx, float cy, float radius, Rgb c) {
        for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
            for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Set(x, y, c);
    }
    // A gable roof: triangle with its base from x0 to x1 at y.
    void Roof(int x0, int x1, int y, int height, Rgb c) {
        for (int row = 0; row < height; ++row) {
            const float t = static_cast<float>(row) / static_cast<float>(height);
            // Both sides move in by up to half the width as row climbs. For a base from 0 to 100
            // and a height of 34, row 17 has t = 0.5 and an inset of 25, so it spans 25 to 75.
            const int inset = static_cast<int>(t * static_cast<float>(x1 - x0) * 0.5f);
            for (int x = x0 + inset; x < x1 - inset; ++x) Set(x, y - row, c);
        }
    }
    bool Write(const std::string& path) const {
        return stbi_write_png(path.c_str(), kWidth, kHeight, 3, pixels_.data(), kWidth * 3) != 0;
    }

private:
    std::vector<std::uint8_t> pixels_;
};

// A linear congruential generator that relies on unsigned wrap-around. The lowest 8 bits are
// dropped because in such a generator they repeat after few steps, which would show in the small
// remainders taken by Draw.
unsigned Next(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void Draw(Picture& picture, const Theme& theme) {
    // Sky in flat bands (they compress well and look like a toy poster).
    const int bands = 14;
    for (int y = 0; y < kHeight; ++y) {
        // Rounds the height down to one of 14 steps: row 100 gives 2.59, so t = 2 / 14. The lowest
        // band has t = 13 / 14, just short of skyBottom.
        const float t = std::floor(static_cast<float>(y) / kHeight * bands) / bands;
        picture.Rect(0, y, kWidth, y + 1, Mix(theme.skyTop, theme.skyBottom, t));
    }
    // The paler, larger disc comes first, so an 8-pixel halo remains around the sun.
    picture.Circle(theme.sunX, theme.sunY, 46.0f, Mix(theme.sun, {1, 1, 1}, 0.35f));
    picture.Circle(theme.sunX, theme.sunY, 38.0f, theme.sun);
    unsigned state = theme.seed;
    // Clouds.
    for (int i = 0; i < 5; ++i) {
        const float cx = static_cast<float>(Next(state) % kWidth);
        const float cy = 40.0f + static_cast<float>(Next(state) % 140);
        // Four overlapping puffs 26 pixels apart, with the second and fourth raised by 10.
        for (int k = 0; k < 4; ++k) picture.Circle(cx + static_cast<float>(k) * 26.0f, cy - (k % 2) * 10.0f, 24.0f, {1, 1, 1});
    }
    // Far and near hills.
    for (int x = 0; x < kWidth; ++x) {
        const float fx = static_cast<float>(x);
        // The crest stays between rows 300 and 360, and the seed shifts the wave sideways so the
        // skylines differ. Both hills are filled down to the bottom; the near one, with its crest
        // between 362 and 398, then covers the far one's lower part.
        const int far = static_cast<int>(330 + 30 * std::sin(fx / 90.0f + static_cast<float>(theme.seed % 7)));
        picture.Rect(x, far, x + 1, kHeight, theme.hillFar);
        const int near = static_cast<int>(380 + 18 * std::sin(fx / 60.0f + 2.0f));
        picture.Rect(x, near, x + 1, kHeight, theme.hillNear);
    }
    picture.Rect(0, 440, kWidth, kHeight, theme.ground);
    picture.Rect(0, 470, kWidth, 500, {0.36f, 0.39f, 0.45f});
    for (int x = 10; x < kWidth; x += 60) picture.Rect(x, 484, x + 30, 487, {0.98f, 0.97f, 0.9f});
    // Toy buildings along the street.
    const Rgb walls[] = {{0.98f, 0.85f, 0.55f}, {0.95f, 0.62f, 0.52f}, {0.62f, 0.80f, 0.95f}, {0.98f, 0.96f, 0.90f}, {0.70f, 0.88f, 0.62f}};
    const Rgb roofs[] = {{0.80f, 0.30f, 0.25f}, {0.35f, 0.45f, 0.70f}, {0.55f, 0.35f, 0.25f}};
    int x = 20;
    while (x < kWidth - 40) {
        // A width from 60 to 129 pixels. The last building may run past the right edge, where Set
        // drops the rest.
        const int width = 60 + static_cast<int>(Next(state) % 70);
        const bool tower = Next(state) % 4 == 0;
        // One building in four, on average, is a tower of 150 to 239 pixels; houses have 60 to 99.
        // Either branch takes one number from Next.
        const int height = tower ? 150 + static_cast<int>(Next(state) % 90) : 60 + static_cast<int>(Next(state) % 40);
        const Rgb wall = walls[Next(state) % 5];
        picture.Rect(x, 445 - height, x + width, 445, wall);
        // The windows keep a margin to the right wall: a width of 60 has room for columns at x +
        // 10 and x + 32, while x + 54 fails the test.
        for (int wy = 445 - height + 14; wy < 430; wy += 26)
            for (int wx = x + 10; wx + 14 < x + width - 6; wx += 22) picture.Rect(wx, wy, wx + 12, wy + 14, {0.55f, 0.75f, 0.92f});
        if (!tower) picture.Roof(x - 6, x + width + 6, 445 - height, 34, roofs[Next(state) % 3]);
        // Drawn after the windows, so the door covers those in its way.
        if (!tower) picture.Rect(x + width / 2 - 8, 417, x + width / 2 + 8, 445, {0.45f, 0.30f, 0.20f});
        x += width + 14 + static_cast<int>(Next(state) % 24);
        // The random number is taken before the edge is checked, so the sequence moves on whether
        // or not there is room for a tree.
        if (Next(state) % 2 == 0 && x < kWidth - 30) {
            picture.Rect(x + 6, 420, x + 10, 445, {0.5f, 0.35f, 0.22f});
            picture.Circle(static_cast<float>(x + 8), 410.0f, 16.0f, {0.30f, 0.62f, 0.30f});
            // Steps past the crown, which reaches to x + 24.
            x += 30;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: loading_images OUTPUT_FOLDER\n");
        return 2;
    }
    // The position in this table sets the file's number: the first theme becomes
    // LoadingScreen1.png.
    const Theme themes[] = {
        {{0.45f, 0.72f, 0.95f}, {0.80f, 0.92f, 0.99f}, {1.0f, 0.85f, 0.30f}, {0.55f, 0.78f, 0.50f}, {0.45f, 0.72f, 0.38f}, {0.50f, 0.78f, 0.38f}, 780, 110, 11},
        {{0.98f, 0.62f, 0.45f}, {1.00f, 0.88f, 0.62f}, {1.0f, 0.95f, 0.70f}, {0.72f, 0.66f, 0.55f}, {0.58f, 0.70f, 0.40f}, {0.55f, 0.72f, 0.36f}, 180, 260, 23},
        {{0.30f, 0.55f, 0.90f}, {0.65f, 0.85f, 0.98f}, {1.0f, 0.92f, 0.45f}, {0.50f, 0.70f, 0.62f}, {0.40f, 0.66f, 0.42f}, {0.46f, 0.74f, 0.36f}, 480, 80, 37},
        {{0.42f, 0.36f, 0.70f}, {0.98f, 0.70f, 0.62f}, {1.0f, 0.70f, 0.40f}, {0.50f, 0.45f, 0.60f}, {0.40f, 0.55f, 0.45f}, {0.42f, 0.62f, 0.36f}, 640, 300, 41},
        {{0.55f, 0.82f, 0.95f}, {0.90f, 0.98f, 0.95f}, {1.0f, 0.90f, 0.55f}, {0.70f, 0.86f, 0.55f}, {0.58f, 0.80f, 0.42f}, {0.62f, 0.84f, 0.40f}, 120, 90, 53},
    };
    int index = 1;
    for (const auto& theme : themes) {
        Picture picture;
        Draw(picture, theme);
        const std::string path = std::string(argv[1]) + "/LoadingScreen" + std::to_string(index++) + ".png";
        // The first failure ends the run with 1; pictures written before it stay in the folder.
        if (!picture.Write(path)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
