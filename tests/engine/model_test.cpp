/*
 * Follows a model from JSON text to drawable mesh. ParseModel turns the text into parts with
 * bounds, or throws a GameError that names the asset, the part and the fault. PartBounds and
 * AppendPart then derive extents and flat-shaded triangles from a part. ModelLibrary sits on top:
 * it finds models through the asset store and hands out the same definition and mesh on repeated
 * requests. One test also parses the model files found in the source assets folder.
 */
#include "engine/game_error.h"
#include "engine/mesh_builder.h"
#include "engine/model_library.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bm {
namespace {

// Wraps the fields of a single part in a complete model, so a case spells out just the part under
// test.
std::string OnePart(const std::string& fields) {
    return R"({"parts": [{)" + fields + "}]}";
}

constexpr const char* kBox = R"("shape": "box", "size": [2, 3, 4], "color": "#FF8000")";

TEST(ModelParseTest, ProblemsNameTheAssetThePartAndTheFault) {
    struct Case {
        std::string text;
        std::string fragment;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"{\"parts\": [\n  {\"size\": [1e999, 1, 1]}]}", "not valid JSON: line 2, column"},
        {"{\"parts\": [2E2333]}", "not valid JSON: line 1"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"parts": {}})", "\"parts\" must be a list"},
        {R"({"parts": []})", "has no parts"},
        {R"({"parts": [], "scale": 2})", "unknown key \"scale\""},
        {R"({"parts": [3]})", "part 1: must be an object"},
        {OnePart(R"("shape": "cone", "size": [1, 1, 1], "color": "#000000")"), "part 1: \"shape\" must be"},
        {OnePart(R"("shape": "box", "color": "#000000")"), "part 1: \"size\" is missing"},
        {OnePart(R"("shape": "box", "size": [1, 0, 1], "color": "#000000")"), "above 0"},
        {OnePart(R"("shape": "box", "size": [1, 1], "color": "#000000")"), "\"size\" must be [x, y, z]"},
        {OnePart(R"("shape": "box", "size": [1, "2", 1], "color": "#000000")"), "\"size\" must hold numbers"},
        {OnePart(R"("shape": "box", "size": [1, 1, 1], "color": "red")"), "\"color\" must be \"#RRGGBB\""},
        {OnePart(R"("shape": "box", "size": [1, 1, 1], "color": "#12345G")"), "\"color\" must be \"#RRGGBB\""},
        {OnePart(R"("shape": "box", "size": [1, 1, 1], "colour": "#123456", "color": "#123456")"),
         "unknown key \"colour\""},
        {OnePart(R"("shape": "box", "size": [1, 1, 1], "color": "#123456", "sides": 6)"), "only for cylinders"},
        {OnePart(R"("shape": "cylinder", "size": [1, 1, 1], "color": "#123456", "sides": 2)"), "\"sides\" must be"},
        {OnePart(R"("shape": "box", "size": [1, 1, 1], "color": "#123456", "offset": [0, 1e9, 0])"), "out of range"},
        {OnePart(R"("name": "roof", "shape": "box", "size": [1, 1, 1], "color": "#123456", "rotationY": "90")"),
         "part 1 (roof): \"rotationY\" must hold numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseModel("Models/Test", c.text);
            // This records a failure without throwing, so the catch below cannot swallow it.
            ADD_FAILURE() << "accepted";
        } catch (const GameError& error) {
            const std::string message = error.what();
            // A match at position 0 means that the message starts with this prefix; the fragment
            // may stand anywhere after it.
            EXPECT_EQ(message.rfind("ModelFormatException: Models/Test: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

void ExpectBounds(const Bounds& bounds, Vec3 min, Vec3 max) {
    constexpr float kTolerance = 1e-4f;
    EXPECT_NEAR(bounds.min.x, min.x, kTolerance);
    EXPECT_NEAR(bounds.min.y, min.y, kTolerance);
    EXPECT_NEAR(bounds.min.z, min.z, kTolerance);
    EXPECT_NEAR(bounds.max.x, max.x, kTolerance);
    EXPECT_NEAR(bounds.max.y, max.y, kTolerance);
    EXPECT_NEAR(bounds.max.z, max.z, kTolerance);
}

TEST(ModelParseTest, ReadsEveryFieldOfAPart) {
    const ModelDefinition model = ParseModel(
        "Models/Test", OnePart(R"("shape": "cylinder", "size": [2, 1, 2], "offset": [1, 2, 3], "rotationY": 30,
                                  "sides": 5, "color": "#ff8000", "name": "silo")"));
    ASSERT_EQ(model.parts.size(), 1u);
    const ModelPart& part = model.parts[0];
    EXPECT_EQ(part.shape, ModelPartShape::Cylinder);
    EXPECT_EQ(part.offset, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(part.rotationY, 30.0f);
    EXPECT_EQ(part.sides, 5);
    EXPECT_EQ(part.name, "silo");
    // Hex 80 is 128, so green is 128/255, slightly more than a half.
    EXPECT_EQ(part.color, (ModelColor{1.0f, 128.0f / 255.0f, 0.0f}));
    EXPECT_EQ(model.path, "Models/Test");
}

TEST(ModelBoundsTest, BoundsAreTheUnionOfTurnedParts) {
    const ModelDefinition model = ParseModel("Models/Test", R"({"parts": [
        {"shape": "box", "size": [2, 3, 4], "offset": [1, 0, 0], "color": "#000000"},
        {"shape": "box", "size": [2, 1, 6], "offset": [0, 3, 0], "rotationY": 90, "color": "#000000"},
        {"shape": "pyramid", "size": [2, 2, 2], "offset": [0, 4, 0], "color": "#000000"}]})");
    // The first box spans x 0 to 2, y 0 to 3 and z -2 to 2. The second, turned by 90 degrees,
    // swaps its 2 and 6 and spans x -3 to 3 and y 3 to 4. The pyramid reaches from y 4 to 6. An
    // offset places the middle of a part's base, so heights count upwards from it.
    ExpectBounds(model.bounds, {-3, 0, -2}, {3, 6, 2});
    EXPECT_NEAR(model.Footprint().x, 6.0f, 1e-4f);
    // The footprint is two-dimensional: its y holds the depth along z, 2 - (-2) = 4, not the
    // height.
    EXPECT_NEAR(model.Footprint().y, 4.0f, 1e-4f);
}

TEST(ModelBoundsTest, ShapesCoverWhatTheirVerticesCover) {
    ModelPart square{"", ModelPartShape::Cylinder, {2, 1, 2}, {}, 0.0f, {}, 4};
    // The four corners sit at 45 degrees on a circle of radius 1, so they reach cos 45° = 0.70711
    // and not the full half size of 1. Bounds taken from the size alone would be too wide.
    ExpectBounds(PartBounds(square), {-0.70711f, 0, -0.70711f}, {0.70711f, 1, 0.70711f});
    ModelPart prism{"", ModelPartShape::Prism, {4, 2, 2}, {0, 1, 0}, 0.0f, {}, 12};
    ExpectBounds(PartBounds(prism), {-2, 1, -1}, {2, 3, 1});
    ModelPart turned{"", ModelPartShape::Box, {2, 1, 2}, {}, 45.0f, {}, 12};
    // Turned by 45 degrees, the corner at (1, 1) lands on an axis at distance √2 = 1.41421.
    ExpectBounds(PartBounds(turned), {-1.41421f, 0, -1.41421f}, {1.41421f, 1, 1.41421f});
    ExpectBounds(RotatedBounds({{-1, 0, -2}, {1, 1, 2}}, Quat::FromEulerDegrees({0, 90, 0})), {-2, 0, -1}, {2, 1, 1});
}

float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the arguments matters: swapping them flips the result, and with it the winding
// check below.
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TEST(MeshBuilderTest, FlatShadedCountsAndOutwardWinding) {
    struct Case {
        ModelPart part;
        std::size_t vertices;
        std::size_t triangles;
    };
    // Flat shading gives each face its own vertices, since corners shared between faces would need
    // several normals. A box has 6 faces of 4 vertices, so 24, and 12 triangles. The prism has two
    // triangular ends and three quads: 6 + 12 = 18. A square pyramid has four triangles and a
    // base: 12 + 4 = 16. On a longer base the tip becomes a ridge, so two sides turn into quads: 6
    // + 8 + 4 = 18. The hexagon has 24 on its sides and 6 on each cap.
    const Case cases[] = {
        {{"box", ModelPartShape::Box, {2, 3, 4}, {}, 0, {}, 12}, 24, 12},
        {{"gable", ModelPartShape::Prism, {4, 2, 3}, {}, 20, {}, 12}, 18, 8},
        {{"square hip", ModelPartShape::Pyramid, {3, 2, 3}, {}, 0, {}, 12}, 16, 6},
        {{"long hip", ModelPartShape::Pyramid, {2, 1, 5}, {1, 1, 1}, 0, {}, 12}, 18, 8},
        {{"hexagon", ModelPartShape::Cylinder, {2, 3, 2}, {}, 0, {}, 6}, 36, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part.name);
        Mesh mesh;
        AppendPart(mesh, c.part);
        EXPECT_EQ(mesh.VertexCount(), c.vertices);
        EXPECT_EQ(mesh.TriangleCount(), c.triangles);
        ASSERT_EQ(mesh.normals.size(), mesh.VertexCount());
        ASSERT_EQ(mesh.colors.size(), mesh.VertexCount());
        // A quarter of the height above the middle of the base lies inside these shapes, including
        // those that narrow towards the top.
        const Vec3 inside = c.part.offset + Vec3{0, c.part.size.y * 0.25f, 0};
        for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
            const Vec3 a = mesh.positions[mesh.indices[3 * t]];
            const Vec3 b = mesh.positions[mesh.indices[3 * t + 1]];
            const Vec3 d = mesh.positions[mesh.indices[3 * t + 2]];
            const Vec3 normal = mesh.normals[mesh.indices[3 * t]];
            EXPECT_NEAR(Dot(normal, normal), 1.0f, 1e-4f);
            // The corner order must agree with the stored normal, and the next check shows that
            // this normal points away from the inside. Only both together prove that the triangle
            // winds outward.
            EXPECT_GT(Dot(Cross(b - a, d - a), normal), 0.0f) << "triangle " << t << " winds inward";
            EXPECT_GT(Dot(normal, (a + b + d) * (1.0f / 3.0f) - inside), 0.0f) << "triangle " << t << " faces in";
        }
    }
}

class ModelLibraryTest : public ::testing::Test, public test::EngineFixture {
protected:
    // Base classes are constructed before members, so the fixture's assets exist when the library
    // is built from them. GoogleTest makes a new fixture object for each test, so no cached model
    // carries over.
    ModelLibrary library{assets};
};

TEST_F(ModelLibraryTest, LoadsOnceUnderEitherPathAndMeasuresTheHouse) {
    const ModelDefinition& house = library.Get("Examples/House");
    // Comparing addresses shows that both spellings of the path lead to one cached definition, not
    // to two equal copies.
    EXPECT_EQ(&library.Get("Models/Examples/House"), &house);
    EXPECT_TRUE(library.Has("Examples/House"));
    EXPECT_NEAR(library.Footprint("Examples/House").x, 6.6f, 1e-4f);
    EXPECT_NEAR(library.Footprint("Examples/House").y, 5.6f, 1e-4f);
    EXPECT_NEAR(library.Bounds("Examples/House").max.y, 5.2f, 1e-4f);
    // A quarter turn about y swaps width and depth, 6.6 by 5.6 becoming 5.6 by 6.6.
    const Vec3 turned = library.SizeAt("Examples/House", Quat::FromEulerDegrees({0, 90, 0}));
    EXPECT_NEAR(turned.x, 5.6f, 1e-4f);
    EXPECT_NEAR(turned.z, 6.6f, 1e-4f);
    const Mesh& mesh = library.MeshOf("Examples/House");
    EXPECT_EQ(&library.MeshOf("Models/Examples/House"), &mesh);
    // The parts' vertices lie side by side in one mesh, 102 in total, with none merged where parts
    // touch.
    EXPECT_EQ(mesh.VertexCount(), 24u + 24u + 18u + 36u);
}

TEST_F(ModelLibraryTest, MissingAndMalformedModelsFailClearly) {
    EXPECT_FALSE(library.Has("Buildings/Nowhere"));
    // Find reports a missing model with null, while Get throws.
    EXPECT_EQ(library.Find("Buildings/Nowhere"), nullptr);
    EXPECT_THROW(
        {
            try {
                library.Get("Buildings/Nowhere");
            } catch (const GameError& error) {
                EXPECT_STREQ(error.what(), "ModelNotFoundException: Could not find model Buildings/Nowhere!");
                // Thrown on so that EXPECT_THROW sees it; otherwise a correct message would count
                // as no exception.
                throw;
            }
        },
        GameError);
    assets.SetOverride("Models/Broken", R"({"parts": [{"shape": "box"}]})");
    // Has answers true for a model that exists but does not parse; the fault surfaces in Get.
    EXPECT_TRUE(library.Has("Broken"));
    for (int attempt = 0; attempt < 2; ++attempt) {  // a broken file is not cached as missing
        try {
            library.Get("Broken");
            ADD_FAILURE() << "accepted";
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find("Models/Broken: part 1: \"size\" is missing"), std::string::npos);
        }
    }
}

TEST(ModelAssetsTest, EveryShippedModelParses) {
    const std::filesystem::path root = std::filesystem::path(BRIGHTMILL_SOURCE_ASSETS) / "Models";
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with('.')) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Turns a file's path into a model path: relative to the Models folder and without its
        // extension.
        const std::string path = entry.path().lexically_relative(root).replace_extension().string();
        EXPECT_NO_THROW(ParseModel("Models/" + path, text.str())) << path;
        ++count;
    }
    // Without a minimum, an empty folder would pass with nothing parsed.
    EXPECT_GE(count, 3u);
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// A fuselage: a cylinder laid down along +z from its offset, its height becoming its length.
TEST(ModelParseTest, RotationXLaysAShapeDownAlongZ) {
    const ModelDefinition model = ParseModel(
        "Models/Test", OnePart(R"("shape": "cylinder", "size": [1, 4, 1], "offset": [0, 2, -1], "rotationX": 90,
                                  "sides": 4, "color": "#ffffff")"));
    EXPECT_FLOAT_EQ(model.parts[0].rotationX, 90.0f);
    // The base stays at the offset's z of -1 and the height of 4 runs along +z, ending at 3. The
    // turn is about the base, not the middle, or the ends would lie at -3 and 1.
    EXPECT_NEAR(model.bounds.min.z, -1.0f, 1e-4f);
    EXPECT_NEAR(model.bounds.max.z, 3.0f, 1e-4f);
    EXPECT_NEAR(model.bounds.Center().y, 2.0f, 1e-4f);
    // With four sides the thickness is 2 × 0.5 × 0.70711, about 0.71, so it stays below the size
    // of 1.
    EXPECT_LT(model.bounds.Size().y, 1.0f);
    EXPECT_THROW(ParseModel("Models/Test", OnePart(R"("shape": "box", "size": [1, 1, 1], "rotationX": "up",
                                                      "color": "#ffffff")")),
                 GameError);
}

}  // namespace
}  // namespace bm
