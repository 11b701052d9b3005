/*
 * Sets the clipboard text, turning SDL's zero for success into true.
 */
#include "app/sdl_clipboard.h"

#include <SDL.h>

namespace bm {

bool SdlClipboard::SetText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace bm
