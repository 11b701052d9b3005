#pragma once

#include "engine/mesh_builder.h"
#include "engine/model.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace bm {

class AssetStore;

// The procedural models of assets/Models/, each read and meshed once. Paths are asset paths
// below "Models/" without extension ("Buildings/Suburbs_1_a"); the full asset path
// ("Models/Buildings/Suburbs_1_a") names the same model. Main thread only.
class ModelLibrary {
public:
    explicit ModelLibrary(const AssetStore& assets) : assets_(assets) {}

    // A model file exists for the path (it may still fail to parse).
    bool Has(std::string_view path) const;
    // Null when there is no such model; GameError when its file is malformed.
    const ModelDefinition* Find(std::string_view path) const;
    // GameError "ModelNotFoundException: Could not find model <path>!" when missing.
    const ModelDefinition& Get(std::string_view path) const;
    const Mesh& MeshOf(std::string_view path) const;

    ::bm::Bounds Bounds(std::string_view path) const { return Get(path).bounds; }
    Vec2 Footprint(std::string_view path) const { return Get(path).Footprint(); }
    // World-axis size of the model turned by `rotation` (how a plot measures a model).
    Vec3 SizeAt(std::string_view path, Quat rotation) const { return RotatedBounds(Get(path).bounds, rotation).Size(); }

    // Forgets every model read so far (after assets changed).
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        bool exists = false;
        std::unique_ptr<ModelDefinition> model;
        std::unique_ptr<Mesh> mesh;
    };
    static std::string Key(std::string_view path);
    Entry& Load(std::string_view path) const;

    const AssetStore& assets_;
    mutable std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace bm
