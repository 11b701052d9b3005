/*
 * Adds level and tenant texts to what the base building window shows. Each fill lets the base go
 * first, finds the two extra elements if they are not yet known, and writes the building's current
 * facts into them.
 */
#include "ui/real_estate_window_behavior.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

#include <exception>

namespace bm::ui {

void RealEstateWindowBehavior::FillUserInterface() {
    BuildingWindowBehavior::FillUserInterface();
    const Node& window = GetNode();
    if (textLevel == nullptr) {
        if (Node* node = window.FindDescendant("textLevel")) textLevel = node->GetBehavior<Text>();
    }
    if (textTenants == nullptr) {
        if (Node* node = window.FindDescendant("textTenants")) textTenants = node->GetBehavior<Text>();
    }
    try {
        // The facts are fetched before any text is set, so if this throws, the texts stay as the
        // base left them.
        const BuildingWindowFacts building = GetBuildingProperties();
        const TextSource& texts = Environment().Texts();
        if (textName != nullptr) textName->SetText(building.name);
        if (textLevel != nullptr) textLevel->SetText(texts.FormatNumber(building.level));
        if (textTenants != nullptr) {
            textTenants->SetText(texts.FormatNumber(building.tenants) + "/" + texts.FormatNumber(building.maxTenants));
        }
    } catch (const std::exception& error) {
        // Like the base: a window whose record is gone shows no building facts.
        if (!IsMissingBuildingRecord(error)) {
            GetScene().GetLog().Error(error);
        }
    }
    // Runs after the texts have their final content, and also when the facts could not be read.
    AdaptAutoSizeElements();
}

}  // namespace bm::ui
