/*
 * Writes sample pieces to files, loads them through the gallery in the menu scene and examines the
 * object trees that come out. The piece fixture opens the menu and offers helpers that colour and
 * group beads, build a piece and reach the meshes below it. Lit meshes, dark meshes by material
 * and glow quads are checked in turn, mostly by vertex counts as multiples of one bead's vertices.
 * Settings that influence a build, such as glow materials or the light switch, have to be in place
 * before the piece is loaded.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/light/bead_materials.h"
#include "game/light/combined_pearls_light_behaviour.h"
#include "game/light/light_control.h"
#include "tests/game/finishing/gallery_fixture.h"

namespace kivo::test {
namespace {

constexpr Color32 kGreen{120, 255, 80, 255};
constexpr Color32 kRed{255, 70, 90, 255};
constexpr Color32 kBlue{70, 160, 255, 255};
constexpr Color32 kPlain{222, 34, 38, 255};
// The vertex colours expected on glow quads; they differ from the bead colours above, which merely
// select them.
constexpr Color32 kGreenGlow{22, 68, 14, 255};
constexpr Color32 kRedGlow{83, 18, 12, 255};
constexpr Color32 kBlueGlow{7, 20, 86, 255};
const std::string kSimple = kFluorescentBeadSimpleMaterialName;
const std::string kDark = kBeadDarkMaterialName;
const std::string kFluorescentGreen = std::string(kFluorescentBeadMaterialPrefix) + "Green";
const Vec3 kMeshPosition{0.5f, -0.35f, -0.05f};  // the offsets of PieceWithBeads at the piece depth

// Pieces built from their files in the menu scene, one at a time.
class GalleryPieceTest : public GalleryFixture {
protected:
    GalleryPieceTest() { OpenMenu(); }

    // Goes through a real file, so reading the stream is part of what each test covers. The name
    // is fixed, so the expected file path is known.
    GameObject* Build(const SimpleData& data) {
        const std::string path = WritePiece("20240301_101010.bytes", data);
        GameObject* piece = gallery_->LoadSimpleMesh(path);
        EXPECT_NE(piece, nullptr);
        return piece;
    }

    // A piece whose beads take the colours in turn, each bead grouped under the dark-mode
    // material that the builder gives its colour.
    static SimpleData FluorescentPiece(int count, const std::vector<Color32>& colours,
                                       const std::function<std::string(Color32)>& materialOf) {
        SimpleData data = PieceWithBeads(count);
        // Colours must be replaced before grouping: the grouping both reads them to choose a
        // material and stores them with each bead.
        for (int i = 0; i < count; ++i) data.colors[i].Fill(colours[i % colours.size()]);
        GroupByMaterial(data, [&](int i) { return materialOf(data.colors[i].C32()); });
        return data;
    }
    // With the glow shader, each colour other than the plain one goes under the green fluorescent
    // material; that is enough here, as the tests using it glow in green alone.
    static std::string WithShaderSupport(Color32 colour) { return colour == kPlain ? kDark : kFluorescentGreen; }
    // Without the shader all glowing colours share the simple material, so a group can mix colours
    // and the quads must tell them apart.
    static std::string WithoutShaderSupport(Color32 colour) { return colour == kPlain ? kDark : kSimple; }

    // Returns a shared empty mesh when there is no holder or no mesh, so a check on the count
    // fails with zero instead of following a null pointer.
    static const Mesh& MeshOf(Transform* holder) {
        static const Mesh* const kNone = new Mesh();  // outlives the tests, like the object table
        EXPECT_NE(holder, nullptr);
        const Mesh* mesh = holder != nullptr ? holder->gameObject().GetComponent<MeshFilter>()->sharedMesh().get() : nullptr;
        return mesh != nullptr ? *mesh : *kNone;
    }
    static std::vector<std::string> ChildNames(const Transform& parent) {
        std::vector<std::string> names;
        for (const Transform* child : parent.children()) names.push_back(child->gameObject().name());
        return names;
    }
    // Vertices in one bead template; dividing a combined mesh's count by it gives its number of
    // beads.
    int V() const { return bead_->vertexCount(); }
};

// One split of a piece: the main and extra counts add up to the beads.
struct MeshSplit {
    int beads;
    int mainBeads;
    int extraBeads;
};

// The base is already a test fixture, so the parameter comes in through the interface class;
// TestWithParam would bring a second test base.
class GalleryPieceSplitTest : public GalleryPieceTest, public ::testing::WithParamInterface<MeshSplit> {};

TEST_P(GalleryPieceSplitTest, AMeshHoldsAtMost520BeadsAndTheExtraMeshAllTheRest) {
    const MeshSplit split = GetParam();
    const SimpleData data = PieceWithBeads(split.beads);
    GameObject* piece = Build(data);
    Transform* combined = piece->transform().Find("CombinedPearls");
    Transform* extra = piece->transform().Find("CombinedPearls/ExtraPearls");
    // The extra object may hang below the main mesh or directly below the piece; both places are
    // accepted.
    if (extra == nullptr) extra = piece->transform().Find("ExtraPearls");

    EXPECT_EQ(MeshOf(combined).vertexCount(), split.mainBeads * V());
    // Compares addresses: the gallery must hold the very mesh that is on display, not a copy.
    EXPECT_EQ(gallery_->meshPearls.get(), &MeshOf(combined));
    EXPECT_TRUE(combined->gameObject().activeSelf());
    EXPECT_EQ(combined->localPosition(), kMeshPosition);
    EXPECT_EQ(piece->transform().position(), Vec3(0.0f));
    EXPECT_EQ(piece->GetComponent<PearlProperties>()->GetFilePath(), PiecePath("20240301_101010.bytes"));
    EXPECT_EQ(piece->GetComponent<CombinedPearlsLightBehaviour>()->lightSubObject, &combined->gameObject());
    EXPECT_EQ(gallery_->pearlList, std::vector<Ref<GameObject>>{piece});

    EXPECT_EQ(MeshOf(extra).vertexCount(), split.extraBeads * V());
    // The extra object exists even when nothing spills over, as with 520 beads, but it is then
    // inactive and its mesh has no vertices.
    EXPECT_EQ(extra->gameObject().activeSelf(), split.extraBeads > 0);
    if (split.extraBeads > 0) {
        EXPECT_EQ(extra->position(), combined->position()) << "one frame for all meshes of a piece";
        // Index 520 is the 521st bead, the first one past the main mesh. Its template vertex is
        // scaled by 0.017 and then moved to the bead's position.
        const Vec3 expected = data.pos[520].V3() + 0.017f * bead_->vertices()[0];
        // Goes through world space and takes off the main mesh's position, so the result compares
        // with the file's coordinates wherever the extra object is parented.
        const Vec3 first = extra->TransformPoint(MeshOf(extra).vertices()[0]) - combined->position();
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(first[axis], expected[axis], 1e-5f);
        EXPECT_EQ(MeshOf(extra).colors32()[0], data.colors[520].C32());
    }
}

// The limit itself, one bead over it, and 1500, where the remaining 980 stay in one extra mesh
// although they too exceed 520.
INSTANTIATE_TEST_SUITE_P(BeadCounts, GalleryPieceSplitTest,
                         ::testing::Values(MeshSplit{520, 520, 0}, MeshSplit{521, 520, 1}, MeshSplit{1500, 520, 980}),
                         [](const auto& info) { return std::to_string(info.param.beads) + "Beads"; });

TEST_F(GalleryPieceTest, APieceWithoutFluorescentDataHasNoDarkContainer) {
    GameObject* piece = Build(PieceWithBeads(12));
    world_.Step();
    EXPECT_EQ(LiveObjectsNamed("Dark Combined Pearls"), 0);
    EXPECT_EQ(piece->GetComponent<CombinedPearlsLightBehaviour>()->fluorescentChildObject, nullptr);
    // With 12 beads the extra object is a sibling of the main mesh.
    EXPECT_EQ(ChildNames(piece->transform()), (std::vector<std::string>{"CombinedPearls", "ExtraPearls"}));
}

TEST_F(GalleryPieceTest, WithTheGlowShaderEachDarkMaterialGetsOneSubMeshAndNoGlowQuads) {
    // The three colours repeat over six beads: 1 and 4 are green, while 0, 2, 3 and 5 are plain.
    GameObject* piece = Build(FluorescentPiece(6, {kPlain, kGreen, kPlain}, WithShaderSupport));
    Transform* dark = piece->transform().Find("Dark Combined Pearls");
    ASSERT_NE(dark, nullptr);

    EXPECT_EQ(piece->GetComponent<CombinedPearlsLightBehaviour>()->fluorescentChildObject, &dark->gameObject());
    EXPECT_EQ(dark->localPosition(), kMeshPosition);
    // The dark group comes first, as bead 0 is plain; the child indexes used below depend on this
    // order.
    EXPECT_EQ(ChildNames(*dark), (std::vector<std::string>{"Dark Beads Sub Mesh " + kDark,
                                                           "Dark Beads Sub Mesh " + kFluorescentGreen}));
    Transform* green = dark->GetChild(1);
    EXPECT_EQ(MeshOf(dark->GetChild(0)).vertexCount(), 4 * V());
    EXPECT_EQ(MeshOf(green).vertexCount(), 2 * V());
    // The dark mesh keeps the bead's own colour in its vertices, not the glow colour.
    EXPECT_EQ(MeshOf(green).colors32()[0], kGreen);
    EXPECT_EQ(green->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->name, kFluorescentGreen);
    EXPECT_EQ(LiveObjectsNamed("Low Quality Glow Container"), 0);
    EXPECT_FALSE(dark->gameObject().activeSelf()) << "without a light switch the piece is lit from the start";
    EXPECT_TRUE(piece->transform().Find("CombinedPearls")->gameObject().activeSelf());
}

TEST_F(GalleryPieceTest, WithoutTheGlowShaderEveryGlowingBeadGetsAColouredQuadInOneCombinedMesh) {
    // Not the plain colour, so it is grouped with the glowing beads, yet no glow material is
    // listed for it.
    constexpr Color32 kUnlisted{1, 2, 3, 255};
    const SimpleData data = FluorescentPiece(8, {kGreen, kRed, kBlue, kPlain, kUnlisted}, WithoutShaderSupport);
    GameObject* piece = Build(data);
    // One world step passes before the hierarchy is searched, so the check for leftover quad
    // objects describes the state after that step, not right after the build.
    world_.Step();

    Transform* subMesh = piece->transform().Find("Dark Combined Pearls/Dark Beads Sub Mesh " + kSimple);
    ASSERT_NE(subMesh, nullptr);
    Transform* glow = subMesh->Find("Low Quality Glow Container/CombinedGlow");
    ASSERT_NE(glow, nullptr);
    const Mesh& quads = MeshOf(glow);
    // Beads 0 to 7 are green, red, blue, plain (its own material), unlisted, green, red, blue.
    const std::vector<int> glowing{0, 1, 2, 5, 6, 7};
    const std::vector<Color32> glowColours{kGreenGlow, kRedGlow, kBlueGlow, kGreenGlow, kRedGlow, kBlueGlow};
    // Six glowing beads with four vertices each make 24.
    ASSERT_EQ(quads.vertexCount(), 4 * static_cast<int>(glowing.size())) << "the unlisted colour has no quad";
    EXPECT_EQ(quads.name, "CombinedGlow");
    EXPECT_EQ(quads.subMeshCount(), 1);
    for (std::size_t q = 0; q < glowing.size(); ++q) {
        Vec3 centre(0.0f);
        // The mean of a quad's four corners is its centre, whichever order the corners come in.
        // Quad q owns vertices 4q to 4q + 3, so quads must follow bead order, with skipped beads
        // leaving no gap.
        for (int j = 0; j < 4; ++j) centre += quads.vertices()[4 * q + j] / 4.0f;
        // Each quad is shifted by -0.001 in z from its bead, so the two do not share a plane.
        const Vec3 expected = data.pos[glowing[q]].V3() + Vec3(0, 0, -0.001f);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(centre[axis], expected[axis], 1e-5f) << "quad " << q;
        EXPECT_EQ(quads.colors32()[4 * q], glowColours[q]) << "quad " << q;
    }
    const auto* renderer = glow->gameObject().GetComponent<MeshRenderer>();
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_FALSE(renderer->receiveShadows);
    // The colour lives in the vertices, so all quads can share this material and fit into a single
    // submesh.
    EXPECT_EQ(renderer->sharedMaterial(), materials_.vertexColorGlow);
    EXPECT_EQ(LiveObjectsNamed("LowQualityGlow"), 0) << "no quad object is left behind";
    // The plain beads' group must have no glow container at all, not just an empty one.
    EXPECT_EQ(piece->transform().Find("Dark Combined Pearls/Dark Beads Sub Mesh " + kDark + "/Low Quality Glow Container"),
              nullptr);
}

TEST_F(GalleryPieceTest, ADarkMaterialOfMoreThan520BeadsGetsAnExtraSubMeshAndAGlowForEveryBead) {
    GameObject* piece = Build(FluorescentPiece(530, {kGreen}, WithoutShaderSupport));

    Transform* subMesh = piece->transform().Find("Dark Combined Pearls/Dark Beads Sub Mesh " + kSimple);
    ASSERT_NE(subMesh, nullptr);
    // The limit of 520 applies to each dark material too: 530 beads split into 520 and 10.
    EXPECT_EQ(MeshOf(subMesh).vertexCount(), 520 * V());
    EXPECT_EQ(MeshOf(subMesh->Find("Dark Beads Sub Mesh (Extra Beads) " + kSimple)).vertexCount(), 10 * V());
    // The glow is not split with the beads: one mesh of 2120 vertices covers the main and the
    // extra ones.
    EXPECT_EQ(MeshOf(subMesh->Find("Low Quality Glow Container/CombinedGlow")).vertexCount(), 530 * 4);
}

TEST_F(GalleryPieceTest, AMaterialNoDarkBeadMaterialBearsIsLoggedAndItsBeadsGetNoDarkMesh) {
    SimpleData data = PieceWithBeads(4);
    // Beads 1 and 3 get the unknown name, beads 0 and 2 the dark material.
    GroupByMaterial(data, [](int i) { return i % 2 ? "Mystery Glow" : kDark; });
    GameObject* piece = Build(data);

    EXPECT_TRUE(log_.Contains("material Mystery Glow is null"));
    Transform* dark = piece->transform().Find("Dark Combined Pearls");
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(ChildNames(*dark), std::vector<std::string>{"Dark Beads Sub Mesh " + kDark});
    // The lit mesh does not depend on the grouping, so all four beads stay visible in the light.
    EXPECT_EQ(MeshOf(piece->transform().Find("CombinedPearls")).vertexCount(), 4 * V());
}

TEST_F(GalleryPieceTest, TheLastGlowMaterialOfAColourWins) {
    const auto first = std::make_shared<Material>("Main Menu Low Quality Bead Glow Red");
    const auto last = std::make_shared<Material>("Main Menu Low Quality Bead Glow Blue");
    const auto unnamed = std::make_shared<Material>("Something Else");
    // Green is listed twice, around an entry for red, so the later one must win even when the two
    // are not adjacent. The list is replaced before building because the quads take their colours
    // from it.
    gallery_->lowQualityGlowMaterials = {{kGreen, nullptr, first}, {kRed, nullptr, unnamed}, {kGreen, nullptr, last}};

    EXPECT_EQ(gallery_->GetGlowMaterialFromColor(kGreen), last);
    EXPECT_EQ(gallery_->GetGlowMaterialFromColor(kRed), unnamed);
    // A colour that is not listed gives null rather than some default material.
    EXPECT_EQ(gallery_->GetGlowMaterialFromColor(kBlue), nullptr);

    GameObject* piece = Build(FluorescentPiece(2, {kGreen, kRed}, WithoutShaderSupport));
    const Mesh& quads =
        MeshOf(piece->transform().Find("Dark Combined Pearls/Dark Beads Sub Mesh " + kSimple +
                                       "/Low Quality Glow Container/CombinedGlow"));
    ASSERT_EQ(quads.vertexCount(), 8);
    // The bead is green, but the material that won has a name ending in Blue: the quad's colour
    // follows the material's name, not the bead's colour.
    EXPECT_EQ(quads.colors32()[0], kBlueGlow);
    const Color32 white{255, 255, 255, 255};
    // Vertex 4 is the first corner of the second quad, the red bead's.
    EXPECT_EQ(quads.colors32()[4], white) << "a glow material of another name leaves the quad as its template has it";
}

TEST_F(GalleryPieceTest, InTheDarkAFluorescentPieceShowsOnlyItsDarkMeshesFromTheStart) {
    GameObject* switchObject = world_.CreateGameObject("LightControl");
    // The switch must exist and be off before the piece is built, since the test looks at the
    // state right after loading, without a step in between.
    switchObject->AddComponent<LightControl>()->isLightOn = false;

    // One bead above the limit puts a lit bead in the extra mesh. The alternating colours give 261
    // green and 260 plain beads, so neither dark group overflows.
    GameObject* piece = Build(FluorescentPiece(521, {kGreen, kPlain}, WithShaderSupport));

    // Activity in the hierarchy includes the parents, so these two lines test what is really
    // shown, not just each object's own flag.
    EXPECT_TRUE(piece->transform().Find("Dark Combined Pearls")->gameObject().activeInHierarchy());
    EXPECT_FALSE(piece->transform().Find("CombinedPearls")->gameObject().activeInHierarchy());
    std::vector<MeshRenderer*> lit;
    for (MeshRenderer* renderer : piece->GetComponentsInChildren<MeshRenderer>()) {
        // Filtering by the lit material finds the extra mesh wherever it is parented, so one left
        // active beside the hidden main mesh would be caught.
        if (renderer->sharedMaterial() == materials_.pieceMaterial) lit.push_back(renderer);
    }
    EXPECT_TRUE(lit.empty()) << "the 521st bead hides with the other lit beads";
}

}  // namespace
}  // namespace kivo::test
