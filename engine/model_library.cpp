/*
 * Reads models on first request and keeps them, with their meshes, in entries_. Load alone fills
 * the cache; Find, Get and MeshOf go through it, while Has only consults it. A missing file is
 * cached as an entry without a model, so Find keeps returning null for it until Clear.
 */
#include "engine/model_library.h"

#include "engine/asset_store.h"
#include "engine/game_error.h"

namespace bm {

namespace {
constexpr std::string_view kModelsFolder = "Models/";
}  // namespace

std::string ModelLibrary::Key(std::string_view path) {
    if (path.starts_with(kModelsFolder)) path.remove_prefix(kModelsFolder.size());
    return std::string(path);
}

ModelLibrary::Entry& ModelLibrary::Load(std::string_view path) const {
    std::string key = Key(path);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Entry entry;
    const std::string assetPath = std::string(kModelsFolder) + key;
    if (auto text = assets_.ReadText(assetPath)) {
        entry.exists = true;
        // A malformed file throws here and is not cached, so every caller hears about it.
        entry.model = std::make_unique<ModelDefinition>(ParseModel(assetPath, *text));
    }
    // Adding to a std::map does not move its other entries, so the returned reference stays valid
    // until the cache is cleared.
    return entries_.emplace(std::move(key), std::move(entry)).first->second;
}

bool ModelLibrary::Has(std::string_view path) const {
    const std::string key = Key(path);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second.exists;
    // Nothing is cached here: the text is read again on each call until Load has made an entry.
    return assets_.ReadText(std::string(kModelsFolder) + key).has_value();
}

const ModelDefinition* ModelLibrary::Find(std::string_view path) const {
    return Load(path).model.get();
}

const ModelDefinition& ModelLibrary::Get(std::string_view path) const {
    if (const ModelDefinition* model = Find(path)) return *model;
    throw GameError("ModelNotFoundException: Could not find model " + std::string(path) + "!");
}

const Mesh& ModelLibrary::MeshOf(std::string_view path) const {
    Entry& entry = Load(path);
    if (!entry.model) throw GameError("ModelNotFoundException: Could not find model " + std::string(path) + "!");
    // Built on first use, so asking only for bounds does not build a mesh.
    if (!entry.mesh) entry.mesh = std::make_unique<Mesh>(BuildMesh(*entry.model));
    return *entry.mesh;
}

}  // namespace bm
