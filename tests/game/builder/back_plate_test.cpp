/*
 * Checks how a board's back plate goes from JSON text to a solid mesh and then to a placed object.
 * ReadBackPlate turns the text into plain data or an error naming the plate, BackPlateMesh builds
 * the closed solid from that data, and the asset kind joins both when the loader instantiates an
 * address. Most inputs come from SquarePlate, so the reader, the mesh and the loader are tried on
 * the same four-cornered plate, and damaged inputs are made by editing its text.
 */
#include "game/builder/back_plate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/files.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/builder/board_frame.h"
#include "game/builder/cam_control.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/game/builder/board_content.h"

namespace kivo {
namespace {

// The half degree in the rotation would show up if an angle were rounded to a whole number on the
// way.
std::string SquarePlate(bool clockwise) {
    return test::PlateJson(kBuilderCameraStart, kBoardCentre, {0.0f, 0.0f, 180.5f}, clockwise);
}

TEST(BackPlateTest, ReadsEveryField) {
    Result<BackPlateData> plate = ReadBackPlate("Pegboards/firkant", SquarePlate(true));
    ASSERT_TRUE(plate.Ok()) << plate.error;
    EXPECT_EQ(plate.value.board, "test");
    EXPECT_EQ(plate.value.color, (Color32{200, 100, 50, 255}));
    EXPECT_EQ(plate.value.camPos, kBuilderCameraStart);
    EXPECT_EQ(plate.value.platePos, kBoardCentre);
    EXPECT_EQ(plate.value.plateRot, Vec3(0.0f, 0.0f, 180.5f));
    EXPECT_FLOAT_EQ(plate.value.thickness, 0.01f);
    // The square has four corners and is covered by two triangles, which the index checks and mesh
    // counts further down build on.
    EXPECT_EQ(plate.value.outline.size(), 4u);
    EXPECT_EQ(plate.value.triangles.size(), 2u);
}

TEST(BackPlateTest, RefusesDamagedPlatesNamingThePlate) {
    const std::string good = SquarePlate(true);
    // Edits a fresh copy of the good text, so each case has a single fault. If the searched piece
    // is missing, std::string::replace throws out_of_range, so a change in the generated JSON
    // cannot quietly turn a case into the undamaged plate.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Four outline points allow the indices 0 to 3, so 4 is the first one past the end and -2 lies
    // below the range. Likewise 256 is the first value that no longer fits a colour byte.
    const std::pair<std::string, std::string> cases[] = {
        {"not JSON", "{\"board\": "},
        {"colour channel above 255", replaced("[200, 100, 50, 255]", "[200, 100, 50, 256]")},
        {"three colour channels", replaced("[200, 100, 50, 255]", "[200, 100, 50]")},
        {"a vector of two numbers", replaced(test::VectorJson(kBuilderCameraStart), "[-2.87, -3.97]")},
        {"no thickness", replaced("\"thickness\": 0.01,", "")},
        {"a flat plate", replaced("\"thickness\": 0.01", "\"thickness\": 0")},
        {"an outline of two points", replaced("[[-1,-1],[-1,1],[1,1],[1,-1]]", "[[-1,-1],[1,1]]")},
        {"a triangle past the outline", replaced("[0, 2, 3]", "[0, 2, 4]")},
        {"a negative index", replaced("[0, 2, 3]", "[0, -2, 3]")},
        {"no triangles", replaced("[[0, 1, 2], [0, 2, 3]]", "[]")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        Result<BackPlateData> plate = ReadBackPlate("Pegboards/firkant", text);
        EXPECT_FALSE(plate.Ok());
        // The message must carry the address passed in, since the text itself does not tell which
        // asset it came from.
        EXPECT_NE(plate.error.find("Back plate \"Pegboards/firkant\""), std::string::npos) << plate.error;
    }
}

TEST(BackPlateTest, CamControlVectorsDefaultToZero) {
    // Colour, thickness, outline and triangles suffice for a valid plate. The three placement
    // vectors may be left out and then read as zero, whereas a vector that is present with two
    // numbers is refused in the test above.
    Result<BackPlateData> plate = ReadBackPlate(
        "p", R"({"color": [1, 2, 3, 4], "thickness": 1, "outline": [[0,0],[0,1],[1,0]], "triangles": [[0,1,2]]})");
    ASSERT_TRUE(plate.Ok()) << plate.error;
    EXPECT_EQ(plate.value.camPos, Vec3(0.0f));
    EXPECT_EQ(plate.value.platePos, Vec3(0.0f));
    EXPECT_EQ(plate.value.plateRot, Vec3(0.0f));
}

// Every face of the solid looks away from its inside, whichever way the outline runs: the face
// towards the camera along −z, the back along +z, the rim outwards.
TEST(BackPlateTest, MeshFacesOutwardsForEitherWinding) {
    // Both windings must give the same outward solid, so the mesh builder has to allow for the
    // outline's direction rather than copy its order.
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        Result<BackPlateData> plate = ReadBackPlate("p", SquarePlate(clockwise));
        ASSERT_TRUE(plate.Ok()) << plate.error;
        std::shared_ptr<Mesh> mesh = BackPlateMesh(plate.value);
        const std::vector<Vec3>& v = mesh->vertices();
        const std::vector<std::uint32_t> indices = mesh->triangles();
        // The front and back take two triangles each and the four rim sides two each: 12
        // triangles, or 36 indices.
        ASSERT_EQ(indices.size(), 3u * (2 + 2 + 4 * 2));  // front, back, four rim quads
        // Half of the 0.01 thickness, at the middle of the square. Comparing against one inner
        // point works because the square solid is convex; an outline with a notch would need
        // another test.
        const Vec3 inside(0.0f, 0.0f, 0.005f);
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const Vec3 a = v[indices[t]], b = v[indices[t + 1]], c = v[indices[t + 2]];
            // The cross product points to the side the triangle faces. For the clockwise corners
            // (-1,-1), (-1,1), (1,1) the edges are (0,2) and (2,2), which gives z = 0·2 - 2·2 =
            // -4, towards the camera. With the centre at z = 0 and the inner point at 0.005, the
            // dot product is -4 · -0.005 = 0.02, so it passes.
            const Vec3 front = glm::cross(b - a, c - a);
            const Vec3 centre = (a + b + c) / 3.0f;
            EXPECT_GT(glm::dot(front, centre - inside), 0.0f) << "triangle " << t / 3;
            // Stored normals are separate data from the corner order, so they are checked on their
            // own, at each triangle's first corner.
            EXPECT_GT(glm::dot(mesh->normals()[indices[t]], centre - inside), 0.0f) << "normal of triangle " << t / 3;
        }
    }
}

TEST(BackPlateTest, AnAssetOfTheKindBuildsThePlateWithItsPlacement) {
    TemporaryFolder content;
    ASSERT_TRUE(WriteAllText(content / "stjerne.json", SquarePlate(true)).Ok());
    // Valid JSON, but an array where the reader needs an object, so the failure arises in reading
    // the plate and not in parsing.
    ASSERT_TRUE(WriteAllText(content / "broken.json", "[1, 2]").Ok());
    World world;
    AssetLoader& loader = world.Service<AssetLoader>();
    loader.catalog().SetContentRoot(content.path());
    loader.catalog().Register({"Pegboards/stjerne", "stjerne.json", kBackPlateKind});
    loader.catalog().Register({"Pegboards/broken", "broken.json", kBackPlateKind});
    // Ties the kind named in both catalog entries to the code that builds a plate; it is in place
    // before the first instance is requested.
    RegisterBackPlateKind(loader);
    world.scenes().Register("Builder", [](Scene&) {});
    world.scenes().LoadScene("Builder");

    // The callbacks write here by reference during later steps, so the vector has to outlive the
    // stepping below.
    std::vector<InstanceResult> results;
    for (const char* address : {"Pegboards/stjerne", "Pegboards/broken"}) {
        loader.InstantiateAsync(address, {}, [&](const InstanceResult& result) { results.push_back(result); });
    }
    world.StepFrames(3);
    // Both requests must be answered, the failing one included. The checks below take the answers
    // in the order of the requests.
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0].Ok()) << results[0].error;
    const GameObject& plate = *results[0].instance;
    const CamControl* placement = plate.GetComponent<CamControl>();
    ASSERT_NE(placement, nullptr);
    // The placement from the JSON travels on the built object in its CamControl, where it can be
    // read without the plate's data.
    EXPECT_EQ(placement->GetCamPos(), kBuilderCameraStart);
    EXPECT_EQ(placement->GetPlatePos(), kBoardCentre);
    EXPECT_EQ(placement->GetPlateRot(), Vec3(0.0f, 0.0f, 180.5f));
    EXPECT_GT(plate.GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), 0);
    const Color color = plate.GetComponent<MeshRenderer>()->sharedMaterial()->color();
    // Colour bytes become fractions of 255, so 200 turns into about 0.784 and 50 into about 0.196.
    EXPECT_FLOAT_EQ(color.r, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.b, 50.0f / 255.0f);
    EXPECT_FALSE(results[1].Ok());
    EXPECT_NE(results[1].error.find("Pegboards/broken"), std::string::npos) << results[1].error;
}

}  // namespace
}  // namespace kivo
