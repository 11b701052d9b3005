#pragma once

#include "saving/record_fields.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

namespace bm {

class AssetStore;
struct BuildingProperties;
class CityScene;
class Random;

// The city's chief executive: saved inside the city record. While one is hired the building
// ticks hand it their routine decisions (through CeoStatic, which also checks that no window
// is open).
struct Ceo {
    std::string name;
    std::int32_t competence = 0;
    std::int64_t salary = 0;     // money per hour
    std::int32_t ceoNumber = 0;  // 1 to 21, picks the face

    static constexpr auto Fields() {
        return std::make_tuple(Field("name", &Ceo::name), Field("competence", &Ceo::competence),
                               Field("salary", &Ceo::salary), Field("ceoNumber", &Ceo::ceoNumber));
    }

    Ceo() = default;
    Ceo(std::string ceoName, std::int32_t number, std::int32_t ceoCompetence, std::int64_t ceoSalary);
    // Draws the salary (CalculateSalary) from the given source.
    Ceo(std::string ceoName, std::int32_t number, std::int32_t ceoCompetence, Random& random);

    // competence² × 1000 times a factor drawn from 0.7 to 1.3, to the nearest 1000 (halves to
    // the even multiple).
    std::int64_t CalculateSalary(Random& random) const;
    // 3^competence: the most employees one decision may add or remove.
    std::int64_t MaxEmployeesChanged() const;

    // "Images/CeoFaces/ceo" + ceoNumber.
    std::string GetImagePath() const;
    // The face picture's file, none when the assets lack it.
    std::optional<std::filesystem::path> GetSprite(const AssetStore& assets) const;

    // The decisions; callers go through CeoStatic, which takes none while a window is open.
    void UpgradeRealEstate(CityScene& scene, BuildingProperties& buildingProperties) const;
    void HireEmployees(CityScene& scene, BuildingProperties& buildingProperties, std::int64_t deficit) const;
    void FireEmployees(BuildingProperties& buildingProperties, std::int64_t redundant) const;
    void UpgradeWarehouse(CityScene& scene, BuildingProperties& buildingProperties) const;
    void ScheduleFlightIfEmpty(CityScene& scene, BuildingProperties& buildingProperties) const;

private:
    // The request clamped to 0 … MaxEmployeesChanged() in single precision, truncated.
    std::int64_t ClampedChange(std::int64_t requested) const;
};

}  // namespace bm
