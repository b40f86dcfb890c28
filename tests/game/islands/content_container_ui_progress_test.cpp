/*
 * Checks the row of beads that shows a pack's completed patterns: how a count turns into lit
 * beads, and how a single bead grows in. Three beads hang under the component, and a lit one is an
 * active object.
 */
#include "game/islands/content_container_ui_progress.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace kivo {
namespace {

class ContentContainerUIProgressTest : public ::testing::Test {
protected:
    ContentContainerUIProgressTest() {
        progress_ = world_.CreateGameObject("Beads")->AddComponent<ContentContainerUIProgress>();
        for (int i = 0; i < 3; ++i) {
            GameObject* bead = world_.CreateGameObject("Bead", &progress_->transform());
            // A scale other than 1 lets the tween test tell a bead's own scale from the default.
            bead->transform().SetLocalScale(Vec3(2.0f));
            progress_->beadProgressIndicators.emplace_back(bead->AddComponent<Image>());
        }
    }
    int Lit() const {
        int lit = 0;
        for (const auto& bead : progress_->beadProgressIndicators) lit += bead->gameObject().activeSelf();
        return lit;
    }

    World world_;
    ContentContainerUIProgress* progress_ = nullptr;
};

TEST_F(ContentContainerUIProgressTest, LightsOneBeadPerCompletedPatternAndAllForMore) {
    // Going from 2 to 0 needs beads to go dark again. Of three beads, 5 lights 3 and -1 lights
    // none.
    for (const auto& [count, lit] : {std::pair{2, 2}, {0, 0}, {5, 3}, {-1, 0}}) {
        progress_->SetProgress(count);
        EXPECT_EQ(Lit(), lit) << count;
    }
}

TEST_F(ContentContainerUIProgressTest, ABeadTweensInFromHalfSizeToItsOwnScale) {
    progress_->SetProgress(0);
    Tween grow = progress_->TweenInBeadAtIndex(1);
    Transform& bead = progress_->beadProgressIndicators[1]->transform();
    EXPECT_EQ(Lit(), 1);
    // Half size is an absolute 0.5, not half of the bead's own 2, and it applies before the first
    // step.
    EXPECT_EQ(bead.localScale(), Vec3(0.5f));
    world_.StepSeconds(2.1);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_EQ(bead.localScale(), Vec3(2.0f));
    EXPECT_FALSE(progress_->TweenInBeadAtIndex(3).IsActive());
}

}  // namespace
}  // namespace kivo
