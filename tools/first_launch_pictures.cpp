// Draws the pictures of a new player's first minutes and writes them as PNG files:
//   g++ -std=c++20 -O2 tools/first_launch_pictures.cpp $(pkg-config --cflags --libs stb) -o /tmp/first_launch_pictures
//   /tmp/first_launch_pictures assets
// Writes Images/Welcome/WorldMap.png, Images/Welcome/MapPointer.png and Images/Clicker/Coin.png.
//
// The world map is the part of the Earth the founding page's place formula covers: longitudes
// from -61.3 to 68.7 across the picture and latitudes from 90 (top) to -90 (bottom), both
// linear, so every pixel of it is the place it shows. Coastlines are coarse hand-made outlines.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Paints three pictures into RGBA canvases in memory and hands them to stb_image_write as PNGs.
// The map goes through Fill, which tests 16 points per pixel against a polygon with Inside; the
// pointer and the coin go through DrawLayers, which samples small inside-or-not functions the same
// way. Both end in Canvas::Blend, so later paint lies over earlier paint and the order of the
// drawing calls is part of the picture. The map depends on this most: sea, grid lines, land, ice,
// inland seas and finally the desert tint, which finds land by its colour.
constexpr double kWest = -61.3;
// The span is 130 degrees, so on the 1040-pixel-wide map one degree of longitude is 8 pixels and
// longitude 0 lies at 61.3 * 8 = 490.4. Moving an edge also means extending or trimming the
// outlines that end exactly on it.
constexpr double kEast = 68.7;
constexpr double kPi = 3.14159265358979;

struct LonLat {
    // Degrees, with east and north positive. The outline tables below give longitude first.
    double lon, lat;
};
using Outline = std::vector<LonLat>;

struct Rgba {
    // Components run from 0 to 1, and the colour is not multiplied by alpha: half-transparent
    // white is {1, 1, 1, 0.5}.
    double r, g, b, a;
};

struct Canvas {
    int width, height;
    // Stored row by row from the top, as At computes it: on the 96-wide pointer canvas x = 5, y =
    // 2 is element 2 * 96 + 5 = 197.
    std::vector<Rgba> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), Rgba{0, 0, 0, 0}) {}
    // Has no range check of its own. Blend checks before calling it, and the map's direct calls
    // loop over exactly the canvas size.
    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Lays a colour over a pixel, where coverage is the share of the pixel the shape takes. Half
    // coverage of an opaque colour on an empty pixel gives a = 0.5 and outA = 0.5, and the
    // division restores the full colour, so soft edges do not darken. On an opaque pixel the same
    // call gives an even mix and outA = 1.
    void Blend(int x, int y, Rgba c, double coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0) return;
        Rgba& d = At(x, y);
        const double a = c.a * coverage;
        const double outA = a + d.a * (1.0 - a);
        // Reached when a fully transparent colour meets an empty pixel; the divisions below would
        // be 0 / 0.
        if (outA <= 0.0) return;
        d.r = (c.r * a + d.r * d.a * (1.0 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1.0 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1.0 - a)) / outA;
        // Alpha is stored last because the three lines above still need the old value.
        d.a = outA;
    }
    bool Write(const std::string& path) const {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(pixels.size() * 4);
        for (const Rgba& p : pixels) {
            for (double v : {p.r, p.g, p.b, p.a}) {
                // The clamp keeps the cast to a byte from wrapping, and lround goes to the nearest
                // step: 0.5 becomes 127.5 and is stored as 128.
                bytes.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)));
            }
        }
        // The last argument is the length of a row in bytes; the rows follow each other without
        // padding. stb returns 0 on failure, which becomes false here.
        return stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) != 0;
    }
};

// Even-odd inside test of a point against a polygon.
bool Inside(const std::vector<std::pair<double, double>>& polygon, double x, double y) {
    bool inside = false;
    // j trails i by one corner and starts at the last, so the closing edge is tested too and
    // outlines need not repeat their first point. With an empty polygon the size minus one wraps
    // around, but the loop ends before j is used.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto [xi, yi] = polygon[i];
        const auto [xj, yj] = polygon[j];
        // An edge counts if its ends lie on different sides of the horizontal line through y and
        // it crosses that line to the right of x. The first test also rules out yi == yj, so the
        // divisor is not zero. A corner exactly on the line counts as not above it, so a boundary
        // passing through that corner flips the result once rather than twice. Since crossings are
        // just counted, the outline may run in either direction.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Fills the polygon (pixel coordinates) with 4 × 4 samples per pixel.
void Fill(Canvas& canvas, const std::vector<std::pair<double, double>>& polygon, Rgba color) {
    // The bounds start reversed so that the first corner replaces them. For an empty polygon they
    // stay reversed and the pixel loops below do not run.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& [x, y] : polygon) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // The box is one pixel wider on both sides, which makes up for the casts cutting off
    // fractions, and is then clipped to the canvas, so an outline may reach past the picture's
    // edge.
    for (int py = std::max(0, static_cast<int>(minY) - 1); py <= std::min(canvas.height - 1, static_cast<int>(maxY) + 1); ++py) {
        for (int px = std::max(0, static_cast<int>(minX) - 1); px <= std::min(canvas.width - 1, static_cast<int>(maxX) + 1); ++px) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes,
                    // so they are evenly spread and none lies on a pixel border.
                    if (Inside(polygon, px + (sx + 0.5) / 4.0, py + (sy + 0.5) / 4.0)) ++hits;
                }
            }
            // An edge pixel with 4 of its 16 samples inside is blended at 0.25, which gives the
            // smooth outline. Pixels of the box without a hit return at once from Blend.
            canvas.Blend(px, py, color, hits / 16.0);
        }
    }
}

// ---------------------------------------------------------------------------- the world map

const std::vector<Outline>& Lands() {
    // Built on the first call and shared by reference afterwards. Outlines that meet the map's
    // sides have corners exactly at -61.3 or 68.7, so they end flush with the picture. A later
    // outline is painted over an earlier one where they overlap, and so is its shadow.
    static const std::vector<Outline> lands = {
        // Africa with Sinai
        {{-17.5, 14.7}, {-16.5, 19.5}, {-17.0, 21.0}, {-13.0, 27.5}, {-9.8, 29.5}, {-9.5, 33.0}, {-6.0, 35.8},
         {-2.0, 35.1}, {3.0, 36.8}, {10.0, 37.3}, {11.0, 33.5}, {15.0, 32.3}, {19.5, 30.5}, {20.0, 32.5},
         {25.0, 31.6}, {29.9, 31.2}, {32.3, 31.3}, {34.2, 31.3}, {34.9, 29.5}, {34.2, 27.7}, {32.6, 29.9},
         {33.5, 27.0}, {35.5, 23.9}, {37.2, 19.0}, {39.7, 15.2}, {43.3, 12.6}, {51.2, 11.8}, {49.0, 6.5},
         {46.0, 2.0}, {40.0, -2.5}, {39.2, -6.8}, {40.5, -10.5}, {40.6, -15.3}, {35.0, -19.8}, {35.5, -23.9},
         {32.9, -26.0}, {32.0, -29.0}, {27.9, -33.1}, {25.6, -34.0}, {20.0, -34.8}, {18.4, -34.3}, {18.2, -31.5},
         {15.2, -27.0}, {14.5, -22.9}, {11.8, -17.3}, {13.4, -12.5}, {12.2, -6.0}, {9.3, -0.7}, {9.8, 2.5},
         {9.6, 4.0}, {6.5, 4.3}, {3.4, 6.4}, {-1.0, 5.1}, {-4.0, 5.2}, {-7.5, 4.4}, {-11.5, 6.8}, {-13.3, 9.0},
         {-15.0, 10.9}, {-16.7, 12.4}},
        // Madagascar
        {{49.3, -12.0}, {50.5, -15.5}, {49.5, -17.5}, {47.1, -24.9}, {45.2, -25.5}, {43.7, -23.0}, {44.0, -20.0},
         {44.3, -16.2}, {47.0, -15.7}},
        // Europe and western Asia to the map's eastern edge
        {{-5.6, 36.0}, {-9.0, 37.0}, {-8.9, 39.0}, {-9.4, 43.0}, {-8.0, 43.7}, {-1.8, 43.4}, {-1.3, 46.0},
         {-4.5, 47.8}, {-1.6, 48.7}, {1.6, 50.2}, {3.2, 51.3}, {4.8, 53.0}, {8.6, 53.9}, {8.6, 55.5}, {8.1, 56.9},
         {10.5, 57.7}, {10.6, 56.0}, {12.5, 56.0}, {12.2, 54.5}, {14.0, 54.0}, {18.6, 54.5}, {21.0, 55.3},
         {21.5, 57.3}, {24.2, 57.3}, {23.5, 59.2}, {30.0, 59.9}, {26.0, 60.5}, {21.4, 60.8}, {21.2, 63.0},
         {25.4, 65.0}, {22.0, 65.8}, {17.2, 62.5}, {18.9, 60.0}, {16.5, 57.0}, {14.3, 55.6}, {12.9, 55.5},
         {11.3, 58.5}, {10.6, 59.2}, {8.0, 58.1}, {5.5, 58.8}, {5.0, 61.0}, {5.3, 62.3}, {10.0, 63.5},
         {14.0, 66.5}, {18.0, 69.5}, {25.8, 71.1}, {31.0, 70.2}, {36.0, 69.1}, {41.0, 67.2}, {44.0, 68.3},
         {53.0, 68.6}, {60.0, 69.0}, {68.7, 69.0}, {68.7, 23.5}, {66.5, 25.4}, {61.6, 25.2}, {57.3, 25.8},
         {56.4, 27.1}, {51.6, 27.9}, {50.0, 30.0}, {48.0, 30.0}, {48.0, 29.0}, {50.0, 26.5}, {51.6, 24.2},
         {54.5, 24.2}, {56.3, 26.2}, {56.4, 24.5}, {58.6, 23.6}, {59.8, 22.4}, {57.8, 19.0}, {55.2, 17.3},
         {52.2, 15.6}, {48.7, 14.0}, {45.0, 12.8}, {43.3, 12.7}, {42.7, 15.7}, {40.0, 20.0}, {38.5, 23.8},
         {36.0, 27.5}, {35.0, 28.1}, {34.9, 29.5}, {34.2, 31.3}, {35.5, 33.9}, {36.0, 36.0}, {32.5, 36.1},
         {30.0, 36.2}, {27.5, 37.0}, {26.3, 39.3}, {26.2, 40.6}, {24.0, 40.7}, {22.9, 40.6}, {23.9, 38.0},
         {22.5, 36.4}, {21.1, 37.8}, {19.4, 40.3}, {19.5, 42.0}, {15.7, 43.9}, {13.7, 45.6}, {12.3, 45.4},
         {12.5, 44.0}, {14.0, 42.5}, {16.1, 41.4}, {18.5, 40.1}, {16.5, 39.5}, {17.0, 39.0}, {16.0, 38.0},
         {15.6, 40.0}, {14.0, 40.8}, {12.3, 41.7}, {10.5, 43.0}, {9.2, 44.4}, {7.5, 43.8}, {5.3, 43.3},
         {3.1, 43.1}, {3.2, 41.9}, {0.9, 41.0}, {-0.4, 39.4}, {-0.7, 37.6}, {-2.1, 36.7}, {-4.4, 36.7}},
        // Great Britain, Ireland, Iceland
        {{-5.7, 50.0}, {1.4, 51.2}, {1.7, 52.7}, {0.0, 53.5}, {-1.6, 55.6}, {-2.0, 57.6}, {-3.3, 58.6},
         {-5.0, 58.6}, {-6.2, 56.6}, {-4.9, 55.0}, {-3.0, 53.4}, {-4.7, 52.8}, {-5.3, 51.7}, {-3.0, 51.2}},
        {{-6.0, 52.2}, {-6.0, 54.0}, {-7.3, 55.3}, {-10.0, 54.2}, {-10.4, 51.6}, {-8.0, 51.6}},
        {{-22.5, 65.0}, {-24.0, 65.5}, {-22.0, 66.4}, {-16.0, 66.5}, {-13.5, 65.2}, {-15.0, 64.2}, {-18.7, 63.4},
         {-22.5, 63.8}},
        // Mediterranean islands
        {{12.4, 38.1}, {15.6, 38.3}, {15.1, 36.7}, {12.5, 37.6}},
        {{8.4, 41.0}, {9.8, 41.0}, {9.6, 39.1}, {8.4, 38.9}},
        {{8.6, 42.9}, {9.4, 43.0}, {9.5, 41.4}, {8.8, 41.5}},
        {{23.5, 35.6}, {26.3, 35.3}, {26.1, 35.0}, {23.6, 35.2}},
        {{32.3, 35.1}, {34.6, 35.7}, {34.0, 34.6}, {32.4, 34.7}},
        // Eastern South America and the Falklands
        {{-61.3, 8.5}, {-59.0, 8.0}, {-57.0, 6.0}, {-52.0, 5.0}, {-50.0, 1.8}, {-48.5, -1.2}, {-44.0, -2.5},
         {-39.0, -3.0}, {-35.2, -5.5}, {-34.8, -7.5}, {-35.3, -9.5}, {-39.0, -13.5}, {-39.2, -17.8},
         {-40.9, -21.9}, {-43.0, -23.0}, {-48.0, -25.5}, {-48.5, -28.5}, {-51.0, -31.0}, {-53.4, -33.8},
         {-57.5, -38.0}, {-58.5, -38.6}, {-61.3, -38.9}},
        {{-61.0, -51.3}, {-57.7, -51.5}, {-58.5, -52.3}, {-60.0, -52.2}},
    };
    return lands;
}

const std::vector<Outline>& Ice() {
    // Kept apart from the lands because it gets its own colour and a fainter shadow. The last
    // outline runs down to latitude -90 at both sides of the map, so its fill reaches the bottom
    // edge.
    static const std::vector<Outline> ice = {
        // Greenland east of the map's western edge
        {{-61.3, 76.0}, {-55.0, 78.0}, {-40.0, 83.0}, {-25.0, 83.0}, {-18.0, 81.0}, {-20.0, 77.0}, {-18.5, 74.8},
         {-22.0, 72.0}, {-24.0, 70.0}, {-30.0, 68.2}, {-35.0, 66.0}, {-40.0, 65.0}, {-43.0, 60.0}, {-48.0, 61.5},
         {-51.0, 64.0}, {-53.5, 67.0}, {-54.5, 70.5}, {-57.0, 74.5}},
        // Svalbard
        {{11.0, 78.5}, {16.0, 80.0}, {27.0, 80.0}, {22.0, 77.5}, {16.0, 76.6}},
        // Antarctica
        {{-61.3, -65.0}, {-58.0, -64.0}, {-60.0, -70.0}, {-45.0, -78.0}, {-30.0, -76.0}, {-20.0, -73.0},
         {-10.0, -71.0}, {0.0, -70.0}, {15.0, -70.0}, {30.0, -69.5}, {40.0, -69.0}, {55.0, -66.5}, {68.7, -67.5},
         {68.7, -90.0}, {-61.3, -90.0}},
    };
    return ice;
}

const std::vector<Outline>& InlandSeas() {
    // These waters lie within the large Europe and Asia outline, which has no holes. They are
    // therefore painted on top of the land instead of being left out of it.
    static const std::vector<Outline> seas = {
        // Black Sea, Sea of Azov
        {{28.0, 41.6}, {28.0, 43.5}, {29.7, 45.0}, {30.7, 46.5}, {33.0, 46.0}, {32.5, 45.3}, {33.5, 44.5},
         {36.5, 45.3}, {37.5, 47.0}, {39.2, 47.2}, {38.2, 46.0}, {37.8, 44.7}, {40.0, 43.4}, {41.6, 41.6},
         {37.0, 41.1}, {34.0, 42.0}, {31.0, 41.1}, {29.0, 41.2}},
        // Caspian Sea
        {{47.0, 44.5}, {46.7, 42.0}, {48.5, 41.8}, {49.6, 40.2}, {49.0, 38.4}, {50.3, 37.2}, {53.9, 37.3},
         {53.9, 40.0}, {52.9, 41.5}, {51.3, 45.2}, {53.2, 45.3}, {53.0, 47.0}, {50.0, 46.8}, {48.0, 46.6}},
    };
    return seas;
}

void DrawWorldMap(const std::string& folder) {
    const int w = 1040;
    const int h = 520;
    Canvas canvas(w, h);
    const auto toPixel = [&](LonLat p) {
        // Linear on both axes, with y growing downwards: longitude 0, latitude 30 becomes (490.4,
        // 173.3). The result keeps its fraction so that Fill can place the edge within a pixel.
        return std::pair<double, double>{(p.lon - kWest) / (kEast - kWest) * w, (90.0 - p.lat) / 180.0 * h};
    };
    // The sea, darker towards the poles.
    for (int y = 0; y < h; ++y) {
        // Latitude at the middle of the pixel row, hence the added half: the top row is 89.83
        // degrees, not 90.
        const double lat = 90.0 - (y + 0.5) / h * 180.0;
        const double depth = std::abs(lat) / 90.0;
        // Assigned rather than blended, which makes the whole canvas opaque from the start; later
        // blends then keep alpha at 1.
        for (int x = 0; x < w; ++x) canvas.At(x, y) = {0.36 - 0.12 * depth, 0.62 - 0.16 * depth, 0.86 - 0.1 * depth, 1.0};
    }
    // The graticule every 30 degrees.
    for (int lat = -60; lat <= 60; lat += 30) {
        // Rounded to a whole row so the line is one crisp pixel thick: latitude 30 falls on row
        // 173. The grid is drawn before the land, so the opaque land hides it and it shows on the
        // sea alone.
        const int y = static_cast<int>(std::lround((90.0 - lat) / 180.0 * h));
        // The equator, like longitude 0 below, gets about twice the strength of the other lines.
        for (int x = 0; x < w; ++x) canvas.Blend(x, y, {1, 1, 1, lat == 0 ? 0.35 : 0.18}, 1.0);
    }
    for (int lon = -60; lon <= 60; lon += 30) {
        const int x = static_cast<int>(std::lround((lon - kWest) / (kEast - kWest) * w));
        for (int y = 0; y < h; ++y) canvas.Blend(x, y, {1, 1, 1, lon == 0 ? 0.35 : 0.18}, 1.0);
    }
    const auto fillAll = [&](const std::vector<Outline>& outlines, Rgba color, double shadow) {
        for (const Outline& outline : outlines) {
            std::vector<std::pair<double, double>> polygon;
            for (const LonLat& p : outline) polygon.push_back(toPixel(p));
            // The shadow is the same outline moved 2 pixels right and 3 down. It goes down before
            // the outline itself, so just a rim at the lower right stays visible. A strength of 0
            // skips this step, as for the inland seas, which should not look raised.
            if (shadow > 0.0) {
                std::vector<std::pair<double, double>> moved = polygon;
                for (auto& [x, y] : moved) {
                    x += 2.0;
                    y += 3.0;
                }
                Fill(canvas, moved, {0.1, 0.2, 0.35, shadow});
            }
            Fill(canvas, polygon, color);
        }
    };
    // The lands come first because the inland seas must cover them, and this colour must keep
    // meeting the test in the desert loop below.
    fillAll(Lands(), {0.55, 0.76, 0.42, 1.0}, 0.25);
    fillAll(Ice(), {0.95, 0.97, 0.99, 1.0}, 0.2);
    fillAll(InlandSeas(), {0.33, 0.58, 0.83, 1.0}, 0.0);
    // Deserts: a warmer tint between the tropics on land.
    for (int y = 0; y < h; ++y) {
        const double lat = 90.0 - (y + 0.5) / h * 180.0;
        // Peaks at 24 degrees north and south and falls evenly to 0 at 15 and 33 degrees. At
        // latitude 28.5 it is 1 - 4.5 / 9 = 0.5.
        const double desert = std::max(0.0, 1.0 - std::abs(std::abs(lat) - 24.0) / 9.0);
        if (desert <= 0.0) continue;
        for (int x = 0; x < w; ++x) {
            Rgba& p = canvas.At(x, y);
            // Picks out land by colour. The land green (0.55, 0.76, 0.42) passes; open sea fails
            // on green, a grid line over the sea and the ice fail on blue, and the inland seas
            // fail on red. Changing one of those colours means checking these limits again.
            if (p.g > 0.7 && p.r > 0.5 && p.b < 0.5) {
                // Moves the pixel towards sand by at most 80 percent, so some green remains: at
                // full strength red goes from 0.55 to 0.55 + 0.31 * 0.8 = 0.798.
                p.r += (0.86 - p.r) * desert * 0.8;
                p.g += (0.78 - p.g) * desert * 0.8;
                p.b += (0.52 - p.b) * desert * 0.8;
            }
        }
    }
    canvas.Write(folder + "/Images/Welcome/WorldMap.png");
}

// ------------------------------------------------------------------------ pointer and coin

// Layers drawn over each other, each with its coverage of the pixel found from 4 × 4 samples.
struct Layer {
    // Its alpha is multiplied by the layer's coverage in Blend, so a value below 1 lets the layers
    // beneath show through.
    Rgba color;
    std::function<bool(double, double)> inside;  // offsets from the picture's middle
};

void DrawLayers(Canvas& canvas, const std::vector<Layer>& layers) {
    // Half the width serves as the middle on both axes, so the canvas has to be square, as the two
    // callers' are.
    const double c = canvas.width / 2.0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            for (const Layer& layer : layers) {
                int hits = 0;
                for (int s = 0; s < 16; ++s) {
                    // One counter walks the 4 × 4 grid: s % 4 is the column and s / 4, in whole
                    // numbers, the row. For s = 6 that is column 2, row 1, so the sample sits at
                    // (0.625, 0.375) within the pixel.
                    if (layer.inside(x + (s % 4 + 0.5) / 4.0 - c, y + (s / 4 + 0.5) / 4.0 - c)) ++hits;
                }
                canvas.Blend(x, y, layer.color, hits / 16.0);
            }
        }
    }
}

void DrawMapPointer(const std::string& folder) {
    Canvas canvas(96, 96);
    const double c = 48.0;
    // Three discs, largest first, with radii 46, 39 and 13.44. The red one leaves a white border 7
    // pixels wide, and the 2 pixels outside the border stay clear so the edge can fade out.
    DrawLayers(canvas, {{{1, 1, 1, 1}, [c](double x, double y) { return std::hypot(x, y) < c - 2; }},
                        {{0.85, 0.2, 0.18, 1}, [c](double x, double y) { return std::hypot(x, y) < c - 9; }},
                        {{1, 1, 1, 1}, [c](double x, double y) { return std::hypot(x, y) < c * 0.28; }}});
    canvas.Write(folder + "/Images/Welcome/MapPointer.png");
}

void DrawCoin(const std::string& folder) {
    Canvas canvas(512, 512);
    const double c = 256.0;
    // A five-pointed star around the middle, as a polygon of ten corners.
    std::vector<std::pair<double, double>> star;
    for (int k = 0; k < 10; ++k) {
        // Corners alternate between radius 128 for the points and 57.6 for the notches between
        // them.
        const double radius = (k % 2 == 0 ? 1.0 : 0.45) * c * 0.5;
        const double angle = kPi * k / 5.0;
        // Sine for x and minus cosine for y start the star at the top and go clockwise in steps of
        // 36 degrees, since y grows downwards: k = 0 gives (0, -128).
        star.emplace_back(radius * std::sin(angle), -radius * std::cos(angle));
    }
    const auto ring = [](double inner, double outer) {
        // Captures by value because inner and outer are gone once ring has returned. The inner
        // edge belongs to the ring and the outer does not, so ring(0.0, r) is a full disc.
        return [inner, outer](double x, double y) {
            const double r = std::hypot(x, y);
            return r < outer && r >= inner;
        };
    };
    // From bottom to top: the dark rim (radius 252), the face (230), the highlight, a thin ring
    // from 198 to 208, the star's shadow and the star. The shadow samples the star at x - 6, y -
    // 8, which shifts it 6 right and 8 down. The star is captured by reference, which holds
    // because DrawLayers finishes before the star leaves scope.
    DrawLayers(canvas, {{{0.70, 0.45, 0.06, 1}, ring(0.0, c - 4)},
                        {{0.96, 0.76, 0.22, 1}, ring(0.0, c - 26)},
                        {{1.00, 0.86, 0.36, 1}, [c](double x, double y) {
                             // The upper left of the face catches the light.
                             return std::hypot(x, y) < c - 26 && x + y < -c * 0.35;
                         }},
                        {{0.84, 0.58, 0.10, 1}, ring(c - 58, c - 48)},
                        {{0.72, 0.46, 0.05, 0.8}, [&star](double x, double y) { return Inside(star, x - 6, y - 8); }},
                        {{1.00, 0.93, 0.55, 1}, [&star](double x, double y) { return Inside(star, x, y); }}});
    canvas.Write(folder + "/Images/Clicker/Coin.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_FOLDER\n", argv[0]);
        return 2;
    }
    // Images/Welcome and Images/Clicker have to exist below this folder, as writing a PNG does not
    // create directories.
    const std::string folder = argv[1];
    DrawWorldMap(folder);
    DrawMapPointer(folder);
    DrawCoin(folder);
    return 0;
}
