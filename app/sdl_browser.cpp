/*
 * Passes web addresses to SDL and logs what happened; a refusal and a failed start both return
 * false.
 */
#include "app/sdl_browser.h"

#include "engine/log.h"

#include <SDL.h>

namespace bm {

bool SdlBrowser::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        if (log_ != nullptr) log_->Warning("Not opened in the browser (not a web address): " + PercentEncode(url));
        return false;
    }
    // Zero means the request was handed over, not that a page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        if (log_ != nullptr) log_->Warning("The browser could not be started for " + url + ": " + SDL_GetError());
        return false;
    }
    if (log_ != nullptr) log_->Info("Opened in the browser: " + url);
    return true;
}

}  // namespace bm
