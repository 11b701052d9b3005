/*
 * Works out from the raw arguments whether assets are needed and where they are. The scan steers
 * the rest: an information option ends the work at once, a named folder is tested and put in the
 * environment, then the root is searched for and its files are checked last. An empty result lets
 * the program go on; a number is its exit code.
 */
#include "cli/asset_folder.h"

#include "engine/asset_store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace bm::cli {

namespace fs = std::filesystem;

namespace {
struct AssetArguments {
    std::optional<std::string> folder;  // --assets
    bool onlyInformation = false;       // --help or --version: nothing will be loaded
    bool tableCheck = false;            // l10n reports a missing or partial table itself
};

// Both spellings may be repeated and the last one wins; a closing --assets without a value leaves
// folder as it was.
AssetArguments ScanArguments(int argc, char** argv) {
    AssetArguments found;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        if (argument == "--help" || argument == "-h" || argument == "--version") found.onlyInformation = true;
        if (argument == "l10n") found.tableCheck = true;
        if (argument == "--assets" && i + 1 < argc) {
            // Stepping over the value keeps a folder named "l10n" from being read as the
            // subcommand.
            found.folder = argv[++i];
        } else if (argument.starts_with("--assets=")) {
            found.folder = std::string(argument.substr(9));
        }
    }
    return found;
}

std::string Joined(const std::vector<fs::path>& folders) {
    std::string text;
    for (const auto& folder : folders) text += "\n  " + folder.string();
    return text;
}
}  // namespace

std::optional<int> PrepareAssetFolder(int argc, char** argv) {
    const AssetArguments arguments = ScanArguments(argc, argv);
    if (arguments.onlyInformation) return std::nullopt;
    if (arguments.folder) {
        std::error_code error;
        // Passing an error_code makes the test answer false for a path that cannot be examined,
        // where the other overload would throw.
        if (arguments.folder->empty() || !fs::is_directory(*arguments.folder, error)) {
            std::fprintf(stderr, "brightmill: --assets %s is not a folder\n", arguments.folder->c_str());
            return kExitAssetsMissing;
        }
        // The 1 lets the option replace a value already in the environment; it is set before the
        // search so that FindRoot runs with it.
        setenv("BRIGHTMILL_ASSETS", arguments.folder->c_str(), 1);
    }
    const AssetStore::RootSearch search = AssetStore::FindRoot();
    if (!search.root) {
        std::fprintf(stderr, "brightmill: the game's assets were not found; looked in:%s\n"
                             "Reinstall the game, or point --assets or $BRIGHTMILL_ASSETS at its asset folder.\n",
                     Joined(search.tried).c_str());
        return kExitAssetsMissing;
    }
    // A table check still needs a root, but goes on when essential files in it are missing.
    if (arguments.tableCheck) return std::nullopt;
    if (const auto missing = AssetStore::MissingEssentials(*search.root); !missing.empty()) {
        std::string names;
        for (const auto& name : missing) names += "\n  " + name;
        std::fprintf(stderr, "brightmill: the asset folder %s lacks what the game needs:%s\n",
                     search.root->string().c_str(), names.c_str());
        return kExitAssetsMissing;
    }
    return std::nullopt;
}

}  // namespace bm::cli
