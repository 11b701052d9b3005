#pragma once

#include "economy/problem.h"

#include <optional>
#include <string>
#include <string_view>

namespace bm {

class BuildingBehavior;
struct BuildingProperties;
class CityScene;

// The production chain's problems ("1" out of stock, "2" full inventory, "3" too few
// employees). A new problem replaces the building's current one; clearing removes only a
// problem of the same kind, so a shop's "3" survives its products' "1" being cleared.

// The problem with its translated title and message, placeholder 0 of the message filled with
// `placeholder` when given.
Problem MakeProblem(const CityScene& scene, ProblemType type, std::optional<std::string_view> placeholder);
void RaiseProblem(BuildingBehavior& building, BuildingProperties& record, Problem problem);
void ClearProblem(BuildingBehavior& building, BuildingProperties& record, ProblemType type);

// Raises problems for one building and remembers the last one, so that raising the same
// problem tick after tick translates its texts only once (again when the language changes).
class ProblemRaiser {
public:
    void Raise(CityScene& scene, BuildingBehavior& building, BuildingProperties& record, ProblemType type,
               std::optional<std::string_view> placeholder);

private:
    std::optional<Problem> last_;
    std::optional<std::string> lastPlaceholder_;
    const void* lastLanguage_ = nullptr;
};

}  // namespace bm
