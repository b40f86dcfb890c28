#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/device/screen.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/fx_manager.h"
#include "game/audio/fx_templates.h"
#include "game/builder/board_templates.h"
#include "game/builder/drawer_btn.h"
#include "game/builder/extend_listener.h"
#include "game/builder/manage_colours.h"
#include "game/builder/navigation_control.h"
#include "game/builder/palette_content.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/pearl_templates.h"
#include "game/finishing/iron_combine.h"
#include "game/frame/public_static_vars.h"
#include "game/light/bead_materials.h"
#include "tests/game/audio/audio_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo::test {

// Bead input on a small board laid out as the builder's: the camera at the builder's start
// looking along +z, the board root at the world origin with the pegboard and the bead parent
// turned half a turn about z, 7 × 5 pegs 0.044 apart around the board centre (3.07, 3.97),
// each with its collider on the peg layer; a 1024 × 768 canvas at scale 1 with the palette
// drawer on the right (three colours, within the palette band), and the kept audio object.
class PearlFixture : public AudioFixture {
protected:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 5;
    static constexpr float kSpacing = 0.044f;
    static constexpr Vec2 kCentre{3.07f, 3.97f};
    static constexpr Vec3 kCameraStart{-2.87f, -3.97f, -2.35f};
    static constexpr Vec3 kDrawerClosed{-94.0f, 420.0f, 0.0f};
    static constexpr Color32 kColours[] = {{222, 34, 38, 255}, {30, 110, 220, 255}, {50, 170, 70, 255}};

    PearlFixture() {
        Screen::SetSize(1024, 768);
        PublicStaticVars::hasNotch = false;
        Random::Default().Seed(5);
        world_.scenes().Register("Builder", [this](Scene& scene) { Build(scene); });
        world_.scenes().LoadScene("Builder");
        world_.Step();
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) AddPeg(PegAt(column, row));
        }
        pearl_->Ready();
        pearl_->EnableInput();
        world_.Step();  // the palette is laid out
        backend().ClearEvents();
    }
    ~PearlFixture() override { PublicStaticVars::hasNotch = false; }

    // The peg at a column and row of the board, in board units.
    static Vec2 PegAt(int column, int row) {
        return kCentre + Vec2(static_cast<float>(column - kColumns / 2), static_cast<float>(row - kRows / 2)) * kSpacing;
    }

    // A peg as board loading makes one: its touch target under the pegboard, and its key.
    void AddPeg(Vec2 position) {
        GameObject* target = Instantiate(PegColliderTemplate(), Vec3(0.0f), kIdentityRotation, pegBoard_);
        target->transform().SetLocalPosition(Vec3(position, 0.0f));
        pearl_->pegPoints[position] = false;
    }

    // The screen point over a board position (on the board plane).
    Vec2 ScreenOf(Vec2 board) const {
        return Vec2(camera_->WorldToScreenPoint(pearlParent_->TransformPoint(Vec3(board, 0.0f))));
    }
    // Where a finger goes so that the bead it drags is drawn over the board position.
    Vec2 DragPointFor(Vec2 board) const {
        const Vec3 world = pearlParent_->TransformPoint(Vec3(board, 0.0f)) + pearl_->offset;
        return Vec2(camera_->WorldToScreenPoint(world));
    }
    static Vec2 ScreenOf(const Component& ui) { return Vec2(ui.transform().position()); }
    Vec2 ButtonPoint(int colour) const { return ScreenOf(palette_->GetChild(colour)->gameObject().transform()); }

    void Down(Vec2 point, int finger = 0) { touch_.Down(point, finger); }
    void Move(Vec2 point, int finger = 0) { touch_.Move(point, finger); }
    void Up(Vec2 point, int finger = 0) { touch_.Up(point, finger); }
    void Tap(Vec2 point, int finger = 0) { touch_.Tap(point, finger); }
    void Swipe(const std::vector<Vec2>& points) { touch_.Swipe(points); }
    void TapPeg(Vec2 board) { Tap(ScreenOf(board)); }
    // A swipe along a row from just beside its first peg, so that every peg of the row is
    // under a move.
    void SwipeRow(int row) {
        std::vector<Vec2> path{ScreenOf(PegAt(0, row) - Vec2(0.02f, 0.0f))};
        for (int column = 0; column < kColumns; ++column) path.push_back(ScreenOf(PegAt(column, row)));
        Swipe(path);
    }

    GameObject& Bead(int index) const { return *pearl_->pearlPool.at(static_cast<std::size_t>(index)); }
    Vec3 BeadPosition(int index) const { return Bead(index).transform().localPosition(); }
    Color32 BeadColour(int index) const {
        return Bead(index).transform().GetChild(0)->gameObject().GetComponent<MeshFilter>()->mesh()->colors32().at(0);
    }
    bool Occupied(Vec2 peg) const { return pearl_->pegPoints.at(peg); }
    int OccupiedCount() const {
        int count = 0;
        for (const auto& [peg, occupied] : pearl_->pegPoints) count += occupied;
        return count;
    }
    int BeadSounds() {
        int count = 0;
        for (int i = 0; i < 4; ++i) count += Starts("bead_" + std::to_string(i));
        return count;
    }
    int DeleteSounds() {
        int count = 0;
        for (int i = 0; i < 4; ++i) count += Starts("beadDelete_" + std::to_string(i));
        return count;
    }
    bool Selected(int colour) const { return pearl_->pearlColorButtons.at(static_cast<std::size_t>(colour))->activeSelf(); }

    // Every placed bead sits on its own occupied peg, every other bead rests at the origin, and
    // exactly the pegs under placed beads are occupied.
    void ExpectPoolInvariants() const {
        ASSERT_EQ(pearl_->pearlPool.size(), pearl_->pegPoints.size());
        for (int i = 0; i < static_cast<int>(pearl_->pearlPool.size()); ++i) {
            const Vec3 at = BeadPosition(i);
            if (i < pearl_->curPearl) {
                const auto peg = pearl_->pegPoints.find(Vec2(at));
                ASSERT_NE(peg, pearl_->pegPoints.end()) << "bead " << i << " is on no peg";
                EXPECT_TRUE(peg->second) << "bead " << i;
            } else {
                EXPECT_EQ(at, Vec3(0.0f)) << "free bead " << i;
            }
        }
        EXPECT_EQ(OccupiedCount(), pearl_->curPearl);
    }

    TouchDriver touch_{world_};
    PearlInteraction* pearl_ = nullptr;
    Camera* camera_ = nullptr;
    Transform* root_ = nullptr;
    Transform* pegBoard_ = nullptr;
    Transform* pearlParent_ = nullptr;
    Transform* drawer_ = nullptr;
    Transform* palette_ = nullptr;
    DrawerBtn* handle_ = nullptr;
    ScrollRect* scrollRect_ = nullptr;
    Image* deleteButton_ = nullptr;
    std::shared_ptr<Sprite> enabledDelete_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> disabledDelete_ = std::make_shared<Sprite>();

private:
    static RectTransform& AddRect(Scene& scene, const std::string& name, Transform* parent, Vec2 size) {
        GameObject* object = scene.CreateGameObject(name, std::make_unique<RectTransform>(), parent);
        auto& rect = static_cast<RectTransform&>(object->transform());
        rect.SetSizeDelta(size);
        return rect;
    }
    static Image* AddImage(Scene& scene, const std::string& name, Transform* parent, Vec2 size) {
        Image* image = AddRect(scene, name, parent, size).gameObject().AddComponent<Image>();
        image->SetSprite(std::make_shared<Sprite>());
        return image;
    }

    void Build(Scene& scene) {
        scene.CreateGameObject("ExtendListener")->AddComponent<ExtendListener>();
        auto* fx = scene.CreateGameObject("FXManager")->AddComponent<FXManager>();
        fx->puffFxPrefab = PuffFxTemplate();

        GameObject* cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject->transform().SetLocalPosition(kCameraStart);
        camera_ = cameraObject->AddComponent<Camera>();
        camera_->isMain = true;
        camera_->fieldOfView = 40.0f;
        camera_->nearClipPlane = 0.05f;

        root_ = &scene.CreateGameObject("BoardRoot")->transform();
        pegBoard_ = &scene.CreateGameObject("PegBoard", root_)->transform();
        pegBoard_->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
        pearlParent_ = &scene.CreateGameObject("PearlParent", root_)->transform();
        pearlParent_->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});

        RectTransform& canvasRect = AddRect(scene, "Canvas", nullptr, {1024.0f, 768.0f});
        Canvas* canvas = canvasRect.gameObject().AddComponent<Canvas>();
        // The drawer hangs from the screen's lower right corner, as the scene's does.
        RectTransform& corner = AddRect(scene, "Corner", &canvasRect, {0.0f, 0.0f});
        corner.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
        corner.SetAnchoredPosition({0.0f, 200.0f});  // the palette clear of the board's rows
        drawer_ = &AddRect(scene, "MaterialDrawer", &corner, {240.0f, 400.0f});
        drawer_->SetLocalPosition(kDrawerClosed);
        handle_ = AddImage(scene, "DrawerHandle", drawer_, {60.0f, 200.0f})->gameObject().AddComponent<DrawerBtn>();
        handle_->transform().SetLocalPosition({-40.0f, 0.0f, 0.0f});
        RectTransform& palette = AddRect(scene, "Palette", drawer_, {80.0f, 300.0f});
        palette.SetLocalPosition({44.0f, 0.0f, 0.0f});
        palette.gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 20.0f;
        palette_ = &palette;
        scrollRect_ = AddRect(scene, "PaletteScroll", drawer_, {80.0f, 300.0f}).gameObject().AddComponent<ScrollRect>();
        deleteButton_ = AddImage(scene, "DeleteButton", &canvasRect, {80.0f, 80.0f});
        deleteButton_->transform().SetLocalPosition({-440.0f, 0.0f, 0.0f});

        auto* colours = scene.CreateGameObject("ManageColours")->AddComponent<ManageColours>();
        colours->colorBtnPrefab =
            ColourButtonTemplate(std::make_shared<Sprite>(), std::make_shared<Sprite>(), std::make_shared<Sprite>());
        colours->layoutParent = palette_;
        colours->availableColors.assign(std::begin(kColours), std::end(kColours));
        colours->availableGrayscale = {{200, 200, 200, 255}, {128, 128, 128, 255}, {60, 60, 60, 255}};

        GameObject* controller = scene.CreateGameObject("Builder");
        controller->AddComponent<IronCombine>();
        controller->AddComponent<NavigationControl>();
        pearl_ = controller->AddComponent<PearlInteraction>();
        pearl_->canvas = canvas;
        pearl_->scrollRect = scrollRect_;
        pearl_->regularPearl = RegularPearlMesh();
        pearl_->meltedPearl = MeltedPearlMesh();
        pearl_->pearlPrefab = PearlTemplate(pearl_->regularPearl, CreateBeadMaterials());
        pearl_->pearlParent = pearlParent_;
        pearl_->rootObj = root_;
        pearl_->deleteBtnImg = deleteButton_;
        pearl_->enabledDeleteBtnImg = enabledDelete_;
        pearl_->disabledDeleteBtnImg = disabledDelete_;
    }
};

}  // namespace kivo::test
