/*
 * Checks the bead meshes and the bead template built from them, without a scene or board. The
 * first test measures the two meshes alone; the next instantiates the template in a bare World and
 * follows its child objects and component references. The last reads a bead's colour back through
 * its body mesh, before and after colouring.
 */
#include "game/builder/pearl_templates.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/light/low_quality_glow.h"
#include "game/light/pearl_light_behaviour.h"

namespace kivo {
namespace {

// In board units, so a mesh width has to be multiplied by kPearlScale before it is compared with
// this.
constexpr float kPegSpacing = 0.044f;

TEST(PearlTemplatesTest, BothBeadsAreSmallMeshesThatRestOnTheBoardPlane) {
    const std::shared_ptr<Mesh> regular = RegularPearlMesh();
    const std::shared_ptr<Mesh> melted = MeltedPearlMesh();
    for (const Mesh* mesh : {regular.get(), melted.get()}) {
        SCOPED_TRACE(mesh->name);
        EXPECT_LE(mesh->vertexCount(), 126);
        EXPECT_EQ(static_cast<int>(mesh->normals().size()), mesh->vertexCount());
        EXPECT_GT(mesh->indexCount(), 0);
        EXPECT_FLOAT_EQ(mesh->bounds().max.z, 0.5f) << "the base, towards the board";
    }
    const float regularWidth = regular->bounds().Size().x * kPearlScale;
    const float meltedWidth = melted->bounds().Size().x * kPearlScale;
    // At about 0.041 wide on pegs 0.044 apart, neighbouring regular beads keep a gap of roughly
    // 0.003.
    EXPECT_NEAR(regularWidth, 0.041f, 0.001f);
    EXPECT_LT(regularWidth, kPegSpacing) << "regular beads stand apart";
    EXPECT_GT(meltedWidth, kPegSpacing) << "melted beads overlap their neighbours";
    // Both meshes have their base at z 0.5, so the melted bead loses its height from the top and
    // stays on the board.
    EXPECT_NEAR(melted->bounds().Size().z, 0.5f * regular->bounds().Size().z, 1e-5f);
}

TEST(PearlTemplatesTest, ABeadsFirstChildDrawsTheSharedMeshFromTheBoardPlaneUpWithItsLightParts) {
    World world;
    const std::shared_ptr<Mesh> regular = RegularPearlMesh();
    const BeadMaterials materials = CreateBeadMaterials();
    GameObject* pearl = world.Instantiate(PearlTemplate(regular, materials));
    ASSERT_EQ(pearl->transform().childCount(), 2);
    GameObject& body = pearl->transform().GetChild(0)->gameObject();
    const MeshFilter* filter = body.GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    // Compares pointers, so a copy with equal vertices would fail here.
    EXPECT_EQ(filter->sharedMesh(), regular);
    EXPECT_EQ(body.GetComponent<MeshRenderer>()->sharedMaterial(), materials.lightMaterial);
    // Z falls towards the camera, which makes max.z the base and min.z the top.
    const Vec3 base = body.transform().TransformPoint(Vec3(0.0f, 0.0f, regular->bounds().max.z));
    const Vec3 top = body.transform().TransformPoint(Vec3(0.0f, 0.0f, regular->bounds().min.z));
    EXPECT_NEAR(base.z, 0.0f, 1e-6f);
    EXPECT_NEAR(top.z, -kPearlScale, 1e-6f) << "a bead rises towards the camera";

    const PearlLightBehaviour* light = body.GetComponent<PearlLightBehaviour>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->darkMaterial, materials.darkMaterial);
    EXPECT_EQ(light->fluorescentMaterialSimple, materials.fluorescentMaterialSimple);
    // Child order matters: the body is child 0 and the shadow child 1, and both are reached by
    // index.
    EXPECT_EQ(light->quadShadow.Get(), &pearl->transform().GetChild(1)->gameObject());
    const LowQualityGlow* glow = body.GetComponent<LowQualityGlow>();
    ASSERT_NE(glow, nullptr);
    // Has to stop the test when the reference is empty, since the next lines dereference it.
    ASSERT_TRUE(glow->lowQualityGlow);
    EXPECT_TRUE(glow->lowQualityGlow->transform().IsChildOf(body.transform()));
    EXPECT_FALSE(glow->lowQualityGlow->activeSelf());
}

// Undo, the snapshot, validation and the piece file all keep this colour: a bead must read as
// what it is drawn in, white while its mesh has no colours.
TEST(PearlTemplatesTest, ABeadReadsAsTheColourItIsDrawnIn) {
    World world;
    GameObject* pearl = world.Instantiate(PearlTemplate(RegularPearlMesh(), CreateBeadMaterials()));
    const Color32 white{255, 255, 255, 255};
    EXPECT_EQ(PearlBodyColour(*pearl), white) << "a pool bead, not coloured yet";
    MeshFilter* body = PearlBody(*pearl);
    ASSERT_NE(body, nullptr);
    const Color32 teal{0, 128, 128, 255};
    body->mesh()->SetColor(teal);
    EXPECT_EQ(PearlBodyColour(*pearl), teal);
    // The colour can be asked of the whole bead or of its body's filter, and both must agree.
    EXPECT_EQ(PearlBodyColour(*body), teal);
    // An object without a bead body reads as white instead of failing.
    EXPECT_EQ(PearlBodyColour(*world.CreateGameObject("NoBody")), white);
}

}  // namespace
}  // namespace kivo
