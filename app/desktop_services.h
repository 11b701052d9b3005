#pragma once

#include "platform/audio.h"
#include "platform/clipboard.h"

#include <map>
#include <string>

typedef struct Mix_Chunk Mix_Chunk;

namespace bm {
class AssetStore;
}

namespace bm::app {

// One-shot sounds on SDL2_mixer's channels, loaded once per clip. Without a sound device
// nothing plays.
class MixerSoundEffects final : public SoundEffects {
public:
    MixerSoundEffects(const AssetStore& assets, bool hasDevice) : assets_(assets), hasDevice_(hasDevice) {}
    ~MixerSoundEffects() override;
    MixerSoundEffects(const MixerSoundEffects&) = delete;
    MixerSoundEffects& operator=(const MixerSoundEffects&) = delete;

    void PlayOneShot(const std::string& assetPath) override;

private:
    const AssetStore& assets_;
    bool hasDevice_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

// The desktop's clipboard through SDL.
class SdlClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override;
};

}  // namespace bm::app
