/*
 * Checks what the canvas hands to the render backend by swapping in a recorder that writes the
 * quads of a frame into the fixture's vector. A test builds elements, calls Frame() to step the
 * world, then compares corners, colours and clip rectangles. In the overlay tests one canvas unit
 * is one pixel and the canvas origin lies at pixel (512, 384), which is why expected values are
 * written as offsets from it.
 */
#include "engine/ui/canvas_renderer.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/render/overlay_recorder.h"
#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

class CanvasRendererTest : public test::UiFixture {
protected:
    CanvasRendererTest() { world.Service<RenderSystem>().SetBackend(std::make_unique<OverlayRecorder>(quads)); }

    // Returns the member vector itself, so a reference kept from one call sees the quads of the
    // next. It holds the latest frame alone, not a running total.
    const std::vector<OverlayQuad>& Frame() {
        world.Step();
        return quads;
    }

    std::vector<OverlayQuad> quads;
};

TEST_F(CanvasRendererTest, AnImageIsAQuadOverItsRectangleInScreenPixels) {
    Image& image = MakeImage("panel", root(), {100, -50}, {40, 20});
    image.color = Color{1, 0.5f, 0, 1};
    ASSERT_EQ(Frame().size(), 1u);
    const OverlayQuad& quad = quads[0];
    // Corner 0 is the bottom left and corner 2 the top right. The centre is (612, 334), and half
    // of 40 by 20 taken off gives (592, 324).
    EXPECT_EQ(quad.corners[0], Vec2(512 + 80, 384 - 60));
    EXPECT_EQ(quad.corners[2], Vec2(512 + 120, 384 - 40));
    EXPECT_EQ(quad.color, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(quad.texture, nullptr);
    EXPECT_FALSE(quad.clipped);
}

TEST_F(CanvasRendererTest, WhatCannotBeSeenIsLeftOut) {
    MakeImage("inactive", root(), {0, 0}, {10, 10}).gameObject().SetActive(false);
    MakeImage("disabled", root(), {0, 0}, {10, 10}).SetEnabled(false);
    MakeImage("clear", root(), {0, 0}, {10, 10}).color.a = 0;
    Image& emptyDial = MakeImage("empty dial", root(), {0, 0}, {10, 10});
    emptyDial.type = ImageType::Filled;
    emptyDial.SetFillAmount(0);
    Image& waiting = MakeImage("waiting", root(), {0, 0}, {10, 10});
    waiting.SetSprite(Sprite::LateBound("Atlas", "icon"));  // no pixels until its atlas comes
    RectTransform& hidden = MakeRect("hidden", root(), {0, 0}, {10, 10});
    MakeImage("underInactive", hidden, {0, 0}, {5, 5});
    hidden.gameObject().SetActive(false);
    Image& shown = MakeImage("shown", root(), {0, 0}, {10, 10});
    shown.type = ImageType::Filled;
    shown.SetFillAmount(0.5f);
    // Seven images were made, and six of them must add no quad; the fill amount then tells that
    // the one left is the half-filled dial.
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(quads[0].fillAmount, 0.5f);
}

TEST_F(CanvasRendererTest, AControlsStateTintAndTheCanvasGroupsAboveMultiplyTheColour) {
    RectTransform& group = MakeRect("group", root(), {0, 0}, {100, 100});
    group.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform& inner = MakeRect("inner", group, {0, 0}, {100, 100});
    inner.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image& image = MakeImage("button", inner, {0, 0}, {50, 50});
    auto* button = image.gameObject().AddComponent<Button>();
    button->colors.disabledColor = Color{0.5f, 0.5f, 0.5f, 0.5f};
    button->interactable = false;
    ASSERT_EQ(Frame().size(), 1u);
    // The disabled colour halves all four channels, then both groups halve alpha again: 0.5 * 0.5
    // * 0.5 = 0.125. Groups leave red, green and blue alone.
    EXPECT_EQ(quads[0].color, (Color{0.5f, 0.5f, 0.5f, 0.125f}));
}

TEST_F(CanvasRendererTest, MasksClipTheirDescendantsToWhereTheyOverlap) {
    RectTransform& outer = MakeRect("outer", root(), {0, 0}, {100, 100});
    outer.gameObject().AddComponent<RectMask>();
    RectTransform& inner = MakeRect("inner", outer, {40, 0}, {100, 100});
    inner.gameObject().AddComponent<RectMask>();
    MakeImage("content", inner, {0, 0}, {300, 300});
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_TRUE(quads[0].clipped);
    // The outer mask spans x 462 to 562 and the inner one 502 to 602, so they share 502 to 562: 60
    // wide, starting at 512 - 10. Vertically they coincide, which keeps the full 100.
    EXPECT_EQ(quads[0].clip, (PixelRect{512 - 10, 384 - 50, 60, 100}));
}

// No camera could show them under the canvas: they are drawn with it, where they are in the UI.
TEST_F(CanvasRendererTest, AParticleSystemUnderTheCanvasIsDrawnAsSquaresOfItsParticles) {
    // The rectangle has no size, so the 10 by 10 quads expected below can come from the particle
    // size alone.
    RectTransform& place = MakeRect("sparkles", root(), {0, 0}, {0, 0});
    auto* sparkles = place.gameObject().AddComponent<ParticleSystem>();
    sparkles->playOnAwake = false;
    sparkles->rateOverTime = 0.0f;
    sparkles->bursts = {{0.0f, 3}};
    // Without speed the particles stay on the emitter, and equal start and end values make size
    // and colour independent of age, so the number of frames stepped doesn't matter.
    sparkles->startSpeed = 0.0f;
    sparkles->startSize = 10.0f;
    sparkles->endSize = 10.0f;
    sparkles->startColor = Color{1, 0.5f, 0, 1};
    sparkles->endColor = Color{1, 0.5f, 0, 1};
    MakeImage("over", root(), {0, 0}, {10, 10});
    sparkles->Play();
    world.Step();
    ASSERT_EQ(Frame().size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(quads[i].color, (Color{1, 0.5f, 0, 1}));
        EXPECT_EQ(quads[i].corners[2] - quads[i].corners[0], Vec2(10, 10));
        EXPECT_EQ((quads[i].corners[0] + quads[i].corners[2]) * 0.5f, Vec2(512, 384));
    }
    EXPECT_EQ(quads[3].corners[0], Vec2(507, 379));  // the image after them is drawn over them
}

// A sign in the world: a canvas 10 units wide at z = 0, seen by the main camera from z = -10.
TEST_F(CanvasRendererTest, AWorldSpaceCanvasIsDrawnWhereTheMainCameraSeesIt) {
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform& sign = *canvas->rectTransform();
    // Centred on the world origin, the canvas now reaches from -5 to 5 on both axes, and the image
    // fills it.
    sign.SetSizeDelta({10, 10});
    sign.SetLocalPosition(Vec3(0.0f));
    MakeImage("sign", root(), {0, 0}, {10, 10});
    EXPECT_TRUE(Frame().empty()) << "no camera sees it";

    auto* camera = world.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->isMain = true;
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
    ASSERT_EQ(Frame().size(), 1u);
    // The expected pixels come from the camera's own projection of the sign's corners, so the test
    // holds no numbers tied to its field of view.
    const Vec3 left = camera->WorldToScreenPoint({-5.0f, -5.0f, 0.0f});
    const Vec3 right = camera->WorldToScreenPoint({5.0f, 5.0f, 0.0f});
    EXPECT_NEAR(quads[0].corners[0].x, left.x, 0.01f);
    EXPECT_NEAR(quads[0].corners[2].y, right.y, 0.01f);

    // The camera still faces along positive z, so moving it past the sign leaves the sign at its
    // back.
    camera->transform().SetPosition({0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(Frame().empty()) << "behind the camera";
}

}  // namespace
}  // namespace kivo
