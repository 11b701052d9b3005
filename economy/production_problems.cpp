/*
 * Builds translated problems and puts them on a building's record or takes them off again. Raising
 * ends in SetCurrentProblem, and only when the record would change. ProblemRaiser sits in front
 * with a memory of its last problem, so a repeated tick stops before any text is translated.
 */
#include "economy/production_problems.h"

#include "cityview/city_scene.h"
#include "economy/building_behavior.h"
#include "economy/building_properties.h"
#include "localization/translation_manager.h"
#include "ui/text_placeholders.h"

namespace bm {

Problem MakeProblem(const CityScene& scene, ProblemType type, std::optional<std::string_view> placeholder) {
    const ProblemKeys keys = KeysOf(type);
    std::string message = scene.Translate(keys.messageKey);
    if (placeholder) ui::FillPlaceholderInPlace(message, *placeholder, 0);
    return Problem{std::string(keys.id), type, scene.Translate(keys.titleKey), std::move(message)};
}

void RaiseProblem(BuildingBehavior& building, BuildingProperties& record, Problem problem) {
    // The same problem again changes nothing, not even the marker.
    if (record.currentProblem == problem) return;
    building.SetCurrentProblem(record, std::move(problem));
}

void ClearProblem(BuildingBehavior& building, BuildingProperties& record, ProblemType type) {
    // Only the id is compared, so a problem raised with another placeholder is cleared as well,
    // while one of another kind stays.
    if (record.currentProblem && record.currentProblem->problemId == KeysOf(type).id) {
        building.SetCurrentProblem(record, std::nullopt);
    }
}

void ProblemRaiser::Raise(CityScene& scene, BuildingBehavior& building, BuildingProperties& record, ProblemType type,
                          std::optional<std::string_view> placeholder) {
    const TranslationManager* translations = scene.GetServices().Find<TranslationManager>();
    const void* language = translations != nullptr ? translations->LanguageDatabase() : nullptr;
    const bool samePlaceholder =
        placeholder.has_value() == lastPlaceholder_.has_value() && (!placeholder || *placeholder == *lastPlaceholder_);
    // The record must still hold the remembered problem: once it was cleared or replaced, the same
    // call has to raise it again.
    if (last_ && last_->problemType == type && samePlaceholder && language == lastLanguage_ &&
        record.currentProblem == last_) {
        return;
    }
    last_ = MakeProblem(scene, type, placeholder);
    lastLanguage_ = language;
    // Kept as a string of its own, because the caller's view need not outlive this call.
    lastPlaceholder_ = placeholder ? std::optional<std::string>(std::string(*placeholder)) : std::nullopt;
    RaiseProblem(building, record, *last_);
}

}  // namespace bm
