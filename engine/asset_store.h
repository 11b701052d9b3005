#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

struct TextAsset {
    std::string name;  // file name without extension
    std::string path;  // asset path without extension, e.g. "BuildingPrefabProperties/RealEstate_Suburbs"
    std::string text;
};

// The game's assets under one root folder (assets/ of the source tree or the installation).
// Asset paths use "/" and carry no extension: "Translation" is assets/Translation.txt (or any
// other extension). Folder listings are ordered by file name, byte by byte (so "B" before "a"
// and "Shop_10" before "Shop_2"); only regular files directly in the folder are listed, and
// hidden files (starting with ".") are skipped.
class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root);

    // Where the program looks for its assets, in order: the folder given on the command line
    // (handed on as $BRIGHTMILL_ASSETS, see cli/asset_folder.h), $BRIGHTMILL_ASSETS, the
    // installed share/brightmill beside the executable's bin/, then the source tree's assets/ of a
    // development build. The first folder that exists wins; a folder named by the variable is
    // the only one tried.
    struct RootSearch {
        std::optional<std::filesystem::path> root;
        std::vector<std::filesystem::path> tried;
    };
    static RootSearch FindRoot();
    // The found root, or the source tree's folder when none exists (callers then fail on the
    // first asset they read).
    static std::filesystem::path DefaultRoot();
    // The files a launch cannot do without that are missing below root, as relative paths.
    static std::vector<std::string> MissingEssentials(const std::filesystem::path& root);

    const std::filesystem::path& Root() const { return root_; }
    std::optional<std::string> ReadText(std::string_view assetPath) const;
    std::vector<TextAsset> LoadFolder(std::string_view folder) const;
    // The file behind an asset path (any extension), for pictures and music; none when absent.
    std::optional<std::filesystem::path> Resolve(std::string_view assetPath) const;

    // Test hook: an in-memory asset that shadows (or adds to) the files.
    void SetOverride(std::string assetPath, std::string text);

private:
    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> overrides_;
};

}  // namespace bm
