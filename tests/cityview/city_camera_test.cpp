/*
 * Checks the city camera at two levels. The first tests call CityCamera and the volume functions
 * directly and compare the results with numbers worked out by hand. The others drive the behaviour
 * around the camera through whole scene frames: a test writes fingers, mouse or keys into the
 * shared InputState, Frame lets the scene read them and then ends that frame's input, and the test
 * reads the camera back. Gestures build up over several frames, so the order of input changes and
 * Frame calls matters.
 */
#include "cityview/city_camera.h"
#include "cityview/city_camera_behavior.h"
#include "cityview/environment_sounds.h"
#include "engine/asset_store.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/audio.h"
#include "platform/device_info.h"
#include "platform/input.h"
#include "ui/window_environment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bm {
namespace {

TEST(CityCameraZoom, FollowsTheSizePowerAndStopsAtTheRange) {
    struct Case {
        float size;
        float offset;
        float speed;
        float expected;
    };
    // The step is offset * speed / 300 * size^1.2, so a large view zooms faster than a small one.
    // From 11, an offset of -50 gives about 10.1 and stays just inside the range, while -500 would
    // give about 2.1 and stops at 10. From 490, an offset of 80 would give about 625 and stops at
    // 500.
    const Case cases[] = {
        {100.0f, 0.1f, kZoomSpeedMouse, 100.0f + 0.1f * 5.0f / 300.0f * std::pow(100.0f, 1.2f)},
        {100.0f, -0.1f, kZoomSpeedMouse, 100.0f - 0.1f * 5.0f / 300.0f * std::pow(100.0f, 1.2f)},
        {11.0f, -50.0f, kZoomSpeedTouch, 11.0f - 50.0f * 0.3f / 300.0f * std::pow(11.0f, 1.2f)},
        {11.0f, -500.0f, kZoomSpeedTouch, 10.0f},
        {490.0f, 80.0f, kZoomSpeedTouch, 500.0f},
        {60.0f, 0.0f, kZoomSpeedMouse, 60.0f},
    };
    for (const auto& c : cases) {
        CityCamera camera;
        camera.orthographicSize = c.size;
        camera.ZoomCamera(c.offset, c.speed);
        EXPECT_NEAR(camera.orthographicSize, c.expected, 1e-3f) << "size " << c.size << " offset " << c.offset;
    }
    // The same mouse step as a plain number, independent of the formula used in the table: 100^1.2
    // is about 251, times 0.1 * 5 / 300 gives 0.42.
    CityCamera camera;
    camera.orthographicSize = 100.0f;
    camera.ZoomCamera(0.1f, kZoomSpeedMouse);
    EXPECT_NEAR(camera.orthographicSize - 100.0f, 0.42f, 0.01f);
}

TEST(CityCameraZoom, ClippingFollowsTheSize) {
    struct Case {
        float size;
        float nearPlane;
        float farPlane;
    };
    // The far plane is 30 times the size. The near plane is -3 times the size but comes no closer
    // than -500: size 200 gives -600, while 166 would give -498 and so keeps -500.
    for (const Case c : {Case{10.0f, -500.0f, 300.0f}, Case{200.0f, -600.0f, 6000.0f}, Case{166.0f, -500.0f, 4980.0f}}) {
        CityCamera camera;
        camera.orthographicSize = c.size;
        camera.AdaptClipping();
        EXPECT_FLOAT_EQ(camera.nearClipPlane, c.nearPlane) << c.size;
        EXPECT_FLOAT_EQ(camera.farClipPlane, c.farPlane) << c.size;
    }
}

TEST(CityCameraMovement, KeyboardPanScalesByHeightClampsAndResetsHeight) {
    CityCamera camera;
    camera.position = {0.0f, 20.0f, 0.0f};
    camera.PanCameraKeyboard({1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(camera.position.x, 20.0f);  // scaled by the height before the pan
    EXPECT_FLOAT_EQ(camera.position.y, kKeyboardPanHeight);

    // A height of 5 makes the unit step 5 units long, so x would reach 1304 and z 1004, and both
    // stop at their bounds.
    camera.position = {1299.0f, 5.0f, 999.0f};
    camera.PanCameraKeyboard({1.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(camera.position.x, kBoundsXMax);
    EXPECT_FLOAT_EQ(camera.position.z, kBoundsZMax);
    // A direct translation follows the same rules as a key pan: it is clamped on both axes, and
    // the 30 units of height it asks for are dropped.
    camera.TranslateCamera({-10000.0f, 30.0f, -10000.0f});
    EXPECT_FLOAT_EQ(camera.position.x, kBoundsXMin);
    EXPECT_FLOAT_EQ(camera.position.z, kBoundsZMin);
    EXPECT_FLOAT_EQ(camera.position.y, kKeyboardPanHeight);
}

TEST(CityCameraMovement, PlotInFocusStaysFiniteInTheTopDownView) {
    CityCamera camera;
    camera.position = {0.0f, 5.0f, 0.0f};
    camera.SetPlotInFocus({100.0f, 0.0f, 50.0f});
    // The camera stands back from the plot by half a unit times the tangent of a view angle: x
    // becomes 99.5 and z about 49.65. Its height is left alone.
    EXPECT_NEAR(camera.position.x, 100.0f - 0.5f * std::tan(45.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(camera.position.z, 50.0f - 0.5f * std::tan(35.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_FLOAT_EQ(camera.position.y, 5.0f);

    // A tangent grows without limit towards 90 degrees, so looking straight down needs its own
    // case: no offset, with the camera right above the plot.
    camera.SetTopdownRotation(true);
    camera.SetPlotInFocus({100.0f, 0.0f, 50.0f});
    EXPECT_FLOAT_EQ(camera.position.x, 100.0f);
    EXPECT_FLOAT_EQ(camera.position.z, 50.0f);
}

TEST(CityCameraProjection, AxesMatchTheEngineRotationAndScreenPointsRoundTrip) {
    // Besides the two views the game switches between, a free angle with a negative yaw catches
    // sign errors that those two might hide.
    for (const Vec3 euler : {kAngledViewEuler, kTopdownViewEuler, Vec3{20.0f, -70.0f, 0.0f}}) {
        CityCamera camera;
        camera.eulerDegrees = euler;
        const Quat rotation = camera.Rotation();
        // Local z is forward, x is right and y is up. The camera's own axes must agree with the
        // engine's quaternion, or picking and panning would drift away from what is drawn.
        const Vec3 forward = rotation.Rotate({0.0f, 0.0f, 1.0f});
        const Vec3 right = rotation.Rotate({1.0f, 0.0f, 0.0f});
        const Vec3 up = rotation.Rotate({0.0f, 1.0f, 0.0f});
        EXPECT_NEAR(Distance(forward, camera.Forward()), 0.0f, 1e-4f);
        EXPECT_NEAR(Distance(right, camera.Right()), 0.0f, 1e-4f);
        EXPECT_NEAR(Distance(up, camera.Up()), 0.0f, 1e-4f);

        // A point away from the centre, so that a swapped axis or a wrong aspect ratio shows up.
        // The depth of 7 must not affect the way back to the screen.
        const Vec2 screen{1000.0f, 300.0f};
        const Vec3 world = camera.ScreenToWorldPoint(screen, {1280.0f, 720.0f}, 7.0f);
        const Vec2 back = camera.WorldToScreenPoint(world, {1280.0f, 720.0f});
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
    }
    CityCamera camera;
    // A window can have no size, and the conversion must survive that without throwing. The result
    // itself is not checked.
    EXPECT_NO_THROW(camera.ScreenToWorldPoint({0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f));
    const Vec3 centre = camera.ScreenToWorldPoint({640.0f, 360.0f}, {1280.0f, 720.0f}, 0.0f);
    EXPECT_NEAR(Distance(centre, camera.position), 0.0f, 1e-3f);
}

TEST(EnvironmentVolume, TargetsByDistanceAndStepsAtMostOneFifth) {
    EXPECT_FLOAT_EQ(EnvironmentTargetVolume(8.5f), 1.0f);
    EXPECT_NEAR(EnvironmentTargetVolume(25.0f), 0.2f, 1e-5f);
    EXPECT_LT(EnvironmentTargetVolume(9.0f), 1.0f);
    float volume = 1.0f;
    int frames = 0;
    // Full volume falls 0.8, 0.6, 0.4, 0.2, 0 and so needs five steps. The limit of ten ends the
    // loop if the volume never arrives at zero.
    while (volume > 0.0f && frames < 10) {
        volume = StepVolumeToward(volume, 0.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    // Only 0.05 is left to go, less than a full step, so the volume lands on the target and does
    // not overshoot it.
    EXPECT_FLOAT_EQ(StepVolumeToward(0.95f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(CityCamera::GetVehicleVolumeBasedOnZoom(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(CityCamera::GetVehicleVolumeBasedOnZoom(40.0f), 0.25f);
}

// A camera in a scene, fed one InputState per frame as the desktop program does.
class CameraBehaviorTest : public ::testing::Test {
protected:
    // The services are registered before the camera node is added, and the closing Frame lets the
    // behaviour start, so each test begins with a running, unlocked camera.
    CameraBehaviorTest() : assets_(BRIGHTMILL_SOURCE_ASSETS), scene_(SceneOptions{clock_, log_, assets_}) {
        input_.screenSize = {1280.0f, 720.0f};
        device_.touchSupported = true;
        scene_.GetServices().Register<InputState>(&input_);
        scene_.GetServices().Register<DeviceInfo>(&device_);
        scene_.GetServices().Register<ui::CameraLock>(&lock_);
        lock_.locked = true;  // the camera clears it when it starts
        camera_ = &scene_.CreateNode("CityCamera").AddBehavior<CityViewCameraBehavior>();
        Frame();
    }

    // Input is ended only after the scene has run, so a press set by a test is seen by exactly the
    // frame that follows it.
    void Frame(double dt = 1.0 / 60.0) {
        scene_.Frame(dt);
        input_.EndFrame();
    }
    // Replaces the whole list of fingers; an empty list means that all have been lifted.
    void Touches(std::initializer_list<TouchPoint> touches) { input_.touches = touches; }
    CityCamera& Camera() { return camera_->Camera(); }

    // The clock, log and assets must stay declared above the scene: members are built in this
    // order, and the scene's options are made from them.
    ManualClock clock_;
    Log log_;
    AssetStore assets_;
    Scene scene_;
    InputState input_;
    DeviceInfo device_;
    ui::CameraLock lock_;
    CityViewCameraBehavior* camera_ = nullptr;
};

TEST_F(CameraBehaviorTest, PinchZoomsFromTheSecondTwoFingerFrame) {
    Camera().orthographicSize = 100.0f;
    // The first frame with two fingers only gives the starting distance of 100 pixels, since there
    // is nothing yet to compare it with.
    Touches({{1, {500.0f, 300.0f}, TouchPhase::Began}, {2, {600.0f, 300.0f}, TouchPhase::Began}});
    Frame();
    EXPECT_FLOAT_EQ(Camera().orthographicSize, 100.0f);
    Touches({{1, {450.0f, 300.0f}, TouchPhase::Moved}, {2, {650.0f, 300.0f}, TouchPhase::Moved}});
    Frame();
    // Spreading the fingers by 100 pixels zooms in.
    EXPECT_NEAR(Camera().orthographicSize, 100.0f - 100.0f * 0.3f / 300.0f * std::pow(100.0f, 1.2f), 1e-2f);
    EXPECT_FLOAT_EQ(Camera().nearClipPlane, -500.0f);
}

TEST_F(CameraBehaviorTest, ShortDragsStayPutAndLongDragsStopAtTheBoundOfOneAxis) {
    Camera().orthographicSize = 36.0f;  // 0.1 world units per pixel at 720 pixels
    Camera().position = {0.0f, 5.0f, 0.0f};
    Touches({{1, {640.0f, 360.0f}, TouchPhase::Began}});
    Frame();
    Touches({{1, {660.0f, 360.0f}, TouchPhase::Moved}});  // 2 units
    Frame();
    EXPECT_FLOAT_EQ(Camera().position.x, 0.0f);
    EXPECT_FLOAT_EQ(Camera().position.z, 0.0f);

    Touches({{1, {640.0f + 800.0f, 360.0f}, TouchPhase::Moved}});  // 80 units to the right
    Frame();
    // The drag counts from where the finger first went down, so the 20 pixels ignored before are
    // included. The camera moves against the finger by 80 * 1.5 / 1.3, about 92 units.
    const Vec3 moved = Camera().Right() * 80.0f;
    EXPECT_NEAR(Camera().position.x, -moved.x * 1.5f / 1.3f, 0.05f);
    EXPECT_NEAR(Camera().position.z, -moved.z * 1.5f / 1.3f, 0.05f);

    // A new Began restarts the drag from the position set here. The 64 units dragged would carry x
    // far past its bound; x stops there while z stays free.
    Camera().position = {1290.0f, 5.0f, 0.0f};
    Touches({{1, {640.0f, 360.0f}, TouchPhase::Began}});
    Frame();
    Touches({{1, {0.0f, 360.0f}, TouchPhase::Moved}});  // dragging left moves the camera along +x and -z
    Frame();
    EXPECT_FLOAT_EQ(Camera().position.x, kBoundsXMax);
    EXPECT_GT(Camera().position.z, kBoundsZMin);
    EXPECT_LT(Camera().position.z, kBoundsZMax);
}

TEST_F(CameraBehaviorTest, ThreeFingerTapsWithinHalfASecondSwitchOnce) {
    bool stored = false;
    camera_->onTopdownChanged = [&](bool enabled) { stored = enabled; };
    // A full second passes first, so that the time since the start cannot block the first tap.
    Frame(1.0);
    const std::initializer_list<TouchPoint> three = {
        {1, {100.0f, 100.0f}, TouchPhase::Began}, {2, {200.0f, 100.0f}, TouchPhase::Began}, {3, {300.0f, 100.0f}, TouchPhase::Began}};
    Touches(three);
    Frame(0.1);
    EXPECT_TRUE(camera_->TopdownViewEnabled());
    EXPECT_TRUE(stored);
    EXPECT_TRUE(Camera().IsTopdown());
    Touches({});
    Frame(0.1);
    // This tap comes 0.2 seconds after the switch and is ignored. The next comes 0.6 seconds after
    // this one and switches back.
    Touches(three);
    Frame(0.1);
    EXPECT_TRUE(camera_->TopdownViewEnabled());
    Touches({});
    Frame(0.5);
    Touches(three);
    Frame(0.1);
    EXPECT_FALSE(camera_->TopdownViewEnabled());
    EXPECT_FLOAT_EQ(Camera().eulerDegrees.x, kAngledViewEuler.x);
}

TEST_F(CameraBehaviorTest, LockedCameraAndInterfaceTouchesIgnoreInput) {
    Camera().position = {0.0f, 5.0f, 0.0f};
    EXPECT_FALSE(lock_.locked);
    lock_.locked = true;
    input_.keyHeld[static_cast<int>(InputKey::D)] = true;
    input_.keyWentDown[static_cast<int>(InputKey::T)] = true;
    Frame();
    EXPECT_FLOAT_EQ(Camera().position.x, 0.0f);
    EXPECT_FALSE(camera_->TopdownViewEnabled());

    lock_.locked = false;
    Frame();
    // Once unlocked, the key still held moves the camera by its height of 5 units in a single
    // frame.
    const Vec3 step = Camera().Right() * 5.0f;
    EXPECT_NEAR(Camera().position.x, step.x, 1e-4f);
    EXPECT_NEAR(Camera().position.z, step.z, 1e-4f);
    input_.keyHeld[static_cast<int>(InputKey::D)] = false;

    Camera().orthographicSize = 100.0f;
    input_.pointerOverInterface = true;
    Touches({{1, {500.0f, 300.0f}, TouchPhase::Began}, {2, {600.0f, 300.0f}, TouchPhase::Began}});
    Frame();
    // The fingers spread from 100 to 300 pixels, which would zoom in clearly if the touch did not
    // belong to the interface.
    Touches({{1, {400.0f, 300.0f}, TouchPhase::Moved}, {2, {700.0f, 300.0f}, TouchPhase::Moved}});
    Frame();
    EXPECT_FLOAT_EQ(Camera().orthographicSize, 100.0f);
}

TEST_F(CameraBehaviorTest, MouseWheelZoomsAndLeftDragPansOnDesktops) {
    device_.touchSupported = false;
    Camera().orthographicSize = 100.0f;
    input_.scrollDelta = 1.0f;  // one notch away from the player zooms in by a tenth
    Frame();
    EXPECT_NEAR(Camera().orthographicSize, 90.0f, 0.01f);
    // Each notch multiplies the size by 0.9 or divides it by 0.9, so two notches back give 90 /
    // 0.81, about 111.
    input_.scrollDelta = -2.0f;
    Frame();
    EXPECT_NEAR(Camera().orthographicSize, 90.0f / 0.81f, 0.01f);
    for (float notches : {60.0f, -90.0f}) {
        input_.scrollDelta = notches;
        Frame();
        EXPECT_FLOAT_EQ(Camera().orthographicSize, notches > 0 ? kOrthographicSizeMin : kOrthographicSizeMax);
    }
    // Without this the last scroll could go on zooming during the drag below and change its units
    // per pixel.
    input_.scrollDelta = 0.0f;

    Camera().orthographicSize = 36.0f;
    Camera().position = {0.0f, 5.0f, 0.0f};
    input_.mousePosition = {640.0f, 360.0f};
    input_.mouseWentDown[0] = true;
    input_.mouseHeld[0] = true;
    Frame();
    // Within the tap distance the press may still be a click: the camera stays.
    input_.mousePosition = {640.0f, 360.0f + 19.0f};
    Frame();
    EXPECT_FLOAT_EQ(Camera().position.z, 0.0f);
    input_.mousePosition = {640.0f, 360.0f + 600.0f};
    Frame();
    EXPECT_LT(Camera().position.z, -10.0f);  // dragging the city up moves the camera back
}

// With the city's ground known, keys and drags stop where the camera would look past it.
TEST_F(CameraBehaviorTest, KeysAndDragsKeepTheLookAtPointOnTheCity) {
    device_.touchSupported = false;
    Camera().cityArea = CityCamera::Area{-100.0f, -100.0f, 100.0f, 100.0f};
    Camera().position = {0.0f, 5.0f, 0.0f};
    // Follows the view ray down to the ground at height 0. Forward points downwards, so the
    // distance comes out positive: height 5 with forward.y at -0.5 gives 10.
    const auto lookAt = [&] {
        const Vec3 forward = Camera().Forward();
        return Camera().position + forward * (-Camera().position.y / forward.y);
    };
    input_.keyHeld[static_cast<int>(InputKey::W)] = true;
    // W moves along x and z together, and 200 frames are enough to press the view into the corner
    // of the area. It is the point looked at that stops at 100, not the camera's own position.
    for (int frame = 0; frame < 200; ++frame) Frame();
    input_.keyHeld[static_cast<int>(InputKey::W)] = false;
    EXPECT_NEAR(lookAt().x, 100.0f, 1e-3f);
    EXPECT_NEAR(lookAt().z, 100.0f, 1e-3f);

    input_.mousePosition = {640.0f, 360.0f};
    input_.mouseWentDown[0] = input_.mouseHeld[0] = true;
    Frame();
    input_.mousePosition = {640.0f + 5000.0f, 360.0f};  // drags the city far to the right
    Frame();
    EXPECT_GE(lookAt().x, -100.0f - 1e-3f);
    EXPECT_LE(lookAt().z, 100.0f + 1e-3f);
    EXPECT_GE(lookAt().z, -100.0f - 1e-3f);
}

TEST_F(CameraBehaviorTest, EnvironmentSoundsFollowTheLookAtPoint) {
    EnvironmentSounds sounds;
    // The sounds are registered after the camera has started, so it has to find them later than
    // its first frame.
    scene_.GetServices().Register<EnvironmentSounds>(&sounds);
    SilentAudioSource nearCar;
    nearCar.SetClip("car.ogg");
    nearCar.SetVolume(0.0f);
    SilentAudioSource fadingCar;
    fadingCar.SetClip("car.ogg");
    fadingCar.SetVolume(0.0f);
    Camera().orthographicSize = 2.0f;
    Camera().position = {0.0f, 5.0f, 0.0f};
    const Vec3 forward = Camera().Forward();
    const Vec3 lookAt = Camera().position + forward * (-5.0f / forward.y);
    sounds.Add({"Car (1)", [lookAt] { return Vec3{lookAt.x, 4.0f, lookAt.z}; }, &nearCar, true});
    sounds.Add({"Car (2)", [lookAt] { return Vec3{lookAt.x, 4.0f, lookAt.z}; }, &fadingCar, true});
    // An exempt source is still started but its volume is left to others, so it plays on at 0
    // below.
    sounds.Exempt("Car (2)");
    bool enabled = false;
    camera_->environmentSoundsEnabled = [&] { return enabled; };
    Frame();
    EXPECT_FLOAT_EQ(nearCar.Volume(), 0.0f);
    enabled = true;
    Frame();
    EXPECT_FLOAT_EQ(nearCar.Volume(), 0.2f);
    EXPECT_TRUE(nearCar.IsPlaying());
    EXPECT_FLOAT_EQ(fadingCar.Volume(), 0.0f);
    EXPECT_TRUE(fadingCar.IsPlaying());
    // Five more steps of 0.2 reach full volume, and the sixth shows that it stays there.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_FLOAT_EQ(nearCar.Volume(), 1.0f);
}

}  // namespace
}  // namespace bm
