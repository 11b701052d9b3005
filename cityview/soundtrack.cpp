/*
 * Plays music clips in a loop on one audio source, fading in at the start. SoundtrackBehavior
 * drives a Soundtrack: Start picks a random clip at volume 0, and each Update advances the fade
 * before checking whether the next clip is due. During the fade the source's name is exempt in
 * EnvironmentSounds, and reaching full volume ends that exemption. With no clips, nothing is
 * started.
 */
#include "cityview/soundtrack.h"

#include "cityview/environment_sounds.h"
#include "engine/asset_store.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "platform/audio.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace bm {

// File system errors go into the error code, so a missing folder gives an empty list. Extensions
// match in lower case only.
std::vector<std::string> Soundtrack::MusicClips(const AssetStore& assets) {
    std::vector<std::string> clips;
    std::error_code error;
    const auto folder = assets.Root() / "Audio" / "Music";
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || !it->is_regular_file(error)) continue;
        const auto extension = it->path().extension().string();
        if (extension == ".ogg" || extension == ".wav" || extension == ".flac" || extension == ".mp3") {
            clips.push_back(it->path().string());
        }
    }
    // Directory iteration has no guaranteed order; sorting fixes the order NextSong follows.
    std::sort(clips.begin(), clips.end());
    return clips;
}

void Soundtrack::Start(Random& random, EnvironmentSounds* sounds, const std::string& sourceName) {
    sounds_ = sounds;
    sourceName_ = sourceName;
    if (clips_.empty()) return;
    index_ = random.Range(0, static_cast<std::int32_t>(clips_.size()));
    source_.SetClip(clips_[static_cast<std::size_t>(index_)]);
    source_.SetVolume(0.0f);
    source_.Play();
    fading_ = true;
    if (sounds_ != nullptr) sounds_->Exempt(sourceName_);
}

// The volume rises by about 0.667 per second: a frame of 0.03 s adds 0.02.
void Soundtrack::Update(double deltaSeconds) {
    if (!fading_) return;
    const float volume = source_.Volume() + static_cast<float>(0.2 * deltaSeconds / 0.3);
    source_.SetVolume(std::min(volume, 1.0f));
    if (volume >= 1.0f) {
        fading_ = false;
        if (sounds_ != nullptr) sounds_->EndExemption(sourceName_);
    }
}

void Soundtrack::NextSong() {
    if (clips_.empty()) return;
    // With three clips, index 2 is followed by 0; a single clip repeats.
    index_ = (index_ + 1) % static_cast<int>(clips_.size());
    source_.SetClip(clips_[static_cast<std::size_t>(index_)]);
    source_.Play();
}

void Soundtrack::SetMusicEnabled(bool enabled) { source_.SetEnabled(enabled); }

void Soundtrack::CheckNextSong(std::optional<bool> playMusic) {
    // With no setting, the source's enabled state is left alone.
    if (playMusic && source_.Enabled() != *playMusic) SetMusicEnabled(*playMusic);
    if (!source_.IsPlaying()) NextSong();
}

void SoundtrackBehavior::Start() {
    soundtrack_.Start(GetScene().CosmeticRandom(), GetScene().GetServices().Find<EnvironmentSounds>(), GetNode().Name());
}

void SoundtrackBehavior::Update(double deltaSeconds) {
    soundtrack_.Update(deltaSeconds);
    soundtrack_.CheckNextSong(playMusic ? playMusic() : std::nullopt);
}

}  // namespace bm
