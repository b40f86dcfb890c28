/*
 * Exercises combining, validating and copying meshes, mostly on shapes small enough to work out by
 * hand. Source meshes are paired with a matrix in a CombineInstance, CombineMeshes writes them
 * into a fresh Mesh, and the result is read back as indices, positions and normals. The refusal
 * test watches the log as well as the mesh. The last test goes through MeshFilter, where a shared
 * mesh is replaced by the object's own copy.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"

namespace kivo {
namespace {

constexpr Color32 kRed{222, 34, 38, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

bool Near(const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-5f; }

// A triangle in two sub-meshes' worth: the same triangle twice, front facing −z.
std::shared_ptr<Mesh> TwoSubMeshTriangle() {
    auto mesh = std::make_shared<Mesh>("triangle");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // The order 0, 1, 2 makes the edge cross product (0, 1, 0) × (1, 0, 0) = (0, 0, −1), so the
    // winding agrees with the normals.
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 1, 2}, 1);
    return mesh;
}

// The two sub-meshes use the same vertices, so a part adds three of them, not six, while both its
// index lists are kept. The second part's indices are raised by the three vertices before it: 0,
// 1, 2 becomes 3, 4, 5.
TEST(MeshTest, CombiningMovesEachPartByItsMatrixAndMergesEverythingIntoOneSubMesh) {
    auto coloured = TwoSubMeshTriangle();
    coloured->SetColor(kRed);
    auto plain = TwoSubMeshTriangle();
    const Mat4 moved = glm::translate(Mat4(1.0f), Vec3(2, 3, 0));
    // Turned a quarter about z and stretched along x: normals need the inverse transpose.
    const Mat4 turned = glm::mat4_cast(Euler(0, 0, 90)) * glm::scale(Mat4(1.0f), Vec3(4, 1, 1));
    const std::vector<CombineInstance> parts{{coloured, moved}, {plain, turned}};

    Mesh combined("CombinedGlow");
    combined.CombineMeshes(parts);

    ASSERT_EQ(combined.vertexCount(), 6);
    EXPECT_EQ(combined.subMeshCount(), 1);
    EXPECT_EQ(std::vector<std::uint32_t>(combined.GetTriangles(0).begin(), combined.GetTriangles(0).end()),
              (std::vector<std::uint32_t>{0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5}));
    EXPECT_TRUE(Near(combined.vertices()[1], Vec3(2, 4, 0)));
    EXPECT_TRUE(Near(combined.vertices()[5], Vec3(0, 4, 0)));  // (1, 0, 0) stretched to 4, turned onto +y
    EXPECT_TRUE(Near(combined.normals()[4], Vec3(0, 0, -1)));
    // The plain part has no colours; since the other part has, its vertices are filled with white
    // to keep one colour per vertex.
    EXPECT_EQ(combined.colors32(), (std::vector<Color32>{kRed, kRed, kRed, kWhite, kWhite, kWhite}));
    EXPECT_TRUE(Near(combined.bounds().min, Vec3(-1, 0, 0)));  // (0, 1, 0) turned onto −x
    EXPECT_TRUE(Near(combined.bounds().max, Vec3(3, 4, 0)));
}

// The inverse transpose of the stretch is diag(1/2, 1, 1), which takes (1, −1, 0) to (1/2, −1, 0),
// the direction of (1, −2, 0). The matrix itself would give (2, −1, 0), no longer at right angles
// to the surface.
TEST(MeshTest, NormalsFollowTheInverseTransposeOfAStretch) {
    auto slope = std::make_shared<Mesh>();
    slope->SetVertices({{0, 0, 0}, {1, 1, 0}, {0, 0, 1}});
    slope->SetNormals(std::vector<Vec3>(3, glm::normalize(Vec3(1, -1, 0))));
    slope->SetTriangles({0, 1, 2});
    Mesh combined;
    combined.CombineMeshes(std::vector<CombineInstance>{{slope, glm::scale(Mat4(1.0f), Vec3(2, 1, 1))}});
    // The surface through (0,0) and (2,1) has the normal (1, −2) / √5.
    EXPECT_TRUE(Near(combined.normals()[0], glm::normalize(Vec3(1, -2, 0))));
}

// Scaling x by −1 has a negative determinant, so moving the corners alone would turn the winding
// round and show the quad's back. The combiner has to reverse the triangles to make up for it,
// which the cross product over the stored indices checks.
TEST(MeshTest, AMirroringMatrixKeepsTheFrontsInFront) {
    const auto quad = MeshBuilders::Quad(1, 1);
    Mesh combined;
    combined.CombineMeshes(std::vector<CombineInstance>{{quad, glm::scale(Mat4(1.0f), Vec3(-1, 1, 1))}});
    const auto indices = combined.GetTriangles(0);
    const auto& v = combined.vertices();
    const Vec3 front = glm::cross(v[indices[1]] - v[indices[0]], v[indices[2]] - v[indices[0]]);
    EXPECT_LT(front.z, 0.0f);
    EXPECT_TRUE(Near(combined.normals()[0], Vec3(0, 0, -1)));
}

TEST(MeshTest, IndicesPastSixtyFiveThousandStayExact) {
    // 700 beads of 96 vertices: more vertices than 16-bit indices can reach.
    const auto bead = MeshBuilders::RoundedTube(1.2f, 0.55f, 1.0f, 0.2f, 12);
    const auto beadIndices = bead->GetTriangles(0);
    const auto beadVertices = static_cast<std::uint32_t>(bead->vertexCount());
    std::vector<CombineInstance> beads;
    for (int i = 0; i < 700; ++i) {
        beads.push_back({bead, glm::translate(Mat4(1.0f), Vec3(0.044f * static_cast<float>(i), 0, 0))});
    }
    Mesh piece;
    piece.CombineMeshes(beads);
    ASSERT_EQ(piece.vertexCount(), 700 * bead->vertexCount());
    ASSERT_GT(piece.vertexCount(), 65536);
    const auto indices = piece.GetTriangles(0);
    ASSERT_EQ(indices.size(), 700 * beadIndices.size());
    const std::size_t lastBead = indices.size() - beadIndices.size();
    for (std::size_t k = 0; k < beadIndices.size(); ++k) {
        // The last bead begins after 699 × 96 = 67104 vertices, which 16 bits would wrap to 1568.
        ASSERT_EQ(indices[lastBead + k], 699 * beadVertices + beadIndices[k]);
    }
    EXPECT_TRUE(Near(piece.vertices()[indices[lastBead]], bead->vertices()[beadIndices[0]] + Vec3(699 * 0.044f, 0, 0)));
}

TEST(MeshTest, BadAttributesAndIndicesAreRefusedWithAnError) {
    LogCapture log;
    Mesh mesh("bead");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 2, 1, 3}));

    // Valid indices are 0 to 3 here. A refused call returns false and leaves the earlier data in
    // place, so the six good indices are still there after the bad calls.
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}));
    EXPECT_TRUE(log.Contains("Mesh \"bead\": index 4 is not one of the 4 vertices; the triangles were not set."));
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetColors32(std::vector<Color32>(3, kRed)));
    EXPECT_TRUE(log.Contains("Mesh \"bead\": 3 colours for 4 vertices; they were not set."));
    EXPECT_EQ(mesh.indexCount(), 6);
    EXPECT_TRUE(mesh.colors32().empty());

    mesh.SetColor(kRed);
    // Index 3 no longer exists, and the sub-mesh is emptied whole, including the triangle 0, 1, 2
    // that would still fit. The four colours no longer match three vertices and go too.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});  // one vertex fewer
    EXPECT_TRUE(log.Contains("Mesh \"bead\": sub-mesh 0 points past the 3 new vertices and was emptied."));
    EXPECT_EQ(mesh.indexCount(), 0);
    EXPECT_TRUE(mesh.colors32().empty());
}

TEST(MeshTest, ColouringOneObjectsOwnMeshLeavesTheSharedMeshAlone) {
    World world;
    auto regularPearl = MeshBuilders::RoundedTube(1.2f, 0.55f, 1.0f, 0.2f, 12);
    auto* first = world.CreateGameObject("bead 1")->AddComponent<MeshFilter>();
    auto* second = world.CreateGameObject("bead 2")->AddComponent<MeshFilter>();
    first->SetSharedMesh(regularPearl);
    second->SetSharedMesh(regularPearl);

    // The first call of mesh() gives the filter its own copy, so the red lands there and the
    // second filter still points to the untouched shared mesh.
    first->mesh()->SetColor(kRed);
    EXPECT_NE(first->sharedMesh(), regularPearl);
    EXPECT_EQ(first->mesh(), first->sharedMesh());  // copied once, then it is the object's own
    EXPECT_TRUE(regularPearl->colors32().empty());
    EXPECT_EQ(second->sharedMesh(), regularPearl);
    EXPECT_EQ(first->mesh()->vertices(), regularPearl->vertices());

    first->SetSharedMesh(regularPearl);  // a new shared mesh is copied again on the next change
    first->mesh()->SetColor(kWhite);
    EXPECT_TRUE(regularPearl->colors32().empty());
}

}  // namespace
}  // namespace kivo
