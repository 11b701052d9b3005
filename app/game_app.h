#pragma once

#include "cli/cli.h"

namespace bm::app {

// Opens the window and plays the game until the player quits; returns the exit code.
int RunGame(const cli::PlayOptions& options);

}  // namespace bm::app
