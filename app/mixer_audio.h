#pragma once

#include "platform/audio.h"

#include <map>
#include <memory>
#include <string>

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace bm::app {

// The music voice on SDL2_mixer. Without a sound device every call still keeps the source's
// state (clip, enabled, volume) and the game goes on in silence.
class MixerMusicSource final : public AudioSource {
public:
    explicit MixerMusicSource(bool hasDevice) : hasDevice_(hasDevice) {}
    ~MixerMusicSource() override;

    void SetClip(const std::string& path) override;
    const std::string& Clip() const override { return clip_; }
    void Play() override;
    void Stop() override;
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    bool IsPlaying() const override;
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }

private:
    Mix_Music* Load(const std::string& path);

    bool hasDevice_;
    std::string clip_;
    bool enabled_ = true;
    bool silentPlaying_ = false;
    float volume_ = 1.0f;
    std::map<std::string, Mix_Music*> cache_;
};

// An environment voice (an airplane's engine) on a mixer channel of its own while it plays,
// looping its clip. Without a device, or for a clip it cannot read, it keeps its state silently.
class MixerEnvironmentSource final : public AudioSource {
public:
    explicit MixerEnvironmentSource(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~MixerEnvironmentSource() override { Stop(); }

    void SetClip(const std::string& path) override { clip_ = path; }
    const std::string& Clip() const override { return clip_; }
    void Play() override;
    void Stop() override;
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    bool IsPlaying() const override { return playing_; }
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }

private:
    Mix_Chunk* chunk_;  // owned by the device
    std::string clip_;
    int channel_ = -1;
    bool enabled_ = true;
    bool playing_ = false;
    float volume_ = 1.0f;
};

class MixerAudioDevice final : public AudioDevice {
public:
    MixerAudioDevice();
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    AudioSource& Music() override { return *music_; }
    bool HasSound() const override { return open_; }
    std::unique_ptr<AudioSource> CreateEnvironmentVoice(const std::string& clipPath) override;
    const std::string& Problem() const { return problem_; }

private:
    bool open_ = false;
    std::string problem_;
    std::unique_ptr<MixerMusicSource> music_;
    // Environment clips by file, loaded once; a file that failed is kept as null.
    std::map<std::string, Mix_Chunk*> chunks_;
};

// Short sounds on the mixer's channels, by asset path below the asset folder (loaded once).
// Without a sound device nothing plays.
class MixerSoundEffects final : public SoundEffects {
public:
    explicit MixerSoundEffects(bool hasDevice) : hasDevice_(hasDevice) {}
    ~MixerSoundEffects() override;
    MixerSoundEffects(const MixerSoundEffects&) = delete;
    MixerSoundEffects& operator=(const MixerSoundEffects&) = delete;

    void SetAssetFolder(std::string folder) { folder_ = std::move(folder); }
    void Play(const std::string& assetPath) override;

private:
    bool hasDevice_;
    std::string folder_;
    std::map<std::string, Mix_Chunk*> cache_;
};

}  // namespace bm::app
