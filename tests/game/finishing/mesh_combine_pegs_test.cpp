/*
 * Builds a small peg hierarchy in a fresh world, runs the combine tool on it and inspects the
 * merged object that results. The fixture supplies the world, a peg root and one material shared
 * by the parts, which are plain quads told apart by name and active state. The test hands the root
 * to the tool before combining, then finds the merged object by name and checks its mesh, its
 * place and which sources were switched off.
 */
#include "game/finishing/mesh_combine_pegs.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"

namespace kivo {
namespace {

class MeshCombinePegsTest : public ::testing::Test {
protected:
    MeshCombinePegsTest() {
        world_.scenes().Register("Builder", [](Scene&) {});
        world_.scenes().LoadScene("Builder");
        pegs_ = world_.CreateGameObject("Pegs");
        // The root stands off the origin so that a merge in local space would show: its bounds
        // would centre on x = 0 instead of 1.
        pegs_->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        material_ = std::make_shared<Material>("Peg");
    }

    GameObject* AddPart(const char* name, Transform& parent, Vec3 position) {
        GameObject* part = world_.CreateGameObject(name, &parent);
        part->transform().SetLocalPosition(position);
        part->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilders::Quad(0.1f, 0.1f));
        part->AddComponent<MeshRenderer>()->SetSharedMaterial(material_);
        return part;
    }

    World world_;
    GameObject* pegs_ = nullptr;
    std::shared_ptr<Material> material_;
};

TEST_F(MeshCombinePegsTest, MergesTheActiveStudsIntoRoundPegsAtTheirWorldPlaces) {
    GameObject* first = world_.CreateGameObject("Peg", &pegs_->transform());
    GameObject* second = world_.CreateGameObject("Peg", &pegs_->transform());
    second->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    GameObject* stud1 = AddPart("Stud", first->transform(), Vec3(0.0f));
    GameObject* shadow = AddPart("QuadShadow", first->transform(), Vec3(0.0f));
    GameObject* stud2 = AddPart("Stud", second->transform(), Vec3(0.0f));
    // Were this inactive stud merged, the mesh would have 12 vertices and its bounds would reach
    // beyond x = 5.
    GameObject* hidden = AddPart("Stud", second->transform(), Vec3(5.0f));
    hidden->SetActive(false);

    auto* tool = world_.CreateGameObject("Tool")->AddComponent<MeshCombinePegs>();
    tool->pegs = pegs_;
    tool->DoCombine();

    ASSERT_EQ(tool->pegMeshFilters.size(), 2u);
    EXPECT_FALSE(stud1->activeSelf());
    EXPECT_FALSE(stud2->activeSelf());
    EXPECT_TRUE(shadow->activeSelf());
    GameObject* merged = world_.Find(MeshCombinePegs::kCombinedMeshName);
    ASSERT_NE(merged, nullptr);
    // The merged object sits at the origin, so its vertices carry world coordinates themselves.
    EXPECT_EQ(merged->transform().position(), Vec3(0.0f));
    const std::shared_ptr<Mesh>& mesh = merged->GetComponent<MeshFilter>()->sharedMesh();
    EXPECT_EQ(mesh->name, MeshCombinePegs::kCombinedMeshName);
    EXPECT_EQ(mesh->subMeshCount(), 1);
    // Two quads of four vertices each; the shadow quad and the hidden stud add nothing.
    EXPECT_EQ(mesh->vertexCount(), 8);
    // The studs lie at (1, 0) and (1, 2) in the world, so the bounds centre on (1, 1).
    EXPECT_NEAR(mesh->bounds().Center().x, 1.0f, 1e-6f);
    EXPECT_NEAR(mesh->bounds().Center().y, 1.0f, 1e-6f);
    EXPECT_EQ(merged->GetComponent<MeshRenderer>()->sharedMaterial(), material_);
}

}  // namespace
}  // namespace kivo
