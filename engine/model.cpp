/*
 * Parses the JSON text of a model into a ModelDefinition and computes the boxes around parts and
 * rotated bounds. ParseModel checks the top level, then takes the parts in order: ReadPart
 * validates one, PartBounds measures it, and the result is merged into the model's bounds. The
 * readers share one Problems object, and the first problem found throws through it, so a caller
 * gets a complete model or none.
 */
#include "engine/model.h"

#include "engine/game_error.h"
#include "engine/json_failure.h"
#include "engine/model_shapes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bm {

namespace {
using Json = nlohmann::json;

// Carries the asset path, so the readers only have to name the place and the problem. An empty
// `where` leaves the place out, as for problems of the file as a whole.
class Problems {
public:
    explicit Problems(std::string_view assetPath) : assetPath_(assetPath) {}
    // Being noreturn lets ReadShape end on this call without returning a value.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        std::string message = "ModelFormatException: " + assetPath_ + ": ";
        if (!where.empty()) message += where + ": ";
        throw GameError(message + problem);
    }

private:
    std::string assetPath_;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float Finite(const Json& value, const Problems& problems, const std::string& where, const char* key) {
    if (!value.is_number()) problems.Fail(where, std::string("\"") + key + "\" must hold numbers");
    const double number = value.get<double>();
    // Tested as a double, before narrowing to float. The limit holds for angles as well as
    // lengths.
    if (!std::isfinite(number) || std::abs(number) > 1e6) {
        problems.Fail(where, std::string("\"") + key + "\" holds a number out of range");
    }
    return static_cast<float>(number);
}

Vec3 ReadVec3(const Json& value, const Problems& problems, const std::string& where, const char* key) {
    if (!value.is_array() || value.size() != 3) problems.Fail(where, std::string("\"") + key + "\" must be [x, y, z]");
    return {Finite(value[0], problems, where, key), Finite(value[1], problems, where, key),
            Finite(value[2], problems, where, key)};
}

ModelColor ReadColor(const Json& value, const Problems& problems, const std::string& where) {
    // A value that is not text becomes an empty string, which fails the length test and so gets
    // the same message as a malformed colour.
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    bool valid = text.size() == 7 && text[0] == '#';
    for (std::size_t i = 1; valid && i < text.size(); ++i) valid = HexDigit(text[i]) >= 0;
    if (!valid) problems.Fail(where, "\"color\" must be \"#RRGGBB\"");
    const auto channel = [&](std::size_t at) {
        // Two hex digits make 0..255: "80" gives 8 * 16 + 0 = 128, which becomes about 0.502.
        return static_cast<float>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1])) / 255.0f;
    };
    return {channel(1), channel(3), channel(5)};
}

ModelPartShape ReadShape(const Json& value, const Problems& problems, const std::string& where) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    if (text == "box") return ModelPartShape::Box;
    if (text == "prism") return ModelPartShape::Prism;
    if (text == "pyramid") return ModelPartShape::Pyramid;
    if (text == "cylinder") return ModelPartShape::Cylinder;
    problems.Fail(where, "\"shape\" must be \"box\", \"prism\", \"pyramid\" or \"cylinder\"");
}

ModelPart ReadPart(const Json& json, std::size_t index, const Problems& problems) {
    // Messages count parts from 1. The name is read before the other keys so that later messages
    // can include it, as in "part 2 (roof)".
    std::string where = "part " + std::to_string(index + 1);
    if (!json.is_object()) problems.Fail(where, "must be an object");
    ModelPart part;
    if (auto name = json.find("name"); name != json.end()) {
        if (!name->is_string()) problems.Fail(where, "\"name\" must be text");
        part.name = name->get<std::string>();
        where += " (" + part.name + ")";
    }
    // Unknown keys are refused because a misspelt optional key, such as "rotationy", would
    // otherwise leave the default in place unnoticed. "comment" is accepted but not stored.
    for (const auto& [key, unused] : json.items()) {
        static_cast<void>(unused);
        static constexpr std::string_view kKeys[] = {"name",      "shape", "size",  "offset",
                                                     "rotationY", "rotationX", "color", "sides", "comment"};
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            problems.Fail(where, "unknown key \"" + key + "\"");
        }
    }
    // Must come before the reads below: json is const, and operator[] on a const object is
    // undefined for a missing key.
    for (const char* required : {"shape", "size", "color"}) {
        if (!json.contains(required)) problems.Fail(where, std::string("\"") + required + "\" is missing");
    }
    part.shape = ReadShape(json["shape"], problems, where);
    part.size = ReadVec3(json["size"], problems, where, "size");
    // Tested after narrowing to float, so a tiny number that became 0 is refused too.
    if (!(part.size.x > 0.0f && part.size.y > 0.0f && part.size.z > 0.0f)) {
        problems.Fail(where, "\"size\" must be above 0 on every axis");
    }
    if (json.contains("offset")) part.offset = ReadVec3(json["offset"], problems, where, "offset");
    if (json.contains("rotationY")) part.rotationY = Finite(json["rotationY"], problems, where, "rotationY");
    if (json.contains("rotationX")) part.rotationX = Finite(json["rotationX"], problems, where, "rotationX");
    part.color = ReadColor(json["color"], problems, where);
    // Needs part.shape to be read already. Without the key the part keeps its default number of
    // sides.
    if (json.contains("sides")) {
        if (part.shape != ModelPartShape::Cylinder) problems.Fail(where, "\"sides\" is only for cylinders");
        const Json& sides = json["sides"];
        // Compared as long long, so 4294967308 is refused instead of being cut down to 12 by a
        // conversion to int. 12.0 is refused as well, since it parses as a floating-point number.
        if (!sides.is_number_integer() || sides.get<long long>() < kMinCylinderSides ||
            sides.get<long long>() > kMaxCylinderSides) {
            problems.Fail(where, "\"sides\" must be a whole number from " + std::to_string(kMinCylinderSides) + " to " +
                                     std::to_string(kMaxCylinderSides));
        }
        part.sides = sides.get<int>();
    }
    return part;
}

Bounds Union(const Bounds& a, const Bounds& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

Bounds Around(const std::vector<Vec3>& points) {
    constexpr float kHuge = std::numeric_limits<float>::max();
    // Starts inside out, so the first point replaces both corners. With no points the inverted box
    // is returned as it is.
    Bounds bounds{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
    for (const Vec3& p : points) bounds = Union(bounds, Bounds{p, p});
    return bounds;
}
}  // namespace

// Measures the real corners after rotation and offset, not the nominal size: a four-sided cylinder
// of size x 2 spans only 2 * cos 45° = 1.414 along x.
Bounds PartBounds(const ModelPart& part) {
    std::vector<Vec3> points;
    for (const ModelFace& face : PartFaces(part)) points.insert(points.end(), face.begin(), face.end());
    return Around(points);
}

// Rotates the box, not the shape within it, so the result can be larger than the shape needs. A
// box 2 wide and 2 deep turned 45 degrees about y covers 2.828 on both axes.
Bounds RotatedBounds(const Bounds& local, Quat rotation) {
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose min or max for x, y and z: i = 5 takes max.x, min.y,
        // max.z.
        corners.push_back(rotation.Rotate({(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                                           (i & 4) ? local.max.z : local.min.z}));
    }
    return Around(corners);
}

ModelDefinition ParseModel(std::string_view assetPath, std::string_view text) {
    const Problems problems(assetPath);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception&) {
        // Every failure of the library (syntax, a number out of range) becomes the game's own.
        problems.Fail("", "not valid JSON: " + JsonFailure(text).value_or("unreadable"));
    }
    if (!json.is_object()) problems.Fail("", "must be a JSON object with \"parts\"");
    for (const auto& [key, unused] : json.items()) {
        static_cast<void>(unused);
        if (key != "parts" && key != "comment") problems.Fail("", "unknown key \"" + key + "\"");
    }
    const auto parts = json.find("parts");
    if (parts == json.end() || !parts->is_array()) problems.Fail("", "\"parts\" must be a list");
    if (parts->empty()) problems.Fail("", "has no parts");

    ModelDefinition model;
    model.path = std::string(assetPath);
    for (std::size_t i = 0; i < parts->size(); ++i) {
        model.parts.push_back(ReadPart((*parts)[i], i, problems));
        const Bounds bounds = PartBounds(model.parts.back());
        // The first box seeds the union. Starting from a default Bounds, a point at the origin,
        // would stretch the box of a model that lies away from the origin.
        model.bounds = i == 0 ? bounds : Union(model.bounds, bounds);
    }
    return model;
}

}  // namespace bm
