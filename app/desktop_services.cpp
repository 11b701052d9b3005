#include "app/desktop_services.h"

#include <SDL.h>

namespace bm::app {

void SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) SDL_Log("brightmill: could not set the clipboard: %s", SDL_GetError());
}

}  // namespace bm::app
