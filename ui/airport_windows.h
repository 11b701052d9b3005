#pragma once

#include "features/airplane_properties.h"
#include "features/destination.h"
#include "ui/building_window_behavior.h"
#include "ui/window_operations.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm {
class CityScene;
}

namespace bm::ui {

class WindowManager;

inline constexpr std::string_view kAirportWindowName = "AirportWindow";
inline constexpr std::string_view kBuyAirplaneWindowName = "BuyAirplaneWindow";
inline constexpr std::string_view kSelectAirplaneWindowName = "SelectAirplaneWindow";
inline constexpr std::string_view kSelectDestinationWindowName = "SelectDestinationWindow";

// Base of the airport's windows: the city they belong to, and closing with the close button
// that brings the airport window back (the airport window itself just closes).
class AirportWindowBase : public BuildingWindowBehavior {
public:
    using BuildingWindowBehavior::BuildingWindowBehavior;

    CityScene& City() const;
    // Closes this window and opens the airport window again.
    void CloseAndReopenAirportWindow();

protected:
    void OnFirstFrame() override;
    virtual bool ReopensAirportWindow() const { return true; }

private:
    void ReopenAirportWindow();
    bool airportReopened_ = false;
};

// One airplane row ("Row0", ...): its name, a preview of its model, and in normal mode the
// destination and the time left, refreshed every second. In schedule mode a tap opens the
// destination window for that airplane. Elements: "textName", "imagePreview",
// "textDestination", "textTime".
class AirplaneItem final : public Behavior {
public:
    enum class Mode : std::uint8_t { Normal, Schedule };

    void FillUserInterface(const AirplaneProperties& props, Mode mode, const std::string& plotId);
    void Update(double deltaSeconds) override;
    // Shows the record's destination and time left now (normal mode).
    void Refresh();

    std::int32_t airplaneId = 0;
    Mode mode = Mode::Normal;
    std::string plotId;
    float sinceRefresh = 0.0f;
};

// The airport's window: name, level, the fleet against the stands, the fleet as rows and the
// two controls "buttonBuyAirplane" and "buttonScheduleFlight". Also "textLevel",
// "textAirplaneCount", "AirplaneList".
class AirportWindowBehavior final : public AirportWindowBase {
public:
    using AirportWindowBase::AirportWindowBase;

    void FillUserInterface() override;
    // The buy control: the no-stand message with a full fleet, else the buy window.
    void OpenAirplaneWindow();
    // The schedule control: the airplane selection window.
    void ScheduleFlight();

protected:
    bool ReopensAirportWindow() const override { return false; }

private:
    bool filled_ = false;
};

// The airplanes on the ground, in schedule mode; with none, the title and message that say so.
class SelectAirplaneWindowBehavior final : public AirportWindowBase {
public:
    using AirportWindowBase::AirportWindowBase;
    void FillUserInterface() override;
    // A row's tap: the destination window for that airplane, this window closes.
    void SelectAirplane(std::int32_t airplaneId);

private:
    bool filled_ = false;
};

// The three model presets side by side ("ModelItem_M1" ...), the liveries of the chosen model
// ("ColorItem_" + colour name) and "buttonBuy", usable once a livery is chosen.
class BuyAirplaneWindow final : public AirportWindowBase {
public:
    using AirportWindowBase::AirportWindowBase;
    void FillUserInterface() override;
    void SelectModel(AirplaneProperties::Model model);
    void SelectColor(AirplaneProperties::ColorVariant color);
    // Short of money: the no-money message; a full fleet: the no-stand message; otherwise the
    // airplane joins the fleet and the window closes. A closing window buys nothing.
    void BuyAirplane();

    AirplaneProperties::Model selectedModel = AirplaneProperties::Model::M1;
    AirplaneProperties::ColorVariant selectedColor = AirplaneProperties::ColorVariant::Green;
    bool modelChosen = false;
    bool colorChosen = false;

private:
    void FillColorList();
    bool filled_ = false;
};

// The destinations nearest first, by letter ("textLetter", "buttonNextLetter",
// "buttonPreviousLetter") or by search ("searchBar"); rows "Row0", ... in shown order; a row's
// tap schedules the flight of the window's airplane.
class SelectDestinationWindow final : public AirportWindowBase {
public:
    using AirportWindowBase::AirportWindowBase;
    void FillUserInterface() override;
    void NextLetter();
    void PreviousLetter();
    void Search(const std::string& text);
    // Schedules the flight to the row's destination and closes; a closing window (a second
    // tap) schedules nothing.
    void SelectDestination(std::size_t shownIndex);

    std::int32_t airplaneId = 0;
    std::int32_t letterIndex = 0;
    std::vector<Destination> destinations;  // nearest first
    std::vector<std::size_t> shown;         // indices into destinations, in row order

private:
    void ShowLetter();
    void ShowRows();
    bool filled_ = false;
};

// The four windows, each built as the last child of the container.
Node& BuildAirportWindow(Node& container, const WindowEnvironment& environment, const WindowOpening& opening);
Node& BuildBuyAirplaneWindow(Node& container, const WindowEnvironment& environment, const std::string& plotId);
Node& BuildSelectAirplaneWindow(Node& container, const WindowEnvironment& environment, const std::string& plotId);
Node& BuildSelectDestinationWindow(Node& container, const WindowEnvironment& environment, const std::string& plotId,
                                   std::int32_t airplaneId);

// Registers the airport window with the window manager.
void RegisterAirportWindowTemplates(WindowManager& windows);

}  // namespace bm::ui
