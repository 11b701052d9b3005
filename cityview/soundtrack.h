#pragma once

#include "engine/behavior.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bm {

class AudioSource;
class AssetStore;
class EnvironmentSounds;
class Random;

// The city's music: the clips of "Audio/Music" played one after another on the camera's
// audio source, starting at a random clip and fading in over about 1.5 seconds.
class Soundtrack {
public:
    Soundtrack(AudioSource& source, std::vector<std::string> clips) : source_(source), clips_(std::move(clips)) {}

    // Every music file of the folder "Audio/Music", ordered by file name.
    static std::vector<std::string> MusicClips(const AssetStore& assets);

    // Picks the start clip, plays it from volume 0 and exempts the source (listed by name)
    // from volume adaptation while it fades in.
    void Start(Random& random, EnvironmentSounds* sounds, const std::string& sourceName);
    // The fade: +0.2 × frame time ÷ 0.3 per frame until the volume reaches 1.
    void Update(double deltaSeconds);
    // The next clip, wrapping to the first; nothing with no clips.
    void NextSong();
    // playMusic: the setting, none while no settings exist.
    void CheckNextSong(std::optional<bool> playMusic);
    void SetMusicEnabled(bool enabled);

    bool Fading() const { return fading_; }
    int ClipIndex() const { return index_; }
    const std::vector<std::string>& Clips() const { return clips_; }

private:
    AudioSource& source_;
    std::vector<std::string> clips_;
    int index_ = 0;
    bool fading_ = false;
    EnvironmentSounds* sounds_ = nullptr;
    std::string sourceName_;
};

// Runs a Soundtrack in the scene: starts it with the scene and advances it every frame.
class SoundtrackBehavior final : public Behavior {
public:
    SoundtrackBehavior(AudioSource& source, std::vector<std::string> clips) : soundtrack_(source, std::move(clips)) {}

    void Start() override;
    void Update(double deltaSeconds) override;

    Soundtrack& Music() { return soundtrack_; }
    // The playMusic setting; none while no settings exist.
    std::function<std::optional<bool>()> playMusic;

private:
    Soundtrack soundtrack_;
};

}  // namespace bm
