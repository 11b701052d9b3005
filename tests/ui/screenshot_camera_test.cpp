/*
 * Runs the screenshot cameras in a launched city and checks which one is active and what the
 * developer keys do. StartRig supplies a camera table, puts the player's camera in the scene and
 * builds the manager around it, so index 0 is the player's camera and the table's cameras follow.
 * Press feeds one key through the shared input state for a single frame. The tests then read the
 * selection back from the manager and the visibility from the scene's nodes.
 */
#include "cityview/city_camera_behavior.h"
#include "cityview/screenshot_camera_manager.h"
#include "platform/input.h"
#include "ui/first_launch_fixture.h"
#include "ui/user_interface_manager.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

struct ScreenshotCameraTest : ::testing::Test, test::FirstLaunchWorld {
    void StartRig() {
        assets.SetOverride(std::string(kScreenshotCamerasAsset),
                           "# three cameras and a broken line\n"
                           "{\"name\":\"Wide\",\"position\":[0,5,0],\"euler\":[35,45,0],\"size\":150}\n"
                           "{\"name\":\"Broken\",\"position\":[0,5],\"euler\":[35,45,0],\"size\":10}\n"
                           "{\"name\":\"Above\",\"position\":[10,5,10],\"euler\":[90,0,0],\"size\":80}\n"
                           "{\"name\":\"Close\",\"position\":[-5,5,15],\"euler\":[35,45,0],\"size\":20}\n");
        StoreCity();
        CityScene& city = Create(Plots());
        city.GetServices().Register<DeviceInfo>(&device);
        city.GetServices().Register<InputState>(&input);
        city.Persistence().loadOnStart = true;
        Node& cameraNode = city.CreateNode("CityCamera");
        cameraNode.AddTag("MainCamera");
        mainCamera = &cameraNode.AddBehavior<CityViewCameraBehavior>();
        rig = &CreateScreenshotCameraManager(city, *mainCamera);
        Frame();
    }
    // The flag has to be set before the frame that reads it and cleared after it. Without EndFrame
    // the next frame would see the same key go down again, and a second H would undo the first.
    void Press(InputKey key) {
        input.keyWentDown[static_cast<int>(key)] = true;
        Frame();
        input.EndFrame();
    }

    InputState input;
    CityViewCameraBehavior* mainCamera = nullptr;
    ScreenshotCameraManager* rig = nullptr;
};

TEST_F(ScreenshotCameraTest, SelectsOneCameraAtATimeThePlayersFirst) {
    StartRig();
    ASSERT_EQ(rig->CameraCount(), 4u);
    EXPECT_TRUE(Logged("ScreenshotCameras.jsonl line 3"));
    EXPECT_EQ(rig->SelectedCamera(), 0);
    EXPECT_EQ(&rig->ActiveCamera(), &mainCamera->Camera());

    rig->SelectCamera(2);
    // Camera and listener are checked together over all indices, because a leftover enabled one
    // would not show in SelectedCamera.
    for (std::size_t i = 0; i < rig->CameraCount(); ++i) {
        EXPECT_EQ(rig->CameraEnabled(i), i == 2) << i;
        EXPECT_EQ(rig->AudioListenerEnabled(i), i == 2) << i;
    }
    EXPECT_EQ(rig->ActiveCamera().eulerDegrees, (Vec3{90.0f, 0.0f, 0.0f}));
    EXPECT_EQ(rig->ActiveCamera().orthographicSize, 80.0f);
    // No camera there: nothing changes.
    rig->SelectCamera(7);
    rig->SelectCamera(-1);
    EXPECT_EQ(rig->SelectedCamera(), 2);
}

TEST_F(ScreenshotCameraTest, NumberKeysAndHWorkForDevelopersOnly) {
    StartRig();
    // The keys may already be enabled where the test runs. Only if they are not can it show that a
    // digit is ignored and that the developer setting switches them on without a restart.
    if (!rig->KeysEnabled()) {
        Press(InputKey::Digit1);
        EXPECT_EQ(rig->SelectedCamera(), 0);
        settings.SetInt(std::string(ui::kDeveloperSetting), 1);
    }
    ASSERT_TRUE(rig->KeysEnabled());
    // The digit is the index itself, so 3 selects Close and 0 goes back to the player's camera.
    Press(InputKey::Digit3);
    EXPECT_EQ(rig->SelectedCamera(), 3);
    // Three child cameras: 7 selects nothing.
    Press(InputKey::Digit7);
    EXPECT_EQ(rig->SelectedCamera(), 3);
    Press(InputKey::Digit0);
    EXPECT_EQ(rig->SelectedCamera(), 0);

    // H hides every layer of the interface and the money counter, and shows them again.
    Node& canvas = Interface().Canvas();
    Node* counter = City().Find("MoneyCounter");
    ASSERT_NE(counter, nullptr);
    // With an empty list H would have no layers to hide, so this is made sure of first.
    ASSERT_FALSE(rig->canvas.empty());
    Press(InputKey::H);
    EXPECT_FALSE(counter->IsActiveSelf());
    for (const auto& layer : canvas.Children()) EXPECT_FALSE(layer->IsActiveSelf()) << layer->Name();
    Press(InputKey::H);
    EXPECT_TRUE(counter->IsActiveSelf());
    for (const auto& layer : canvas.Children()) EXPECT_TRUE(layer->IsActiveSelf()) << layer->Name();
}

}  // namespace
}  // namespace bm
