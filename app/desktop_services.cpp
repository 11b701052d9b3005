#include "app/desktop_services.h"

#include "engine/asset_store.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace bm::app {

MixerSoundEffects::~MixerSoundEffects() {
    for (auto& [path, chunk] : chunks_) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
}

void MixerSoundEffects::PlayOneShot(const std::string& assetPath) {
    if (!hasDevice_) return;
    auto found = chunks_.find(assetPath);
    if (found == chunks_.end()) {
        Mix_Chunk* chunk = nullptr;
        if (const auto file = assets_.Resolve(assetPath)) chunk = Mix_LoadWAV(file->string().c_str());
        if (chunk == nullptr) SDL_Log("brightmill: could not load the sound %s", assetPath.c_str());
        found = chunks_.emplace(assetPath, chunk).first;
    }
    if (found->second != nullptr) Mix_PlayChannel(-1, found->second, 0);
}

void SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) SDL_Log("brightmill: could not set the clipboard: %s", SDL_GetError());
}

}  // namespace bm::app
