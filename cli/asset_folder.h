#pragma once

#include <optional>

namespace bm::cli {

// Exit code of every command when the game's assets cannot be found or are incomplete.
inline constexpr int kExitAssetsMissing = 8;

// Settles the asset folder before anything reads an asset. "--assets DIR" (or "--assets=DIR")
// anywhere on the command line is handed to every part of the program as $BRIGHTMILL_ASSETS,
// the variable players can also set themselves. When no folder is found, or the one found lacks
// a file a launch needs, the reason is printed on stderr and kExitAssetsMissing returned.
// Asking only for --help or --version needs no assets.
std::optional<int> PrepareAssetFolder(int argc, char** argv);

}  // namespace bm::cli
