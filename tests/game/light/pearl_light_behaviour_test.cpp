/*
 * Colours one bead and checks its material, shadow and glow quad as the light is switched. The
 * bead's colour is looked up in a palette, here TestPalette filled from CreateBeadMaterials, and
 * the answer together with the support for the Fluorescent shader picks one of three dark looks:
 * the dark material, the palette's own material, or the simple material with a coloured quad. The
 * last two tests use the low-quality glow without a bead, where the name of the glow material
 * decides the colour.
 */
#include "game/light/pearl_light_behaviour.h"

#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "game/light/bead_materials.h"
#include "game/light/fluorescent_palette.h"
#include "game/light/low_quality_glow.h"
#include "tests/game/light/light_fixture.h"

namespace kivo {
namespace {

// The fluorescent half of the builder's palette, over the game's bead materials.
class TestPalette : public Behaviour, public FluorescentPalette {
public:
    std::vector<FluorescentColorAndMaterial> entries;

    bool IsColorFluorescent(Color32 color) const override { return Entry(color) != nullptr; }
    // Null stands for a colour the palette does not know, as in the low-quality lookup below.
    std::shared_ptr<Material> GetFluorescentMaterialForColor(Color32 color) const override {
        const FluorescentColorAndMaterial* entry = Entry(color);
        return entry != nullptr ? entry->material : nullptr;
    }
    std::shared_ptr<Material> GetLowQualityGlowMaterialForColour(Color32 color) const override {
        const FluorescentColorAndMaterial* entry = Entry(color);
        return entry != nullptr ? entry->lowQualityMaterial : nullptr;
    }

private:
    // Compares the whole Color32, alpha included, and the first match wins. The result points into
    // entries, so it is used at once and not kept across a change to the vector.
    const FluorescentColorAndMaterial* Entry(Color32 color) const {
        for (const FluorescentColorAndMaterial& entry : entries) {
            if (entry.color32 == color) return &entry;
        }
        return nullptr;
    }
};

constexpr Color32 kRed{222, 34, 38, 255};

struct GlowCase {
    Color32 bead;
    Color32 glow;
};

// Kept in the order of kFluorescentBeadColours, because the shader test uses a single index for
// these cases, the colour names and the palette's materials.
const GlowCase kGlowCases[] = {
    {kFluorescentBeadColours[0].color, {22, 68, 14, 255}},
    {kFluorescentBeadColours[1].color, {83, 18, 12, 255}},
    {kFluorescentBeadColours[2].color, {7, 20, 86, 255}},
};

// A bead as the pool holds it: "Pearl" with its mesh holder, which carries the light
// behaviour and the glow quad, and its shadow quad.
class PearlLightBehaviourTest : public test::LightFixture {
protected:
    PearlLightBehaviourTest() {
        BuildScene([this](Scene& scene) {
            // The palette gets its entries inside the build, so they are there before the bead
            // wakes.
            scene.CreateGameObject("ManageColours")->AddComponent<TestPalette>()->entries =
                materials_.fluorescentColorsAndMaterials;
            GameObject* pearl = scene.CreateGameObject("Pearl", root_);
            GameObject* mesh = Drawn(scene, "PearlMesh", &pearl->transform());
            shadow_ = Drawn(scene, "QuadShadow", &pearl->transform());
            quad_ = Drawn(scene, "LowQualityGlow", &mesh->transform());
            // The quad starts hidden, so finding it active later shows that the bead switched it
            // on.
            quad_->SetActive(false);
            mesh->AddComponent<LowQualityGlow>()->lowQualityGlow = quad_;
            bead_ = mesh->AddComponent<PearlLightBehaviour>();
            bead_->lightMaterial = materials_.lightMaterial;
            bead_->darkMaterial = materials_.darkMaterial;
            bead_->fluorescentMaterialSimple = materials_.fluorescentMaterialSimple;
            bead_->quadShadow = shadow_;
        });
    }

    // The setting belongs to this fixture's world, so it ends with the test and needs no
    // resetting.
    void SetFluorescentShaderSupported(bool supported) {
        world_.Service<RenderSystem>().SetShaderSupported(ShaderKind::Fluorescent, supported);
    }
    std::shared_ptr<Material> BeadMaterial() const { return MaterialOf(bead_->gameObject()); }
    // Reads the first vertex as a sample. at() throws on a mesh without colours, so a quad that
    // was never coloured fails the test instead of reading past the end.
    Color32 GlowColour() const { return quad_->GetComponent<MeshFilter>()->sharedMesh()->colors32().at(0); }

    // Initialised before the constructor's body, which hands these materials to the palette and
    // the bead. The tests compare against the same pointers.
    BeadMaterials materials_ = CreateBeadMaterials();
    PearlLightBehaviour* bead_ = nullptr;
    GameObject* shadow_ = nullptr;
    GameObject* quad_ = nullptr;
};

TEST_F(PearlLightBehaviourTest, ANormalBeadInTheDarkHasTheDarkMaterialNoShadowAndNoGlow) {
    bead_->SetColor(kRed);
    EXPECT_EQ(BeadMaterial(), materials_.lightMaterial);
    EXPECT_FALSE(bead_->IsFluorescent());
    Toggle();
    EXPECT_EQ(BeadMaterial(), materials_.darkMaterial);
    EXPECT_FALSE(shadow_->activeSelf());
    EXPECT_FALSE(quad_->activeSelf());
    Toggle();
    EXPECT_EQ(BeadMaterial(), materials_.lightMaterial);
    // The shadow is hidden only while the bead is in the dark and must return with the light.
    EXPECT_TRUE(shadow_->activeSelf());
}

TEST_F(PearlLightBehaviourTest, AFluorescentBeadWithShaderSupportGlowsThroughThePalettesMaterial) {
    for (std::size_t i = 0; i < std::size(kGlowCases); ++i) {
        SCOPED_TRACE(kFluorescentBeadColours[i].name);
        bead_->SetColor(kGlowCases[i].bead);
        EXPECT_TRUE(bead_->IsFluorescent());
        Toggle();
        EXPECT_EQ(BeadMaterial(), materials_.fluorescentColorsAndMaterials[i].material);
        EXPECT_FALSE(quad_->activeSelf());
        // Starts as the opposite of the expected answer, so the check fails if GetDarkMaterial
        // leaves it unwritten. The next test starts from true for the same reason.
        bool highQuality = false;
        EXPECT_EQ(bead_->GetDarkMaterial(highQuality), materials_.fluorescentColorsAndMaterials[i].material);
        EXPECT_TRUE(highQuality);
        // Back to the light, so that the next colour is set on a lit bead.
        Toggle();
        EXPECT_EQ(BeadMaterial(), materials_.lightMaterial);
    }
}

TEST_F(PearlLightBehaviourTest, AFluorescentBeadWithoutShaderSupportGetsTheSimpleMaterialAndAColouredGlowQuad) {
    SetFluorescentShaderSupported(false);
    // Taken before the bead is coloured, to show at the end that this mesh was left alone.
    // Colouring it in place would tint other quads that share it.
    const auto templateMesh = quad_->GetComponent<MeshFilter>()->sharedMesh();
    for (const GlowCase& glow : kGlowCases) {
        bead_->SetColor(glow.bead);
        Toggle();
        EXPECT_EQ(BeadMaterial(), materials_.fluorescentMaterialSimple);
        EXPECT_EQ(BeadMaterial()->name, kFluorescentBeadSimpleMaterialName);
        bool highQuality = true;
        EXPECT_EQ(bead_->GetDarkMaterial(highQuality), materials_.fluorescentMaterialSimple);
        EXPECT_FALSE(highQuality);
        EXPECT_TRUE(quad_->activeSelf());
        EXPECT_EQ(GlowColour(), glow.glow);
        Toggle();
        EXPECT_FALSE(quad_->activeSelf()) << "no glow in the light";
    }
    EXPECT_TRUE(templateMesh->colors32().empty()) << "the quad colours its own copy of the mesh";
}

TEST_F(PearlLightBehaviourTest, ABeadColouredInTheDarkTakesTheDarkLookAtOnce) {
    SetFluorescentShaderSupported(false);
    Toggle();
    // No switch follows, so SetColor itself must apply the dark look.
    bead_->SetColor(kGlowCases[0].bead);
    EXPECT_EQ(BeadMaterial(), materials_.fluorescentMaterialSimple);
    EXPECT_TRUE(quad_->activeSelf());
    // Going from a fluorescent to a normal colour must also take the quad away, or the red bead
    // would keep the former glow.
    bead_->SetColor(kRed);
    EXPECT_EQ(BeadMaterial(), materials_.darkMaterial);
    EXPECT_FALSE(quad_->activeSelf());
}

TEST_F(PearlLightBehaviourTest, AFluorescentColourWithAnotherAlphaIsANormalColour) {
    SetFluorescentShaderSupported(false);
    Color32 faded = kFluorescentBeadColours[0].color;
    // Red, green and blue still match the palette entry; the alpha alone makes the lookup fail.
    faded.a = 200;
    bead_->SetColor(faded);
    EXPECT_FALSE(bead_->IsFluorescent());
    Toggle();
    EXPECT_EQ(BeadMaterial(), materials_.darkMaterial);
    EXPECT_FALSE(quad_->activeSelf());
}

TEST(LowQualityGlow, AGlowMaterialOfAnotherNameLeavesTheQuadsColours) {
    World world;
    GameObject* quad = world.CreateGameObject("LowQualityGlow");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilders::Quad(1.0f, 1.0f));
    quad->SetActive(false);
    auto* glow = world.CreateGameObject("Pearl")->AddComponent<LowQualityGlow>();
    glow->lowQualityGlow = quad;
    // The name carries the gallery's prefix rather than the one used for beads, so no colour is
    // found for it. The quad is shown all the same, with its mesh left uncoloured.
    glow->EnableAndSetMaterial(std::make_shared<Material>("Main Menu Low Quality Bead Glow Green"), {});
    EXPECT_TRUE(quad->activeSelf());
    EXPECT_TRUE(quad->GetComponent<MeshFilter>()->sharedMesh()->colors32().empty());
    glow->Disable();
    EXPECT_FALSE(quad->activeSelf());
}

// Given the gallery's prefix, the name ending in Red yields 83, 18, 12, the same glow as the
// second of kGlowCases. Pink is not a known colour and yields nullopt rather than a default.
TEST(LowQualityGlow, TheGallerysGlowMaterialsNameTheSameColours) {
    EXPECT_EQ(LowQualityGlowColour("Main Menu Low Quality Bead Glow Red", kGalleryLowQualityGlowMaterialPrefix),
              (Color32{83, 18, 12, 255}));
    EXPECT_EQ(LowQualityGlowColour("Main Menu Low Quality Bead Glow Pink", kGalleryLowQualityGlowMaterialPrefix),
              std::nullopt);
}

}  // namespace
}  // namespace kivo
