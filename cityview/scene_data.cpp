/*
 * Reads a city layout from text holding one JSON object per line and stops at the first problem
 * with a GameError naming file and line. ParseSceneData splits the text, wraps each object in a
 * Record that checks and converts single fields, and passes it to the Parser, which picks a reader
 * by the record's type and appends to a SceneData. Checks that need the whole file, such as lane
 * numbers naming a later lane, wait for Finish, so the data may be used only after it has
 * returned.
 */
#include "cityview/scene_data.h"

#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/json_failure.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>

namespace bm {

namespace {

using Json = nlohmann::json;

// Compared letter for letter with "defaultBuilding" in ReadPlot, so "park" is refused where "Park"
// passes.
constexpr std::array<std::string_view, 11> kBuildingTypeNames = {
    "RealEstate", "Commercial", "Factory",  "StockExchange", "CompanyHQ", "ResearchDepartment",
    "ClickerBuilding", "Airport", "MayorMansion", "Park", "Warehouse"};

// One record of the file: reads its fields and reports problems with the file and line.
class Record {
public:
    // Keeps references to the file name and the object, so both must outlive the record.
    Record(const std::string& file, int line, const Json& object) : file_(file), line_(line), object_(object) {}

    int Line() const { return line_; }

    // Builds "file:line: problem", the same form as Parser::Fail. It does not return, so code
    // after a failed check may rely on what was checked.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw GameError(file_ + ":" + std::to_string(line_) + ": " + problem);
    }

    // Every key must be one the record type knows: a misspelt key would otherwise be ignored.
    void AllowOnly(std::initializer_list<std::string_view> keys) const {
        // The list must contain "type" as well, because that key is part of the object.
        for (const auto& [key, value] : object_.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail("unknown field \"" + key + "\"");
        }
    }

    bool Has(const char* key) const { return object_.contains(key); }

    // Makes a key required: the other readers fetch their values through here and so fail on a
    // missing one. The reference points into the record's object.
    const Json& Field(const char* key) const {
        const auto it = object_.find(key);
        if (it == object_.end()) Fail(std::string("missing field \"") + key + "\"");
        return *it;
    }

    float Number(const char* key) const { return NumberOf(Field(key), key); }

    float PositiveNumber(const char* key) const {
        const float value = Number(key);
        // Tested after the conversion to float: 1e-50 is a valid number in the file but becomes 0
        // as a float, and is refused here.
        if (!(value > 0.0f)) Fail(std::string("\"") + key + "\" must be greater than 0");
        return value;
    }

    int Integer(const char* key) const { return IntegerOf(Field(key), key); }

    int Index(const char* key) const {
        const int value = Integer(key);
        if (value < 0) Fail(std::string("\"") + key + "\" must not be negative");
        return value;
    }

    std::string Text(const char* key) const {
        const Json& value = Field(key);
        if (!value.is_string()) Fail(std::string("\"") + key + "\" must be a text");
        return value.get<std::string>();
    }

    std::string NonEmptyText(const char* key) const {
        std::string value = Text(key);
        if (value.empty()) Fail(std::string("\"") + key + "\" must not be empty");
        return value;
    }

    // A point on the ground, [x, z].
    Vec3 GroundPoint(const Json& value, const std::string& what) const {
        // The length is checked before the elements are read, and the height is fixed at 0.
        if (!value.is_array() || value.size() != 2) Fail(what + " must be a list [x, z]");
        return {NumberOf(value[0], what), 0.0f, NumberOf(value[1], what)};
    }

    Vec3 GroundPoint(const char* key) const { return GroundPoint(Field(key), std::string("\"") + key + "\""); }

    // A point in space, [x, y, z].
    Vec3 SpacePoint(const Json& value, const std::string& what) const {
        if (!value.is_array() || value.size() != 3) Fail(what + " must be a list [x, y, z]");
        return {NumberOf(value[0], what), NumberOf(value[1], what), NumberOf(value[2], what)};
    }

    // An empty list is allowed, and repeated ids are kept in order. Only the lower bound can be
    // checked here; Finish checks the upper one when the number of lanes is known.
    std::vector<int> IndexList(const char* key) const {
        const Json& value = Field(key);
        if (!value.is_array()) Fail(std::string("\"") + key + "\" must be a list of lane ids");
        std::vector<int> result;
        for (const Json& item : value) {
            const int index = IntegerOf(item, key);
            if (index < 0) Fail(std::string("\"") + key + "\" must hold lane ids of 0 or more");
            result.push_back(index);
        }
        return result;
    }

    float RotationY(const char* key) const {
        const float value = Number(key);
        // Comparing floats exactly works because these four values are exact in a float. 360 and
        // -90 are refused, though they describe the same directions as 0 and 270.
        if (value != 0.0f && value != 90.0f && value != 180.0f && value != 270.0f) {
            Fail(std::string("\"") + key + "\" must be 0, 90, 180 or 270");
        }
        return value;
    }

    // Any heading in [0, 360).
    float Heading(const Json& value, const std::string& what) const {
        const float heading = NumberOf(value, what);
        // Checked on the float: 359.99999999 rounds to 360 and is refused, which keeps the result
        // strictly below 360.
        if (heading < 0.0f || heading >= 360.0f) Fail(what + " must be at least 0 and below 360");
        return heading;
    }

    // {"position": [x, y, z], "rotationY": degrees}
    ScenePoint Point(const Json& value, const std::string& what) const {
        // With both keys present, a size other than 2 means an extra key; this does for the nested
        // object what AllowOnly does for a record.
        if (!value.is_object() || !value.contains("position") || !value.contains("rotationY") || value.size() != 2) {
            Fail(what + " must be {\"position\": [x, y, z], \"rotationY\": degrees}");
        }
        return {SpacePoint(value["position"], what + " position"), Heading(value["rotationY"], what + " rotationY")};
    }

private:
    // Reads a double first, since converting a value beyond the float range is undefined. 1e39
    // fits a double but exceeds the largest float, about 3.4e38, so it is reported instead of
    // converted.
    float NumberOf(const Json& value, std::string_view what) const {
        if (!value.is_number()) Fail(Quoted(what) + " must be a number");
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
            Fail(Quoted(what) + " is out of range");
        }
        return static_cast<float>(number);
    }

    int IntegerOf(const Json& value, std::string_view what) const {
        // A number written as 3.0 counts as floating point in the JSON library and is refused,
        // even though its value is whole.
        if (!value.is_number_integer()) Fail(Quoted(what) + " must be a whole number");
        // The library stores non-negative whole numbers as unsigned. Reading them as 64 unsigned
        // bits keeps very large ones from turning negative and slipping past the check; 3000000000
        // is above the int limit of 2147483647 and fails.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) Fail(Quoted(what) + " is out of range");
            return static_cast<int>(number);
        }
        // Negative numbers come here and are compared in 64 bits before they are narrowed to int.
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(Quoted(what) + " is out of range");
        }
        return static_cast<int>(number);
    }

    // Puts quotes around a bare key and leaves descriptions alone: x becomes "x", while a waypoint
    // (it has a space) and a text that already starts with a quote stay as they are.
    static std::string Quoted(std::string_view what) {
        if (!what.empty() && (what.front() == '"' || what.find(' ') != std::string_view::npos)) return std::string(what);
        return "\"" + std::string(what) + "\"";
    }

    const std::string& file_;
    int line_;
    const Json& object_;
};

// Lines of the records that refer to lanes, checked once every lane is known.
struct LaneReference {
    int line;
    std::vector<int> lanes;
    std::string field;
};

// Collects the records of one file. Call Read for each record in file order, then Finish once,
// which moves the data out. The file name is held by reference and must outlive the parser.
class Parser {
public:
    explicit Parser(const std::string& file) : file_(file) { data_.file = file; }

    // Each reader returns straight away, so reaching the last line means that no type matched.
    // Names are compared exactly, including case.
    void Read(const Record& record, const std::string& type) {
        if (type == "layout") return ReadLayout(record);
        if (type == "ground") return ReadGround(record);
        if (type == "plot") return ReadPlot(record);
        if (type == "street") return ReadStreet(record);
        if (type == "lane") return ReadLane(record);
        if (type == "intersection") return ReadIntersection(record);
        if (type == "carSpawn") return ReadCarSpawn(record);
        if (type == "carTurn") return ReadCarTurn(record);
        if (type == "runway") return ReadRunway(record);
        if (type == "parkingSpot") return ReadParkingSpot(record);
        record.Fail("unknown record type \"" + type + "\"");
    }

    // Checks what no single record can show. At least one plot is required; a file without a
    // layout or ground record passes and keeps the defaults for those fields.
    SceneData Finish(int lastLine) {
        if (data_.plots.empty()) Fail(lastLine, "the layout has no plot");
        const auto laneCount = static_cast<int>(data_.lanes.size());
        for (const auto& reference : laneReferences_) {
            for (const int lane : reference.lanes) {
                // Ids run from 0, so with 4 lanes the highest valid one is 3. Negative ids were
                // refused when the record was read.
                if (lane >= laneCount) {
                    Fail(reference.line, "\"" + reference.field + "\" names lane " + std::to_string(lane) + ", but there are " +
                                             std::to_string(laneCount) + " lanes");
                }
            }
        }
        // Entry i of spawnLines_ belongs to spawn i, which gives the error its line. A lane with 3
        // waypoints takes 0 to 2, so 3 is reported as past the end.
        for (std::size_t i = 0; i < data_.carSpawns.size(); ++i) {
            const SceneCarSpawn& spawn = data_.carSpawns[i];
            if (spawn.segment < laneCount && spawn.waypoint >= static_cast<int>(data_.lanes[spawn.segment].waypoints.size())) {
                Fail(spawnLines_[i], "\"waypoint\" " + std::to_string(spawn.waypoint) + " is past the end of lane " +
                                         std::to_string(spawn.segment));
            }
        }
        // The same check for turns, with turnLines_ running alongside carTurns.
        for (std::size_t i = 0; i < data_.carTurns.size(); ++i) {
            const SceneCarTurn& turn = data_.carTurns[i];
            if (turn.segment < laneCount && turn.waypoint >= static_cast<int>(data_.lanes[turn.segment].waypoints.size())) {
                Fail(turnLines_[i], "\"waypoint\" " + std::to_string(turn.waypoint) + " is past the end of lane " +
                                        std::to_string(turn.segment));
            }
        }
        // A member is not moved by a plain return, so the move is spelled out to avoid copying all
        // the lists.
        return std::move(data_);
    }

    // For problems found when the record itself is no longer at hand, or when there was no usable
    // record to begin with.
    [[noreturn]] void Fail(int line, const std::string& problem) const {
        throw GameError(file_ + ":" + std::to_string(line) + ": " + problem);
    }

private:
    void ReadLayout(const Record& record) {
        record.AllowOnly({"type", "name"});
        // Lines are counted from 1, so 0 means that no layout record has been read yet. The ground
        // record uses the same rule.
        if (layoutLine_ != 0) record.Fail("a second layout record (the first is on line " + std::to_string(layoutLine_) + ")");
        layoutLine_ = record.Line();
        data_.name = record.NonEmptyText("name");
    }

    void ReadGround(const Record& record) {
        record.AllowOnly({"type", "min", "max"});
        if (groundLine_ != 0) record.Fail("a second ground record (the first is on line " + std::to_string(groundLine_) + ")");
        groundLine_ = record.Line();
        const Vec3 min = record.GroundPoint("min");
        const Vec3 max = record.GroundPoint("max");
        // Both comparisons are strict, so a ground with no extent along x or z is refused.
        if (!(min.x < max.x && min.z < max.z)) record.Fail("\"min\" must lie below \"max\" on both axes");
        data_.groundMin = min;
        data_.groundMax = max;
    }

    void ReadPlot(const Record& record) {
        record.AllowOnly({"type", "name", "x", "z", "rotationY", "sizeX", "sizeZ", "defaultBuilding", "model"});
        ScenePlot plot;
        plot.name = record.NonEmptyText("name");
        // Names must be unique because FindPlot returns the first match; a second plot of the same
        // name could not be reached through it.
        if (const auto it = plotLines_.find(plot.name); it != plotLines_.end()) {
            record.Fail("a second plot named \"" + plot.name + "\" (the first is on line " + std::to_string(it->second) + ")");
        }
        plot.position = {record.Number("x"), 0.0f, record.Number("z")};
        plot.rotationY = record.RotationY("rotationY");
        plot.colliderSize = {record.PositiveNumber("sizeX"), 0.0f, record.PositiveNumber("sizeZ")};
        // Fails when just one of the two is present. From here on, having "defaultBuilding" means
        // that "model" is there too.
        if (record.Has("defaultBuilding") != record.Has("model")) {
            record.Fail("\"defaultBuilding\" and \"model\" go together");
        }
        if (record.Has("defaultBuilding")) {
            plot.defaultBuildingType = record.Text("defaultBuilding");
            if (std::find(kBuildingTypeNames.begin(), kBuildingTypeNames.end(), plot.defaultBuildingType) ==
                kBuildingTypeNames.end()) {
                record.Fail("\"" + plot.defaultBuildingType + "\" is not a building type");
            }
            plot.defaultBuildingModel = record.NonEmptyText("model");
        }
        // Comes before the move below, which may leave plot.name without its text.
        plotLines_.emplace(plot.name, record.Line());
        data_.plots.push_back(std::move(plot));
    }

    void ReadStreet(const Record& record) {
        record.AllowOnly({"type", "from", "to", "width"});
        SceneStreet street{record.GroundPoint("from"), record.GroundPoint("to"), record.PositiveNumber("width")};
        if (street.from == street.to) record.Fail("a street needs two different ends");
        data_.streets.push_back(street);
    }

    void ReadLane(const Record& record) {
        record.AllowOnly({"type", "id", "waypoints", "next"});
        SceneLane lane;
        lane.id = record.Index("id");
        // Makes the id equal to the lane's index in the list; Finish relies on that when it looks
        // a lane up by number.
        ExpectPosition(record, lane.id, data_.lanes.size(), "lane");
        const Json& waypoints = record.Field("waypoints");
        // Checks for a list first, as the size of another kind of value would not count points.
        if (!waypoints.is_array() || waypoints.size() < 2) record.Fail("\"waypoints\" must list at least two points");
        for (const Json& point : waypoints) lane.waypoints.push_back(record.GroundPoint(point, "a waypoint"));
        lane.nextLanes = record.IndexList("next");
        // Takes a copy of the list, and so must come before the lane is moved. The check is
        // postponed because "next" may name a lane further down: lane 0 can lead to lane 5.
        laneReferences_.push_back({record.Line(), lane.nextLanes, "next"});
        data_.lanes.push_back(std::move(lane));
    }

    void ReadIntersection(const Record& record) {
        record.AllowOnly({"type", "id", "kind", "x", "z", "sizeX", "sizeZ", "priority", "lights1", "lights2"});
        SceneIntersection intersection;
        intersection.id = record.Index("id");
        ExpectPosition(record, intersection.id, data_.intersections.size(), "intersection");
        const std::string kind = record.Text("kind");
        // Exactly these two spellings are accepted.
        if (kind == "STOP") {
            intersection.type = SceneIntersectionType::Stop;
        } else if (kind == "TRAFFIC_LIGHT") {
            intersection.type = SceneIntersectionType::TrafficLight;
        } else {
            record.Fail("\"kind\" must be \"STOP\" or \"TRAFFIC_LIGHT\"");
        }
        intersection.position = {record.Number("x"), 0.0f, record.Number("z")};
        intersection.size = {record.PositiveNumber("sizeX"), 0.0f, record.PositiveNumber("sizeZ")};
        intersection.prioritySegments = record.IndexList("priority");
        intersection.lightsNbr1 = record.IndexList("lights1");
        intersection.lightsNbr2 = record.IndexList("lights2");
        // Each list is noted separately, so that an error names the field at fault. The copies are
        // made before the move below.
        laneReferences_.push_back({record.Line(), intersection.prioritySegments, "priority"});
        laneReferences_.push_back({record.Line(), intersection.lightsNbr1, "lights1"});
        laneReferences_.push_back({record.Line(), intersection.lightsNbr2, "lights2"});
        data_.intersections.push_back(std::move(intersection));
    }

    void ReadCarSpawn(const Record& record) {
        record.AllowOnly({"type", "x", "z", "rotationY", "lane", "waypoint"});
        SceneCarSpawn spawn;
        spawn.position = {record.Number("x"), 0.0f, record.Number("z")};
        spawn.rotationY = record.Heading(record.Field("rotationY"), "\"rotationY\"");
        spawn.segment = record.Index("lane");
        spawn.waypoint = record.Index("waypoint");
        // The single lane is noted as a list of one, so it goes through the same check as the
        // lists of lanes.
        laneReferences_.push_back({record.Line(), {spawn.segment}, "lane"});
        // Must be added together with the spawn below, as Finish pairs the two lists by index.
        spawnLines_.push_back(record.Line());
        data_.carSpawns.push_back(spawn);
    }

    void ReadCarTurn(const Record& record) {
        record.AllowOnly({"type", "x", "z", "sizeX", "sizeZ", "turnX", "turnZ", "turnRotationY", "lane", "waypoint"});
        SceneCarTurn turn;
        turn.position = {record.Number("x"), 0.0f, record.Number("z")};
        turn.size = {record.PositiveNumber("sizeX"), 0.0f, record.PositiveNumber("sizeZ")};
        turn.turnPosition = {record.Number("turnX"), 0.0f, record.Number("turnZ")};
        turn.turnRotationY = record.Heading(record.Field("turnRotationY"), "\"turnRotationY\"");
        turn.segment = record.Index("lane");
        turn.waypoint = record.Index("waypoint");
        laneReferences_.push_back({record.Line(), {turn.segment}, "lane"});
        // Paired by index with carTurns in the same way.
        turnLines_.push_back(record.Line());
        data_.carTurns.push_back(turn);
    }

    void ReadRunway(const Record& record) {
        record.AllowOnly({"type", "index", "runwayStart", "runwayEnd", "landingPosition", "touchdownPosition"});
        // The index is only compared with the number of runways read so far and is not stored; the
        // position in the list carries it.
        ExpectPosition(record, record.Index("index"), data_.runways.size(), "runway");
        SceneRunway runway;
        runway.runwayStart = record.Point(record.Field("runwayStart"), "\"runwayStart\"");
        runway.runwayEnd = record.Point(record.Field("runwayEnd"), "\"runwayEnd\"");
        runway.landingPosition = record.Point(record.Field("landingPosition"), "\"landingPosition\"");
        runway.touchdownPosition = record.Point(record.Field("touchdownPosition"), "\"touchdownPosition\"");
        // Departures roll toward decreasing x; arrivals touch down and roll out toward increasing x.
        if (!(runway.runwayEnd.position.x < runway.runwayStart.position.x)) {
            record.Fail("\"runwayEnd\" must lie at a smaller x than \"runwayStart\"");
        }
        // For example landing at -80, touchdown at -20 and start at 60 passes, together with an
        // end at -40. A touchdown at 60 or beyond fails.
        if (!(runway.landingPosition.position.x < runway.touchdownPosition.position.x &&
              runway.touchdownPosition.position.x < runway.runwayStart.position.x)) {
            record.Fail("x must grow from \"landingPosition\" over \"touchdownPosition\" to \"runwayStart\"");
        }
        data_.runways.push_back(runway);
    }

    void ReadParkingSpot(const Record& record) {
        record.AllowOnly({"type", "index", "position", "rotationY"});
        // As with runways, the number is checked against the position and then dropped.
        ExpectPosition(record, record.Index("index"), data_.parkingSpots.size(), "parking spot");
        data_.parkingSpots.push_back({record.SpacePoint(record.Field("position"), "\"position\""),
                                      record.Heading(record.Field("rotationY"), "\"rotationY\"")});
    }

    // Lanes, junctions, runways and parking spots are referred to by position: the number
    // written on the line must be that position, so an inserted line cannot shift them silently.
    static void ExpectPosition(const Record& record, int given, std::size_t expected, const std::string& what) {
        // After lanes 0 and 1 the next must be 2: a repeated 1 and a skipped 3 both fail, and the
        // message names the number expected.
        if (given != static_cast<int>(expected)) {
            record.Fail(what + " " + std::to_string(given) + " is out of order: the next " + what + " must be " +
                        std::to_string(expected));
        }
    }

    const std::string& file_;
    SceneData data_;
    // The line of each plot name's first use, quoted when the name turns up again.
    std::map<std::string, int, std::less<>> plotLines_;
    std::vector<LaneReference> laneReferences_;
    std::vector<int> spawnLines_;
    std::vector<int> turnLines_;
    int layoutLine_ = 0;
    int groundLine_ = 0;
};

// True for an empty text as well, so once this has returned false the line is certain to hold
// another character.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string FileNameFor(const AssetStore& assets, std::string_view assetPath) {
    const auto file = assets.Resolve(assetPath);
    if (!file) return std::string(assetPath);
    const std::string extension = file->extension().string();
    return std::string(assetPath) + extension;
}

}  // namespace

// Searches in file order and returns null for an unknown name. The pointer leads into plots, so
// changing that list can make it invalid.
const ScenePlot* SceneData::FindPlot(std::string_view plotName) const {
    for (const ScenePlot& plot : plots) {
        if (plot.name == plotName) return &plot;
    }
    return nullptr;
}

SceneData ParseSceneData(std::string_view text, const std::string& fileName) {
    // Drops a UTF-8 byte order mark. Left in place, it would hide a "#" at the start of the first
    // line and keep a blank first line from counting as blank.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Parser parser(fileName);
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a line break; find then returns its largest value and the minimum
        // gives the end of the text. For "a\nb" the ends are 1 and 3, and start becomes 2 and then
        // 4, which stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers match what an editor
        // shows.
        ++lineNumber;
        // Lines ending in a carriage return and line feed are read the same as those with a line
        // feed alone.
        if (content.ends_with('\r')) content.remove_suffix(1);
        if (IsBlank(content)) continue;
        const auto first = content.find_first_not_of(" \t");
        if (content[first] == '#') continue;

        Json object;
        try {
            // The whole line has to be one JSON value: an object spread over several lines, or
            // text after it, fails here.
            object = Json::parse(content);
        } catch (const Json::exception&) {
            // Syntax and numbers out of range ("1e999") alike.
            const std::string failure = JsonFailure(content).value_or("line 1, column 1: unreadable");
            const std::size_t column = failure.find("column ");
            parser.Fail(lineNumber, "not valid JSON at " + failure.substr(column == std::string::npos ? 0 : column));
        }
        if (!object.is_object()) parser.Fail(lineNumber, "expected one JSON object on the line");
        const Record record(fileName, lineNumber, object);
        // Read ahead of the type's own field check, so a record without a type is reported as
        // missing "type".
        const Json& type = record.Field("type");
        if (!type.is_string()) record.Fail("\"type\" must be a text");
        try {
            parser.Read(record, type.get<std::string>());
        } catch (const Json::exception& error) {
            // A value of a kind the checks above did not expect: still the file and the line.
            parser.Fail(lineNumber, "unreadable value (" + PlainMessage(std::string_view(error.what())) + ")");
        }
    }
    return parser.Finish(std::max(lineNumber, 1));
}

// A missing asset is an error too, reported under the asset path alone because there is no line to
// name.
SceneData LoadSceneData(const AssetStore& assets, std::string_view assetPath) {
    const auto text = assets.ReadText(assetPath);
    if (!text) throw GameError(std::string(assetPath) + ": scene data not found");
    return ParseSceneData(*text, FileNameFor(assets, assetPath));
}

}  // namespace bm
