#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "game/board_loading/process_svg.h"
#include "game/builder/back_plate.h"
#include "game/builder/board_frame.h"
#include "game/builder/pearl_interaction.h"
#include "scenes/builder.h"
#include "tests/game/builder/board_content.h"
#include "tests/game/frame/frame_fixture.h"

namespace kivo::test {

// What one camera pass drew: a null back-end that also keeps a record of its passes.
struct DrawnPass {
    const Camera* camera = nullptr;
    RenderTexture* target = nullptr;
    std::size_t items = 0;
    // The first vertex colour of each item's mesh, in drawing order (none for a mesh without).
    std::vector<Color32> colours;
};

class RecordingRenderBackend : public NullRenderBackend {
public:
    explicit RecordingRenderBackend(std::vector<DrawnPass>& passes) : passes_(passes) {}
    void DrawCamera(const CameraPass& pass) override {
        DrawnPass& drawn = passes_.emplace_back(DrawnPass{pass.camera, pass.target, pass.items.size(), {}});
        for (const DrawItem& item : pass.items) {
            if (!item.mesh->colors32().empty()) drawn.colours.push_back(item.mesh->colors32().front());
        }
        NullRenderBackend::DrawCamera(pass);
    }

private:
    std::vector<DrawnPass>& passes_;
};

// The real builder scene over boards, back plates and patterns written for each test into the
// fixture's content folder, with the kept loader and audio objects and stand-in menu and island
// scenes (FrameFixture). The builder is opened directly, or through the navigation and the
// loading screen.
class BuilderFixture : public FrameFixture {
protected:
    // Pegs ten SVG units apart around the board centre, as the content authors them.
    static constexpr float kSpacing = 10.0f;
    static constexpr Vec2 kCentre{697.7f, 902.3f};
    static inline const Vec3 kPlateRot{0.0f, 0.0f, 180.5f};

    BuilderFixture() {
        EXPECT_TRUE(CreateDirectory(content_ / "StreamingAssets/SVG").Ok());
        EXPECT_TRUE(CreateDirectory(content_ / "pegboards").Ok());
        EXPECT_TRUE(CreateDirectory(content_ / "patterns").Ok());
        SetStreamingAssetsPath(content_ / "StreamingAssets");
        world_.scenes().Register(kBuilderScene, BuildBuilderScene);
        world_.Service<RenderSystem>().SetBackend(std::make_unique<RecordingRenderBackend>(passes_));
    }
    ~BuilderFixture() override { SetStreamingAssetsPath(""); }

    // An n × m grid of SVG points centred on the board centre, row by row.
    static std::vector<Vec2> Grid(int columns, int rows) {
        std::vector<Vec2> points;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                points.push_back({kCentre.x + (column - (columns - 1) * 0.5f) * kSpacing,
                                  kCentre.y + (row - (rows - 1) * 0.5f) * kSpacing});
            }
        }
        return points;
    }
    static Vec2 BoardPosition(Vec2 svg) { return svg * kBuilderScaleFactor; }

    void AddSvg(const std::string& fileName, const std::string& svg) {
        EXPECT_TRUE(WriteAllText(content_ / ("StreamingAssets/SVG/" + fileName), svg).Ok());
    }
    void AddPlate(const std::string& name, const std::string& json) {
        EXPECT_TRUE(WriteAllText(content_ / ("pegboards/" + name + ".json"), json).Ok());
        loader_.catalog().Register({"Pegboards/" + name, "pegboards/" + name + ".json", kBackPlateKind});
    }
    // The SVG "<name>.svg" and its plate "Pegboards/<name>".
    void AddBoard(const std::string& name, const std::string& svg) {
        AddSvg(name + ".svg", svg);
        AddPlate(name, PlateJson(kBuilderCameraStart, kBoardCentre, kPlateRot));
    }
    void AddPattern(const std::string& name, const std::string& text) {
        EXPECT_TRUE(WriteAllText(content_ / ("patterns/" + name + ".txt"), text).Ok());
        loader_.catalog().Register({"Patterns/" + name, "patterns/" + name + ".txt", "text"});
    }

    // Opens the builder at once, without the loading screen, as the navigation would have set
    // the context.
    void OpenBoard(const std::string& svgName) {
        PublicStaticVars::pegBoardName = svgName;
        PublicStaticVars::patternFile = "";
        PublicStaticVars::island = "";
        PublicStaticVars::doGrayScalePattern = false;
        Open(kBuilderScene);
    }
    void OpenPattern(const std::string& name, bool grayscale = false, const std::string& island = "Circus") {
        PublicStaticVars::pegBoardName = "";
        PublicStaticVars::patternFile = name;
        PublicStaticVars::island = island;
        PublicStaticVars::doGrayScalePattern = grayscale;
        Open(kBuilderScene);
    }

    // Steps until the board is built (pegs and back plate); returns the time.
    double StepUntilBuilt(double limit = 5.0) {
        return StepUntil([] { return !PublicStaticVars::isProcessingPegs; }, limit);
    }

    // Steps until the board has landed and takes touches.
    void StepUntilReady(double limit = 12.0) {
        StepUntil([] { return PearlInteraction::Instance() != nullptr && PearlInteraction::Instance()->ready(); }, limit);
    }

    // The board's entry in one long frame (its tweens end within three seconds), then the
    // frames until it takes touches: the landing's hundreds of frames are not what a test asks.
    void LandAtOnce() {
        StepUntilBuilt();
        world_.Step(3.0);
        StepUntilReady();
    }

    // The screen point over a board position (on the board plane).
    static Vec2 ScreenOf(Vec2 board) {
        const Vec3 world = PearlInteraction::Instance()->pearlParent->TransformPoint(Vec3(board, 0.0f));
        return Vec2(Camera::main()->WorldToScreenPoint(world));
    }

    ProcessSVG& Loading() const { return *FindObjectOfType<ProcessSVG>(); }
    GameObject& Plate() const { return *Loading().backPlate; }
    // The peg colliders' objects under the pegboard, in creation order.
    std::vector<GameObject*> PegTargets() const {
        std::vector<GameObject*> targets;
        for (Transform* child : Loading().pegBoard->children()) {
            if (child->gameObject().name() == "PegCollider") targets.push_back(&child->gameObject());
        }
        return targets;
    }

    std::vector<DrawnPass> passes_;
};

}  // namespace kivo::test
