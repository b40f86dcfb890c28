/*
 * Tests the material's named properties, its render queue, the copies that renderers make of it
 * and the shader support setting. The first two need only a Material; the other two need a World,
 * because copies are made by a MeshRenderer and support is set on the world's RenderSystem.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace kivo {
namespace {

constexpr Color kBlack{0, 0, 0, 0};
constexpr Color kFaded{0, 0, 0, 80.0f / 255.0f};

TEST(MaterialTest, NamedPropertiesWithDefaultsForUnknownOnes) {
    Material material("Outline", ShaderKind::Transparent);
    EXPECT_EQ(material.color(), (Color{1, 1, 1, 1}));
    // An unknown colour reads as Color{}, while the main colour starts out white; HasColor tells
    // an unset colour from one set to that same value.
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color{});
    EXPECT_FALSE(material.HasColor("_EmissionColor"));
    EXPECT_EQ(material.GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(material.mainTexture(), nullptr);

    auto outline = std::make_shared<RenderTexture>(1024, 1024, 24, 2);
    material.SetMainTexture(outline);
    material.SetColor("_EmissionColor", kFaded);
    // The overload without a name writes "_Color", as the read by name below shows.
    material.SetColor(kBlack);
    material.SetFloat("_Glow", 2.5f);
    EXPECT_EQ(material.GetTexture("_MainTex"), outline);
    EXPECT_EQ(material.GetColor("_Color"), kBlack);
    EXPECT_EQ(material.GetColor("_EmissionColor"), kFaded);
    EXPECT_EQ(material.GetFloat("_Glow"), 2.5f);
}

TEST(MaterialTest, TheRenderQueueIsTheShadersUnlessSet) {
    Material lit("Bead", ShaderKind::Lit);
    Material fade("Fade", ShaderKind::Transparent);
    EXPECT_EQ(lit.renderQueue(), kOpaqueQueue);
    EXPECT_EQ(fade.renderQueue(), kTransparentQueue);
    lit.SetRenderQueue(3000);
    EXPECT_EQ(lit.renderQueue(), 3000);
    // A queue set by hand outlasts a change of shader; only an unset one follows the shader.
    lit.SetShader(ShaderKind::Additive);
    EXPECT_EQ(lit.renderQueue(), 3000);
}

TEST(MaterialTest, AnInstanceKeepsTheNameAndChangesOnItsOwn) {
    World world;
    auto shared = std::make_shared<Material>("fadeBG", ShaderKind::Transparent);
    shared->SetRenderQueue(3100);
    auto* first = world.CreateGameObject("fade 1")->AddComponent<MeshRenderer>();
    auto* second = world.CreateGameObject("fade 2")->AddComponent<MeshRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // The first call to material() copies the shared material and puts the copy in the renderer,
    // so sharedMaterial() returns the copy from then on. The second renderer still holds the
    // original.
    const std::shared_ptr<Material> fadeMat = first->material();
    fadeMat->SetColor(kFaded);
    // These compare pointers, not contents: a copy with equal properties would still count as
    // different.
    EXPECT_NE(fadeMat, shared);
    EXPECT_EQ(first->material(), fadeMat);  // made once
    EXPECT_EQ(first->sharedMaterial(), fadeMat);
    EXPECT_EQ(fadeMat->name, "fadeBG");
    EXPECT_EQ(fadeMat->renderQueue(), 3100);
    EXPECT_EQ(shared->color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(second->sharedMaterial(), shared);

    first->SetSharedMaterial(shared);  // the light switch assigns shared materials again
    EXPECT_EQ(first->sharedMaterial(), shared);
    // Assigning a shared material drops the earlier copy, so material() has to make a new one.
    EXPECT_NE(first->material(), shared);
}

TEST(MaterialTest, ShaderSupportIsThisWorldsDeviceSetting) {
    World world;
    const Material fluorescent("Fluorescent Bead Green", ShaderKind::Fluorescent);
    EXPECT_TRUE(IsShaderSupported(fluorescent));
    world.Service<RenderSystem>().SetShaderSupported(ShaderKind::Fluorescent, false);
    EXPECT_FALSE(IsShaderSupported(fluorescent));
    EXPECT_TRUE(IsShaderSupported(Material("Bead", ShaderKind::Lit)));
    {
        // IsShaderSupported takes no world, so its answer depends on which one is current.
        // Creating this world switches to its own settings, and the end of the block brings back
        // the first world's, where the shader is still turned off.
        World other;  // another device
        EXPECT_TRUE(IsShaderSupported(fluorescent));
    }
    EXPECT_FALSE(IsShaderSupported(fluorescent));
}

}  // namespace
}  // namespace kivo
