// The founding page: the city's name and its place on the world map.
#include "cityview/city_scene.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "saving/city_properties.h"
#include "saving/name_validation.h"
#include "saving/save_load_manager.h"
#include "ui/colors.h"
#include "ui/layout.h"
#include "ui/utf8_cut.h"
#include "ui/welcome_screens.h"
#include "ui/window_parts.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace bm::ui {

namespace {

constexpr float kGap = 30.0f;
constexpr float kTitleHeight = 100.0f;
constexpr float kTextHeight = 110.0f;
constexpr float kInputHeight = 100.0f;
constexpr float kButtonHeight = 120.0f;
constexpr float kMarkerSize = 36.0f;
constexpr float kOverhang = 30.0f;

// Places a node by its centre, measured from the page's middle with y pointing up. A node without
// a widget gets only the position and size.
void Put(Node& node, float x, float y, float width, float height) {
    if (Widget* widget = WidgetOf(node)) {
        widget->anchorMin = widget->anchorMax = {0.5f, 0.5f};
        widget->pivot = {0.5f, 0.5f};
    }
    node.Ui().position = {x, y};
    node.Ui().size = {width, height};
}

// An empty text counts as blank, since all_of holds for an empty range. The cast is needed because
// isspace is undefined for negative values, which the bytes of a UTF-8 name can be where char is
// signed.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Keeps the page's shape in both orientations and any size: one column on a tall screen, the
// form beside the map on a wide one.
class FoundingPageLayout final : public Behavior {
public:
    void Update(double /*deltaSeconds*/) override {
        const Vec2 size = SizeOf(GetNode());
        // Runs every frame but works only when the size changes. laidOut_ starts at -1 × -1, which
        // no real page has, so the first frame always lays out.
        if (size == laidOut_) return;
        laidOut_ = size;
        // The page reaches kOverhang past the screen on every side.
        Arrange({size.x - 2.0f * kOverhang, size.y - 2.0f * kOverhang});
    }

private:
    Node* Child(std::string_view name) const { return GetNode().FindDescendant(name); }

    void Arrange(Vec2 size) {
        Node* title = Child("textTitle");
        Node* text = Child("textFoundCity");
        Node* input = Child("cityNameInput");
        Node* map = Child("worldMap");
        Node* next = Child("buttonContinue");
        // The layout is all or nothing: if one of the five children is absent, none is moved.
        if (title == nullptr || text == nullptr || input == nullptr || map == nullptr || next == nullptr) return;
        // Read before Put changes it; the marker's rescaling at the end needs the old size.
        const Vec2 oldMap = map->Ui().size;
        if (size.x > size.y) {
            // Example for 1920 × 1080: the column is min(900, 800) = 800 wide around x = -480, so
            // it runs from -880 to -80 and stays in the left half.
            const float column = std::min(size.x / 2.0f - 60.0f, 800.0f);
            const float x = -size.x / 4.0f;
            Put(*title, x, 230.0f, column, kTitleHeight);
            Put(*text, x, 90.0f, column, kTextHeight + 40.0f);
            Put(*input, x, -70.0f, column, kInputHeight);
            Put(*next, x, -230.0f, std::min(column, 520.0f), kButtonHeight);
            // Only the picture, half the map's height, has to fit on the screen.
            const float side = std::clamp(std::min(size.x / 2.0f - 80.0f, 2.0f * (size.y - 240.0f)), 300.0f, 1400.0f);
            // The picture's middle lies at 165 / 360 of the map's height, a little below the map's
            // own middle. Raising the map by the difference centres the picture on the page: a
            // side of 880 gives about 37.
            Put(*map, size.x / 4.0f, side * (0.5f - (kWorldMapPictureBottom + kWorldMapPictureTop) / 2.0f), side, side);
        } else {
            const float column = std::min(size.x - 80.0f, 1000.0f);
            // The picture is half as high as the map, so doubling the free height gives the
            // largest side. The other parts and gaps take 550 of the 720 held back, and the rest
            // is margin. The lower clamp of 300 wins on very small screens, even if the stack is
            // then higher than the page.
            const float side = std::clamp(std::min(size.x - 80.0f, 2.0f * (size.y - 720.0f)), 300.0f, 1400.0f);
            const float picture = side * (kWorldMapPictureTop - kWorldMapPictureBottom);
            // Half the stack's total height, so the stack is centred. For 1080 × 1920 the side is
            // 1000 and the picture 500, giving 1050 / 2 = 525; the last button then ends at -525.
            float top = (kTitleHeight + kTextHeight + kInputHeight + picture + kButtonHeight + 4 * kGap) / 2.0f;
            // `top` is the upper edge of the next part. Each call places one part and moves `top`
            // down past it and a gap, so the calls must follow the order on screen.
            const auto stack = [&top](Node& node, float width, float height) {
                Put(node, 0.0f, top - height / 2.0f, width, height);
                top -= height + kGap;
            };
            stack(*title, column, kTitleHeight);
            stack(*text, column, kTextHeight);
            stack(*input, column, kInputHeight);
            // The picture covers half the map's height: the empty parts above and below it
            // overlap their neighbours, so the picture sits right between the input and the button.
            top += side * (1.0f - kWorldMapPictureTop);
            stack(*map, side, side);
            // Takes back the empty band under the picture, so the button's gap is measured from
            // the picture and not from the map's lower edge.
            top += side * kWorldMapPictureBottom;
            stack(*next, std::min(column, 520.0f), kButtonHeight);
        }
        // The marker keeps its place on the picture.
        if (Node* marker = map->FindChild("mapPointer"); marker != nullptr && oldMap.x > 0.0f && oldMap.y > 0.0f) {
            const Vec2 scale{map->Ui().size.x / oldMap.x, map->Ui().size.y / oldMap.y};
            marker->Ui().position = {marker->Ui().position.x * scale.x, marker->Ui().position.y * scale.y};
        }
    }

    Vec2 laidOut_{-1.0f, -1.0f};
};

}  // namespace

MapPlace PlaceOnMap(Vec2 markerFromMiddle, Vec2 mapSize) {
    MapPlace place;
    // A map that has no size yet yields 0, 0 instead of a division by zero.
    if (mapSize.x <= 0.0f || mapSize.y <= 0.0f) return place;
    place.longitude = 65.0f * markerFromMiddle.x / (mapSize.x / 2.0f) + 3.7f;
    // Example: on a map 880 high the picture's upper edge is 183.3 above the middle, and 180 ×
    // 183.3 / 440 + 15 = 90.
    place.latitude = 180.0f * markerFromMiddle.y / (mapSize.y / 2.0f) + 15.0f;
    return place;
}

void WelcomeScreen2Behavior::Start() {
    const Node& page = GetNode();
    // Filled before the base Start, which clears these texts' alpha. Children that are not found
    // leave their pointers null, and the methods below check for that.
    textToFadeIn.clear();
    for (std::string_view name : {"textTitle", "textFoundCity"}) {
        if (Node* node = page.FindDescendant(name)) textToFadeIn.push_back(node->GetBehavior<Text>());
    }
    if (Node* node = page.FindDescendant("cityNameInput")) cityNameInput = node->GetBehavior<InputField>();
    if (Node* node = page.FindDescendant("worldMap")) worldMap = node->GetBehavior<Button>();
    if (Node* node = page.FindDescendant("mapPointer")) mapPointer = node->GetBehavior<Image>();
    if (Node* node = page.FindDescendant("buttonContinue")) {
        if (auto* button = node->GetBehavior<Button>()) button->AddListener([this] { Continue(); });
    }
    if (worldMap != nullptr) worldMap->AddListener([this] { ClickedOnMap(); });
    if (cityNameInput != nullptr) {
        InputField* input = cityNameInput;
        // Typing takes back the red mark that a refused Continue has set.
        input->AddValueChangedListener([input](const std::string&) { input->invalid = false; });
    }
    WelcomeScreenPageBehavior::Start();
    // Gives the city a place even if the player never taps the map. The marker stays hidden, so
    // this place is not shown.
    GenerateRandomLatLong();
}

void WelcomeScreen2Behavior::GenerateRandomLatLong() {
    // Whole degrees: latitudes exist from −90 to 90, longitudes from −180 to 180.
    Random& random = scene_.GetRandom();
    latitude = static_cast<float>(random.Range(-90, 90));
    longitude = static_cast<float>(random.Range(-180, 180));
}

void WelcomeScreen2Behavior::ClickedOnMap() {
    if (worldMap == nullptr || mapPointer == nullptr) return;
    const Vec2 size = SizeOf(worldMap->GetNode());
    const Vec2 press = worldMap->pressPoint;
    // Only the picture is the world: a tap beside it goes to the picture's nearest edge.
    const float fx = std::clamp(press.x, 0.0f, 1.0f);
    // The press is a fraction of the map's size. A press at height 0.9 is pulled down to about
    // 0.708, the picture's upper edge, which means latitude 90.
    const float fy = std::clamp(press.y, kWorldMapPictureBottom, kWorldMapPictureTop);
    mapPointer->GetNode().Ui().position = {(fx - 0.5f) * size.x, (fy - 0.5f) * size.y};
    mapPointer->enabled = true;
    GetCoordinates();
}

void WelcomeScreen2Behavior::GetCoordinates() {
    if (worldMap == nullptr || mapPointer == nullptr) return;
    // Read back from the marker, so the stored place is the one the player sees. It replaces the
    // random one from Start.
    const MapPlace place = PlaceOnMap(mapPointer->GetNode().Ui().position, SizeOf(worldMap->GetNode()));
    longitude = place.longitude;
    latitude = place.latitude;
}

void WelcomeScreen2Behavior::Continue() {
    // Once the page is closing, a further press must not found the city again.
    if (IsClosing() || cityNameInput == nullptr) return;
    const std::string name = cityNameInput->GetText();
    // Blank names are refused, and so are names the saved lists could not hold.
    if (Blank(name) || !IsValidPlayerName(name) || CutToCodePoints(name, kMaxCityNameLength) != name) {
        SetRedInputField(*cityNameInput);
        return;
    }
    SaveLoadManager& persistence = scene_.Persistence();
    persistence.cityProperties.emplace(name, longitude, latitude, scene_.GetClock(), scene_.GetRandom());
    scene_.GetLog().Info("City founded: " + name + " at longitude " + std::to_string(longitude) + ", latitude " +
                         std::to_string(latitude));
    // The order matters: the city exists and the sequence is over before onFounded runs, so the
    // callback can rely on both.
    if (WelcomeScreenManager* manager = WelcomeScreenManager::FindWelcomeManager(scene_)) manager->Finish();
    CloseWindow();
    if (onFounded) onFounded();
}

Node& BuildWelcomeScreen2(Node& container, CityScene& scene, const WindowEnvironment& environment,
                          std::function<void()> onFounded) {
    const TextSource& texts = environment.Texts();
    Panel& frame = Themed(AddWidget<Panel>(container, std::string(kWelcomeScreen2Name), {}), StyleSlot::AccentColor);
    Node& page = frame.GetNode();
    frame.pivot = {0.5f, 0.5f};
    // A little past the container on every side, so the frame's rounded corners lie off screen.
    Stretch(page, {-kOverhang, -kOverhang}, {-kOverhang, -kOverhang});
    // The children get empty rectangles here, as FoundingPageLayout places them at its first
    // update.
    Themed(AddText(page, "textTitle", {}, texts.Translate("FoundCityTitle"), 56.0f, TextAlignment::MiddleCenter), StyleSlot::AccentColorText)
        .bold = true;
    Themed(AddText(page, "textFoundCity", {}, texts.Translate("FoundCityText"), 32.0f, TextAlignment::MiddleCenter), StyleSlot::AccentColorText);
    InputField& input = AddWidget<InputField>(page, "cityNameInput", {});
    input.placeholder = texts.Translate("CityNamePlaceholder");
    Button& map = AddWidget<Button>(page, "worldMap", {});
    map.colors.normalColor = Color::Clear();
    Image& picture = AddWidget<Image>(map.GetNode(), "Picture", {}, std::string(kWorldMapPicture));
    // The picture has to fill its band exactly, because ClickedOnMap clamps to the same two
    // fractions.
    picture.preserveAspect = false;
    picture.anchorMin = {0.0f, kWorldMapPictureBottom};
    picture.anchorMax = {1.0f, kWorldMapPictureTop};
    Image& marker = AddWidget<Image>(map.GetNode(), "mapPointer", {}, "Images/Welcome/MapPointer");
    // Anchored to the map's middle, since PlaceOnMap expects positions measured from there.
    marker.anchorMin = marker.anchorMax = {0.5f, 0.5f};
    marker.pivot = {0.5f, 0.5f};
    marker.GetNode().Ui().size = {kMarkerSize, kMarkerSize};
    marker.enabled = false;
    Button& next = AddTextButton(page, "buttonContinue", {}, texts.Translate("Continue"));
    Fixed(next, Colors::ColorPositive());
    page.AddBehavior<FoundingPageLayout>();
    auto& behavior = page.AddBehavior<WelcomeScreen2Behavior>(scene, environment);
    behavior.onFounded = std::move(onFounded);
    return page;
}

}  // namespace bm::ui
