/*
 * Checks what the render system hands to its back end and what ends up on the screen, in textures
 * and in files. The fixture builds a small world of cameras and quads, and world.Step() runs a
 * frame. Some tests install a recorder and read the passes it noted down; the others keep the
 * system's own back end and read pixels through screen captures. Passes pile up over the frames of
 * a test, so with a single camera the index of a pass is the number of its frame.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/screen.h"
#include "engine/io/png.h"
#include "engine/render/camera.h"
#include "engine/render/glow_effect.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen_capture.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Keeps what each camera pass asked to draw.
class RecordingBackend : public RenderBackend {
public:
    // Holds names and values instead of pointers, so a pass can still be checked after the objects
    // it showed have changed or been destroyed.
    struct Pass {
        std::string camera;
        std::vector<std::string> items;  // object name / material name
        bool glow = false;
        int lights = 0;
        CameraClearFlags clear = CameraClearFlags::SolidColor;
        Color background;
    };

    // The list belongs to the fixture, because the back end itself is given away to the render
    // system and the tests keep no pointer to it.
    explicit RecordingBackend(std::vector<Pass>& passes) : passes_(passes) {}
    void BeginFrame(int, int) override {}
    void DrawCamera(const CameraPass& pass) override {
        // The values follow the order of the fields in Pass; the items start empty and are filled
        // in below.
        Pass recorded{pass.camera->gameObject().name(), {}, pass.glow != nullptr, static_cast<int>(pass.lights.size()),
                      pass.clearFlags, pass.backgroundColor};
        // The object's name comes from its mesh, which is why AddQuad names each mesh after its
        // object.
        for (const DrawItem& item : pass.items) recorded.items.push_back(item.mesh->name + "/" + item.material->name);
        passes_.push_back(recorded);
    }
    void EndFrame() override {}
    void ReadScreen(Texture&) override {}

private:
    std::vector<Pass>& passes_;
};

// Gives each test a fresh world and a list for the recorded passes.
class RenderSystemTest : public testing::Test {
protected:
    // The screen size is set through a static call and not through the world, so it is fixed here
    // for the captures that expect 1280 x 800.
    RenderSystemTest() { Screen::SetSize(1280, 800); }

    Camera* AddCamera(const char* name, float depth) {
        Camera* camera = world.CreateGameObject(name)->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }

    // A quad named after its object, at z, drawn with one material.
    MeshRenderer* AddQuad(const char* name, float z, std::shared_ptr<Material> material, int layer = 0) {
        GameObject* object = world.CreateGameObject(name);
        object->transform().SetPosition(Vec3(0, 0, z));
        object->SetLayer(layer);
        auto mesh = MeshBuilders::Quad(1, 1);
        mesh->name = name;
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Tests that read pixels must not call this, because the recorder's ReadScreen fills in
    // nothing.
    void UseRecorder() { world.Service<RenderSystem>().SetBackend(std::make_unique<RecordingBackend>(passes)); }

    // Declared before the world so that it is destroyed after it: the world's render system owns a
    // recorder that refers to this list.
    std::vector<RecordingBackend::Pass> passes;
    World world;
};

// Of five cameras, the disabled one and the one on an inactive object give no pass. The two at
// depth 0 keep the order in which they were added.
TEST_F(RenderSystemTest, CamerasDrawLowestDepthFirstWhileEnabledAndActive) {
    UseRecorder();
    AddCamera("Main Camera", 0);
    AddCamera("bgCam", -1);
    AddCamera("overlay", 5)->SetEnabled(false);
    AddCamera("hidden", 2)->gameObject().SetActive(false);
    AddCamera("equal", 0);
    world.Step();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].camera, "bgCam");
    EXPECT_EQ(passes[1].camera, "Main Camera");
    EXPECT_EQ(passes[2].camera, "equal");
}

// Seen from z = -2.35, the quads at -1 are 1.35 away and those at 1 are 3.35 away. The quad "late"
// is nearest of all, yet its queue of 2450 puts it behind both beads, so the queue counts before
// the distance. The blended quads come last and farthest first, so that nearer ones blend over
// what lies behind them. A quad without a material gives no item.
TEST_F(RenderSystemTest, ItemsComeInQueueOrderNearestOpaqueFirstFarthestBlendedFirst) {
    UseRecorder();
    Camera* camera = AddCamera("Main Camera", 0);
    camera->transform().SetPosition(Vec3(0, 0, -2.35f));
    auto bead = std::make_shared<Material>("bead", ShaderKind::Lit);
    auto fade = std::make_shared<Material>("fade", ShaderKind::Transparent);
    auto late = std::make_shared<Material>("late", ShaderKind::Lit);
    late->SetRenderQueue(2450);
    AddQuad("far bead", 1.0f, bead);
    AddQuad("near fade", -1.0f, fade);
    AddQuad("near bead", -1.0f, bead);
    AddQuad("far fade", 1.0f, fade);
    AddQuad("late", -2.0f, late);
    AddQuad("without material", 0.0f, nullptr);
    world.Step();
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].items, (std::vector<std::string>{"near bead/bead", "far bead/bead", "late/late",
                                                         "far fade/fade", "near fade/fade"}));
}

// The mask holds layer 9 alone, which leaves out the peg on layer 8. The third quad is on the
// right layer but its renderer is off, so both conditions have to hold.
TEST_F(RenderSystemTest, TheCullingMaskAndTheRendererSwitchDecideWhatACameraDraws) {
    UseRecorder();
    Camera* camera = AddCamera("outlineCam", 0);
    camera->cullingMask = LayerBit(9);
    auto material = std::make_shared<Material>("blob");
    AddQuad("blob", 0, material, 9);
    AddQuad("peg", 0, material, 8);
    AddQuad("switched off", 0, material, 9)->SetEnabled(false);
    world.Step();
    EXPECT_EQ(passes[0].items, (std::vector<std::string>{"blob/blob"}));
}

// The first backdrop that would be drawn is cleared to instead; without one the camera clears as
// it was told.
TEST_F(RenderSystemTest, ACameraClearsToItsDrawnBackdropInsteadOfDrawingIt) {
    UseRecorder();
    Camera* camera = AddCamera("bgCam", 0);
    camera->clearFlags = CameraClearFlags::Depth;
    constexpr Color kSummer{0.9f, 0.8f, 0.7f, 1.0f};
    constexpr Color kWinter{0.8f, 0.9f, 1.0f, 1.0f};
    auto summerMaterial = std::make_shared<Material>("summer", ShaderKind::Unlit);
    summerMaterial->SetColor(kSummer);
    auto winterMaterial = std::make_shared<Material>("winter", ShaderKind::Unlit);
    winterMaterial->SetColor(kWinter);
    MeshRenderer* summer = AddQuad("summer", 1, summerMaterial);
    MeshRenderer* winter = AddQuad("winter", 1, winterMaterial);
    AddQuad("veil", 0, std::make_shared<Material>("veil", ShaderKind::Transparent));
    // The order matters: when both could be drawn, summer comes first and is the one cleared to.
    camera->backdrops = {summer, winter};

    // With summer gone, winter supplies the background and leaves the item list. The pass clears
    // to a solid colour although the camera asks for depth only.
    summer->gameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(passes.back().clear, CameraClearFlags::SolidColor);
    EXPECT_EQ(passes.back().background, kWinter);
    EXPECT_EQ(passes.back().items, (std::vector<std::string>{"veil/veil"}));

    // Summer takes over again. Winter is no longer the chosen backdrop, so it is drawn like an
    // ordinary quad.
    summer->gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(passes.back().background, kSummer);
    EXPECT_EQ(passes.back().items, (std::vector<std::string>{"winter/winter", "veil/veil"}));

    // One backdrop is out through its inactive object, the other through its disabled renderer.
    // Neither would be drawn, so the camera's own depth clear returns.
    summer->gameObject().SetActive(false);
    winter->SetEnabled(false);
    world.Step();
    EXPECT_EQ(passes.back().clear, CameraClearFlags::Depth);
    EXPECT_EQ(passes.back().items, (std::vector<std::string>{"veil/veil"}));
}

// Renderers leave slots behind as they are switched off or destroyed; those switched on again
// are drawn once, the gone never.
TEST_F(RenderSystemTest, RenderersSwitchedOffOnAndDestroyedBetweenFramesAreDrawnOnceWhileOn) {
    UseRecorder();
    AddCamera("cam", 0);
    auto material = std::make_shared<Material>("m");
    AddQuad("a", 1, material);
    MeshRenderer* flicker = AddQuad("b", 2, material);
    MeshRenderer* gone = AddQuad("c", 3, material);
    MeshRenderer* later = AddQuad("d", 4, material);
    world.Step();
    // Two rounds without a frame in between: a slot left over from either would show up as a
    // second "b/m".
    for (int i = 0; i < 2; ++i) {
        flicker->SetEnabled(false);
        flicker->SetEnabled(true);
    }
    // This destroys the object at once, so neither it nor its renderer may be used from here on.
    DestroyImmediate(&gone->gameObject());
    later->SetEnabled(false);
    world.Step();
    EXPECT_EQ(passes[1].items, (std::vector<std::string>{"a/m", "b/m"}));
    later->SetEnabled(true);
    world.Step();
    // The quads share a material and stand at z = 1 to 4, so nearest first is also alphabetical,
    // even for "d", which came back a frame later.
    EXPECT_EQ(passes[2].items, (std::vector<std::string>{"a/m", "b/m", "d/m"}));
}

// Three submeshes meet two materials: submesh 0 takes "light", 1 takes "dark", and 2 has none of
// its own and falls back to the last, "dark".
TEST_F(RenderSystemTest, EachSubMeshTakesItsMaterialAndTheLastServesTheRest) {
    UseRecorder();
    AddCamera("Main Camera", 0);
    GameObject* object = world.CreateGameObject("piece");
    auto mesh = MeshBuilders::Quad(1, 1);
    mesh->name = "piece";
    // The quad's own triangles stay in submesh 0; these two calls add submeshes 1 and 2 over the
    // same four vertices.
    mesh->SetTriangles({0, 1, 2}, 1);
    mesh->SetTriangles({0, 2, 3}, 2);
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    object->AddComponent<MeshRenderer>()->SetSharedMaterials(
        {std::make_shared<Material>("light"), std::make_shared<Material>("dark")});
    world.Step();
    EXPECT_EQ(passes[0].items, (std::vector<std::string>{"piece/light", "piece/dark", "piece/dark"}));
}

// The glow is off in the first frame and on in the second, so the two passes show that the switch
// is read anew for each frame. Of the two lights only the enabled one is counted.
TEST_F(RenderSystemTest, TheGlowAndTheLightsReachTheCamerasPass) {
    UseRecorder();
    Camera* camera = AddCamera("Main Camera", 0);
    auto* glow = camera->gameObject().AddComponent<GlowEffect>();
    glow->SetEnabled(false);
    world.CreateGameObject("menuLight")->AddComponent<Light>();
    world.CreateGameObject("galleryLight")->AddComponent<Light>()->SetEnabled(false);
    world.Step();
    glow->SetEnabled(true);
    world.Step();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_FALSE(passes[0].glow);
    EXPECT_TRUE(passes[1].glow);
    EXPECT_EQ(passes[1].lights, 1);
}

// The background camera draws first and sets the colour: 0.2 x 255 = 51 and 0.4 x 255 = 102. The
// main camera clears depth only and so leaves that colour standing.
TEST_F(RenderSystemTest, TheNullBackEndShowsTheColourOfTheLastCameraThatClearedTheScreen) {
    Camera* background = AddCamera("bgCam", -1);
    background->backgroundColor = Color{0.2f, 0.4f, 1.0f, 1.0f};
    Camera* main = AddCamera("Main Camera", 0);
    main->clearFlags = CameraClearFlags::Depth;
    world.Step();
    std::shared_ptr<Texture> screen = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_EQ(screen->width(), 1280);
    ASSERT_EQ(screen->height(), 800);
    EXPECT_EQ(screen->GetPixel(0, 0), (Color32{51, 102, 255, 255}));
    // The opposite corner shows that the whole screen was filled.
    EXPECT_EQ(screen->GetPixel(1279, 799), (Color32{51, 102, 255, 255}));

    // The export clears the main camera to transparent black.
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = Color{0, 0, 0, 0};
    world.Step();
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(640, 400), (Color32{0, 0, 0, 0}));
}

// Render() draws the camera at once, without a world step, and into its target texture.
TEST_F(RenderSystemTest, ACameraRenderedOnceIntoATextureLeavesTheScreenAlone) {
    Camera* main = AddCamera("Main Camera", 0);
    main->backgroundColor = Color{1, 1, 1, 1};
    Camera* outline = AddCamera("outlineCam", 0);
    outline->backgroundColor = Color{0, 0, 0, 0};
    outline->gameObject().SetActive(false);

    outline->gameObject().SetActive(true);
    auto texture = std::make_shared<RenderTexture>(1024, 1024, 24, 2);
    outline->targetTexture = texture;
    // Filling the texture with 9s first proves that the zeros found later were written by the
    // clear and were not there from the start.
    for (Color32& pixel : texture->pixels()) pixel = Color32{9, 9, 9, 9};
    outline->Render();
    // Switched off again before the step, so that the main camera alone draws that frame.
    outline->gameObject().SetActive(false);

    EXPECT_EQ(texture->GetPixel(1023, 1023), (Color32{0, 0, 0, 0}));
    world.Step();
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(0, 0), (Color32{255, 255, 255, 255}));
}

TEST_F(RenderSystemTest, AScreenshotFileAppearsOnceTheFrameIsDrawn) {
    const TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.path();
    const std::string path = (folder / "photo.png").string();
    AddCamera("Main Camera", 0)->backgroundColor = Color{1, 0, 0, 1};

    // The call only places a request. The outcome object it returns is shared with the capture and
    // is filled in when the next step draws the frame.
    const std::shared_ptr<const ScreenCaptureOutcome> written = ScreenCapture::CaptureScreenshot(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(written->tried);
    world.Step();
    EXPECT_TRUE(written->tried);
    EXPECT_EQ(written->error, "");
    const Result<RgbaImage> image = ReadPngFile(path);
    ASSERT_TRUE(image.Ok()) << image.error;
    EXPECT_EQ(image.value.width, 1280);
    EXPECT_EQ(image.value.height, 800);
    EXPECT_EQ(image.value.pixels.front(), (Color32{255, 0, 0, 255}));

    // The log has to be captured before the step, since that is when the write fails and the
    // message is logged. The folder "missing" is never made, and the capture does not create it.
    LogCapture log;
    const std::shared_ptr<const ScreenCaptureOutcome> failed =
        ScreenCapture::CaptureScreenshot((folder / "missing" / "photo.png").string());
    world.Step();
    EXPECT_TRUE(failed->tried);
    EXPECT_NE(failed->error.find("No such file or directory"), std::string::npos) << failed->error;
    EXPECT_TRUE(log.ContainsText("Screen capture to \""));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing" / "photo.png"));
}

// In this mode a step draws nothing unless a capture waits for it; framesRendered tells drawn
// frames from skipped ones.
TEST_F(RenderSystemTest, DrawingOnlyWhenCapturedSkipsTheFramesNobodyLooksAt) {
    auto& render = world.Service<RenderSystem>();
    render.SetDrawOnlyWhenCaptured(true);
    Camera* main = AddCamera("Main Camera", 0);
    main->backgroundColor = Color{0, 1, 0, 1};
    world.StepFrames(3);
    EXPECT_EQ(render.framesRendered(), 0);

    const std::string path = (std::filesystem::temp_directory_path() / "kivo_render_on_demand.png").string();
    // The waiting file capture makes the next step draw.
    render.CaptureScreenshot(path);
    world.Step();
    EXPECT_EQ(render.framesRendered(), 1);
    render.CaptureScreenshotAsTexture();  // this frame is drawn already
    EXPECT_EQ(render.framesRendered(), 1);
    std::filesystem::remove(path);

    main->backgroundColor = Color{0, 0, 1, 1};
    // Nothing waits for this step, so the count stays at 1. The texture capture that follows then
    // draws the frame itself, and blue instead of green shows that it did not reuse the older
    // picture.
    world.Step();
    EXPECT_EQ(render.framesRendered(), 1);
    EXPECT_EQ(render.CaptureScreenshotAsTexture()->GetPixel(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(render.framesRendered(), 2);
}

}  // namespace
}  // namespace kivo
