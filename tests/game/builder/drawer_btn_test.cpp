/*
 * Moves a drawer between its closed place at x -94 and its open limit at x -270, by drags, by taps
 * on the handle and by the short peek at the end of loading. A drag needs SetOrigin before
 * MoveDrawer and takes effect at once, while a tap or the peek runs as a tween that needs world
 * steps. The open flag follows the limit last reached, not the nearer one.
 */
#include "game/builder/drawer_btn.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/scene_flow/loading_screen.h"

namespace kivo {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The drawer at its closed place with its handle, as the builder scene holds them.
class DrawerBtnTest : public ::testing::Test {
protected:
    // The drawer comes first because the handle is created as its child. Its y of 420 lets the
    // tests see that only x moves.
    DrawerBtnTest() {
        GameObject* drawerObject = world_.CreateGameObject(world_.scenes().keptScene(), "MaterialDrawer",
                                                           std::make_unique<RectTransform>(), nullptr);
        drawer_ = &drawerObject->transform();
        drawer_->SetLocalPosition({-94.0f, 420.0f, 0.0f});
        GameObject* handle =
            world_.CreateGameObject(world_.scenes().keptScene(), "DrawerHandle", std::make_unique<RectTransform>(), drawer_);
        button_ = handle->AddComponent<DrawerBtn>();
    }

    // Each call is a whole drag that starts from wherever the last one left the drawer.
    void Drag(float from, float to) {
        button_->SetOrigin(from);
        button_->MoveDrawer(to);
    }
    float X() const { return drawer_->localPosition().x; }

    World world_;
    Transform* drawer_ = nullptr;
    DrawerBtn* button_ = nullptr;
};

TEST_F(DrawerBtnTest, ADragOfAThousandPixelsLeftStopsAtTheOpenLimitAndATapClosesItInSevenTenths) {
    // The finger moves -100 - 900 = -1000, which would put the drawer at -1094. The position is
    // held at -270, while diff keeps the full distance.
    Drag(900.0f, -100.0f);
    EXPECT_FLOAT_EQ(X(), -270.0f);
    EXPECT_TRUE(button_->open);
    EXPECT_FLOAT_EQ(button_->diff, -1000.0f);

    button_->ToggleDrawer();
    EXPECT_FALSE(button_->open);
    world_.StepSeconds(0.35);
    // The middle between -270 and -94 is -182. The curve is steepest there, hence the wide
    // tolerance.
    EXPECT_NEAR(X(), -182.0f, 6.0f) << "cubic in-out: half way at half time";
    world_.StepSeconds(0.35 + 2 * kFrame);
    EXPECT_EQ(drawer_->localPosition(), Vec3(-94.0f, 420.0f, 0.0f));
}

TEST_F(DrawerBtnTest, ADragStopsAtTheClosedLimitAndADragBetweenTheLimitsKeepsTheState) {
    Drag(500.0f, 900.0f);
    EXPECT_FLOAT_EQ(X(), -94.0f);
    EXPECT_FALSE(button_->open);

    // Three drags in a row: -94 - 100 = -194 reaches no limit and stays closed; -194 - 200 = -394
    // is held at -270 and opens; -270 + 100 = -170 again reaches no limit and stays open.
    Drag(500.0f, 400.0f);
    EXPECT_FLOAT_EQ(X(), -194.0f);
    EXPECT_FALSE(button_->open) << "half way is not open";
    Drag(500.0f, 300.0f);
    EXPECT_TRUE(button_->open);
    Drag(500.0f, 600.0f);
    EXPECT_FLOAT_EQ(X(), -170.0f);
    EXPECT_TRUE(button_->open) << "half way back is still open";
    EXPECT_FLOAT_EQ(drawer_->localPosition().y, 420.0f);
}

TEST_F(DrawerBtnTest, ATapOnAClosedDrawerOpensIt) {
    button_->ToggleDrawer();
    EXPECT_TRUE(button_->open);
    world_.StepSeconds(0.7 + 2 * kFrame);
    EXPECT_EQ(drawer_->localPosition(), Vec3(-270.0f, 420.0f, 0.0f));
}

TEST_F(DrawerBtnTest, TheEndOfLoadingMakesTheDrawerPeekOutTwice) {
    // The peek has four legs of 0.6 seconds, each 30 units long: out to -124, back to -94, and the
    // same again.
    LoadingScreen::LoadingComplete.Raise();
    world_.StepSeconds(0.6 + kFrame);
    EXPECT_NEAR(X(), -124.0f, 0.5f);
    world_.StepSeconds(0.6);
    EXPECT_NEAR(X(), -94.0f, 0.5f);
    world_.StepSeconds(0.6);
    EXPECT_NEAR(X(), -124.0f, 0.5f);
    world_.StepSeconds(0.6 + kFrame);
    EXPECT_EQ(drawer_->localPosition(), Vec3(-94.0f, 420.0f, 0.0f));
    EXPECT_FALSE(world_.Service<TweenManager>().IsTweening(drawer_));
}

TEST_F(DrawerBtnTest, AFingerOnTheHandleTakesTheDrawerOverFromThePeek) {
    LoadingScreen::LoadingComplete.Raise();
    world_.StepSeconds(0.3);
    Drag(500.0f, 300.0f);
    // The peek would still be running now, so this extra time shows that it no longer pulls the
    // drawer away from -270.
    world_.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(X(), -270.0f);
}

TEST_F(DrawerBtnTest, AGoneHandleNoLongerHearsTheEndOfLoading) {
    const std::size_t before = LoadingScreen::LoadingComplete.subscriberCount();
    // Only the handle goes; the drawer stays, so its position can still show whether the peek
    // started.
    world_.DestroyImmediate(&button_->gameObject());
    EXPECT_EQ(LoadingScreen::LoadingComplete.subscriberCount(), before - 1);
    LoadingScreen::LoadingComplete.Raise();
    world_.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(X(), -94.0f);
}

}  // namespace
}  // namespace kivo
