/*
 * Covers two parts of start-up: restoring and saving the city camera, and the state of the loading
 * screen. The camera tests put text into the settings, launch a city that reads it, and use a loss
 * of focus to trigger a save. The loading tests step LoadingProgress frame by frame, where both
 * scene progress and a ready save store are needed before the city is released.
 */
#include "cityview/city_camera_behavior.h"
#include "platform/memory_save_store.h"
#include "saving/camera_properties.h"
#include "saving/loading_progress.h"
#include "saving/record_codec.h"
#include "saving/save_load_manager.h"

#include "support/launch_fixture.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

class CameraPersistenceTest : public ::testing::Test {
protected:
    // Everything the load depends on is set up before the first StartPending: the hooks, the
    // loadOnStart flag and the connected camera. Saved settings must also be in place before this
    // call. The returned reference belongs to the city in world and is valid only as long as that
    // city.
    CityViewCameraBehavior& LaunchWithCamera() {
        world.Create(test::PlotRow(1));
        world.City().GetServices().Register<PersistenceHooks>(&world.hooks);
        world.Persistence().loadOnStart = true;
        CityViewCameraBehavior& camera = world.City().CreateNode("CityCamera").AddBehavior<CityViewCameraBehavior>();
        world.Persistence().ConnectCamera(camera);
        world.City().StartPending();
        world.City().StartPending();
        return camera;
    }

    test::LaunchWorld world;
};

TEST_F(CameraPersistenceTest, WithoutASavedCameraTheCameraKeepsItsPlaceAndTheRecordFollowsIt) {
    CityViewCameraBehavior& camera = LaunchWithCamera();
    // With nothing stored, values go from the live camera to the record, the reverse of what
    // happens when a saved camera exists.
    EXPECT_EQ(world.Persistence().cameraProperties.position.ToVector3(), camera.Camera().position);
    EXPECT_FLOAT_EQ(world.Persistence().cameraProperties.orthographicSize, camera.Camera().orthographicSize);
    EXPECT_FALSE(world.Persistence().cameraProperties.topdownViewEnabled);
}

TEST_F(CameraPersistenceTest, TheSavedCameraIsAppliedAtStartAndWrittenBackOnSave) {
    CameraProperties saved;
    saved.topdownViewEnabled = true;
    saved.position = {100.0f, 5.0f, -40.0f};
    saved.orthographicSize = 123.0f;
    world.settings.SetString("CameraProperties", EncodeRecord(saved));
    CityViewCameraBehavior& camera = LaunchWithCamera();
    EXPECT_EQ(camera.Camera().position, (Vec3{100.0f, 5.0f, -40.0f}));
    EXPECT_FLOAT_EQ(camera.Camera().orthographicSize, 123.0f);
    EXPECT_TRUE(camera.TopdownViewEnabled());

    // Only the live camera is changed, not the record. The save on losing focus must therefore
    // collect its values from the camera; writing the loaded record again would bring back 100, 5,
    // -40.
    camera.Camera().position = {7.0f, 5.0f, 8.0f};
    camera.Camera().orthographicSize = 30.0f;
    camera.EnableTopdownView(false);
    world.LoseFocus();
    const auto stored = DecodeRecord<CameraProperties>(world.settings.GetString("CameraProperties", ""));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->position.ToVector3(), (Vec3{7.0f, 5.0f, 8.0f}));
    EXPECT_FLOAT_EQ(stored->orthographicSize, 30.0f);
    EXPECT_FALSE(stored->topdownViewEnabled);
}

TEST_F(CameraPersistenceTest, AGarbledSavedCameraLeavesTheCameraWhereItIs) {
    // The text is valid Base64 and valid JSON, but position is a number where an object is needed,
    // so it fails only when the fields are read. That costs the saved camera and a log entry, not
    // the whole load.
    world.settings.SetString("CameraProperties", StringExtensions::ToBase64("{\"position\":7}"));
    CityViewCameraBehavior& camera = LaunchWithCamera();
    EXPECT_EQ(world.Persistence().cameraProperties.position.ToVector3(), camera.Camera().position);
    EXPECT_TRUE(world.Logged("The saved camera cannot be read"));
    EXPECT_FALSE(world.Persistence().LoadFailed());
}

TEST_F(CameraPersistenceTest, AHeadlessSaveLeavesTheSavedCameraAlone) {
    world.settings.SetString("CameraProperties", "kept as it was");
    world.Launch(test::PlotRow(1));
    world.LoseFocus();
    // No camera is connected here, and the stored text is not even a readable record. Getting it
    // back unchanged shows that saving skipped the key.
    EXPECT_EQ(world.settings.GetString("CameraProperties", ""), "kept as it was");
}

TEST_F(CameraPersistenceTest, TheTransformStoreRoundTripsAndFallsBackPerKey) {
    world.Launch(test::PlotRow(1));
    CityCamera camera;
    camera.position = {1.0f, 2.0f, 3.0f};
    camera.eulerDegrees = {90.0f, 0.0f, 0.0f};
    camera.orthographicSize = 77.0f;
    world.Persistence().SaveCameraTransform(camera);
    EXPECT_EQ(world.settings.GetString("cameraPosition", ""), R"({"x":1,"y":2,"z":3})");
    // The transform is flushed by the save call itself, without waiting for a later save of the
    // city.
    EXPECT_GE(world.settings.FlushCount(), 1);

    CityCamera restored;
    world.Persistence().LoadCameraTransform(restored);
    EXPECT_EQ(restored.position, camera.position);
    EXPECT_EQ(restored.eulerDegrees, camera.eulerDegrees);
    EXPECT_FLOAT_EQ(restored.orthographicSize, 77.0f);

    // Only the rotation is emptied, while the position and size stay stored. The rotation alone
    // must then keep the value the camera already had.
    world.settings.SetString("cameraRotation", "");
    CityCamera untouched;
    const Vec3 before = untouched.eulerDegrees;
    world.Persistence().LoadCameraTransform(untouched);
    EXPECT_EQ(untouched.eulerDegrees, before);
}

TEST(LoadingProgressTest, TheFirstReadyFrameHidesTheBarAndTheNextReleasesTheCity) {
    LoadingProgress loading(4096);
    // The bar shows progress divided by 0.9, so 0.45 gives 0.5. The circle turns 200 degrees a
    // second, so half a second gives 100.
    loading.Frame(0.5, 0.45f);
    EXPECT_FLOAT_EQ(loading.ProgressBarValue(), 0.5f);
    EXPECT_FLOAT_EQ(loading.CircleRotationDegrees(), 100.0f);
    EXPECT_TRUE(loading.ProgressBarVisible());

    // Held at 0.9 without the store: the bar is full and the circle keeps turning.
    for (int i = 0; i < 100; ++i) loading.Frame(0.1, 0.9f);
    EXPECT_FLOAT_EQ(loading.ProgressBarValue(), 1.0f);
    EXPECT_TRUE(loading.ProgressBarVisible());
    EXPECT_TRUE(loading.CircleVisible());
    EXPECT_FALSE(loading.ActivationAllowed());

    loading.OnStoreReady();
    // The first frame with both conditions met only hides the bar and circle. Activation waits for
    // the next one, so the hidden state lasts a frame before the city takes over.
    loading.Frame(0.1, 0.9f);
    EXPECT_FALSE(loading.ProgressBarVisible());
    EXPECT_FALSE(loading.CircleVisible());
    EXPECT_FALSE(loading.ActivationAllowed());
    loading.Frame(0.1, 0.9f);
    EXPECT_TRUE(loading.ActivationAllowed());
    // One request after 103 frames: it must not be repeated on each frame.
    EXPECT_EQ(loading.TerrainSceneRequests(), 1);
}

TEST(LoadingProgressTest, TerrainOnlyAbove2500Megabytes) {
    const struct {
        std::int32_t memory;
        int requests;
    } cases[] = {{2048, 0}, {2500, 0}, {2501, 1}, {4096, 1}};
    // 2500 and 2501 pin the limit as strictly above 2500. Five frames are more than the two needed
    // for release, so a repeated request would show in the count.
    for (const auto& c : cases) {
        LoadingProgress loading(c.memory);
        loading.OnStoreReady();
        for (int i = 0; i < 5; ++i) loading.Frame(0.1, 0.9f);
        EXPECT_TRUE(loading.ActivationAllowed());
        EXPECT_EQ(loading.TerrainSceneRequests(), c.requests) << c.memory;
    }
}

TEST(LoadingProgressTest, BothStoreCallbacksReleaseTheLoadingScreen) {
    for (const bool signInFails : {false, true}) {
        MemorySaveStore store;
        // A failed sign-in must release the screen just like a successful one, or the player would
        // be left waiting at a full bar.
        store.SetSignInFails(signInFails);
        Log log;
        LogCapture capture(log);
        LoadingProgress loading(4096);
        loading.StartSaveStore(store, log);
        EXPECT_TRUE(loading.StoreReady()) << signInFails;
        EXPECT_TRUE(capture.Contains("Save store loaded"));
    }
}

}  // namespace
}  // namespace bm
