/*
 * Tweens material colours in a stepped World: the first tween stands exactly on its target after
 * its 0.5 s, the second is no longer active once its material is gone.
 */
#include "engine/render/render_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/material.h"

namespace kivo {
namespace {

TEST(RenderTweens, MaterialColourLandsOnItsEndAndDiesWithTheMaterial) {
    World world;
    auto material = std::make_unique<Material>("Bead", ShaderKind::Lit);
    material->SetColor("_Color", Color{1, 1, 1, 1});
    TweenMaterialColor(*material, "_Color", Color{0, 0.5f, 1, 1}, 0.5f);
    world.StepSeconds(0.5);
    EXPECT_EQ(material->color(), (Color{0, 0.5f, 1, 1}));

    Tween dying = TweenMaterialColor(*material, "_Glow", Color{1, 0, 0, 1}, 1.0f);
    world.Step();
    // The test is the sole owner, so this destroys the material while the tween was given only a
    // reference.
    material.reset();
    world.StepSeconds(1.0);
    EXPECT_FALSE(dying.IsActive());
}

}  // namespace
}  // namespace kivo
