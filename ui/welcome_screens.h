#pragma once

#include "engine/math_types.h"
#include "ui/welcome_screen_manager.h"

#include <functional>
#include <string_view>

namespace bm {
class CityScene;
}

namespace bm::ui {

inline constexpr std::string_view kWelcomeScreen1Name = "WelcomeScreen1";
inline constexpr std::string_view kWelcomeScreen2Name = "WelcomeScreen2";
inline constexpr std::string_view kWorldMapPicture = "Images/Welcome/WorldMap";
// The world map's picture covers this band of the map's height (fractions from its lower
// edge): there the place formula below gives latitudes from −90 to 90.
inline constexpr float kWorldMapPictureBottom = 0.5f - 105.0f / 360.0f;
inline constexpr float kWorldMapPictureTop = 0.5f + 75.0f / 360.0f;

// The place a marker at (x, y) from the map's middle means, the map being w × h:
// longitude 65 × x / (w / 2) + 3.7, latitude 180 × y / (h / 2) + 15.
struct MapPlace {
    float longitude = 0.0f;
    float latitude = 0.0f;
};
MapPlace PlaceOnMap(Vec2 markerFromMiddle, Vec2 mapSize);

// The greeting page.
class WelcomeScreen1Behavior final : public WelcomeScreenPageBehavior {
public:
    using WelcomeScreenPageBehavior::WelcomeScreenPageBehavior;
    void Start() override;
    void Continue();
};

// The founding page: the city's name and its place on the world map. Continue founds the
// city and starts the tutorial.
class WelcomeScreen2Behavior final : public WelcomeScreenPageBehavior {
public:
    static constexpr std::size_t kMaxCityNameLength = 64;

    WelcomeScreen2Behavior(CityScene& scene, const WindowEnvironment& environment)
        : WelcomeScreenPageBehavior(environment), scene_(scene) {}
    void Start() override;

    void Continue();
    // The marker goes where the map was tapped (worldMap's press point), then GetCoordinates.
    void ClickedOnMap();
    void GetCoordinates();
    void GenerateRandomLatLong();

    InputField* cityNameInput = nullptr;
    Button* worldMap = nullptr;
    Image* mapPointer = nullptr;
    float longitude = 0.0f;
    float latitude = 0.0f;
    // Runs after the city was founded (the tutorial's start).
    std::function<void()> onFounded;

private:
    CityScene& scene_;
};

Node& BuildWelcomeScreen1(Node& container, const WindowEnvironment& environment);
Node& BuildWelcomeScreen2(Node& container, CityScene& scene, const WindowEnvironment& environment,
                          std::function<void()> onFounded);

}  // namespace bm::ui
