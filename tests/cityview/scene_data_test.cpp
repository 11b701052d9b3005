/*
 * Checks the parser of the scene layout files, then the layouts and the building catalogue that
 * ship with the game. The parser tests feed it small texts, one JSON record per line, and compare
 * either the error message or the parsed fields. The content tests load the real assets and treat
 * plots, streets and models as boxes on the ground that must fit, touch or stay apart. These boxes
 * lie along the axes, which works because the parser accepts only quarter turns for plots. The
 * ShippedLayout tests run once for each layout, while the catalogue is shared by both.
 */
#include "cityview/scene_data.h"

#include "engine/asset_store.h"
#include "engine/game_error.h"
#include "engine/model_library.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace bm {
namespace {

using Json = nlohmann::json;

// Returns the message of the GameError that parsing throws, or an empty string if the text is
// accepted. Any other exception passes through and fails the test.
std::string ParseError(const std::string& text) {
    try {
        ParseSceneData(text, "Scenes/Test.jsonl");
    } catch (const GameError& error) {
        return error.what();
    }
    return "";
}

// A valid record to build the cases from. A layout needs at least one plot, so most cases include
// it to reach the error they are about.
const std::string kPlot = R"~({"type":"plot","name":"Plot (1)","x":0,"z":0,"rotationY":0,"sizeX":10,"sizeZ":10})~";
// The two lanes name each other as next, so they are valid only as a pair. Several cases use one
// of them alone to get a broken reference or a wrong order.
const std::string kLane0 = R"~({"type":"lane","id":0,"waypoints":[[0,0],[10,0]],"next":[1]})~";
const std::string kLane1 = R"~({"type":"lane","id":1,"waypoints":[[10,0],[0,0]],"next":[0]})~";

struct BadInput {
    const char* what;
    std::string text;
    // Counted from 1, with comments and blank lines included.
    int line;
    // A part of the message that must appear somewhere after the file and line.
    const char* problem;
};

TEST(SceneDataParse, MalformedInputNamesFileLineAndProblem) {
    // In the overflow case, column 42 is the last character of 1e999. Lanes here have two
    // waypoints, numbered 0 and 1, so waypoint 2 is already past the end. A reference to a lane
    // can be judged only when all lanes are known, yet the error must carry the line of the record
    // that holds it. With no record to blame, as for a layout without plots, the last line is
    // named.
    const std::vector<BadInput> cases = {
        {"broken JSON", "# layout\n" + kPlot + "\n{\"type\":\"plot\",", 3, "not valid JSON"},
        {"not an object", "\n\n[1, 2]\n" + kPlot, 3, "expected one JSON object"},
        {"number beyond a double", kPlot + "\n" + R"~({"type":"plot","name":"Plot (2)","x":1e999,"z":0})~", 2,
         "not valid JSON at column 42: number overflow"},
        {"exponent beyond a double", kPlot + "\n\n" + R"~({"type":"ground","min":[2E2333,0]})~", 3, "not valid JSON"},
        {"no type", kPlot + "\n{\"name\":\"x\"}", 2, "missing field \"type\""},
        {"unknown type", kPlot + "\n{\"type\":\"tunnel\"}", 2, "unknown record type \"tunnel\""},
        {"missing coordinate", R"~({"type":"plot","name":"Plot (1)","z":0,"rotationY":0,"sizeX":10,"sizeZ":10})~", 1,
         "missing field \"x\""},
        {"text for a number", R"~({"type":"plot","name":"Plot (1)","x":"0","z":0,"rotationY":0,"sizeX":10,"sizeZ":10})~",
         1, "\"x\" must be a number"},
        {"slanted plot", R"~({"type":"plot","name":"Plot (1)","x":0,"z":0,"rotationY":45,"sizeX":10,"sizeZ":10})~", 1,
         "\"rotationY\" must be 0, 90, 180 or 270"},
        {"empty plot", R"~({"type":"plot","name":"Plot (1)","x":0,"z":0,"rotationY":0,"sizeX":0,"sizeZ":10})~", 1,
         "\"sizeX\" must be greater than 0"},
        {"huge number", R"~({"type":"plot","name":"Plot (1)","x":1e300,"z":0,"rotationY":0,"sizeX":10,"sizeZ":10})~", 1,
         "\"x\" is out of range"},
        {"misspelt field", R"~({"type":"plot","name":"Plot (1)","x":0,"z":0,"rotationY":0,"sizeX":10,"sizeZ":10,"modle":"a"})~",
         1, "unknown field \"modle\""},
        {"second plot of a name", kPlot + "\n# again\n" + kPlot, 3, "a second plot named \"Plot (1)\" (the first is on line 1)"},
        {"kind without model",
         R"~({"type":"plot","name":"Plot (1)","x":0,"z":0,"rotationY":0,"sizeX":10,"sizeZ":10,"defaultBuilding":"Park"})~", 1,
         "\"defaultBuilding\" and \"model\" go together"},
        {"unknown kind",
         R"~({"type":"plot","name":"Plot (1)","x":0,"z":0,"rotationY":0,"sizeX":10,"sizeZ":10,"defaultBuilding":"Zoo","model":"Models/Default/Zoo"})~",
         1, "\"Zoo\" is not a building type"},
        {"lane out of order", kPlot + "\n" + kLane1, 2, "lane 1 is out of order: the next lane must be 0"},
        {"lane to nowhere", kPlot + "\n" + kLane0, 2, "\"next\" names lane 1, but there are 1 lanes"},
        {"one waypoint", kPlot + "\n" + R"~({"type":"lane","id":0,"waypoints":[[0,0]],"next":[]})~", 2,
         "\"waypoints\" must list at least two points"},
        {"spawn past the lane", kPlot + "\n" + kLane0 + "\n" + kLane1 + "\n" +
                                    R"~({"type":"carSpawn","x":0,"z":0,"rotationY":90,"lane":1,"waypoint":2})~",
         4, "\"waypoint\" 2 is past the end of lane 1"},
        {"turn past the lane", kPlot + "\n" + kLane0 + "\n" + kLane1 + "\n" +
                                   R"~({"type":"carTurn","x":0,"z":0,"sizeX":4,"sizeZ":4,"turnX":1,"turnZ":1,"turnRotationY":90,"lane":0,"waypoint":5})~",
         4, "\"waypoint\" 5 is past the end of lane 0"},
        {"turn to no lane", kPlot + "\n" + kLane0 + "\n" + kLane1 + "\n" +
                                R"~({"type":"carTurn","x":0,"z":0,"sizeX":4,"sizeZ":4,"turnX":1,"turnZ":1,"turnRotationY":90,"lane":7,"waypoint":0})~",
         4, "\"lane\" names lane 7, but there are 2 lanes"},
        {"junction of unknown kind",
         kPlot + "\n" + R"~({"type":"intersection","id":0,"kind":"ROUNDABOUT","x":0,"z":0,"sizeX":10,"sizeZ":10,"priority":[],"lights1":[],"lights2":[]})~",
         2, "\"kind\" must be \"STOP\" or \"TRAFFIC_LIGHT\""},
        {"runway the wrong way round",
         kPlot + "\n" + R"~({"type":"runway","index":0,"runwayStart":{"position":[-10,0,0],"rotationY":270},"runwayEnd":{"position":[10,0,0],"rotationY":270},"landingPosition":{"position":[-50,40,0],"rotationY":90},"touchdownPosition":{"position":[-5,0,0],"rotationY":90}})~",
         2, "\"runwayEnd\" must lie at a smaller x than \"runwayStart\""},
        {"point without rotation",
         kPlot + "\n" + R"~({"type":"parkingSpot","index":0,"position":[0,0],"rotationY":180})~", 2,
         "\"position\" must be a list [x, y, z]"},
        {"second layout record", R"~({"type":"layout","name":"a"})~" "\n" R"~({"type":"layout","name":"b"})~", 2,
         "a second layout record (the first is on line 1)"},
        {"second ground record", kPlot + "\n" R"~({"type":"ground","min":[0,0],"max":[1,1]})~" "\n" R"~({"type":"ground","min":[0,0],"max":[2,2]})~",
         3, "a second ground record (the first is on line 2)"},
        {"no plots", "# nothing\n" R"~({"type":"layout","name":"a"})~", 2, "the layout has no plot"},
    };
    for (const auto& bad : cases) {
        const std::string message = ParseError(bad.text);
        const std::string prefix = "Scenes/Test.jsonl:" + std::to_string(bad.line) + ": ";
        // Input that is wrongly accepted gives an empty message and fails here too.
        EXPECT_TRUE(message.starts_with(prefix)) << bad.what << ": " << message;
        EXPECT_NE(message.find(bad.problem), std::string::npos) << bad.what << ": " << message;
    }
}

TEST(SceneDataParse, CountsLinesAcrossCommentsBlankLinesAndWindowsLineEnds) {
    const std::string text = "\xEF\xBB\xBF# header\r\n\r\n" + kPlot + "\r\n  \r\n" + kPlot + "\r\n";
    const std::string message = ParseError(text);
    EXPECT_TRUE(message.starts_with("Scenes/Test.jsonl:5: a second plot named")) << message;
}

TEST(SceneDataParse, ReadsEveryRecordKind) {
    // Nearly all numbers within a record differ from each other, so a field read into the wrong
    // place shows up below.
    const std::string text = R"~(
{"type":"layout","name":"test"}
{"type":"ground","min":[-50,-40],"max":[50,40]}
{"type":"plot","name":"Plot (7)","x":3.5,"z":-2,"rotationY":270,"sizeX":14,"sizeZ":20,"defaultBuilding":"MayorMansion","model":"Models/Default/MayorMansion"}
{"type":"street","from":[0,5],"to":[20,5],"width":8}
)~" + kLane0 + "\n" + kLane1 + R"~(
{"type":"intersection","id":0,"kind":"TRAFFIC_LIGHT","x":10,"z":0,"sizeX":10,"sizeZ":10,"priority":[],"lights1":[0],"lights2":[1]}
{"type":"carSpawn","x":1,"z":2,"rotationY":90,"lane":1,"waypoint":1}
{"type":"carTurn","x":4,"z":5,"sizeX":6,"sizeZ":3,"turnX":-2,"turnZ":7,"turnRotationY":135,"lane":0,"waypoint":1}
{"type":"runway","index":0,"runwayStart":{"position":[16,0.2,-8],"rotationY":270},"runwayEnd":{"position":[-16,0.2,-8],"rotationY":270},"landingPosition":{"position":[-150,45,-8],"rotationY":90},"touchdownPosition":{"position":[-12,0.2,-8],"rotationY":90}}
{"type":"parkingSpot","index":0,"position":[1,0.2,2],"rotationY":180}
)~";
    const SceneData data = ParseSceneData(text, "test");
    EXPECT_EQ(data.name, "test");
    // A pair in the file is [x, z] on the ground, so the second number lands in z and y becomes 0.
    EXPECT_EQ(data.groundMin, (Vec3{-50, 0, -40}));
    ASSERT_EQ(data.plots.size(), 1u);
    const ScenePlot& plot = data.plots[0];
    EXPECT_EQ(plot.name, "Plot (7)");
    EXPECT_EQ(plot.position, (Vec3{3.5f, 0, -2}));
    EXPECT_EQ(plot.rotationY, 270.0f);
    // The plot is turned by 270 degrees, yet sizeX stays on x. The sizes are extents along the
    // world's axes and do not turn with the plot.
    EXPECT_EQ(plot.colliderSize, (Vec3{14, 0, 20}));
    EXPECT_TRUE(plot.HasDefaultBuilding());
    EXPECT_EQ(plot.defaultBuildingType, "MayorMansion");
    EXPECT_EQ(plot.defaultBuildingModel, "Models/Default/MayorMansion");
    // Compares addresses: the result points into data.plots and is good only as long as that
    // vector is left unchanged.
    EXPECT_EQ(data.FindPlot("Plot (7)"), &plot);
    EXPECT_EQ(data.FindPlot("Plot (8)"), nullptr);
    ASSERT_EQ(data.streets.size(), 1u);
    EXPECT_EQ(data.streets[0].to, (Vec3{20, 0, 5}));
    ASSERT_EQ(data.lanes.size(), 2u);
    EXPECT_EQ(data.lanes[1].nextLanes, std::vector<int>{0});
    ASSERT_EQ(data.intersections.size(), 1u);
    EXPECT_EQ(data.intersections[0].type, SceneIntersectionType::TrafficLight);
    EXPECT_EQ(data.intersections[0].lightsNbr2, std::vector<int>{1});
    ASSERT_EQ(data.carSpawns.size(), 1u);
    // The record's "lane" is stored as segment.
    EXPECT_EQ(data.carSpawns[0].segment, 1);
    EXPECT_EQ(data.carSpawns[0].waypoint, 1);
    ASSERT_EQ(data.carTurns.size(), 1u);
    EXPECT_EQ(data.carTurns[0].size, (Vec3{6, 0, 3}));
    EXPECT_EQ(data.carTurns[0].turnPosition, (Vec3{-2, 0, 7}));
    // A turn may point in a slanted direction such as 135, unlike a plot.
    EXPECT_EQ(data.carTurns[0].turnRotationY, 135.0f);
    EXPECT_EQ(data.carTurns[0].waypoint, 1);
    ASSERT_EQ(data.runways.size(), 1u);
    // Runway and parking points are written as [x, y, z], because their height counts.
    EXPECT_EQ(data.runways[0].landingPosition.position, (Vec3{-150, 45, -8}));
    EXPECT_EQ(data.runways[0].runwayStart.rotationY, 270.0f);
    ASSERT_EQ(data.parkingSpots.size(), 1u);
    EXPECT_EQ(data.parkingSpots[0].rotationY, 180.0f);
}

TEST(SceneDataLoad, MissingAssetNamesThePath) {
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    try {
        LoadSceneData(assets, "Scenes/CityView_nowhere");
        // Without this a load that throws nothing would pass the test. The failure is not a
        // GameError, so the catch below does not swallow it.
        FAIL() << "expected an error";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Scenes/CityView_nowhere: scene data not found");
    }
}

TEST(SceneDataLoad, ErrorsInAFileNameTheFileWithItsExtension) {
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    const std::string text = *assets.ReadText(kCurrentLayoutAsset);
    // Replaces the text this store returns for the layout and leaves the file on disk alone. The
    // added record has only a type, so it must be rejected.
    assets.SetOverride(std::string(kCurrentLayoutAsset), text + "{\"type\":\"plot\"}\n");
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    try {
        LoadSceneData(assets, kCurrentLayoutAsset);
        FAIL() << "expected an error";
    } catch (const GameError& error) {
        // rfind with start position 0 can match only at the very beginning, so this tests for a
        // prefix. The asset's name has no extension, but the message must show one.
        EXPECT_EQ(std::string(error.what()).rfind("Scenes/CityView_current.jsonl:" + std::to_string(lines + 1) + ": ", 0), 0u)
            << error.what();
    }
}

// --- the shipped content -------------------------------------------------------------------

struct CatalogueEntry {
    std::string asset;
    int buildingType = 0;
    int maxBuildingLevel = 0;
    // Each stage pairs the building level it starts at with the model paths to choose from.
    std::vector<std::pair<int, std::vector<std::string>>> stages;
};

// Reads every catalogue asset into the few fields the tests need. at() throws on a missing field,
// so an incomplete entry fails the test instead of counting as 0. Stages keep the order of the
// file, and the tests below take the front one as the first stage.
std::vector<CatalogueEntry> LoadCatalogue(const AssetStore& assets) {
    std::vector<CatalogueEntry> entries;
    for (const TextAsset& asset : assets.LoadFolder("BuildingPrefabProperties")) {
        const Json json = Json::parse(asset.text);
        CatalogueEntry entry;
        entry.asset = asset.name;
        entry.buildingType = json.at("buildingType").get<int>();
        entry.maxBuildingLevel = json.at("maxBuildingLevel").get<int>();
        for (const Json& stage : json.at("buildingUpgradeLevels")) {
            entry.stages.emplace_back(stage.at("level").get<int>(), stage.at("assetPath").get<std::vector<std::string>>());
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The footprint of a model turned by the plot's rotation fits the plot's collider.
bool Fits(const ModelLibrary& models, const std::string& path, const ScenePlot& plot) {
    // Height plays no part, and a model exactly as wide as the plot still fits.
    const Vec3 size = models.SizeAt(path, plot.Rotation());
    return size.x <= plot.colliderSize.x && size.z <= plot.colliderSize.z;
}

// Tells whether two boxes, given by centre and full size, share ground on both x and z. Doubling
// the distance saves halving the sizes, and the small margin lets boxes touch: two boxes 10 wide
// and 10 apart give 20 < 19.999, which is false, while 9.9 apart gives 19.8 and overlaps.
bool Overlap(Vec3 centreA, Vec3 sizeA, Vec3 centreB, Vec3 sizeB) {
    return std::abs(centreA.x - centreB.x) * 2 < sizeA.x + sizeB.x - 1e-3f &&
           std::abs(centreA.z - centreB.z) * 2 < sizeA.z + sizeB.z - 1e-3f;
}

// A street as a box on the ground: its length along one axis, its width across.
void StreetBox(const SceneStreet& street, Vec3& centre, Vec3& size) {
    centre = (street.from + street.to) * 0.5f;
    size = {std::abs(street.to.x - street.from.x), 0, std::abs(street.to.z - street.from.z)};
    // The width is added to the length as well, half of it at each end, which covers the corners
    // where streets meet. A street from (0, 5) to (20, 5) with width 8 becomes 28 by 8: x from -4
    // to 24 and z from 1 to 9.
    if (size.x == 0) size.x = street.width; else size.x += street.width;
    if (size.z == 0) size.z = street.width; else size.z += street.width;
}

// The parameter is the asset name of a layout. The members are built in the order they are
// declared, so assets has to come first; each test loads its own copy of everything.
class ShippedLayout : public ::testing::TestWithParam<std::string_view> {
protected:
    AssetStore assets{BRIGHTMILL_SOURCE_ASSETS};
    ModelLibrary models{assets};
    SceneData data = LoadSceneData(assets, GetParam());
};

TEST_P(ShippedLayout, HasEnoughUniquelyNamedPlotsAndTheDefaultBuildings) {
    EXPECT_GE(data.plots.size(), 60u);
    std::set<std::string> names;
    std::set<std::string> defaultKinds;
    // Numbers start at 1 and have no leading zero: "Plot (7)" passes, "Plot (07)" does not.
    const std::regex plotName(R"~(Plot \([1-9][0-9]*\))~");
    for (const ScenePlot& plot : data.plots) {
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(plot.name).second) << plot.name;
        EXPECT_TRUE(std::regex_match(plot.name, plotName)) << plot.name;
        EXPECT_EQ(plot.position.y, 0.0f) << plot.name;
        if (plot.HasDefaultBuilding()) defaultKinds.insert(plot.defaultBuildingType);
    }
    EXPECT_NE(data.FindPlot("Plot (110)"), nullptr);
    // Compares whole sets, so an unexpected kind fails just like a missing one, while several
    // plots may share a kind.
    EXPECT_EQ(defaultKinds, (std::set<std::string>{"ClickerBuilding", "MayorMansion", "Park", "StockExchange"}));
}

TEST_P(ShippedLayout, DefaultBuildingModelsExistAndFitTheirPlots) {
    for (const ScenePlot& plot : data.plots) {
        if (!plot.HasDefaultBuilding()) continue;
        // Stops the test here, because the size of a missing model cannot be measured in the next
        // line.
        ASSERT_TRUE(models.Has(plot.defaultBuildingModel)) << plot.name << ": " << plot.defaultBuildingModel;
        EXPECT_TRUE(Fits(models, plot.defaultBuildingModel, plot)) << plot.name << ": " << plot.defaultBuildingModel;
    }
}

TEST_P(ShippedLayout, PlotsNeitherOverlapNorCoverStreetsAndEachFacesAStreet) {
    std::vector<std::pair<Vec3, Vec3>> streets;
    for (const SceneStreet& street : data.streets) {
        Vec3 centre, size;
        StreetBox(street, centre, size);
        streets.emplace_back(centre, size);
    }
    ASSERT_FALSE(streets.empty());
    for (std::size_t i = 0; i < data.plots.size(); ++i) {
        const ScenePlot& plot = data.plots[i];
        // Starting behind i tests each pair once and keeps a plot from being compared with itself.
        for (std::size_t j = i + 1; j < data.plots.size(); ++j) {
            EXPECT_FALSE(Overlap(plot.position, plot.colliderSize, data.plots[j].position, data.plots[j].colliderSize))
                << plot.name << " and " << data.plots[j].name;
        }
        bool faces = false;
        // Two units beyond the front edge lies the street the plot faces.
        const Vec3 forward = plot.Rotation().Rotate({0, 0, 1});
        // Half the plot's depth in the direction it faces. After a quarter turn one part of
        // forward is 1 and the other about 0, so a plot of 14 by 20 reaches 7 when it faces along
        // x and 10 when it faces along z.
        const float reach = (std::abs(forward.x) * plot.colliderSize.x + std::abs(forward.z) * plot.colliderSize.z) * 0.5f;
        const Vec3 ahead = plot.position + forward * (reach + 2.0f);
        for (const auto& [centre, size] : streets) {
            // Plots may border on a street, since Overlap does not count touching edges.
            EXPECT_FALSE(Overlap(plot.position, plot.colliderSize, centre, size)) << plot.name << " covers a street";
            // Overlap needs a box, so the point ahead is given a tiny size. One street under it is
            // enough.
            faces = faces || Overlap(ahead, {0.01f, 0, 0.01f}, centre, size);
        }
        EXPECT_TRUE(faces) << plot.name << " does not face a street";
    }
}

TEST_P(ShippedLayout, TrafficLanesLeadOnAndSpawnsAvoidLaneZero) {
    // An empty list would let the loop below pass without checking anything. The same holds for
    // the spawns.
    ASSERT_FALSE(data.lanes.empty());
    // A lane without a successor would be a dead end for the traffic.
    for (const SceneLane& lane : data.lanes) EXPECT_FALSE(lane.nextLanes.empty()) << "lane " << lane.id;
    ASSERT_FALSE(data.carSpawns.empty());
    // A saved car whose target is lane 0 counts as invalid and is dropped.
    for (const SceneCarSpawn& spawn : data.carSpawns) EXPECT_NE(spawn.segment, 0);
}

TEST_P(ShippedLayout, AirportPointsLieOnTheAirportPlot) {
    const ScenePlot* airport = data.FindPlot("Plot (110)");
    ASSERT_NE(airport, nullptr);
    EXPECT_EQ(airport->rotationY, 0.0f) << "runways must run along x";
    // Tests only x and z, so points slightly above the ground still count as on the plot.
    const auto onPlot = [&](Vec3 point) { return Overlap(point, {0.01f, 0, 0.01f}, airport->position, airport->colliderSize); };
    ASSERT_FALSE(data.runways.empty());
    for (const SceneRunway& runway : data.runways) {
        EXPECT_TRUE(onPlot(runway.runwayStart.position));
        EXPECT_TRUE(onPlot(runway.runwayEnd.position));
        EXPECT_TRUE(onPlot(runway.touchdownPosition.position));
        // The landing position is a point in the air that may lie outside the plot, so only its
        // height is checked.
        EXPECT_GT(runway.landingPosition.position.y, 10.0f);
    }
    EXPECT_GE(data.parkingSpots.size(), 4u);
    for (const ScenePoint& spot : data.parkingSpots) EXPECT_TRUE(onPlot(spot.position));
}

TEST_P(ShippedLayout, EveryCatalogueEntryFitsSomePlotAtLevelOne) {
    for (const CatalogueEntry& entry : LoadCatalogue(assets)) {
        ASSERT_FALSE(entry.stages.empty()) << entry.asset;
        // The loop below measures the front stage only, which answers for level one just as long
        // as that stage starts there.
        ASSERT_EQ(entry.stages.front().first, 1) << entry.asset;
        bool fits = false;
        for (const std::string& path : entry.stages.front().second) {
            // Plots with a default building are taken and do not count. A single model of the
            // stage on a single free plot is enough.
            for (const ScenePlot& plot : data.plots) fits = fits || (!plot.HasDefaultBuilding() && Fits(models, path, plot));
        }
        EXPECT_TRUE(fits) << entry.asset << " fits no free plot";
    }
}

TEST_P(ShippedLayout, RealEstateKeepsFittingTheFirstStagesPlotsAsItGrows) {
    // Real estate is upgraded by the chief executive without a plot test, so a later stage
    // that outgrew the plot would stand over the street.
    constexpr int kRealEstate = 0;
    for (const CatalogueEntry& entry : LoadCatalogue(assets)) {
        if (entry.buildingType != kRealEstate) continue;
        for (const ScenePlot& plot : data.plots) {
            const auto& first = entry.stages.front().second;
            // If no model of the first stage fits, the building cannot start on this plot and its
            // later stages do not matter here.
            if (std::none_of(first.begin(), first.end(), [&](const std::string& path) { return Fits(models, path, plot); })) {
                continue;
            }
            for (const auto& [level, paths] : entry.stages) {
                // One fitting model per stage is enough; the others may be too big for this plot.
                EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [&](const std::string& path) { return Fits(models, path, plot); }))
                    << entry.asset << " level " << level << " on " << plot.name;
            }
        }
    }
}

// Names each run after the part behind the last underscore, so "Scenes/CityView_current" gives
// "current". The full asset name would not do, as test names cannot contain a slash.
INSTANTIATE_TEST_SUITE_P(BothLayouts, ShippedLayout, ::testing::Values(kCurrentLayoutAsset, kLegacyLayoutAsset),
                         [](const auto& layout) { return std::string(layout.param.substr(layout.param.rfind('_') + 1)); });

TEST(ShippedCatalogue, EntriesAreWellFormedAndEveryModelExists) {
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    ModelLibrary models(assets);
    const auto entries = LoadCatalogue(assets);
    EXPECT_GE(entries.size(), 12u);
    std::set<std::string> ids;
    std::set<int> kinds;
    for (const CatalogueEntry& entry : entries) {
        // The id is the second "_"-piece of the asset name.
        const auto underscore = entry.asset.find('_');
        ASSERT_NE(underscore, std::string::npos) << entry.asset;
        // For "1_Suburbs_x" the underscores are at 1 and 9, so 9 - 1 - 1 = 7 characters from
        // position 2 give "Suburbs". Without a second underscore the length becomes huge and
        // substr stops at the end of the name.
        const std::string id = entry.asset.substr(underscore + 1, entry.asset.find('_', underscore + 1) - underscore - 1);
        EXPECT_TRUE(ids.insert(id).second) << id;
        kinds.insert(entry.buildingType);
        EXPECT_TRUE(entry.stages.size() >= 2 && entry.stages.size() <= 4) << entry.asset;
        // Starting from 0 forces the first level to be at least 1, and the strict comparison rules
        // out two stages at the same level.
        int previous = 0;
        for (const auto& [level, paths] : entry.stages) {
            EXPECT_GT(level, previous) << entry.asset;
            EXPECT_LE(level, entry.maxBuildingLevel) << entry.asset;
            previous = level;
            EXPECT_TRUE(!paths.empty() && paths.size() <= 3) << entry.asset << " level " << level;
            for (const std::string& path : paths) {
                ASSERT_TRUE(models.Has(path)) << entry.asset << ": " << path;
                // Has only tells that the model is there; Get must also be able to load it.
                EXPECT_NO_THROW(models.Get(path)) << path;
            }
        }
    }
    EXPECT_TRUE(ids.count("ResidentialSuburbs"));
    // Real estate, shops, factories, headquarters, research, airport and warehouse.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 4, 5, 7, 10}));
}

TEST(ShippedCatalogue, TheAirportNeedsTheAirfieldAndFactoriesNeedBigPlots) {
    AssetStore assets(BRIGHTMILL_SOURCE_ASSETS);
    ModelLibrary models(assets);
    const SceneData data = LoadSceneData(assets, kCurrentLayoutAsset);
    for (const CatalogueEntry& entry : LoadCatalogue(assets)) {
        // By the numbering in the test above, these are factories, the airport and warehouses.
        const bool bigOnly = entry.buildingType == 2 || entry.buildingType == 7 || entry.buildingType == 10;
        if (!bigOnly) continue;
        // Only the first stage is measured, as it decides where a building can start. That each
        // entry does fit somewhere is checked by the layout tests.
        for (const std::string& path : entry.stages.front().second) {
            for (const ScenePlot& plot : data.plots) {
                if (plot.colliderSize.x < 30.0f) {
                    EXPECT_FALSE(Fits(models, path, plot)) << path << " on " << plot.name;
                }
                // The airport is held to a stricter rule: it must be too big even for plots of 30
                // or more, except the airfield itself.
                if (entry.buildingType == 7 && plot.name != "Plot (110)") {
                    EXPECT_FALSE(Fits(models, path, plot)) << path << " on " << plot.name;
                }
            }
        }
    }
}

}  // namespace
}  // namespace bm
