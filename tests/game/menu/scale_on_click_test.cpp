/*
 * Sends pointer events straight to the component and steps the world to watch the scale grow on a
 * press and return on a release. The fixture builds one tile with an image, a button and the
 * component, and runs one step before any event, so that start-up is over.
 */
#include "game/menu/scale_on_click.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace kivo::test {
namespace {

class ScaleOnClickTest : public ::testing::Test {
protected:
    ScaleOnClickTest() {
        world_.BeginConstruction();
        GameObject* object = world_.scenes().activeScene()->CreateGameObject("Tile");
        object->AddComponent<Image>();
        button_ = object->AddComponent<Button>();
        scale_ = object->AddComponent<ScaleOnClick>();
        world_.EndConstruction();
        world_.Step();
    }

    void StepFor(double seconds) {
        // The small slack keeps rounding in the summed frame times from adding an extra step.
        const double end = world_.time() + seconds;
        while (world_.time() < end - 1e-9) world_.Step();
    }
    Vec3 Scale() const { return scale_->transform().localScale(); }

    World world_;
    Button* button_ = nullptr;
    ScaleOnClick* scale_ = nullptr;
    PointerEventData pointer_;
};

TEST_F(ScaleOnClickTest, GrowsWhilePressedAndShrinksBackOnRelease) {
    scale_->OnPointerDown(pointer_);
    // The press itself leaves the scale alone; growth comes with the following steps and has
    // reached 1.1 by 0.15 s.
    EXPECT_EQ(Scale(), Vec3(1.0f));
    StepFor(0.05);
    EXPECT_GT(Scale().x, 1.0f);
    EXPECT_LT(Scale().x, 1.1f);
    StepFor(0.1);
    EXPECT_EQ(Scale(), Vec3(1.1f));

    scale_->OnPointerUp(pointer_);
    StepFor(0.15);
    EXPECT_EQ(Scale(), Vec3(1.0f));
}

TEST_F(ScaleOnClickTest, AQuickReleaseEndsAtRestWithoutThePressFightingIt) {
    scale_->OnPointerDown(pointer_);
    // Released in mid-growth. If the press went on animating, the scale would not settle at
    // exactly 1.
    StepFor(0.03);
    scale_->OnPointerUp(pointer_);
    StepFor(0.2);
    EXPECT_EQ(Scale(), Vec3(1.0f));
}

TEST_F(ScaleOnClickTest, ScalesTheOptionalTargetInsteadOfItself) {
    GameObject* target = world_.scenes().activeScene()->CreateGameObject("Picture");
    scale_->optionalTarget = &target->transform();
    scale_->targetSize = Vec3(1.3f);
    scale_->OnPointerDown(pointer_);
    StepFor(0.15);
    EXPECT_EQ(target->transform().localScale(), Vec3(1.3f));
    EXPECT_EQ(Scale(), Vec3(1.0f));
}

TEST_F(ScaleOnClickTest, LeavesTheScaleAloneOnANonInteractableOrDisabledButton) {
    // A scale of 2 tells an untouched transform from one that was set back to 1.
    scale_->transform().SetLocalScale(Vec3(2.0f));
    button_->interactable = false;
    scale_->OnPointerDown(pointer_);
    StepFor(0.15);
    EXPECT_EQ(Scale(), Vec3(2.0f));

    button_->interactable = true;
    button_->SetEnabled(false);
    scale_->OnPointerDown(pointer_);
    scale_->OnPointerUp(pointer_);
    StepFor(0.15);
    EXPECT_EQ(Scale(), Vec3(2.0f));
}

}  // namespace
}  // namespace kivo::test
