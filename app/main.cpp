/*
 * Prepares the asset folder, then runs the command line; the game starts only if neither gave an
 * exit code. A build without the window prints a notice and returns 1.
 */
#include "cli/asset_folder.h"
#include "cli/cli.h"

#include <cstdio>

#if BRIGHTMILL_WITH_WINDOW
#include "app/game_app.h"
#endif

int main(int argc, char** argv) {
    if (auto exitCode = bm::cli::PrepareAssetFolder(argc, argv)) return *exitCode;
    bm::cli::PlayOptions play;
    if (auto exitCode = bm::cli::Run(argc, argv, play)) return *exitCode;
#if BRIGHTMILL_WITH_WINDOW
    return bm::app::RunGame(play);
#else
    std::fprintf(stderr, "brightmill: this build has no desktop program; see brightmill --help\n");
    return 1;
#endif
}
