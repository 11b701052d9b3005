#pragma once

#include <filesystem>

struct SDL_Window;

namespace bm::app {

// The application id the desktop entry, icon and metainfo are installed under; the desktop
// matches the window to them by its class.
const char* ApplicationId();

// Before SDL starts its video: the window class under X11 and Wayland is the application id.
void DeclareWindowClass();
// The window's icon in the task list, from the game's own icon picture (skipped when absent).
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& picture);

}  // namespace bm::app
