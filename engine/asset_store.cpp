/*
 * Finds the folder the game's assets live in and reads text assets from it by a path without
 * extension. Each lookup lists the asset's folder afresh and matches by stem, so file contents are
 * not cached. In-memory overrides are asked first by ReadText and merged into the listing by
 * LoadFolder, while Resolve sees files only. Non-empty paths are checked before they are joined to
 * the root. An absent or unreadable asset comes back as an empty optional or is left out of the
 * list, and the caller decides whether that is an error.
 */
#include "engine/asset_store.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef BRIGHTMILL_SOURCE_ASSETS
#define BRIGHTMILL_SOURCE_ASSETS "assets"
#endif

namespace bm {

namespace fs = std::filesystem;

namespace {
// Asset paths come from catalogues and saves: they may only name something below the root.
bool IsSafeAssetPath(std::string_view assetPath) {
    if (assetPath.empty() || assetPath.front() == '/' || assetPath.find('\\') != std::string_view::npos ||
        assetPath.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound is <= so that the part after a trailing slash is looked at too: "a/" has size 2,
    // the second round starts at 2, finds an empty part and rejects the path. After the last part
    // start is size + 1, which ends the loop.
    while (start <= assetPath.size()) {
        const std::size_t end = std::min(assetPath.find('/', start), assetPath.size());
        const std::string_view part = assetPath.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool IsListedFile(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_regular_file(error) && !entry.path().filename().string().starts_with('.');
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    // Text assets saved by some editors start with a UTF-8 byte-order mark; parsers must not see it.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

// Files of a folder that pass IsListedFile, by file name byte by byte.
std::vector<fs::path> ListFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // A folder that is absent or cannot be opened counts as empty.
    if (error) return files;
    for (const auto& entry : it) {
        if (IsListedFile(entry)) files.push_back(entry.path());
    }
    // The directory iterator promises no order, and both Resolve's choice among matches and
    // LoadFolder's result depend on one.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

// Neither this nor NameOf copies: the views point into the caller's string. "Scenes/Sub/City"
// splits into "Scenes/Sub" and "City"; a path without a slash lies in the root and has an empty
// folder.
std::string_view FolderOf(std::string_view assetPath) {
    const auto slash = assetPath.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : assetPath.substr(0, slash);
}

std::string_view NameOf(std::string_view assetPath) {
    const auto slash = assetPath.rfind('/');
    return slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1);
}

std::string TrimSlashes(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    return std::string(folder);
}
}  // namespace

AssetStore::AssetStore(fs::path root) : root_(std::move(root)) {}

AssetStore::RootSearch AssetStore::FindRoot() {
    RootSearch search;
    std::error_code error;
    // A folder the player named is the only one tried: falling back to another would hide a typo.
    if (const char* fromEnvironment = std::getenv("BRIGHTMILL_ASSETS"); fromEnvironment && *fromEnvironment) {
        search.tried.emplace_back(fromEnvironment);
        if (fs::is_directory(search.tried.back(), error)) search.root = search.tried.back();
        return search;
    }
    const auto consider = [&](const fs::path& folder) {
        if (search.root) return;
        search.tried.push_back(folder);
        if (fs::is_directory(folder, error)) search.root = folder;
    };
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    // With the executable at /opt/game/bin/run this is /opt/game/share/brightmill: parent_path
    // drops the file name and lexically_normal folds "bin/.." away without touching the disk.
    if (!error) consider((exe.parent_path() / ".." / "share" / "brightmill").lexically_normal());
    consider(fs::path(BRIGHTMILL_SOURCE_ASSETS));
    return search;
}

fs::path AssetStore::DefaultRoot() {
    return FindRoot().root.value_or(fs::path(BRIGHTMILL_SOURCE_ASSETS));
}

std::vector<std::string> AssetStore::MissingEssentials(const fs::path& root) {
    // The translation table, the catalogues, the city layouts and the shipped configuration:
    // without any one of them the city cannot be loaded.
    static constexpr std::string_view kEssentials[] = {
        "Translation.txt",         "ProductList.txt",         "config/brightmill.toml",
        "BuildingPrefabProperties", "Scenes/CityView_current.jsonl", "Models",
    };
    std::vector<std::string> missing;
    std::error_code error;
    for (const std::string_view essential : kEssentials) {
        // An entry that cannot be examined counts as missing too, since exists returns false on
        // error.
        if (!fs::exists(root / fs::path(std::string(essential)), error)) missing.emplace_back(essential);
    }
    return missing;
}

std::optional<fs::path> AssetStore::Resolve(std::string_view assetPath) const {
    if (!IsSafeAssetPath(assetPath)) return std::nullopt;
    const std::string_view folder = FolderOf(assetPath);
    const std::string_view name = NameOf(assetPath);
    for (const auto& file : ListFiles(root_ / fs::path(std::string(folder)))) {
        // The name may be given with or without its extension. When several files share a stem,
        // the first in file-name order wins: "City" finds City.json before City.txt.
        if (file.stem().string() == name || file.filename().string() == name) return file;
    }
    return std::nullopt;
}

std::optional<std::string> AssetStore::ReadText(std::string_view assetPath) const {
    // Overrides are matched by the exact string, so one set under "Translation" is not found as
    // "Translation.txt".
    if (auto it = overrides_.find(assetPath); it != overrides_.end()) return it->second;
    const auto file = Resolve(assetPath);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::vector<TextAsset> AssetStore::LoadFolder(std::string_view folder) const {
    const std::string base = TrimSlashes(folder);
    // An empty base means the root itself and passes, though IsSafeAssetPath would reject it.
    if (!base.empty() && !IsSafeAssetPath(base)) return {};
    const auto prefixed = [&](std::string_view name) {
        return base.empty() ? std::string(name) : base + "/" + std::string(name);
    };

    // Sort key is the file name; an override with no file behind it sorts by its bare name.
    std::vector<std::pair<std::string, TextAsset>> listed;
    std::vector<std::string> shadowed;
    for (const auto& file : ListFiles(root_ / fs::path(base))) {
        TextAsset asset{file.stem().string(), prefixed(file.stem().string()), {}};
        if (auto it = overrides_.find(asset.path); it != overrides_.end()) {
            // Two files may share a stem, such as A.json and A.txt, and so the same asset path;
            // the override stands in once, at the first file's place.
            if (std::find(shadowed.begin(), shadowed.end(), asset.path) != shadowed.end()) continue;
            shadowed.push_back(asset.path);
            asset.text = it->second;
        } else {
            auto text = ReadFile(file);
            if (!text) continue;
            asset.text = std::move(*text);
        }
        listed.emplace_back(file.filename().string(), std::move(asset));
    }
    for (const auto& [path, text] : overrides_) {
        // What remains are overrides directly in this folder that no file stood for; one in a
        // subfolder has a different FolderOf and stays out.
        if (FolderOf(path) != base || std::find(shadowed.begin(), shadowed.end(), path) != shadowed.end()) continue;
        listed.emplace_back(std::string(NameOf(path)), TextAsset{std::string(NameOf(path)), path, text});
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<TextAsset> result;
    result.reserve(listed.size());
    for (auto& entry : listed) result.push_back(std::move(entry.second));
    return result;
}

void AssetStore::SetOverride(std::string assetPath, std::string text) {
    overrides_.insert_or_assign(std::move(assetPath), std::move(text));
}

}  // namespace bm
