/*
 * Checks where a game object appears on the screen, both as a point to aim at and as the rectangle
 * it covers, for UI elements and for colliders seen by the main camera. The expected pixels are
 * worked out in the tests from the canvas scale or from the perspective of a 60 degree camera. The
 * fixture sets the global screen size and builds the objects in its own World. The last test goes
 * the whole way from script text through AutomationDriver to the touch that InputSystem reports.
 */
#include "engine/app/screen_points.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/app/automation_driver.h"
#include "engine/app/headless_loop.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace kivo {
namespace {

// The screen has the 4:3 shape of the canvas reference, so width and height give the same scale:
// 400 / 1024 = 300 / 768 = 0.390625.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
// The camera's vertical field of view is 60 degrees: at depth d the screen's half height is d * tan 30°.
const float kTan30 = std::tan(glm::radians(30.0f));

class ScreenPointsTest : public ::testing::Test {
protected:
    ScreenPointsTest() { Screen::SetSize(kWidth, kHeight); }
    // The screen size is static state that outlives the fixture, so it is put back for tests that
    // run later in the same process.
    ~ScreenPointsTest() override { Screen::SetSize(1280, 800); }

    // The camera keeps its default transform; the expected values rely on it standing at the
    // origin and looking along +z.
    Camera& MainCamera() {
        auto* camera = world.CreateGameObject("Camera")->AddComponent<Camera>();
        camera->isMain = true;
        return *camera;
    }

    // A canvas scaled from its 1024 x 768 reference to the screen's height, and a button on it.
    RectTransform& Button(Vec2 anchoredPosition, Vec2 size) {
        Scene& scene = *world.scenes().activeScene();
        GameObject* canvas = world.CreateGameObject(scene, "Canvas", std::make_unique<RectTransform>(), nullptr);
        // The tests read positions before a frame has been stepped, so the canvas geometry is
        // brought up to date by hand.
        canvas->AddComponent<Canvas>()->UpdateGeometry();
        GameObject* button =
            world.CreateGameObject(scene, "Button", std::make_unique<RectTransform>(), &canvas->transform());
        // The cast holds because the button was created with a RectTransform as its transform.
        auto& rect = static_cast<RectTransform&>(button->transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchoredPosition);
        return rect;
    }

    GameObject& Ball(Vec3 position, float radius) {
        GameObject* ball = world.CreateGameObject("Ball");
        ball->transform().SetPosition(position);
        ball->AddComponent<SphereCollider>()->SetRadius(radius);
        return *ball;
    }

    World world;
};

TEST_F(ScreenPointsTest, AUiElementIsAimedAtItsCentreOnTheScaledCanvas) {
    const RectTransform& button = Button(Vec2(100.0f, 50.0f), Vec2(80.0f, 40.0f));
    const float scale = kHeight / 768.0f;
    const PointResult point = ObjectScreenPoint(button.gameObject());
    ASSERT_TRUE(point.found) << point.error;
    EXPECT_NEAR(point.screen.x, kWidth / 2.0f + 100.0f * scale, 1e-3);
    EXPECT_NEAR(point.screen.y, kHeight / 2.0f + 50.0f * scale, 1e-3);

    const std::optional<PixelRect> rect = ObjectScreenRect(button.gameObject());
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->width, 80.0f * scale, 1e-3);
    EXPECT_NEAR(rect->height, 40.0f * scale, 1e-3);
    // Read from the top, the rectangle's top edge is where its bottom edge was from the bottom.
    const PixelRect fromTop = ScreenToScriptRect(*rect);
    EXPECT_NEAR(fromTop.y, kHeight - (rect->y + rect->height), 1e-3);
}

TEST_F(ScreenPointsTest, AColliderIsAimedAtItsCentreSeenByTheMainCamera) {
    MainCamera();
    GameObject& ball = Ball(Vec3(2.0f, 0.0f, 10.0f), 0.5f);
    // The collider's centre is moved off the object's position, so aiming at the transform instead
    // would miss by one unit in height.
    ball.GetComponent<SphereCollider>()->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    const PointResult point = ObjectScreenPoint(ball);
    ASSERT_TRUE(point.found) << point.error;
    // At depth 10 the half height is about 5.77 and the half width 7.70, so the centre (2, 1, 10)
    // lands near pixel (251.96, 175.98).
    const float halfHeight = 10.0f * kTan30;
    const float halfWidth = halfHeight * kWidth / kHeight;
    EXPECT_NEAR(point.screen.x, kWidth / 2.0f * (1.0f + 2.0f / halfWidth), 1e-2);
    EXPECT_NEAR(point.screen.y, kHeight / 2.0f * (1.0f + 1.0f / halfHeight), 1e-2);
}

TEST_F(ScreenPointsTest, AColliderCoversItsBoundsAsSeenFromTheirNearSide) {
    MainCamera();
    const std::optional<PixelRect> rect = ObjectScreenRect(Ball(Vec3(0.0f, 0.0f, 10.0f), 1.0f));
    ASSERT_TRUE(rect.has_value());
    // The near side of the bounds is at depth 10 - 1 = 9, where a unit is about 28.87 pixels, so
    // the ball covers some 57.7 pixels. Measured at its centre's depth it would come out smaller.
    const float pixelsPerUnitAtNearSide = (kHeight / 2.0f) / (9.0f * kTan30);
    EXPECT_NEAR(rect->width, 2.0f * pixelsPerUnitAtNearSide, 1e-2);
    EXPECT_NEAR(rect->height, 2.0f * pixelsPerUnitAtNearSide, 1e-2);
    EXPECT_NEAR(rect->x + rect->width / 2.0f, kWidth / 2.0f, 1e-2);
}

TEST_F(ScreenPointsTest, ObjectsOutOfSightHaveNoPoint) {
    GameObject& ball = Ball(Vec3(0.0f, 0.0f, 10.0f), 1.0f);
    // This check has to come before MainCamera(), while the world still has no main camera.
    EXPECT_EQ(ObjectScreenPoint(ball).error, "there is no main camera to see \"Ball\"");
    MainCamera();
    ball.transform().SetPosition(Vec3(0.0f, 0.0f, -5.0f));
    EXPECT_EQ(ObjectScreenPoint(ball).error, "\"Ball\" is behind the main camera");
    EXPECT_FALSE(ObjectScreenRect(ball).has_value());
}

TEST_F(ScreenPointsTest, AScriptTapsANamedButtonByItsPath) {
    const RectTransform& button = Button(Vec2(-60.0f, 0.0f), Vec2(50.0f, 50.0f));
    const Vec2 centre = ObjectScreenPoint(button.gameObject()).screen;
    HeadlessLoop loop(world);
    AutomationDriver driver(loop);
    InputSystem& input = world.Service<InputSystem>();
    // A down with no up after it leaves the finger on the screen, so there is still a touch to
    // read once the script has run.
    const ScriptParse script = ParseAutomationScript("down 0 @Canvas/Button");
    ASSERT_TRUE(driver.Run(script.commands).Ok());
    ASSERT_EQ(input.touches().size(), 1u);
    // The comparison is exact, so the driver must arrive at the very same floats as
    // ObjectScreenPoint.
    EXPECT_EQ(input.touches()[0].position, centre);
}

}  // namespace
}  // namespace kivo
