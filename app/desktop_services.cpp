/*
 * Adapts SDL's clipboard and the SDL, Dear ImGui and OpenGL version strings to the platform
 * interfaces; the versions are read once, at construction.
 */
#include "app/desktop_services.h"

#include "app/gl.h"

#include <SDL.h>
#include <imgui.h>

namespace bm::app {

void SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) SDL_Log("brightmill: could not set the clipboard: %s", SDL_GetError());
}

SdlRuntimeInfo::SdlRuntimeInfo() : imgui_(IMGUI_VERSION) {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    sdl_ = std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." + std::to_string(linked.patch);
    // glGetString returns null without a current context; openGl_ then stays empty.
    if (const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION))) openGl_ = version;
}

}  // namespace bm::app
