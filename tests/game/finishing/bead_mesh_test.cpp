/*
 * Checks that one mesh is built from a bead template repeated at given positions with given
 * colours. A small template with known vertices is passed to BuildBeadMesh, and the result is
 * compared vertex by vertex and index by index, down to the case of no beads.
 */
#include "game/finishing/bead_mesh.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// A bead template of three vertices in two sub-meshes: one triangle each, so that the
// combined index list shows both the offsets and the merge.
std::unique_ptr<Mesh> TwoTriangleBead() {
    // Each vertex lies on its own axis, so a wrong scale or offset shows on the axis it belongs
    // to. The second triangle runs backwards, 2, 1, 0, so the merged list tells which sub-mesh
    // each part came from.
    auto bead = std::make_unique<Mesh>();
    bead->SetVertices({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_TRUE(bead->SetNormals({{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}));
    bead->SetSubMeshCount(2);
    EXPECT_TRUE(bead->SetTriangles({0, 1, 2}, 0));
    EXPECT_TRUE(bead->SetTriangles({2, 1, 0}, 1));
    return bead;
}

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(actual[axis], expected[axis]) << "axis " << axis;
}

TEST(BeadMeshTest, EachBeadIsTheTemplateScaledMovedAndColouredWithItsIndicesOffset) {
    const auto bead = TwoTriangleBead();
    const std::vector<Vec3> positions{{2, 3, 0}, {-1, 0.5f, 0.25f}};
    const std::vector<Color32> colors{{255, 0, 0, 255}, {1, 2, 3, 4}};

    // The scale is 0.017: x becomes 2 + 1 × 0.017 = 2.017 for the first vertex, and z becomes 0.25
    // + 0.017 = 0.267 for the last. Normals are repeated without scaling.
    const auto mesh = BuildBeadMesh(*bead, positions, colors);

    ASSERT_EQ(mesh->vertexCount(), 6);
    ExpectNear(mesh->vertices()[0], {2.017f, 3.0f, 0.0f});  // template (1, 0, 0) on a bead at (2, 3, 0)
    ExpectNear(mesh->vertices()[1], {2.0f, 3.017f, 0.0f});
    ExpectNear(mesh->vertices()[5], {-1.0f, 0.5f, 0.267f});
    EXPECT_EQ(mesh->normals(), (std::vector<Vec3>{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}));
    EXPECT_EQ(mesh->colors32(), (std::vector<Color32>{colors[0], colors[0], colors[0], colors[1], colors[1], colors[1]}));
    EXPECT_EQ(mesh->subMeshCount(), 1);
    // Both triangles of the first bead come before those of the second, whose indices are 3 higher
    // because the template has three vertices: 2, 1, 0 turns into 5, 4, 3.
    EXPECT_EQ(mesh->triangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0, 3, 4, 5, 5, 4, 3}));
}

TEST(BeadMeshTest, NoBeadsGiveAnEmptyMesh) {
    const auto mesh = BuildBeadMesh(*TwoTriangleBead(), {}, {});
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_EQ(mesh->indexCount(), 0);
}

}  // namespace
}  // namespace kivo
