#pragma once

// The production-chain city with its interface, driven through the windows as a player would.

#include "cityview/city_view_manager.h"
#include "support/company_fixture.h"
#include "ui/building_window_behavior.h"
#include "ui/city_interface.h"
#include "ui/controls.h"
#include "ui/ui_driver.h"
#include "ui/widget.h"

#include <string>

namespace bm::test {

struct CompanyUiCity : ChainCity {
    explicit CompanyUiCity(int plots = 12) : ChainCity(plots) {
        world.assets.SetOverride("ProductList", "Name;Cost\nLamp;4;9\nChair;12\n");
        // The interface's first frame: canvas size and menu.
        Frame();
    }
    void Frame(double seconds = 0.125) { City().Frame(seconds); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    ui::UiDriver Driver() { return ui::UiDriver(City().Hub().Interface().Canvas()); }
    ui::WindowManager& Windows() { return City().Hub().Interface().Windows(); }
    // The open window with that object name (not closing), or null.
    Node* OpenWindow(std::string_view name) {
        for (Node* window : Driver().OpenWindows()) {
            if (window->Name() == name) return window;
        }
        return nullptr;
    }
    template <class T>
    T& Window(std::string_view name) {
        Node* node = OpenWindow(name);
        if (node == nullptr) throw std::runtime_error("no open window " + std::string(name));
        return *node->GetBehavior<T>();
    }
    std::string Read(std::string_view window, std::string_view widget) { return Driver().ReadText(window, widget); }
    bool Click(std::string_view window, std::string_view widget) {
        const bool used = Driver().Click(window, widget);
        Frame();
        return used;
    }
    void Type(std::string_view window, std::string_view widget, const std::string& text) {
        Driver().Type(window, widget, text);
    }
    bool Invalid(std::string_view window, std::string_view widget) {
        return static_cast<ui::InputField&>(Driver().Get(window, widget)).invalid;
    }
    // Closes every open window and lets them go.
    void CloseAll() {
        for (Node* window : Driver().OpenWindows()) {
            if (auto* base = window->GetBehavior<ui::BuildingWindowBehavior>()) base->CloseWindow();
        }
        Frames(4);
    }

    // Founds a company on the home building through the found-company window.
    CompanyProperties* FoundThroughWindow(BuildingProperties& home, const std::string& name) {
        Windows().OpenStartCompanyWindow(home.plotId, false, false);
        Frame();
        Type("StartCompanyWindow", "inputName", name);
        Click("StartCompanyWindow", "buttonStartCompany");
        Frames(3);
        return Persistence().companyProperties.Find(home.companyId);
    }
};

}  // namespace bm::test
