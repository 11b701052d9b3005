// Draws the interface's icons (white shapes on a clear background, tinted by the buttons they
// sit on) and writes them as PNG files under the asset folder:
//   g++ -std=c++20 -O2 tools/interface_icons.cpp $(pkg-config --cflags --libs stb) -o /tmp/interface_icons
//   /tmp/interface_icons assets
// Writes Images/Menu/*.png, Images/Construction/*.png and Images/Icons/*.png (window buttons and
// status pictures).
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "shapes.h"

namespace {

using namespace shapes;

// Describes a set of icons as stacks of shapes in a unit square and renders each to a small PNG
// that is white throughout and carries its form in the alpha channel. Icons builds the list, with
// Add and Cut marking whether a shape paints or erases; Write samples the stack for every pixel,
// and main runs it over the list. Within an icon the last layer that contains a point decides, so
// the order of the layers is part of the drawing. Coordinates run from 0 to 1 with y growing
// downwards.
constexpr int kSize = 128;
// 4 per axis gives 16 samples and so 17 possible alpha levels per pixel.
constexpr int kSamples = 4;  // per axis, per pixel

struct Layer {
    Shape shape;
    // True makes the shape clear whatever earlier layers painted under it; layers listed after it
    // can paint there again.
    bool cut;
};

// A curved band that reaches half of width to either side of radius: 0.32 and 0.12 cover distances
// from 0.26 to 0.38. Angles are in degrees from 0 to 360, with 0 to the right and 90 straight down
// because y grows downwards, so they increase clockwise. The lambda copies its arguments, so the
// returned shape can outlive this call.
Shape Arc(P c, float radius, float width, float fromDegrees, float toDegrees) {
    return [=](P p) {
        const float d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y));
        if (std::abs(d - radius) > width * 0.5f) return false;
        float angle = std::atan2(p.y - c.y, p.x - c.x) * 180.0f / kPi;
        // atan2 gives -180 to 180, while callers count from 0 to 360: straight up comes out as -90
        // and becomes 270.
        if (angle < 0.0f) angle += 360.0f;
        // When the start is larger than the end, the arc runs through 0. From 200 to 150 it takes
        // 200 to 360 and 0 to 150, leaving a gap of 50 degrees at the left.
        return fromDegrees <= toDegrees ? angle >= fromDegrees && angle <= toDegrees
                                        : angle >= fromDegrees || angle <= toDegrees;
    };
}

struct Icon {
    // Path below Images without the extension. Its first part is a folder that must already exist
    // under the asset folder.
    std::string file;
    std::vector<Layer> layers;
};

// Add and Cut keep the flag out of the tables below, which would otherwise need a bare true or
// false per shape.
Layer Add(Shape shape) {
    return {std::move(shape), false};
}
Layer Cut(Shape shape) {
    return {std::move(shape), true};
}

// Builds the whole list anew on each call. An entry reads from back to front: a Cut placed before
// the shape it should pierce would be painted over.
std::vector<Icon> Icons() {
    std::vector<Icon> icons;
    // The main menu.
    icons.push_back({"Menu/MenuButton",
                     {Add(Box(0.18f, 0.24f, 0.82f, 0.34f, 0.05f)), Add(Box(0.18f, 0.45f, 0.82f, 0.55f, 0.05f)),
                      Add(Box(0.18f, 0.66f, 0.82f, 0.76f, 0.05f))}});
    icons.push_back({"Menu/OpenBuildingList",
                     {Add(Polygon({{0.50f, 0.14f}, {0.88f, 0.46f}, {0.12f, 0.46f}})),
                      Add(Box(0.22f, 0.44f, 0.78f, 0.86f, 0.03f)), Cut(Box(0.44f, 0.60f, 0.56f, 0.86f)),
                      Cut(Box(0.29f, 0.52f, 0.39f, 0.62f)), Cut(Box(0.61f, 0.52f, 0.71f, 0.62f))}});
    icons.push_back({"Menu/OpenCityWindow",
                     {Add(Box(0.12f, 0.46f, 0.34f, 0.86f, 0.02f)), Add(Box(0.38f, 0.16f, 0.62f, 0.86f, 0.02f)),
                      Add(Box(0.66f, 0.34f, 0.88f, 0.86f, 0.02f)), Cut(Box(0.44f, 0.26f, 0.49f, 0.34f)),
                      Cut(Box(0.51f, 0.26f, 0.56f, 0.34f)), Cut(Box(0.44f, 0.42f, 0.49f, 0.50f)),
                      Cut(Box(0.51f, 0.42f, 0.56f, 0.50f)), Cut(Box(0.44f, 0.58f, 0.49f, 0.66f)),
                      Cut(Box(0.51f, 0.58f, 0.56f, 0.66f)), Cut(Box(0.18f, 0.56f, 0.28f, 0.64f)),
                      Cut(Box(0.72f, 0.44f, 0.82f, 0.52f)), Cut(Box(0.72f, 0.60f, 0.82f, 0.68f))}});
    // The handle starts at (0.62, 0.62), close to the ring's lower right, so the two merge into
    // one form.
    icons.push_back({"Menu/OpenBuildingFinder",
                     {Add(Ring({0.42f, 0.42f}, 0.27f, 0.18f)), Add(Stroke({0.62f, 0.62f}, {0.84f, 0.84f}, 0.13f))}});
    {
        // Built in steps because its teeth are computed, unlike the fixed tables around it.
        Icon gear{"Menu/OpenSettings", {Add(Circle({0.5f, 0.5f}, 0.27f))}};
        for (int tooth = 0; tooth < 8; ++tooth) {
            // Eight teeth, 45 degrees apart and 0.30 from the middle: tooth 2 is at 90 degrees, so
            // its centre is (0.5, 0.8).
            const float angle = static_cast<float>(tooth) * kPi / 4.0f;
            const P c{0.5f + std::cos(angle) * 0.30f, 0.5f + std::sin(angle) * 0.30f};
            gear.layers.push_back(Add(Circle(c, 0.085f)));
        }
        // The hole comes after the body circle, which would otherwise fill it again.
        gear.layers.push_back(Cut(Circle({0.5f, 0.5f}, 0.11f)));
        icons.push_back(gear);
    }
    icons.push_back({"Menu/OpenLeaderboards",
                     {Add(Box(0.14f, 0.50f, 0.36f, 0.84f, 0.03f)), Add(Box(0.39f, 0.24f, 0.61f, 0.84f, 0.03f)),
                      Add(Box(0.64f, 0.40f, 0.86f, 0.84f, 0.03f)), Cut(Box(0.47f, 0.32f, 0.53f, 0.46f))}});
    icons.push_back({"Menu/OpenAchievements", {Add(Star({0.5f, 0.53f}, 0.38f, 0.16f, 5))}});
    icons.push_back(
        {"Menu/Share",
         {Add(Circle({0.26f, 0.50f}, 0.12f)), Add(Circle({0.72f, 0.24f}, 0.12f)), Add(Circle({0.72f, 0.76f}, 0.12f)),
          Add(Stroke({0.26f, 0.50f}, {0.72f, 0.24f}, 0.07f)), Add(Stroke({0.26f, 0.50f}, {0.72f, 0.76f}, 0.07f))}});
    // The construction panel.
    icons.push_back({"Construction/Page0",
                     {Add(Polygon({{0.50f, 0.12f}, {0.90f, 0.48f}, {0.10f, 0.48f}})),
                      Add(Box(0.20f, 0.46f, 0.80f, 0.88f, 0.03f)), Cut(Box(0.42f, 0.62f, 0.58f, 0.88f))}});
    // The order matters here: the cut across the top follows the ring, so it takes away the ring's
    // part there, but it precedes the two small boxes, which stay whole. The last cut draws a
    // clear line through everything before it.
    icons.push_back({"Construction/Page1",
                     {Add(Box(0.12f, 0.34f, 0.88f, 0.84f, 0.06f)), Add(Ring({0.5f, 0.34f}, 0.17f, 0.10f)),
                      Cut(Box(0.12f, 0.16f, 0.88f, 0.34f)), Add(Box(0.33f, 0.26f, 0.40f, 0.36f)),
                      Add(Box(0.60f, 0.26f, 0.67f, 0.36f)), Cut(Box(0.12f, 0.52f, 0.88f, 0.56f))}});
    icons.push_back({"Construction/Page2",
                     {Add(Polygon({{0.10f, 0.86f},
                                   {0.10f, 0.40f},
                                   {0.34f, 0.54f},
                                   {0.34f, 0.40f},
                                   {0.58f, 0.54f},
                                   {0.58f, 0.40f},
                                   {0.74f, 0.50f},
                                   {0.74f, 0.14f},
                                   {0.88f, 0.14f},
                                   {0.88f, 0.86f}})),
                      Cut(Box(0.20f, 0.64f, 0.30f, 0.74f)), Cut(Box(0.42f, 0.64f, 0.52f, 0.74f)),
                      Cut(Box(0.64f, 0.64f, 0.74f, 0.74f))}});
    icons.push_back(
        {"Construction/Back",
         {Add(Stroke({0.22f, 0.5f}, {0.80f, 0.5f}, 0.14f)), Add(Stroke({0.22f, 0.5f}, {0.48f, 0.24f}, 0.14f)),
          Add(Stroke({0.22f, 0.5f}, {0.48f, 0.76f}, 0.14f))}});
    // The arc wraps through 0 and leaves its gap from 150 to 200 degrees, at the left, where the
    // triangle forms the arrow's head.
    icons.push_back({"Construction/Revert",
                     {Add(Arc({0.54f, 0.56f}, 0.26f, 0.13f, 200.0f, 150.0f)),
                      Add(Polygon({{0.10f, 0.36f}, {0.42f, 0.30f}, {0.24f, 0.60f}}))}});
    // Window buttons.
    icons.push_back({"Icons/Upgrade",
                     {Add(Polygon({{0.50f, 0.10f},
                                   {0.86f, 0.50f},
                                   {0.64f, 0.50f},
                                   {0.64f, 0.88f},
                                   {0.36f, 0.88f},
                                   {0.36f, 0.50f},
                                   {0.14f, 0.50f}}))}});
    icons.push_back({"Icons/Demolish",
                     {Add(Box(0.16f, 0.20f, 0.84f, 0.30f, 0.03f)), Add(Box(0.40f, 0.12f, 0.60f, 0.22f, 0.03f)),
                      Add(Polygon({{0.22f, 0.34f}, {0.78f, 0.34f}, {0.72f, 0.90f}, {0.28f, 0.90f}})),
                      Cut(Box(0.36f, 0.44f, 0.42f, 0.80f)), Cut(Box(0.47f, 0.44f, 0.53f, 0.80f)),
                      Cut(Box(0.58f, 0.44f, 0.64f, 0.80f))}});
    // The triangle is a hole, so whatever lies behind the icon shows through it.
    icons.push_back({"Icons/Video",
                     {Add(Box(0.10f, 0.22f, 0.90f, 0.78f, 0.10f)),
                      Cut(Polygon({{0.40f, 0.34f}, {0.66f, 0.50f}, {0.40f, 0.66f}}))}});
    // Status panels: a turning arc while something loads, a struck-through signal without a
    // connection.
    icons.push_back({"Icons/StatusLoading",
                     {Add(Arc({0.50f, 0.50f}, 0.32f, 0.12f, 0.0f, 270.0f)), Add(Circle({0.82f, 0.50f}, 0.08f))}});
    // The arcs span 45 degrees to either side of 270, straight up, around the dot's centre. The
    // wide stroke is cut first and a stroke of half its width is added on top, which leaves a
    // clear gap between the line and the arcs it crosses.
    icons.push_back({"Icons/StatusNoInternet",
                     {Add(Arc({0.50f, 0.78f}, 0.56f, 0.10f, 225.0f, 315.0f)),
                      Add(Arc({0.50f, 0.78f}, 0.36f, 0.10f, 225.0f, 315.0f)), Add(Circle({0.50f, 0.78f}, 0.08f)),
                      Cut(Stroke({0.16f, 0.12f}, {0.86f, 0.90f}, 0.14f)),
                      Add(Stroke({0.18f, 0.14f}, {0.84f, 0.88f}, 0.07f))}});
    return icons;
}

bool Write(const Icon& icon, const std::string& root) {
    // Starts fully zeroed, four bytes per pixel in RGBA order.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize * kSize * 4), 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Turns pixel and sample numbers into unit coordinates. The first sample is
                    // 0.125 / 128 and the last 127.875 / 128, so the points stay strictly within
                    // the square at any of these sizes.
                    const P p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize,
                              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSize};
                    bool inside = false;
                    for (const Layer& layer : icon.layers) {
                        // No early exit: a later layer may overrule this one. A point that no
                        // layer contains keeps the initial false and stays clear.
                        if (layer.shape(p)) inside = !layer.cut;
                    }
                    covered += inside ? 1 : 0;
                }
            }
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
            // White even where alpha is 0, so that scaling or filtering the picture does not pull
            // a dark fringe into its edges.
            pixel[0] = pixel[1] = pixel[2] = 255;
            // Whole-number division: 8 of 16 samples give 127, and 16 give exactly 255.
            pixel[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
        }
    }
    const std::string path = root + "/Images/" + icon.file + ".png";
    if (stbi_write_png(path.c_str(), kSize, kSize, 4, pixels.data(), kSize * 4) == 0) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: interface_icons ASSET_FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    bool ok = true;
    // Write stands before && ok so that it still runs after an earlier failure. One unwritable
    // icon therefore does not stop the others, yet the program ends with 1.
    for (const Icon& icon : Icons()) ok = Write(icon, root) && ok;
    return ok ? 0 : 1;
}
