/*
 * Plays music, looping environment voices and short effects through SDL2_mixer, and keeps the
 * sources' state going when no device opened. The device opens the mixer first, then creates the
 * music source and tells it whether there is sound. Environment voices borrow chunks from the
 * device's cache, so they must not outlive it; music and effects have caches of their own. A file
 * that fails is cached as null, which means one attempt and one log line.
 */
#include "app/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace bm::app {

MixerMusicSource::~MixerMusicSource() {
    // The mixer has a single music stream, which is halted before the cached files are freed.
    if (hasDevice_) Mix_HaltMusic();
    for (auto& [path, music] : cache_) {
        if (music != nullptr) Mix_FreeMusic(music);
    }
}

Mix_Music* MixerMusicSource::Load(const std::string& path) {
    if (!hasDevice_) return nullptr;
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) SDL_Log("brightmill: could not load music %s: %s", path.c_str(), Mix_GetError());
    cache_[path] = music;  // a failed file is not tried again
    return music;
}

void MixerMusicSource::SetClip(const std::string& path) {
    // Changing the clip stops playback and does not start the new one; that takes a call to Play.
    Stop();
    clip_ = path;
}

void MixerMusicSource::Play() {
    if (!enabled_ || clip_.empty()) return;
    if (!hasDevice_) {
        // Stands in for real playback: no end is detected, so it stays true until Stop.
        silentPlaying_ = true;
        return;
    }
    if (Mix_Music* music = Load(clip_)) {
        // Volume 0 to 1 maps to the mixer's 0 to 128, so 0.5 gives 64.
        Mix_VolumeMusic(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
        // Zero loops plays the piece once, after which IsPlaying turns false by itself.
        Mix_PlayMusic(music, 0);
    }
}

void MixerMusicSource::Stop() {
    silentPlaying_ = false;
    if (hasDevice_) Mix_HaltMusic();
}

void MixerMusicSource::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Enabling again does not resume the music; Play has to be called.
    if (!enabled) Stop();
}

bool MixerMusicSource::IsPlaying() const {
    if (!enabled_) return false;
    if (!hasDevice_) return silentPlaying_;
    return Mix_PlayingMusic() != 0;
}

void MixerMusicSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (hasDevice_) Mix_VolumeMusic(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void MixerEnvironmentSource::Play() {
    if (!enabled_ || clip_.empty()) return;
    // Set before a channel is sought, so a voice without a chunk or a free channel still counts as
    // playing.
    playing_ = true;
    // A voice that already has a channel keeps it, so a second Play neither restarts the loop nor
    // takes another channel.
    if (chunk_ == nullptr || channel_ >= 0) return;
    // The first -1 asks for any free channel, the last one loops without end. The result is -1
    // when no channel is free.
    channel_ = Mix_PlayChannel(-1, chunk_, -1);
    if (channel_ >= 0) Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void MixerEnvironmentSource::Stop() {
    playing_ = false;
    if (channel_ >= 0) Mix_HaltChannel(channel_);
    // Forgetting the channel keeps later volume changes off a sound that may be using it by then.
    channel_ = -1;
}

void MixerEnvironmentSource::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) Stop();
}

void MixerEnvironmentSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (channel_ >= 0) Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

std::unique_ptr<AudioSource> MixerAudioDevice::CreateEnvironmentVoice(const std::string& clipPath) {
    Mix_Chunk* chunk = nullptr;
    if (open_) {
        auto it = chunks_.find(clipPath);
        if (it == chunks_.end()) {
            chunk = Mix_LoadWAV(clipPath.c_str());
            if (chunk == nullptr) SDL_Log("brightmill: could not load sound %s: %s", clipPath.c_str(), Mix_GetError());
            it = chunks_.emplace(clipPath, chunk).first;
        }
        chunk = it->second;
    }
    // Voices of the same clip share one chunk; without a device the chunk is null.
    auto voice = std::make_unique<MixerEnvironmentSource>(chunk);
    voice->SetClip(clipPath);
    return voice;
}

MixerAudioDevice::MixerAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no audio: ") + SDL_GetError();
    } else {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            problem_ = std::string("no audio device: ") + Mix_GetError();
            // Undone here because the destructor cleans up only when open_ is set.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            open_ = true;
            // The music has its own voice; these are for the city's environment sounds.
            Mix_AllocateChannels(16);
        }
    }
    // Created even without sound, since Music() dereferences it.
    music_ = std::make_unique<MixerMusicSource>(open_);
}

MixerAudioDevice::~MixerAudioDevice() {
    // The music source calls the mixer while it is destroyed, so it goes before the mixer is
    // closed.
    music_.reset();
    if (open_) {
        // Channels have to stop reading the chunks before these are freed.
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks_) {
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

MixerSoundEffects::~MixerSoundEffects() {
    for (auto& [path, chunk] : cache_) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
}

void MixerSoundEffects::Play(const std::string& assetPath) {
    if (!hasDevice_ || folder_.empty()) return;
    // The key leaves out the folder, so sounds already loaded stay as they are if the folder
    // changes.
    auto found = cache_.find(assetPath);
    if (found == cache_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV((folder_ + "/" + assetPath).c_str());
        if (chunk == nullptr) SDL_Log("brightmill: could not load sound %s: %s", assetPath.c_str(), Mix_GetError());
        found = cache_.emplace(assetPath, chunk).first;
    }
    // Effects take any free channel; when there is none, the sound is dropped.
    if (found->second != nullptr) Mix_PlayChannel(-1, found->second, 0);
}

}  // namespace bm::app
