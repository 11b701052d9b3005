#pragma once

#include "engine/behavior.h"
#include "platform/save_store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class AssetStore;
class Scene;

inline constexpr std::string_view kMansionImprovementImageFolder = "Images/MansionImprovements/";
inline constexpr std::string_view kMansionImprovementTextPrefix = "manimprv:";
inline constexpr std::string_view kMansionImprovementDatabaseName = "MansionImprovementDatabase";
inline constexpr std::string_view kMansionImprovementDatabaseAsset = "Scenes/MansionImprovementDatabase";

// One improvement of the mayor's mansion: bought once with money and owned for good. Its
// ownership lives in the save store under "mansionImprovement" + id (highest value wins, so
// once true it stays true) and is written the moment it is set.
class MansionImprovement {
public:
    MansionImprovement() = default;
    MansionImprovement(std::string itemId, std::string picture, std::int64_t itemPrice)
        : id(std::move(itemId)), imagePath(std::move(picture)), price(itemPrice) {}

    // Binds the stored ownership.
    void Load(SaveStore& store);
    // False until bound.
    bool GetOwn() const { return own_.Get(); }
    void SetOwn(bool owned) { own_.Set(owned); }
    bool Bound() const { return own_.Bound(); }
    // The picture's asset path under "Images/MansionImprovements/".
    std::string GetImage() const { return std::string(kMansionImprovementImageFolder) + imagePath; }
    // The translation of "manimprv:" + id.
    std::string GetTranslatedName(Scene& scene) const;
    std::string NameKey() const { return std::string(kMansionImprovementTextPrefix) + id; }
    // Ownership is written when it is set; there is nothing else to save.
    void Save() const {}

    std::string id;
    std::string imagePath;
    std::int64_t price = 0;

private:
    SaveValue<bool> own_;
};

// Lines "ID PICTURE PRICE" in display order; "#" starts a comment. GameError naming the file
// and line for a line with a missing field, a price that is not a whole number above 0, or an
// id given twice.
std::vector<MansionImprovement> ParseMansionImprovements(std::string_view text, std::string_view fileName);

// The catalogue of improvements, attached to the node "MansionImprovementDatabase" under the
// city view hub. Its entries come from the scene data (an empty catalogue when the scene has
// none).
class MansionImprovementDatabase final : public Behavior {
public:
    explicit MansionImprovementDatabase(std::vector<MansionImprovement> items) : items_(std::move(items)) {}
    static std::vector<MansionImprovement> LoadFromAssets(const AssetStore& assets);
    const std::vector<MansionImprovement>& Items() const { return items_; }

private:
    std::vector<MansionImprovement> items_;
};

}  // namespace bm
