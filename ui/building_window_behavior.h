#pragma once

#include "engine/behavior.h"
#include "engine/math_types.h"
#include "engine/routine.h"
#include "ui/controls.h"
#include "ui/lifetime.h"
#include "ui/name_edit.h"
#include "ui/two_choice_dialog_behavior.h"
#include "ui/widget.h"
#include "ui/window_environment.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bm::ui {

// A window's layout frame as it was when the window came up.
struct WindowFrame {
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 offsetMin;
    Vec2 offsetMax;
    Vec2 pivot;
};

// The base of every window over the city: it slides in from below when it comes up, locks
// the city camera while it is up, fills itself from the building record it belongs to, fits
// its height to its content and slides out and disappears when closed.
//
// The window's optional elements are found among its descendants by their names, which are
// the field names below ("textName", "buttonUpgrade", ...); a template may leave any out.
// A button named "buttonClose" closes the window, "buttonUpgrade" asks to upgrade the building
// and "buttonDemolish" to demolish it.
class BuildingWindowBehavior : public Behavior {
public:
    explicit BuildingWindowBehavior(const WindowEnvironment& environment) : environment_(environment) {}

    // The creation step, on the window's first frame.
    void Start() override;
    // The slide; a window whose closing slide has ended is destroyed.
    void Update(double deltaSeconds) override;
    void OnDestroy() override { lifetime_.End(); }

    // Finds the optional elements and binds the renaming buttons; runs once (at creation, or
    // earlier when an opener needs the fields).
    void BindWidgets();
    // Fills the base's optional fields from the building record; derived windows fill the rest.
    virtual void FillUserInterface();
    // Shrinks the window to its content + 65 (when adaptWindowSize is set).
    void AdaptWindowSize();
    // Starts the closing slide; windows with their own closing rule (build mode) add to it.
    virtual void CloseWindow();
    bool IsClosing() const;
    // The building record for plotId (fails with "BuildingPropertiesNotFoundException: ...").
    BuildingWindowFacts GetBuildingProperties() const;
    void EditName();
    // Takes the typed name; false (and the input marked invalid) when the name is refused.
    bool ConfirmNameEdit();
    void AdaptAutoSizeElements();
    // The default frame's anchors and pivot with a margin of 10 to the container on all sides.
    void ResetToDefaultFrame();
    const WindowFrame& DefaultFrame() const { return defaultFrame_; }
    // The window area changed (interface scale, screen size, a banner): the default frame and
    // the fit to the content again, and a slide in progress goes on towards the new place.
    void RefitToArea();

    // Upgrade and demolition (ui/building_window_purchases.cpp). Every purchase asks first;
    // a confirmation tapped again while its window goes is ignored, so nothing is paid twice.
    // The upgrade confirmation naming the price, or the no-space message when the next level
    // does not fit the plot.
    void Upgrade();
    // Pays and upgrades at once, closes everything and opens the building's window again once
    // the closing ones are gone; short of money, the no-money message and nothing else.
    void UpgradeConfirmed();
    void DemolishBuilding();
    // Removes the building (no refund) and closes everything.
    void DemolitionConfirmed();
    // The upgrade and demolition dialogs, then the window; the no-space dialog stays.
    void CloseAllWindows();
    void CloseUpgradeConfirmationDialog();
    void CloseDemolitionConfirmationDialog();
    void CloseNoSpaceForUpgradeDialog();

    BehaviorHandle<BuildingWindowBehavior> Handle() { return {this, lifetime_.Token()}; }

    bool adaptWindowSize = true;
    InputField* changeName = nullptr;
    Button* buttonEditName = nullptr;
    Button* buttonConfirmNameEdit = nullptr;
    Text* textName = nullptr;
    Text* textBuildingType = nullptr;
    Text* textFinancialBalance = nullptr;
    Button* buttonUpgrade = nullptr;
    Button* buttonDemolish = nullptr;
    std::vector<Text*> autoSizeElements;
    std::string plotId;
    Vec2 targetPos;
    Vec2 originalPos;
    float animationTimePassed = 0.0f;
    DialogHandle upgradeConfirmationDialog;
    DialogHandle demolitionConfirmationDialog;
    DialogHandle noSpaceForUpgradeDialog;

protected:
    // Runs at the end of the window's first frame, after every update of that frame.
    virtual void OnFirstFrame() {}
    // A confirmed demolition, just before the building goes (a company home ends its company).
    virtual void BeforeDemolition() {}
    const WindowEnvironment& Environment() const { return environment_; }
    bool AnimationsDisabled() const;

    NameEditWidgets NameWidgets() const { return {textName, buttonEditName, changeName, buttonConfirmNameEdit}; }

private:
    Routine FirstFrameHook();
    // A dialog button's action: runs the operation while this window is there; once it is
    // gone, the dialog it left behind only closes.
    std::function<void()> WindowAction(void (BuildingWindowBehavior::*operation)(),
                                       std::shared_ptr<DialogHandle> dialog);
    static bool Showing(const DialogHandle& dialog);
    static void Close(const DialogHandle& dialog);

    WindowEnvironment environment_;
    WindowFrame defaultFrame_;
    bool bound_ = false;
    bool purchaseDone_ = false;
    bool closeBeforeStart_ = false;
    Lifetime lifetime_;
};

}  // namespace bm::ui
