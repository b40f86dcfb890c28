/*
 * Draws small scenes through the GL back-end on an offscreen context and checks what comes out.
 * Most cases build objects in a GlScene, step a frame, and read single pixels of the captured
 * picture by projecting world points through the camera, so the expected colours can be worked out
 * by hand. Others look at the back-end's counts of held textures, held meshes, draw calls and
 * triangles. A second fixture builds one richer scene and compares whole frames with stored
 * pictures. Objects and settings must be in place before Frame(), since that call both steps the
 * world and captures the result.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <array>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/io/png.h"
#include "engine/render/glow_effect.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/engine/render/gl/gl_scene.h"
#include "tests/engine/render/gl/golden_image.h"

namespace kivo {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

// Each channel within tolerance of the expected one.
::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 2) {
    // A difference equal to the tolerance still passes: with 2, a channel expected at 180 accepts
    // 178 but not 177.
    const auto off = [&](std::uint8_t a, std::uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                             << " of " << ::testing::PrintToString(expected);
    }
    return ::testing::AssertionSuccess();
}

// Turns a 0 to 1 channel into the byte a frame should hold, rounding to nearest, so 0.45 gives
// 114.75 and then 115. Clamping first keeps sums above 1 from overflowing the byte.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Every case runs on desktop OpenGL 3.3 and on OpenGL ES 3.0, the web build's API.
class GlRenderBackendTest : public ::testing::TestWithParam<GlApi> {
protected:
    GlRenderBackendTest() : scene(GetParam()) {}

    // The macro skips the case when no context could be made. It may return early, so it has to
    // stand in a function that returns void, and the body of a skipped case does not run.
    void SetUp() override { KIVO_REQUIRE_GL(scene); }

    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp has skipped, and without a context there is no
        // GL state to ask about.
        if (scene.ready()) {
            // Catches a GL error raised while drawing even when the pixels came out right.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }

    // The default blue background serves as the "nothing was drawn here" colour in the cases
    // below, so a test surface should not be blue itself unless another colour is passed.
    Camera* MainCamera(Color background = kBlue) {
        Camera* camera = scene.AddCamera("Main Camera", 0, background);
        camera->isMain = true;
        return camera;
    }

    GlScene scene;
};

TEST_P(GlRenderBackendTest, ClearsToTheCameraColourAndDrawsAMeshWhereItIs) {
    Camera* camera = MainCamera();
    // The quad reaches 2 units from its centre, so 1.8 is just inside its corner and 2.4 is just
    // past its edge.
    scene.AddQuad("quad", {4, 4}, MakeMaterial(ShaderKind::Unlit, kRed));
    const auto image = scene.Frame();
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(0, 0, 0)), kRed32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(1.8f, 1.8f, 0)), kRed32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(2.4f, 0, 0)), kBlue32);
    EXPECT_EQ(PixelAt(*image, 0, 0), kBlue32);
}

TEST_P(GlRenderBackendTest, VertexColoursTintTheMaterialColour) {
    Camera* camera = MainCamera();
    auto mesh = MeshBuilders::Quad(4, 4);
    mesh->SetColor(Color32{255, 128, 0, 255});
    scene.AddMesh("quad", mesh, MakeMaterial(ShaderKind::Unlit, Color{1, 0.5f, 1, 1}));
    // The two colours multiply channel by channel: green is 128 * 0.5 = 64, and blue stays 0
    // because the vertex colour has none.
    EXPECT_TRUE(Near(PixelUnder(*scene.Frame(), *camera, Vec3(0)), Color32{255, 64, 0, 255}, 1));
}

TEST_P(GlRenderBackendTest, CamerasDrawInDepthOrder) {
    Camera* background = scene.AddCamera("Background", -1, kRed);
    // With an empty mask this camera draws no objects and contributes its clear colour alone.
    background->cullingMask = 0;
    Camera* main = MainCamera();
    // Clearing depth alone keeps the red that the earlier camera left, which is why the corner
    // pixel is red and not blue.
    main->clearFlags = CameraClearFlags::Depth;
    scene.AddQuad("quad", {4, 4}, MakeMaterial(ShaderKind::Unlit, kWhite));
    auto image = scene.Frame();
    EXPECT_EQ(PixelUnder(*image, *main, Vec3(0)), kWhite32);
    EXPECT_EQ(PixelAt(*image, 0, 0), kRed32);

    background->depth = 1;  // now it clears over the main camera's picture
    image = scene.Frame();
    EXPECT_EQ(PixelUnder(*image, *main, Vec3(0)), kRed32);
}

TEST_P(GlRenderBackendTest, ACameraDrawsOnlyTheLayersOfItsCullingMask) {
    Camera* camera = MainCamera();
    scene.AddQuad("shown", {2, 2}, MakeMaterial(ShaderKind::Unlit, kRed), Vec3(-2, 0, 0));
    scene.AddQuad("hidden", {2, 2}, MakeMaterial(ShaderKind::Unlit, kRed), Vec3(2, 0, 0))->SetLayer(5);
    // Removes bit 5 and leaves the other layers, so the two quads differ in nothing that matters
    // here but their layer.
    camera->cullingMask = kAllLayers & ~LayerBit(5);
    const auto image = scene.Frame();
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(-2, 0, 0)), kRed32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(2, 0, 0)), kBlue32);
}

TEST_P(GlRenderBackendTest, NearerSurfacesHideFartherOnesWhateverTheDrawingOrder) {
    Camera* camera = MainCamera();
    // The camera stands at z = -10, so z = -1 is nearer to it than z = 1.
    scene.AddQuad("near", {2, 2}, MakeMaterial(ShaderKind::Unlit, kGreen), Vec3(0, 0, -1));
    auto far = MakeMaterial(ShaderKind::Unlit, kRed);
    far->SetRenderQueue(kOpaqueQueue + 100);  // drawn after the near one
    scene.AddQuad("far", {6, 6}, far, Vec3(0, 0, 1));
    const auto image = scene.Frame();
    // The far quad is drawn last, so without a depth test it would paint over the green here. The
    // second point, 2.5 to the side, is past the near quad's edge but within the far one's 3
    // units, which proves that the far quad was drawn at all.
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(0, 0, -1)), kGreen32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(2.5f, 0, 1)), kRed32);
}

TEST_P(GlRenderBackendTest, OpaqueSurfacesShowTheirFrontsAndBlendedOnesBothSides) {
    Camera* camera = MainCamera();
    // Half a turn about the vertical axis shows the camera the quad's back.
    const Quat away = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));
    scene.AddQuad("opaque back", {2, 2}, MakeMaterial(ShaderKind::Unlit, kRed), Vec3(-2, 0, 0))
        ->transform()
        .SetRotation(away);
    scene.AddQuad("transparent back", {2, 2}, MakeMaterial(ShaderKind::Transparent, kRed), Vec3(2, 0, 0))
        ->transform()
        .SetRotation(away);
    // A negative scale on one axis reverses the winding of the triangles on screen. Unless the
    // back-end allows for that, the quad's front would be culled as if it were a back and this
    // spot would stay blue.
    scene.AddQuad("mirrored", {2, 2}, MakeMaterial(ShaderKind::Unlit, kGreen), Vec3(0, 2, 0))
        ->transform()
        .SetLocalScale(Vec3(-1, 1, 1));
    const auto image = scene.Frame();
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(-2, 0, 0)), kBlue32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(2, 0, 0)), kRed32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(0, 2, 0)), kGreen32);
}

TEST_P(GlRenderBackendTest, TransparentAndAdditiveMaterialsBlend) {
    Camera* camera = MainCamera(Color{0.2f, 0.2f, 0.2f, 1});
    scene.AddQuad("glass", {2, 2}, MakeMaterial(ShaderKind::Transparent, Color{1, 0, 0, 0.5f}), Vec3(-2, 0, 0));
    scene.AddQuad("glow", {2, 2}, MakeMaterial(ShaderKind::Additive, Color{0.5f, 0, 0, 1}), Vec3(2, 0, 0));
    const auto image = scene.Frame();
    // Over a grey of 0.2, half-transparent red gives 1 * 0.5 + 0.2 * 0.5 = 0.6 in red and 0.2 *
    // 0.5 = 0.1 in the other channels.
    EXPECT_TRUE(Near(PixelUnder(*image, *camera, Vec3(-2, 0, 0)), Color32{Byte(0.6f), Byte(0.1f), Byte(0.1f), 255}));
    // The additive quad takes nothing away from what is behind it: red is 0.2 + 0.5 = 0.7, and
    // green and blue keep their 0.2.
    EXPECT_TRUE(Near(PixelUnder(*image, *camera, Vec3(2, 0, 0)), Color32{Byte(0.7f), Byte(0.2f), Byte(0.2f), 255}));
}

TEST_P(GlRenderBackendTest, ATransparentClearKeepsItsAlphaForTheCapture) {
    Camera* camera = MainCamera(Color{0, 0, 0, 0});
    scene.AddQuad("bead", {2, 2}, MakeMaterial(ShaderKind::Unlit, kRed));
    scene.AddQuad("shadow", {2, 2}, MakeMaterial(ShaderKind::Transparent, Color{0, 0, 0, 0.5f}), Vec3(3, 0, 0));
    const auto image = scene.Frame();
    EXPECT_EQ(PixelAt(*image, 0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(0)), kRed32);
    // Over a clear alpha of 0, a shadow of alpha 0.5 must leave 0.5, or 128. Weighting the source
    // alpha by itself, as the colour is weighted, would leave 0.25, or 64, and make the captured
    // shadow too faint.
    EXPECT_TRUE(Near(PixelUnder(*image, *camera, Vec3(3, 0, 0)), Color32{0, 0, 0, 128}, 1));
}

TEST_P(GlRenderBackendTest, LitSurfacesTakeTheAmbientTermAndTheLightsByAngle) {
    Camera* camera = MainCamera(kBlack);
    scene.world.Service<RenderSystem>().ambientColor = Color{0.2f, 0.2f, 0.2f, 1};
    auto* light = scene.world.CreateGameObject("Sun")->AddComponent<Light>();
    // Facing the light, red and green come to 0.2 + 0.5 * 1 = 0.7, while the light's weaker blue
    // gives 0.2 + 0.5 * 0.5 = 0.45.
    light->intensity = 0.5f;
    light->color = Color{1, 1, 0.5f, 1};
    scene.AddQuad("quad", {4, 4}, MakeMaterial(ShaderKind::Lit, kWhite));

    // Shining along +z, straight onto the quad's face.
    EXPECT_TRUE(Near(PixelUnder(*scene.Frame(), *camera, Vec3(0)), Color32{Byte(0.7f), Byte(0.7f), Byte(0.45f), 255}));
    // Tilting the light by 60 degrees halves its share, as cos 60 = 0.5: red becomes 0.2 + 0.25 =
    // 0.45 and blue 0.2 + 0.125 = 0.325. The ambient part does not depend on the angle.
    light->transform().SetRotation(glm::angleAxis(glm::radians(60.0f), Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(PixelUnder(*scene.Frame(), *camera, Vec3(0)), Color32{Byte(0.45f), Byte(0.45f), Byte(0.325f), 255}));
    light->SetEnabled(false);
    EXPECT_TRUE(Near(PixelUnder(*scene.Frame(), *camera, Vec3(0)), Color32{Byte(0.2f), Byte(0.2f), Byte(0.2f), 255}));
}

TEST_P(GlRenderBackendTest, SpecularMaterialsCatchAHighlight) {
    Camera* camera = MainCamera(kBlack);
    scene.world.Service<RenderSystem>().ambientColor = Color{0, 0, 0, 1};
    scene.world.CreateGameObject("Sun")->AddComponent<Light>()->intensity = 0.5f;
    auto matte = MakeMaterial(ShaderKind::Lit, Color{0.5f, 0, 0, 1});
    auto glossy = MakeMaterial(ShaderKind::Lit, Color{0.5f, 0, 0, 1});
    glossy->SetFloat("_Specular", 0.5f);
    // The quads sit at equal distances left and right of the centre, so the camera and the light
    // meet both at matching angles and the specular setting is what tells them apart.
    scene.AddQuad("matte", {1, 1}, matte, Vec3(-0.6f, 0, 0));
    scene.AddQuad("glossy", {1, 1}, glossy, Vec3(0.6f, 0, 0));
    const auto image = scene.Frame();
    const Color32 dull = PixelUnder(*image, *camera, Vec3(-0.6f, 0, 0));
    const Color32 shiny = PixelUnder(*image, *camera, Vec3(0.6f, 0, 0));
    // Without ambient light the matte red is the surface's 0.5 times the light's 0.5, which is
    // 0.25. Its green is 0, so green on the glossy quad can come from the highlight alone.
    EXPECT_TRUE(Near(dull, Color32{Byte(0.25f), 0, 0, 255}));
    EXPECT_GT(shiny.r, dull.r + 40);
    EXPECT_GT(shiny.g, 40);  // the highlight is the light's colour, not the surface's
}

TEST_P(GlRenderBackendTest, FluorescentSurfacesShineInTheDark) {
    Camera* camera = MainCamera(kBlack);
    scene.world.Service<RenderSystem>().ambientColor = Color{0.05f, 0.05f, 0.1f, 1};
    scene.AddQuad("plain", {1, 1}, MakeMaterial(ShaderKind::Lit, Color{0.8f, 0.2f, 0, 1}), Vec3(-1, 0, 0));
    scene.AddQuad("fluorescent", {1, 1}, MakeMaterial(ShaderKind::Fluorescent, Color{0.8f, 0.2f, 0, 1}), Vec3(1, 0, 0));
    const auto image = scene.Frame();
    // With no light in the scene, the plain quad has the ambient term to live on: 0.8 * 0.05 =
    // 0.04, or about 10, well under 50. The fluorescent one must reach its full 0.8, or 204, by
    // itself.
    EXPECT_LT(PixelUnder(*image, *camera, Vec3(-1, 0, 0)).r, 50);
    EXPECT_GE(PixelUnder(*image, *camera, Vec3(1, 0, 0)).r, Byte(0.8f));
}

// Lit as brightly as a board and glowing on top, a fluorescent colour adds up to far more than
// full brightness; it must still show its own hue, not wash out towards white.
TEST_P(GlRenderBackendTest, FluorescentSurfacesKeepTheirHueWhenLitAndGlowing) {
    struct Case {
        const char* name;
        Color32 colour;
        int leading;  // the channel that stands out: 0 red, 1 green, 2 blue
    };
    const Case cases[] = {
        {"green", {120, 255, 80, 255}, 1},
        {"red", {255, 70, 90, 255}, 0},
        {"blue", {70, 160, 255, 255}, 2},
    };
    Camera* camera = MainCamera(kBlack);
    camera->gameObject().AddComponent<GlowEffect>();
    scene.world.Service<RenderSystem>().ambientColor = Color{0.45f, 0.45f, 0.5f, 1};
    scene.world.CreateGameObject("Sun")->AddComponent<Light>()->intensity = 0.8f;
    // The white material is a placeholder, replaced in each round of the loop before a frame is
    // drawn.
    GameObject* bead = scene.AddQuad("bead", {1, 1}, MakeMaterial(ShaderKind::Fluorescent, kWhite));
    const auto channels = [](Color32 c) { return std::array<int, 3>{c.r, c.g, c.b}; };
    const auto display = [](Color32 c) { return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bead->GetComponent<MeshRenderer>()->SetSharedMaterial(MakeMaterial(ShaderKind::Fluorescent, display(c.colour)));
        // Each colour needs a frame of its own, because the new material shows only once the scene
        // has been drawn again.
        const auto shown = channels(PixelUnder(*scene.Frame(), *camera, Vec3(0)));
        const auto meant = channels(c.colour);
        for (int other = 0; other < 3; ++other) {
            if (other == c.leading) continue;
            // The glow may soften the difference, but not by more than half.
            EXPECT_GE(shown[c.leading] - shown[other], (meant[c.leading] - meant[other]) / 2) << "channel " << other;
        }
    }
}

TEST_P(GlRenderBackendTest, ARenderTextureShowsWhatItsCameraDrewAsAMainTexture) {
    // The outline's way: a camera renders once into a multisampled texture and is switched off.
    auto target = std::make_shared<RenderTexture>(32, 32, 24, 2);
    Camera* outline = scene.AddCamera("Outline Camera", -5, kGreen);
    outline->targetTexture = target;
    outline->cullingMask = LayerBit(8);
    // The camera sees 11.5 units across at z = 0; the red square fills its top-left quarter.
    scene.AddQuad("blob", {5.5f, 5.5f}, MakeMaterial(ShaderKind::Unlit, kRed), Vec3(-2.9f, 2.9f, 0))->SetLayer(8);
    // Switched off before the manual Render(), so the frame stepped later does not draw this
    // camera again. The texture has to keep its picture from that single pass.
    outline->SetEnabled(false);
    outline->Render();

    Camera* camera = MainCamera();
    // Leaves out the blob's layer, so red in the final picture can come only from the texture and
    // not from the square itself.
    camera->cullingMask = ~LayerBit(8);
    auto overlay = MakeMaterial(ShaderKind::Transparent, kWhite);
    overlay->SetMainTexture(target);
    scene.AddQuad("overlay", {8, 8}, overlay);
    const auto image = scene.Frame();
    // The overlay shows the whole texture on 8 units, so this point lies in its top-left quarter.
    // A texture flipped either way would put green here.
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(-2.5f, 2.5f, 0)), kRed32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(2.5f, -2.5f, 0)), kGreen32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(2.5f, 2.5f, 0)), kGreen32);
    // The overlay ends 4 units from the centre, so 4.5 shows the main camera's own background.
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(4.5f, 0, 0)), kBlue32);
}

TEST_P(GlRenderBackendTest, AMaterialTextureIsReadUprightUploadedAgainWhenChangedAndLetGoWhenGone) {
    Camera* camera = MainCamera();
    auto texture = std::make_shared<Texture>(2, 2);
    texture->SetPixel(0, 0, kRed32);  // top left
    texture->SetPixel(1, 0, kGreen32);
    texture->SetPixel(0, 1, kWhite32);
    texture->SetPixel(1, 1, kBlue32);
    texture->MarkChanged();
    auto material = MakeMaterial(ShaderKind::Unlit, kWhite);
    material->SetMainTexture(texture);
    scene.AddQuad("picture", {8, 8}, material);
    auto image = scene.Frame();
    // The sample points are 3 units out, well away from the seams at 0 where neighbouring texels
    // could mix. The four distinct colours would reveal a picture that was flipped or turned.
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(-3, 3, 0)), kRed32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(3, 3, 0)), kGreen32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(-3, -3, 0)), kWhite32);

    texture->SetPixel(0, 0, kBlue32);
    // Marks the new pixel for upload; the next frame must then show blue where it showed red.
    texture->MarkChanged();
    image = scene.Frame();
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(-3, 3, 0)), kBlue32);
    // The changed texture must take the place of the old copy, not be held beside it.
    EXPECT_EQ(scene.backend().texturesHeld(), 1u);

    // The material and the local pointer are the test's two owners of the texture, so both must
    // let go. The back-end's count is read after one more frame, which gives it the chance to drop
    // its copy.
    material->SetMainTexture(nullptr);
    texture.reset();
    scene.Frame();
    EXPECT_EQ(scene.backend().texturesHeld(), 0u);
}

TEST_P(GlRenderBackendTest, AChangedMeshIsUploadedAgainAndAGoneOneLetGo) {
    Camera* camera = MainCamera();
    auto mesh = MeshBuilders::Quad(4, 4);
    GameObject* quad = scene.AddMesh("quad", mesh, MakeMaterial(ShaderKind::Unlit, kWhite));
    EXPECT_EQ(PixelUnder(*scene.Frame(), *camera, Vec3(0)), kWhite32);
    // Changes the same mesh object in place, so the back-end has to notice the new content and
    // cannot go by the object's identity.
    mesh->SetColor(Color32{0, 255, 0, 255});
    EXPECT_EQ(PixelUnder(*scene.Frame(), *camera, Vec3(0)), kGreen32);
    EXPECT_EQ(scene.backend().meshesHeld(), 1u);

    // The quad's MeshFilter shares this mesh, so dropping the local pointer is not enough: the
    // object has to be destroyed as well before the mesh is gone.
    mesh.reset();
    scene.world.DestroyImmediate(quad);
    scene.Frame();
    EXPECT_EQ(scene.backend().meshesHeld(), 0u);
}

TEST_P(GlRenderBackendTest, EachSubMeshIsDrawnWithItsOwnMaterial) {
    Camera* camera = MainCamera();
    auto mesh = MeshBuilders::Quad(4, 4);
    mesh->SetTriangles({0, 1, 2}, 0);  // the top-left half
    // The second sub-mesh is the other half of the quad. Vertices 0 and 2 are in both, as the two
    // halves meet along that diagonal.
    mesh->SetTriangles({0, 2, 3}, 1);
    GameObject* quad = scene.AddMesh("quad", mesh, MakeMaterial(ShaderKind::Unlit, kRed));
    // Replaces the single material given by AddMesh with one for each sub-mesh, matched by index.
    quad->GetComponent<MeshRenderer>()->SetSharedMaterials(
        {MakeMaterial(ShaderKind::Unlit, kRed), MakeMaterial(ShaderKind::Unlit, kGreen)});
    const auto image = scene.Frame();
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(-1.5f, 1.5f, 0)), kRed32);
    EXPECT_EQ(PixelUnder(*image, *camera, Vec3(1.5f, -1.5f, 0)), kGreen32);
}

TEST_P(GlRenderBackendTest, AFrameCountsItsDrawCallsAndTriangles) {
    MainCamera();
    auto mesh = MeshBuilders::Quad(4, 4);
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 2, 3}, 1);
    GameObject* quad = scene.AddMesh("quad", mesh, MakeMaterial(ShaderKind::Unlit, kRed));
    quad->GetComponent<MeshRenderer>()->SetSharedMaterials(
        {MakeMaterial(ShaderKind::Unlit, kRed), MakeMaterial(ShaderKind::Unlit, kGreen)});
    // This quad is hidden by the larger one in front of it, yet it is counted, since the depth
    // test rejects pixels and not draw calls.
    scene.AddQuad("behind", {1, 1}, MakeMaterial(ShaderKind::Unlit, kWhite), Vec3(0, 0, 1));
    scene.Frame();
    // Two sub-meshes of one triangle each and a quad of two triangles make 3 calls and 4
    // triangles.
    EXPECT_EQ(scene.backend().lastFrameDrawStats().drawCalls, 3);
    EXPECT_EQ(scene.backend().lastFrameDrawStats().triangles, 4);

    // What is inactive is not drawn.
    quad->SetActive(false);
    scene.Frame();
    // The quad behind is left, with one call and two triangles. The numbers must start again with
    // each frame, or the earlier ones would still be in them.
    EXPECT_EQ(scene.backend().lastFrameDrawStats().drawCalls, 1);
    EXPECT_EQ(scene.backend().lastFrameDrawStats().triangles, 2);
}

TEST_P(GlRenderBackendTest, ParticlesAreSquaresFacingTheCamera) {
    Camera* camera = MainCamera();
    camera->transform().SetRotation(glm::angleAxis(glm::radians(20.0f), Vec3(0, 1, 0)));
    // A point 10 units along the turned camera's view, so the particle appears in the middle of
    // the screen.
    const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 10.0f;
    auto* sparks = scene.world.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
    sparks->transform().SetPosition(ahead);
    // No steady emission and one burst of a single particle at time 0. With no speed and equal
    // start and end sizes, it stays in place and 3 units wide whatever its age when the frame is
    // drawn.
    sparks->rateOverTime = 0;
    sparks->bursts = {{0.0f, 1}};
    sparks->startSpeed = 0;
    sparks->startSize = 3;
    sparks->endSize = 3;
    sparks->startColor = sparks->endColor = Color{1, 1, 0, 1};
    sparks->material = MakeMaterial(ShaderKind::Unlit, kWhite);
    const auto image = scene.Frame();
    const Vec3 right = camera->transform().right();
    // Offsets are taken along the camera's own right axis: half the particle's width is 1.5, so
    // 1.3 is on it and 1.8 is off it. White material times the particle's yellow gives yellow.
    EXPECT_EQ(PixelUnder(*image, *camera, ahead + right * 1.3f), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(PixelUnder(*image, *camera, ahead + right * 1.8f), kBlue32);
}

TEST_P(GlRenderBackendTest, TheGlowSpreadsLightAroundWhatIsBright) {
    Camera* camera = MainCamera(kBlack);
    scene.AddQuad("bright", {2, 2}, MakeMaterial(ShaderKind::Unlit, Color{1, 1, 0.6f, 1}));
    auto* glow = camera->gameObject().AddComponent<GlowEffect>();
    glow->radius = 0.05f;
    // The same scene is first drawn with the glow off, to show that the point beside the quad is
    // black without it. The quad's edge is at 1, so that point lies 0.4 outside.
    glow->SetEnabled(false);
    const Vec3 beside(1.4f, 0, 0);
    const Vec3 farAway(6, 4, 0);
    const auto plain = scene.Frame();
    EXPECT_EQ(PixelUnder(*plain, *camera, beside), (Color32{0, 0, 0, 255}));

    glow->SetEnabled(true);
    const auto glowing = scene.Frame();
    const Color32 halo = PixelUnder(*glowing, *camera, beside);
    EXPECT_GT(halo.r, 20);
    EXPECT_GT(halo.r, halo.b);  // in the bright thing's colour
    // The glow must fade out with distance and not lift the whole picture.
    EXPECT_EQ(PixelUnder(*glowing, *camera, farAway), (Color32{0, 0, 0, 255}));
    // The glow adds light to the bright quad or leaves it alone; it must not darken it.
    EXPECT_GE(PixelUnder(*glowing, *camera, Vec3(0)).r, PixelUnder(*plain, *camera, Vec3(0)).r);
}

TEST_P(GlRenderBackendTest, TheCaptureIsTheScreenWithItsTopRowFirst) {
    Camera* camera = MainCamera();
    scene.AddQuad("top", {12, 2}, MakeMaterial(ShaderKind::Unlit, kRed), Vec3(0, 4, 0));
    const auto image = scene.Frame();
    ASSERT_EQ(image->width(), GlScene::kWidth);
    ASSERT_EQ(image->height(), GlScene::kHeight);
    // Screen points count y from the bottom and image rows from the top, so the row is turned
    // over.
    const int row = GlScene::kHeight - 1 - static_cast<int>(camera->WorldToScreenPoint(Vec3(0, 4, 0)).y);
    EXPECT_LT(row, GlScene::kHeight / 2);
    EXPECT_EQ(PixelAt(*image, GlScene::kWidth / 2, row), kRed32);
    // The mirrored row must be background; an upside-down capture would show the red bar there.
    EXPECT_EQ(PixelAt(*image, GlScene::kWidth / 2, GlScene::kHeight - 1 - row), kBlue32);

    TemporaryFolder folder;
    scene.world.Service<RenderSystem>().CaptureScreenshot(folder / "screen.png");
    // The file is read only after another step, in which the requested screenshot is drawn and
    // written. Nothing in the scene has changed, so its pixels must equal those of the earlier
    // capture exactly.
    scene.world.Step();
    const Result<RgbaImage> png = ReadPngFile(folder / "screen.png");
    ASSERT_TRUE(png.Ok()) << png.error;
    EXPECT_EQ(png.value.width, GlScene::kWidth);
    EXPECT_EQ(png.value.pixels, image->pixels());
}

// A little board in daylight and in the dark: a plate, pegs, glossy beads with soft shadows,
// a fluorescent bead, and a radial UI dial; compared with the golden pictures.
class GlLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        KIVO_REQUIRE_GL(scene);
        // Replaces the size GlScene chose with a larger one of the same 4:3 shape, before anything
        // is drawn. The scene's destructor puts the former size back.
        Screen::SetSize(128, 96);
        sky = scene.AddCamera("Background Camera", -1, Color{0.78f, 0.88f, 0.96f, 1});
        sky->cullingMask = 0;
        // Clears depth and keeps the sky camera's colour, so the black passed here does not show.
        camera = scene.AddCamera("Main Camera", 0, kBlack, CameraClearFlags::Depth);
        camera->isMain = true;
        camera->transform().SetPosition(Vec3(0, 0, -6));
        sun = scene.world.CreateGameObject("Sun")->AddComponent<Light>();
        sun->color = Color{1, 0.95f, 0.85f, 1};
        sun->intensity = 0.7f;
        sun->transform().SetEulerAngles(Vec3(35, 30, 0));
        scene.world.Service<RenderSystem>().ambientColor = Color{0.45f, 0.45f, 0.5f, 1};

        scene.AddQuad("Plate", {6, 4.5f}, MakeMaterial(ShaderKind::Lit, Color{0.95f, 0.93f, 0.88f, 1}), Vec3(0, 0, 0.3f));
        const auto peg = MeshBuilders::RoundedCylinder(0.18f, 0.3f, 0.06f, 12);
        const auto pegMaterial = MakeMaterial(ShaderKind::Lit, Color{0.85f, 0.85f, 0.82f, 1});
        const auto bead = MeshBuilders::RoundedTube(0.42f, 0.17f, 0.45f, 0.12f, 16);
        auto shadow = MeshBuilders::Disc(0.5f, 16);
        std::vector<Color32> shade(static_cast<std::size_t>(shadow->vertexCount()), Color32{0, 0, 0, 0});
        // Vertex 0 alone is dark; the others have alpha 0, so interpolation fades the shadow
        // across each triangle that meets there.
        shade[0] = Color32{0, 0, 0, 110};
        shadow->SetColors32(shade);
        const auto shadowMaterial = MakeMaterial(ShaderKind::Transparent, kWhite);
        const Color colours[] = {{0.86f, 0.13f, 0.15f, 1}, {0.98f, 0.8f, 0.1f, 1}, {0.2f, 0.45f, 0.9f, 1}};
        for (int i = 0; i < 3; ++i) {
            const Vec3 at(-1.8f + 1.8f * static_cast<float>(i), 0.6f, 0);
            scene.AddMesh("Peg", peg, pegMaterial, at + Vec3(0, -1.3f, 0.1f));
            auto glossy = MakeMaterial(ShaderKind::Lit, colours[i]);
            glossy->SetFloat("_Specular", 0.35f);
            // The order matters: index 1 is the yellow bead in the middle, and SwitchTheLightOff
            // picks it by that index.
            beads.push_back(scene.AddMesh("Bead", bead, glossy, at));
            // At z = 0.25 the shadow lies just in front of the plate at 0.3 and behind the bead's
            // centre at 0, so it darkens the plate without falling behind it.
            shadows.push_back(scene.AddMesh("QuadShadow", shadow, shadowMaterial, at + Vec3(0.12f, -0.12f, 0.25f)));
        }

        GameObject* canvasObject =
            scene.world.CreateGameObject(scene.world.scenes().keptScene(), "Canvas", std::make_unique<RectTransform>(), nullptr);
        canvasObject->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
        GameObject* dialObject = scene.world.CreateGameObject(scene.world.scenes().keptScene(), "Dial",
                                                              std::make_unique<RectTransform>(), &canvasObject->transform());
        // The cast holds because the dial was created with a RectTransform as its transform.
        auto& rect = static_cast<RectTransform&>(dialObject->transform());
        // Anchors and pivot share the same corner, so the offset of -4 is a margin. On the 128
        // pixel wide screen the 24 pixel dial runs from x = 100 to x = 124.
        rect.SetAnchors(Vec2(1), Vec2(1));
        rect.SetPivot(Vec2(1));
        rect.SetSizeDelta(Vec2(24));
        rect.SetAnchoredPosition(Vec2(-4));
        auto* dial = dialObject->AddComponent<Image>();
        dial->color = Color{0.3f, 0.75f, 0.35f, 0.9f};
        dial->type = ImageType::Filled;
        dial->SetFillAmount(0.7f);
    }

    // The dark look as the light switch makes it: everything lowered to a deep blue-violet,
    // no shadows, the yellow bead fluorescent, and the glow on.
    void SwitchTheLightOff() {
        sky->backgroundColor = Color{0.1f, 0.08f, 0.2f, 1};
        sun->intensity = 0.12f;
        scene.world.Service<RenderSystem>().ambientColor = Color{0.12f, 0.1f, 0.25f, 1};
        for (GameObject* shadow : shadows) shadow->SetActive(false);
        beads[1]->GetComponent<MeshRenderer>()->SetSharedMaterial(
            MakeMaterial(ShaderKind::Fluorescent, Color{0.55f, 1, 0.2f, 1}));
        // Adds a component on each call, so it is meant to be called once per test.
        camera->gameObject().AddComponent<GlowEffect>()->radius = 0.04f;
    }

    static std::string Golden(const std::string& name) {
        return std::string(KIVO_SOURCE_DIR) + "/tests/engine/render/gl/golden/" + name;
    }

    // The pointers below refer to objects that live in this scene's world, and are usable only as
    // long as it keeps them.
    GlScene scene;
    Camera* sky = nullptr;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    std::vector<GameObject*> beads;
    std::vector<GameObject*> shadows;
};

TEST_F(GlLookTest, TheDaylightLookMatchesItsGoldenPicture) {
    EXPECT_TRUE(MatchesGolden(*scene.Frame(), Golden("daylight.png")));
}

TEST_F(GlLookTest, TheDarkLookWithAGlowingBeadMatchesItsGoldenPicture) {
    // Taken before the light goes off, as the reference for the last check. The point is 0.3 to
    // the side of the middle bead's centre, so it misses the hole through the tube.
    const Color32 yellowByDay = PixelUnder(*scene.Frame(), *camera, Vec3(0.3f, 0.6f, -0.25f));
    SwitchTheLightOff();
    const auto dark = scene.Frame();
    EXPECT_TRUE(MatchesGolden(*dark, Golden("dark.png")));
    EXPECT_LT(PixelUnder(*dark, *camera, Vec3(-1.5f, 0.9f, 0)).r, 90);  // the red bead goes dim
    EXPECT_GE(PixelUnder(*dark, *camera, Vec3(0.3f, 0.6f, -0.25f)).g, yellowByDay.g);  // the fluorescent one shines
}

// The lambda gives each case a readable suffix, Es3 or Gl33, in place of a number.
INSTANTIATE_TEST_SUITE_P(Apis, GlRenderBackendTest, ::testing::Values(GlApi::DesktopCore, GlApi::Es),
                         [](const auto& info) { return info.param == GlApi::Es ? "Es3" : "Gl33"; });

}  // namespace
}  // namespace kivo
