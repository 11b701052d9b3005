/*
 * Hands SDL one application id as the window class, through environment variables SDL looks up for
 * itself, and turns a picture file into the window's icon. The icon needs an existing window, so
 * it comes second.
 */
#include "app/window_identity.h"

#include <SDL.h>
#include <stb_image.h>

#ifndef BRIGHTMILL_APP_ID
#define BRIGHTMILL_APP_ID "org.brightmill.Brightmill"
#endif

namespace bm::app {

const char* ApplicationId() { return BRIGHTMILL_APP_ID; }

void DeclareWindowClass() {
    // A class the player set in the environment wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", BRIGHTMILL_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", BRIGHTMILL_APP_ID, 0);
}

void SetWindowIcon(SDL_Window* window, const std::filesystem::path& picture) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) return;
    // The surface borrows the pixels instead of copying them, so they are freed only after it.
    // Four channels were requested, hence rows of width * 4 bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}

}  // namespace bm::app
