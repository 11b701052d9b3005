// The persistence owner's airplane records.
#include "engine/game_error.h"
#include "saving/save_load_manager.h"

namespace bm {

// Finds, appends and filters the airplane records, which sit in one plain vector searched front to
// back, so with duplicate ids the first record answers. The references and pointers handed out
// point into that vector; an append may reallocate it and end them.
AirplaneProperties& SaveLoadManager::GetAirplaneProperties(std::int32_t id) {
    for (AirplaneProperties& airplane : airplaneProperties) {
        if (airplane.id == id) return airplane;
    }
    throw GameError("AirplanePropertiesNotFoundException: Could not find AirplaneProperties with id " +
                    std::to_string(id) + "!");
}

bool SaveLoadManager::AirplanePropertiesDoesExist(std::int32_t id) const {
    for (const AirplaneProperties& airplane : airplaneProperties) {
        if (airplane.id == id) return true;
    }
    return false;
}

// The id is not compared with those already in the list.
AirplaneProperties& SaveLoadManager::AddAirplaneProperties(AirplaneProperties newAirplaneProperties) {
    return airplaneProperties.emplace_back(std::move(newAirplaneProperties));
}

std::vector<AirplaneProperties*> SaveLoadManager::GetFreeAirplanes() {
    std::vector<AirplaneProperties*> free;
    for (AirplaneProperties& airplane : airplaneProperties) {
        if (!airplane.GetIsFlying()) free.push_back(&airplane);
    }
    return free;
}

}  // namespace bm
