#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bm {

// One playing voice: a music or environment sound with its own volume. The desktop program
// backs it with the mixer; without a sound device (or in tests) a silent source keeps the same
// state so the game behaves identically.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    // The clip by file path; an unknown or unreadable file leaves the source silent.
    virtual void SetClip(const std::string& path) = 0;
    virtual const std::string& Clip() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // A disabled source is stopped and does not play until enabled again.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual bool IsPlaying() const = 0;
    // 0 to 1.
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() const = 0;
};

// Where audio sources come from.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The one music voice of the program.
    virtual AudioSource& Music() = 0;
    virtual bool HasSound() const = 0;
    // A voice of the city's environment (an airplane's engine, ...) that loops the clip file
    // while it plays; silent without a device or for a file it cannot read.
    virtual std::unique_ptr<AudioSource> CreateEnvironmentVoice(const std::string& clipPath);
};

// Short sounds over the music (a tap on the clicker), by asset path. The program registers one
// in the city scene's services; without one, effects are silent.
class SoundEffects {
public:
    virtual ~SoundEffects() = default;
    virtual void Play(const std::string& assetPath) = 0;
};

// A source that keeps state but makes no sound. A playing clip ends only when told to
// (FinishClip), so tests decide when a song is over.
class SilentAudioSource final : public AudioSource {
public:
    void SetClip(const std::string& path) override {
        clip_ = path;
        playing_ = false;
    }
    const std::string& Clip() const override { return clip_; }
    void Play() override { playing_ = enabled_ && !clip_.empty(); }
    void Stop() override { playing_ = false; }
    void SetEnabled(bool enabled) override {
        enabled_ = enabled;
        if (!enabled) playing_ = false;
    }
    bool Enabled() const override { return enabled_; }
    bool IsPlaying() const override { return playing_; }
    void SetVolume(float volume) override { volume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }
    float Volume() const override { return volume_; }
    void FinishClip() { playing_ = false; }

private:
    std::string clip_;
    bool enabled_ = true;
    bool playing_ = false;
    float volume_ = 1.0f;
};

inline std::unique_ptr<AudioSource> AudioDevice::CreateEnvironmentVoice(const std::string& clipPath) {
    auto voice = std::make_unique<SilentAudioSource>();
    voice->SetClip(clipPath);
    return voice;
}

class SilentAudioDevice final : public AudioDevice {
public:
    AudioSource& Music() override { return music_; }
    bool HasSound() const override { return false; }

private:
    SilentAudioSource music_;
};

}  // namespace bm
