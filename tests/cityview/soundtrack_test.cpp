/*
 * Runs the music player against a silent audio source, so volume, clip and playing state can be
 * read back without sound. The fixture tests call Start first, then step Update or CheckNextSong
 * by hand. Start picks the first clip through the random generator, so clip checks are relative to
 * that index. A separate test covers a player with no clips.
 */
#include "cityview/environment_sounds.h"
#include "cityview/soundtrack.h"
#include "engine/asset_store.h"
#include "engine/random.h"
#include "platform/audio.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

class SoundtrackTest : public ::testing::Test {
protected:
    SilentAudioSource source_;
    Random random_{5};
    EnvironmentSounds sounds_;
    Soundtrack soundtrack_{source_, {"a.ogg", "b.ogg", "c.ogg"}};
};

TEST_F(SoundtrackTest, FadesInOverAboutOneAndAHalfSecondsWhileExempt) {
    soundtrack_.Start(random_, &sounds_, "CityCamera");
    EXPECT_TRUE(source_.IsPlaying());
    EXPECT_FLOAT_EQ(source_.Volume(), 0.0f);
    EXPECT_TRUE(sounds_.IsExempt("CityCamera"));
    int frames = 0;
    // The cap of 1000 turns a fade that never ends into a wrong frame count instead of a hang.
    while (soundtrack_.Fading() && frames < 1000) {
        soundtrack_.Update(0.1);
        ++frames;
    }
    // Each step adds about 0.0667, so 15 steps reach full volume: 1.5 seconds at 0.1 per step.
    EXPECT_EQ(frames, 15);  // 0.2 × 0.1 ÷ 0.3 per frame
    EXPECT_FLOAT_EQ(source_.Volume(), 1.0f);
    EXPECT_FALSE(sounds_.IsExempt("CityCamera"));
}

TEST_F(SoundtrackTest, NextClipWhenTheSongEndsWrappingToTheFirst) {
    soundtrack_.Start(random_, nullptr, "CityCamera");
    const int first = soundtrack_.ClipIndex();
    soundtrack_.CheckNextSong(true);
    EXPECT_EQ(soundtrack_.ClipIndex(), first) << "a playing song is left alone";
    // Three rounds over three clips force a wrap wherever Start began: from index 1 they give 2, 0
    // and 1.
    for (int i = 1; i <= 3; ++i) {
        source_.FinishClip();
        soundtrack_.CheckNextSong(true);
        EXPECT_EQ(soundtrack_.ClipIndex(), (first + i) % 3);
        EXPECT_EQ(source_.Clip(), soundtrack_.Clips()[static_cast<std::size_t>((first + i) % 3)]);
        EXPECT_TRUE(source_.IsPlaying());
    }
}

TEST_F(SoundtrackTest, MusicOffKeepsTheSourceDisabledAndSelectsAClipEveryFrame) {
    soundtrack_.Start(random_, nullptr, "CityCamera");
    const int first = soundtrack_.ClipIndex();
    soundtrack_.CheckNextSong(false);
    EXPECT_FALSE(source_.Enabled());
    EXPECT_FALSE(source_.IsPlaying());
    // The index moves on at every call while music is off, although nothing has played.
    EXPECT_EQ(soundtrack_.ClipIndex(), (first + 1) % 3);
    soundtrack_.CheckNextSong(false);
    EXPECT_EQ(soundtrack_.ClipIndex(), (first + 2) % 3);
    soundtrack_.CheckNextSong(true);
    EXPECT_TRUE(source_.Enabled());
    EXPECT_TRUE(source_.IsPlaying()) << "switching music on starts a clip at once";
    // Without settings the source is left as it is.
    soundtrack_.CheckNextSong(std::nullopt);
    EXPECT_TRUE(source_.Enabled());
}

TEST(SoundtrackClips, NoClipsDoesNothingAndTheShippedFolderHasMusic) {
    SilentAudioSource source;
    Random random(1);
    Soundtrack empty(source, {});
    empty.Start(random, nullptr, "CityCamera");
    empty.CheckNextSong(true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_GE(Soundtrack::MusicClips(AssetStore(BRIGHTMILL_SOURCE_ASSETS)).size(), 3u);
}

}  // namespace
}  // namespace bm
