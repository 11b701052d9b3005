// Draws the pictures of the game's rewards and writes them as PNG files under the asset folder:
//   g++ -std=c++20 -O2 tools/reward_pictures.cpp $(pkg-config --cflags --libs stb) -o /tmp/reward_pictures
//   /tmp/reward_pictures assets
// Writes Images/Wheel/*.png (the prize icons, the disc, the pointer and the turn control),
// Images/Opportunities/*.png and Images/MansionImprovements/*.png. Every picture is a stack of
// coloured shapes, drawn with 4 × 4 samples per pixel.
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

// Samples per pixel along each axis, so a pixel averages 4 * 4 = 16 tests of each layer. The cost
// grows with its square, while smooth edges need more than one: with 1 a pixel would be wholly
// inside or outside a shape.
constexpr int kSamples = 4;

// Channels run from 0 to 1. In a Layer the colour is straight, that is, not scaled by its alpha;
// Write reuses the type for its running sample, where r, g and b are already multiplied by alpha.
struct Rgba {
    float r, g, b, a;
};
// Takes 0xRRGGBB and ignores the bits above; alpha is a separate argument because the number has
// no room for it here. In 0xF2C230 the red byte is 0xF2 = 242, which gives 242 / 255 = 0.949.
constexpr Rgba Hex(std::uint32_t rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// One flat colour wherever the shape's test says yes. The place in the picture's list decides what
// covers what.
struct Layer {
    Shape shape;
    Rgba color;
};

// Scales each offset by its own radius, so the edge is where the squares add up to 1; both radii
// must be non-zero. For radii 0.10 and 0.06, a point 0.07 across and 0.03 down gives 0.49 + 0.25 =
// 0.74 and is inside. The lambda captures by value, because it outlives this call.
Shape Ellipse(P c, float rx, float ry) {
    return [=](P p) { return (p.x - c.x) * (p.x - c.x) / (rx * rx) + (p.y - c.y) * (p.y - c.y) / (ry * ry) <= 1.0f; };
}

// The file is a path under Images/ without its extension, and size is the side of the square in
// pixels. Layers use 0..1 coordinates, so a picture can change size without its shapes being
// touched.
struct Picture {
    std::string file;
    int size;
    std::vector<Layer> layers;
};

// Rasterises one picture and saves it. For each pixel it composites the whole layer stack
// separately at 16 points, then averages the results, so two shapes that share an edge blend by
// the area each one really shows. Every layer's test runs for each sample: the 512-pixel disc with
// its 22 layers needs about 92 million calls.
void Write(const std::string& root, const Picture& picture) {
    const int n = picture.size;
    // Four bytes per pixel, row by row from the top. The product is computed in int, so size has
    // to stay below about 23,000.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n * n * 4), 0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 * 4 grid inside the pixel, at offsets
                    // 0.125, 0.375, 0.625 and 0.875. Dividing by n maps them to 0..1, so no sample
                    // lies exactly on the picture's border.
                    const P p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(n),
                              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(n)};
                    // Painter's order: later layers cover earlier ones.
                    Rgba c{0, 0, 0, 0};
                    for (const Layer& layer : picture.layers) {
                        if (!layer.shape(p)) continue;
                        const float la = layer.color.a;
                        // The "over" blend with a premultiplied result: an opaque layer replaces
                        // what is below, a translucent one keeps 1 - la of it. Smoke of red 236 at
                        // alpha 0.8 over an opaque sky of red 246 gives 188.8 + 49.2 = 238, and
                        // alpha 0.8 + 0.2 = 1.
                        c = {layer.color.r * la + c.r * (1 - la), layer.color.g * la + c.g * (1 - la),
                             layer.color.b * la + c.b * (1 - la), la + c.a * (1 - la)};
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                }
            }
            const float count = kSamples * kSamples;
            std::uint8_t* out = &pixels[static_cast<std::size_t>((y * n + x) * 4)];
            // Colours are premultiplied while summed; written straight.
            const float alpha = a / count;
            // Divides the average by alpha to get the straight colour that PNG stores; without
            // this, edges would darken towards black. If 4 of 16 samples hit kRed, the red sum is
            // 4 * 0.839, alpha is 0.25, and the result is 0.839 again, or byte 214. The alpha test
            // avoids 0 / 0 in empty pixels, and the clamp keeps float rounding from pushing a
            // value past 255.
            const auto channel = [alpha, count](float sum) {
                return static_cast<std::uint8_t>(std::lround(alpha > 0 ? std::clamp(sum / count / alpha, 0.0f, 1.0f) * 255 : 0));
            };
            out[0] = channel(r);
            out[1] = channel(g);
            out[2] = channel(b);
            // Alpha is the plain average, as it was never scaled: 4 of 16 opaque samples give 0.25
            // * 255 = 63.75, stored as 64.
            out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    const std::string path = root + "/Images/" + picture.file + ".png";
    // The stride is n * 4 bytes because rows are packed without padding. The function returns 0 on
    // failure, for instance when the target folder does not exist, since nothing here creates
    // folders. The program then stops at once, leaving the pictures already written in place.
    if (stbi_write_png(path.c_str(), n, n, 4, pixels.data(), n * 4) == 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::printf("%s\n", path.c_str());
}

// Palette shared by the functions below, so changing a colour here alters several pictures at
// once. Some layers spell out a literal instead: Offerwall uses the same blue as kBlue but would
// not follow a change to it.
constexpr Rgba kGold = Hex(0xF2C230);
constexpr Rgba kGoldDark = Hex(0xB8860B);
constexpr Rgba kGreen = Hex(0x2E9E4F);
constexpr Rgba kRed = Hex(0xD64541);
constexpr Rgba kBlue = Hex(0x2D7DF7);
constexpr Rgba kWhite = Hex(0xFFFFFF);
constexpr Rgba kInk = Hex(0x2B2B33);

// Builds descriptions without drawing anything; main passes them to Write. Within each picture the
// list runs from back to front, so moving a layer changes what is visible.
std::vector<Picture> WheelPictures() {
    std::vector<Picture> pictures;
    // The dark disc sits 0.05 lower than the gold one of equal radius, so a crescent of it shows
    // below (down to 0.91 against 0.86) as the coin's thickness.
    pictures.push_back({"Wheel/Cash", 128,
                        {{Circle({0.5f, 0.55f}, 0.36f), kGoldDark}, {Circle({0.5f, 0.5f}, 0.36f), kGold},
                         {Ring({0.5f, 0.5f}, 0.29f, 0.25f), kGoldDark},
                         {Box(0.46f, 0.30f, 0.54f, 0.70f, 0.02f), kGoldDark},
                         {Box(0.36f, 0.36f, 0.62f, 0.44f, 0.04f), kGoldDark},
                         {Box(0.38f, 0.56f, 0.64f, 0.64f, 0.04f), kGoldDark}}});
    pictures.push_back({"Wheel/TwoTickets", 128,
                        {{Box(0.12f, 0.22f, 0.72f, 0.62f, 0.05f), Hex(0xE8A33D)},
                         {Circle({0.12f, 0.42f}, 0.06f), Hex(0, 0)},
                         {Box(0.28f, 0.38f, 0.88f, 0.78f, 0.05f), kRed},
                         {Box(0.36f, 0.46f, 0.80f, 0.70f, 0.03f), Hex(0xF5D0CE)},
                         {Star({0.58f, 0.58f}, 0.10f, 0.045f, 5), kRed}}});
    // The walls start at 0.40, above the roof's lower edge at 0.42, so no gap opens between them.
    // The red badge comes after the house to cover its corner, and the white stroke and two dots
    // on it form a percent sign.
    pictures.push_back({"Wheel/BuildingPriceReduction", 128,
                        {{Polygon({{0.5f, 0.10f}, {0.86f, 0.42f}, {0.14f, 0.42f}}), kBlue},
                         {Box(0.22f, 0.40f, 0.78f, 0.88f, 0.03f), kBlue},
                         {Box(0.42f, 0.62f, 0.58f, 0.88f), kWhite},
                         {Circle({0.76f, 0.28f}, 0.20f), kRed},
                         {Stroke({0.68f, 0.36f}, {0.84f, 0.20f}, 0.04f), kWhite},
                         {Circle({0.69f, 0.22f}, 0.035f), kWhite},
                         {Circle({0.83f, 0.34f}, 0.035f), kWhite}}});
    pictures.push_back({"Wheel/DoubleDailyEarnings", 128,
                        {{Box(0.14f, 0.56f, 0.32f, 0.86f, 0.03f), kGreen},
                         {Box(0.41f, 0.40f, 0.59f, 0.86f, 0.03f), kGreen},
                         {Box(0.68f, 0.20f, 0.86f, 0.86f, 0.03f), kGreen},
                         {Stroke({0.14f, 0.44f}, {0.52f, 0.20f}, 0.07f), kGold},
                         {Polygon({{0.46f, 0.10f}, {0.64f, 0.14f}, {0.54f, 0.30f}}), kGold}}});
    pictures.push_back({"Wheel/Blank", 128,
                        {{Circle({0.5f, 0.5f}, 0.34f), Hex(0x9AA0A6)},
                         {Circle({0.5f, 0.5f}, 0.26f), Hex(0xC9CDD2)},
                         {Stroke({0.36f, 0.64f}, {0.64f, 0.36f}, 0.08f), Hex(0x7A8087)}}});
    {
        // The prizes travel round the face on their own, so the face itself has no sectors.
        Picture disc{"Wheel/Disc", 512,
                     {{Circle({0.5f, 0.5f}, 0.5f), kInk},
                      {Circle({0.5f, 0.5f}, 0.47f), kGold},
                      {Circle({0.5f, 0.5f}, 0.44f), Hex(0xFFF8E7)},
                      {Ring({0.5f, 0.5f}, 0.30f, 0.295f), Hex(0xE8DCC0)},
                      {Circle({0.5f, 0.5f}, 0.09f), kInk},
                      {Circle({0.5f, 0.5f}, 0.06f), kGold}}};
        // Sixteen studs, clockwise from the top: with y pointing down, sine goes to x and minus
        // cosine to y, so i = 4 lands at (0.955, 0.5) on the right. At distance 0.455 and radius
        // 0.012 they span 0.443 to 0.467, inside the gold band between 0.44 and 0.47; changing
        // either disc's radius means moving them too.
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 2.0f * kPi / 16.0f;
            disc.layers.push_back({Circle({0.5f + std::sin(angle) * 0.455f, 0.5f - std::cos(angle) * 0.455f}, 0.012f),
                                   kWhite});
        }
        pictures.push_back(disc);
    }
    // The red triangle lies wholly inside the dark one, which leaves an outline; the tip points
    // down.
    pictures.push_back({"Wheel/Pointer", 128,
                        {{Polygon({{0.22f, 0.12f}, {0.78f, 0.12f}, {0.5f, 0.90f}}), kInk},
                         {Polygon({{0.30f, 0.18f}, {0.70f, 0.18f}, {0.5f, 0.76f}}), kRed}}});
    pictures.push_back({"Wheel/Turn", 128,
                        {{Ring({0.5f, 0.5f}, 0.34f, 0.22f), kWhite},
                         {Box(0.5f, 0.0f, 1.0f, 0.5f), Hex(0, 0)},
                         {Polygon({{0.60f, 0.08f}, {0.90f, 0.28f}, {0.60f, 0.44f}}), kWhite}}});
    return pictures;
}

// The pictures here share a background disc of radius 0.46 and differ in its colour and in the
// white symbol on top.
std::vector<Picture> OpportunityPictures() {
    std::vector<Picture> pictures;
    // The star's centre is at 0.53 because a five-pointed star reaches 0.34 up but only about
    // 0.275 down. That puts it between 0.19 and 0.805, close to the middle of the disc.
    pictures.push_back({"Opportunities/RateApp", 128,
                        {{Circle({0.5f, 0.5f}, 0.46f), Hex(0x00CC22)}, {Star({0.5f, 0.53f}, 0.34f, 0.14f, 5), kWhite}}});
    pictures.push_back({"Opportunities/ShareApp", 128,
                        {{Circle({0.5f, 0.5f}, 0.46f), Hex(0x00D5FF)},
                         {Stroke({0.34f, 0.5f}, {0.66f, 0.30f}, 0.06f), kWhite},
                         {Stroke({0.34f, 0.5f}, {0.66f, 0.70f}, 0.06f), kWhite},
                         {Circle({0.34f, 0.5f}, 0.10f), kWhite},
                         {Circle({0.66f, 0.30f}, 0.10f), kWhite},
                         {Circle({0.66f, 0.70f}, 0.10f), kWhite}}});
    // The triangle repeats the disc's red, so it looks cut out of the white screen; the two
    // literals have to change together.
    pictures.push_back({"Opportunities/WatchAd", 128,
                        {{Circle({0.5f, 0.5f}, 0.46f), Hex(0xB30000)},
                         {Box(0.22f, 0.30f, 0.78f, 0.70f, 0.06f), kWhite},
                         {Polygon({{0.44f, 0.38f}, {0.44f, 0.62f}, {0.62f, 0.5f}}), Hex(0xB30000)}}});
    // The vertical band repeats the background blue, so it reads as a ribbon-shaped gap in the
    // white box and lid. It must follow both to split them.
    pictures.push_back({"Opportunities/Offerwall", 128,
                        {{Circle({0.5f, 0.5f}, 0.46f), Hex(0x2D7DF7)},
                         {Box(0.24f, 0.42f, 0.76f, 0.76f, 0.03f), kWhite},
                         {Box(0.20f, 0.32f, 0.80f, 0.44f, 0.03f), kWhite},
                         {Box(0.46f, 0.32f, 0.54f, 0.76f), Hex(0x2D7DF7)},
                         {Ellipse({0.40f, 0.26f}, 0.10f, 0.06f), kWhite},
                         {Ellipse({0.60f, 0.26f}, 0.10f, 0.06f), kWhite}}});
    return pictures;
}

// A mansion improvement: sky, lawn and its own feature.
Picture Mansion(const std::string& name, Rgba sky, std::vector<Layer> feature) {
    // Sky and lawn use the same corner radius, so the picture keeps its rounded outline at the
    // bottom. The lawn's own top corners are rounded as well, and the square, darker strip from
    // 0.72 to 0.76 hides most of that while marking the horizon.
    Picture picture{"MansionImprovements/" + name, 256,
                    {{Box(0.0f, 0.0f, 1.0f, 1.0f, 0.06f), sky}, {Box(0.0f, 0.72f, 1.0f, 1.0f, 0.06f), Hex(0x6AB04C)},
                     {Box(0.0f, 0.72f, 1.0f, 0.76f), Hex(0x4E8B38)}}};
    // The feature goes on top of the three background layers in its given order. It was taken by
    // value, so its layers can be moved out rather than copied.
    for (Layer& layer : feature) picture.layers.push_back(std::move(layer));
    return picture;
}

// Most of these go through Mansion for their background. The wine cellar and the ballroom are
// interiors and list a complete background themselves, so a change to Mansion's sky or lawn does
// not reach them.
std::vector<Picture> MansionPictures() {
    const Rgba day = Hex(0xBFE3F5);
    const Rgba dusk = Hex(0xF6C89F);
    const Rgba night = Hex(0x2C3E70);
    const Rgba stone = Hex(0xE6E1D6);
    const Rgba roof = Hex(0xA0463C);
    std::vector<Picture> pictures;
    // The water ellipse is smaller than the stone one beneath it, which leaves a rim, and the
    // column follows the water so that it stands in the basin. The last box covers the point where
    // the two upper jets meet.
    pictures.push_back(Mansion("fountain", day,
                               {{Ellipse({0.5f, 0.78f}, 0.34f, 0.08f), stone},
                                {Ellipse({0.5f, 0.76f}, 0.28f, 0.05f), Hex(0x5DADE2)},
                                {Box(0.46f, 0.42f, 0.54f, 0.76f), stone},
                                {Ellipse({0.5f, 0.44f}, 0.14f, 0.04f), stone},
                                {Stroke({0.5f, 0.30f}, {0.40f, 0.42f}, 0.025f), Hex(0x85C1E9)},
                                {Stroke({0.5f, 0.30f}, {0.60f, 0.42f}, 0.025f), Hex(0x85C1E9)},
                                {Stroke({0.36f, 0.46f}, {0.30f, 0.70f}, 0.025f), Hex(0x85C1E9)},
                                {Stroke({0.64f, 0.46f}, {0.70f, 0.70f}, 0.025f), Hex(0x85C1E9)},
                                {Box(0.48f, 0.30f, 0.52f, 0.44f), stone}}));
    {
        std::vector<Layer> roses;
        // Seven stems from x = 0.12 to 0.87, each followed by its flower so that the flower hides
        // the stem's top. Even positions get the darker red.
        for (int i = 0; i < 7; ++i) {
            const float x = 0.12f + 0.125f * static_cast<float>(i);
            roses.push_back({Box(x - 0.01f, 0.56f, x + 0.01f, 0.80f), Hex(0x3B7D2A)});
            roses.push_back({Circle({x, 0.56f}, 0.05f), i % 2 == 0 ? Hex(0xE74C3C) : Hex(0xF1948A)});
        }
        // Added after the loop so that the bed, starting at 0.78, covers the stems' lower ends at
        // 0.80.
        roses.push_back({Box(0.05f, 0.78f, 0.95f, 0.84f, 0.02f), Hex(0x8E6E53)});
        pictures.push_back(Mansion("garden", day, std::move(roses)));
    }
    {
        std::vector<Layer> shelves{{Box(0.14f, 0.18f, 0.86f, 0.80f, 0.02f), Hex(0x7B4F2C)}};
        const Rgba spines[5] = {Hex(0xC0392B), Hex(0x2980B9), Hex(0x27AE60), Hex(0xF39C12), Hex(0x8E44AD)};
        // Three shelves of nine books. The step of 0.072 against a width of 0.055 leaves a gap of
        // 0.017, and the last book ends at 0.811, inside the case's edge at 0.86. i % 3 lowers the
        // top edge, giving heights of 0.16, 0.14 and 0.12 on a common base. Adding row to the
        // colour index shifts the order by one per shelf, so equal colours do not stand directly
        // above each other.
        for (int row = 0; row < 3; ++row) {
            for (int i = 0; i < 9; ++i) {
                const float x = 0.18f + 0.072f * static_cast<float>(i);
                const float y = 0.22f + 0.19f * static_cast<float>(row);
                shelves.push_back({Box(x, y + 0.02f * static_cast<float>(i % 3), x + 0.055f, y + 0.16f),
                                   spines[(i + row) % 5]});
            }
        }
        pictures.push_back(Mansion("library", Hex(0xEADBC8), std::move(shelves)));
    }
    // The water is inset into the stone to leave a border, and the two thin rails come after both
    // so that they stand in front, ending at 0.60 just above the water's edge at 0.61.
    pictures.push_back(Mansion("pool", day,
                               {{Box(0.10f, 0.58f, 0.90f, 0.88f, 0.05f), stone},
                                {Box(0.14f, 0.61f, 0.86f, 0.85f, 0.04f), Hex(0x3498DB)},
                                {Stroke({0.2f, 0.70f}, {0.45f, 0.68f}, 0.015f), Hex(0xAED6F1)},
                                {Stroke({0.5f, 0.78f}, {0.78f, 0.76f}, 0.015f), Hex(0xAED6F1)},
                                {Box(0.72f, 0.36f, 0.74f, 0.60f), Hex(0xBDC3C7)},
                                {Box(0.80f, 0.36f, 0.82f, 0.60f), Hex(0xBDC3C7)},
                                {Circle({0.2f, 0.2f}, 0.08f), Hex(0xF7DC6F)}}));
    // The glass has alpha 0.85, so a little sky and lawn shows through; the plants come later and
    // keep their full colour. The side bars start on the roof line: halfway between the eaves at
    // (0.14, 0.44) and the ridge at (0.5, 0.22) is (0.32, 0.33). Moving the ridge means
    // recomputing them.
    pictures.push_back(Mansion("greenhouse", day,
                               {{Polygon({{0.14f, 0.74f}, {0.14f, 0.44f}, {0.5f, 0.22f}, {0.86f, 0.44f}, {0.86f, 0.74f}}),
                                 Hex(0xD6EAF8, 0.85f)},
                                {Stroke({0.5f, 0.22f}, {0.5f, 0.74f}, 0.015f), kWhite},
                                {Stroke({0.32f, 0.33f}, {0.32f, 0.74f}, 0.015f), kWhite},
                                {Stroke({0.68f, 0.33f}, {0.68f, 0.74f}, 0.015f), kWhite},
                                {Circle({0.24f, 0.64f}, 0.06f), Hex(0x27AE60)},
                                {Circle({0.42f, 0.60f}, 0.08f), Hex(0x229954)},
                                {Circle({0.62f, 0.62f}, 0.07f), Hex(0x27AE60)},
                                {Circle({0.78f, 0.64f}, 0.05f), Hex(0x1E8449)}}));
    // The dome is a full circle whose lower half is hidden by the second stone box. That box is
    // wider than the circle and reaches below it (0.72 against 0.70), so it has to stay after the
    // circle. The telescope is last, in front of the dome.
    pictures.push_back(Mansion("observatory", night,
                               {{Star({0.2f, 0.2f}, 0.02f, 0.008f, 4), kWhite},
                                {Star({0.8f, 0.14f}, 0.025f, 0.01f, 4), kWhite},
                                {Star({0.6f, 0.3f}, 0.015f, 0.006f, 4), kWhite},
                                {Box(0.30f, 0.50f, 0.70f, 0.76f), stone},
                                {Circle({0.5f, 0.50f}, 0.20f), Hex(0xB3B6B7)},
                                {Box(0.28f, 0.50f, 0.72f, 0.72f), stone},
                                {Stroke({0.5f, 0.46f}, {0.74f, 0.24f}, 0.06f), Hex(0x566573)}}));
    pictures.push_back(Mansion("helipad", day,
                               {{Ellipse({0.5f, 0.80f}, 0.40f, 0.10f), Hex(0x5D6D7E)},
                                {Ring({0.5f, 0.80f}, 0.08f, 0.06f), kWhite},
                                {Box(0.30f, 0.40f, 0.66f, 0.58f, 0.08f), kRed},
                                {Box(0.60f, 0.46f, 0.88f, 0.50f), kRed},
                                {Box(0.34f, 0.42f, 0.46f, 0.52f, 0.03f), Hex(0xAED6F1)},
                                {Stroke({0.16f, 0.36f}, {0.82f, 0.34f}, 0.02f), kInk},
                                {Box(0.46f, 0.34f, 0.50f, 0.40f), kInk}}));
    {
        // Fills the whole frame itself, as there is no sky or lawn. The dark ellipse would reach
        // down to 1.06, but samples stay within 0..1, so it is simply cut off and reads as a
        // vault.
        std::vector<Layer> cellar{{Box(0.0f, 0.0f, 1.0f, 1.0f, 0.06f), Hex(0x4A2F27)},
                                  {Ellipse({0.5f, 0.62f}, 0.42f, 0.44f), Hex(0x2E1C17)}};
        // Fifteen barrel ends, from (0.26, 0.48) to (0.74, 0.74). Steps of 0.12 and 0.13 exceed
        // the diameter of 0.10, so they do not touch. The gold dot repeats the centre expression,
        // so both must change together.
        for (int row = 0; row < 3; ++row) {
            for (int i = 0; i < 5; ++i) {
                cellar.push_back({Circle({0.26f + 0.12f * static_cast<float>(i), 0.48f + 0.13f * static_cast<float>(row)}, 0.05f),
                                  Hex(0x7B241C)});
                cellar.push_back({Circle({0.26f + 0.12f * static_cast<float>(i), 0.48f + 0.13f * static_cast<float>(row)}, 0.02f),
                                  Hex(0xD4AC0D)});
            }
        }
        pictures.push_back({"MansionImprovements/winecellar", 256, std::move(cellar)});
    }
    // The cord ends at 0.16, exactly the top of the chandelier's ellipse (0.24 - 0.08). Each
    // dancer's triangle comes after the head and starts at 0.62, overlapping the head's lower edge
    // at 0.66 so that they join.
    pictures.push_back({"MansionImprovements/ballroom", 256,
                        {{Box(0.0f, 0.0f, 1.0f, 1.0f, 0.06f), Hex(0x7D3C98)},
                         {Box(0.0f, 0.70f, 1.0f, 1.0f, 0.06f), Hex(0xD4AC0D)},
                         {Stroke({0.5f, 0.0f}, {0.5f, 0.16f}, 0.015f), kGold},
                         {Ellipse({0.5f, 0.24f}, 0.18f, 0.08f), kGold},
                         {Polygon({{0.34f, 0.24f}, {0.66f, 0.24f}, {0.5f, 0.40f}}), Hex(0xF9E79F)},
                         {Circle({0.3f, 0.6f}, 0.06f), kWhite},
                         {Polygon({{0.22f, 0.86f}, {0.38f, 0.86f}, {0.3f, 0.62f}}), Hex(0xE74C3C)},
                         {Circle({0.7f, 0.6f}, 0.06f), kWhite},
                         {Polygon({{0.62f, 0.86f}, {0.78f, 0.86f}, {0.7f, 0.62f}}), kInk}}});
    {
        std::vector<Layer> maze{{Box(0.10f, 0.30f, 0.90f, 0.90f, 0.02f), Hex(0x1E8449)}};
        // Width of the walkways, about 11.5 pixels at size 256. Walks along the far sides are
        // written as 0.84f - path, so a new width grows them inwards and keeps their outer edge in
        // place.
        const float path = 0.045f;
        maze.push_back({Box(0.16f, 0.36f, 0.84f, 0.36f + path), Hex(0xD5C4A1)});
        maze.push_back({Box(0.16f, 0.36f, 0.16f + path, 0.84f), Hex(0xD5C4A1)});
        maze.push_back({Box(0.16f, 0.84f - path, 0.70f, 0.84f), Hex(0xD5C4A1)});
        maze.push_back({Box(0.84f - path, 0.36f, 0.84f, 0.70f), Hex(0xD5C4A1)});
        maze.push_back({Box(0.30f, 0.50f, 0.70f, 0.50f + path), Hex(0xD5C4A1)});
        maze.push_back({Box(0.30f, 0.50f, 0.30f + path, 0.72f), Hex(0xD5C4A1)});
        maze.push_back({Box(0.44f, 0.64f, 0.84f, 0.64f + path), Hex(0xD5C4A1)});
        maze.push_back({Circle({0.56f, 0.58f}, 0.035f), kGold});
        pictures.push_back(Mansion("hedgemaze", day, std::move(maze)));
    }
    pictures.push_back(Mansion("goldendome", dusk,
                               {{Box(0.20f, 0.50f, 0.80f, 0.76f), stone},
                                {Box(0.26f, 0.56f, 0.32f, 0.76f), Hex(0xCFC9BB)},
                                {Box(0.47f, 0.56f, 0.53f, 0.76f), Hex(0xCFC9BB)},
                                {Box(0.68f, 0.56f, 0.74f, 0.76f), Hex(0xCFC9BB)},
                                {Circle({0.5f, 0.50f}, 0.24f), kGold},
                                {Box(0.24f, 0.50f, 0.76f, 0.76f), Hex(0, 0)},
                                {Box(0.20f, 0.48f, 0.80f, 0.52f), Hex(0xCFC9BB)},
                                {Stroke({0.5f, 0.18f}, {0.5f, 0.28f}, 0.02f), kGoldDark},
                                {Circle({0.5f, 0.17f}, 0.025f), kGoldDark}}));
    // The wheels follow the body so that they show in front of it, and end at 0.84, between the
    // two rails. The smoke's alpha of 0.8 lets some of the sky through.
    pictures.push_back(Mansion("railway", dusk,
                               {{Box(0.0f, 0.78f, 1.0f, 0.80f), Hex(0x7F8C8D)},
                                {Box(0.0f, 0.86f, 1.0f, 0.88f), Hex(0x7F8C8D)},
                                {Box(0.16f, 0.48f, 0.62f, 0.76f, 0.03f), Hex(0x1F618D)},
                                {Box(0.56f, 0.38f, 0.84f, 0.76f, 0.03f), Hex(0x154360)},
                                {Box(0.62f, 0.44f, 0.78f, 0.56f, 0.02f), Hex(0xF9E79F)},
                                {Box(0.24f, 0.30f, 0.32f, 0.48f), kInk},
                                {Circle({0.28f, 0.22f}, 0.06f), Hex(0xECF0F1, 0.8f)},
                                {Circle({0.28f, 0.78f}, 0.06f), kInk},
                                {Circle({0.48f, 0.78f}, 0.06f), kInk},
                                {Circle({0.72f, 0.78f}, 0.06f), kInk},
                                {Box(0.0f, 0.0f, 1.0f, 0.0f), roof}}));
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is expected. Wrong usage returns 2, while a failed write ends the
    // program with 1 from inside Write, so a calling script can tell them apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // All three lists are built before the first picture is drawn. With "assets" as root, the
    // first file is assets/Images/Wheel/Cash.png.
    for (const auto& group : {WheelPictures(), OpportunityPictures(), MansionPictures()}) {
        for (const Picture& picture : group) Write(root, picture);
    }
    return 0;
}
