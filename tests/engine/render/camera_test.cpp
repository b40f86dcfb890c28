/*
 * Pins down how a camera maps between screen pixels, world points, rays and clip space, and which
 * camera counts as the main one. The fixture fixes the screen at 1280 × 800, an aspect of 1.6, and
 * the vertical field of view at 40 degrees, so expected positions follow from trigonometry. Screen
 * points count from the bottom-left, and their z is the depth in front of the camera, not the
 * distance from the near plane.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/math/rotation.h"

namespace kivo {
namespace {

constexpr float kBoardDepth = 2.35f;

// The builder's camera: in front of the board at z = −2.35, looking along +z.
class CameraTest : public testing::Test {
protected:
    CameraTest() {
        Screen::SetSize(1280, 800);
        GameObject* object = world.CreateGameObject("Main Camera");
        object->transform().SetPosition(Vec3(0.4f, -0.2f, -kBoardDepth));
        camera = object->AddComponent<Camera>();
        camera->isMain = true;
        camera->fieldOfView = 40.0f;
    }

    World world;
    // Points at a component of an object in the world above, so it is good only as long as that
    // object lives.
    Camera* camera;
};

TEST_F(CameraTest, TheScreenCentreAtTheCamerasDistanceLandsOnTheBoardPlane) {
    const Vec3 centre = camera->ScreenToWorldPoint(Vec3(640, 400, kBoardDepth));
    EXPECT_NEAR(glm::distance(centre, Vec3(0.4f, -0.2f, 0.0f)), 0.0f, 1e-5f);

    // The top edge of the screen is half the visible height above: tan(20°) × 2.35.
    const Vec3 top = camera->ScreenToWorldPoint(Vec3(640, 800, kBoardDepth));
    // tan(20°) is 0.364, so half the visible height is 0.855; the half width below is 1.6 times
    // that, 1.369.
    EXPECT_NEAR(top.y - centre.y, std::tan(glm::radians(20.0f)) * kBoardDepth, 1e-5f);
    const Vec3 right = camera->ScreenToWorldPoint(Vec3(1280, 400, kBoardDepth));
    EXPECT_NEAR(right.x - centre.x, std::tan(glm::radians(20.0f)) * kBoardDepth * 1.6f, 1e-5f);

    // A 29-peg board, 0.044 apart, fills about three quarters of the screen's height.
    const float boardHeight = 28 * 0.044f;
    const float boardTop = camera->WorldToScreenPoint(centre + Vec3(0, boardHeight / 2, 0)).y;
    const float boardBottom = camera->WorldToScreenPoint(centre - Vec3(0, boardHeight / 2, 0)).y;
    // 28 gaps of 0.044 make 1.232, out of a visible height of 2 × 0.855 = 1.711: a share of 0.72.
    EXPECT_NEAR((boardTop - boardBottom) / 800.0f, 0.72f, 0.01f);
}

struct ScreenPoint {
    float x;
    float y;
    float depth;
};

class CameraRoundTripTest : public CameraTest, public testing::WithParamInterface<ScreenPoint> {};

TEST_P(CameraRoundTripTest, ScreenWorldAndRaysAgree) {
    const ScreenPoint p = GetParam();
    // The second rotation mixes pitch and yaw with a half turn of roll, so a mapping that holds
    // only for an upright camera fails.
    for (const Quat& rotation : {kIdentityRotation, Euler(10, -25, 180)}) {
        camera->transform().SetRotation(rotation);
        // This local hides the fixture's world for the rest of the loop body.
        const Vec3 world = camera->ScreenToWorldPoint(Vec3(p.x, p.y, p.depth));
        const Vec3 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        EXPECT_NEAR(back.z, p.depth, 1e-4f);

        // The ray starts on the near plane and passes through the world point.
        const Ray ray = camera->ScreenPointToRay(Vec2(p.x, p.y));
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-5f);
        // Projecting onto the ray gives a distance only because the direction has unit length. The
        // point of the ray nearest to the world point must then be that point itself.
        const float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0.0f, 1e-4f);

        // The projection matrix puts the point on the same pixel, for the GL back-end.
        const Vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * Vec4(world, 1.0f);
        // Clip coordinates run from -1 to 1 after the division, so adding 1 and scaling by half
        // the screen, 640 and 400, gives pixels.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 640.0f, p.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 400.0f, p.y, 1e-2f);
        // A point behind the camera could divide to the same pixel with a negative w, so the sign
        // is checked as well.
        EXPECT_GT(clip.w, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, CameraRoundTripTest,
                         testing::Values(ScreenPoint{640, 400, kBoardDepth}, ScreenPoint{0, 0, kBoardDepth},
                                         ScreenPoint{1280, 800, 1.0f}, ScreenPoint{1180, 37, 5.0f},
                                         ScreenPoint{12.5f, 790, 0.31f}));

TEST_F(CameraTest, ATargetTextureSetsThePixelSize) {
    camera->targetTexture = std::make_shared<RenderTexture>(1024, 1024, 24, 2);
    EXPECT_EQ(camera->pixelWidth(), 1024);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    const Vec3 corner = camera->ScreenToWorldPoint(Vec3(1024, 1024, kBoardDepth));
    // With the camera's position (0.4, -0.2) taken off, the corner is equally far out on both
    // axes, as a square target demands; the screen's 1.6 would break this.
    EXPECT_NEAR(corner.x - 0.4f, corner.y + 0.2f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain) {
    Camera* background = world.CreateGameObject("bgCam")->AddComponent<Camera>();
    Camera* second = world.CreateGameObject("second")->AddComponent<Camera>();
    second->isMain = true;
    EXPECT_EQ(Camera::main(), camera);
    // Deactivating the object and, further down, disabling only the component must each take a
    // camera out of the running. The background camera is made before the second one but stays out
    // until it is marked.
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    background->isMain = true;
    EXPECT_EQ(Camera::main(), background);
}

}  // namespace
}  // namespace kivo
