#pragma once

#include "engine/math_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace bm {

class AssetStore;

// The city's scene content for one plot layout, read from "Scenes/CityView_current" or
// "Scenes/CityView_legacy" (docs/content.md describes the file format).

struct ScenePlot {
    std::string name;                  // the plot id, e.g. "Plot (110)"
    Vec3 position;                     // centre of the plot on the ground (y 0)
    float rotationY = 0.0f;            // 0, 90, 180 or 270: the building's front faces the street
    Vec3 colliderSize;                 // extent of the plot's collider along world x and z (y 0)
    std::string defaultBuildingType;   // `BuildingType` name of the building the plot starts with, or ""
    std::string defaultBuildingModel;  // model path of that building, or ""

    bool HasDefaultBuilding() const { return !defaultBuildingType.empty(); }
    Quat Rotation() const { return Quat::FromEulerDegrees({0.0f, rotationY, 0.0f}); }
};

// A stretch of street between two junctions, for drawing.
struct SceneStreet {
    Vec3 from;
    Vec3 to;
    float width = 0.0f;
};

// One lane of the traffic network; its id is its position in SceneData::lanes.
struct SceneLane {
    int id = 0;
    std::vector<Vec3> waypoints;
    std::vector<int> nextLanes;
};

enum class SceneIntersectionType { Stop, TrafficLight };

struct SceneIntersection {
    int id = 0;
    SceneIntersectionType type = SceneIntersectionType::Stop;
    Vec3 position;                   // centre of the trigger
    Vec3 size;                       // trigger extent along x and z
    std::vector<int> prioritySegments;  // stop junctions: lanes that only slow down
    std::vector<int> lightsNbr1;        // traffic lights: incoming lanes of group 1
    std::vector<int> lightsNbr2;        // and of group 2
};

struct SceneCarSpawn {
    Vec3 position;
    float rotationY = 0.0f;
    int segment = 0;   // lane the new car starts on
    int waypoint = 0;  // its first target on that lane
};

// A turn point: a car driving into the trigger is put at the turn position, facing the turn's
// heading, and drives on toward the given waypoint (where a lane does not lead on by itself).
struct SceneCarTurn {
    Vec3 position;      // centre of the trigger
    Vec3 size;          // trigger extent along x and z
    Vec3 turnPosition;  // x and z; the car keeps its height
    float turnRotationY = 0.0f;
    int segment = 0;
    int waypoint = 0;
};

struct ScenePoint {
    Vec3 position;
    float rotationY = 0.0f;
};

// The airport's runway points, in world space; runways lie along the x axis.
struct SceneRunway {
    ScenePoint runwayStart;
    ScenePoint runwayEnd;
    ScenePoint landingPosition;
    ScenePoint touchdownPosition;
};

// The airport's runways and stands of one layout.
struct AirportPoints {
    std::vector<SceneRunway> runways;
    std::vector<ScenePoint> parkingSpots;
};

struct SceneData {
    std::string name;  // "current" or "legacy"
    std::string file;  // where it was read from, for messages
    Vec3 groundMin;    // the grass around the city (x, z; y 0)
    Vec3 groundMax;
    std::vector<ScenePlot> plots;  // in file order, which is the order plots register
    std::vector<SceneStreet> streets;
    std::vector<SceneLane> lanes;
    std::vector<SceneIntersection> intersections;
    std::vector<SceneCarSpawn> carSpawns;
    std::vector<SceneCarTurn> carTurns;
    std::vector<SceneRunway> runways;
    std::vector<ScenePoint> parkingSpots;

    // The plot with this name, or null.
    const ScenePlot* FindPlot(std::string_view plotName) const;
};

// Asset paths of the two layouts.
inline constexpr std::string_view kCurrentLayoutAsset = "Scenes/CityView_current";
inline constexpr std::string_view kLegacyLayoutAsset = "Scenes/CityView_legacy";

// Parses scene data text. Malformed input throws GameError "<fileName>:<line>: <problem>".
SceneData ParseSceneData(std::string_view text, const std::string& fileName);

// Reads and parses the scene data asset at assetPath (for example kCurrentLayoutAsset).
// A missing asset throws GameError "<assetPath>: scene data not found".
SceneData LoadSceneData(const AssetStore& assets, std::string_view assetPath);

}  // namespace bm
