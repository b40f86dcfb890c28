#pragma once

#include <string>
#include <vector>

#include "engine/device/screen.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/fx_manager.h"
#include "game/builder/drawer_btn.h"
#include "game/builder/manage_colours.h"
#include "game/builder/pearl_interaction.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo::test {

// Bead input on the real builder scene: a free board of 7 × 5 pegs 0.044 apart around the board
// centre, landed and taking touches, on a 1024 × 768 screen (the canvas at scale 1), with the
// palette drawer closed on the right.
class PearlFixture : public BuilderFixture {
protected:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 5;

    PearlFixture() {
        Screen::SetSize(1024, 768);
        Random::Default().Seed(5);
        AddBoard("grid", CircleSvg(Grid(kColumns, kRows)));
        OpenBoard("grid.svg");
        LandAtOnce();
        pearl_ = PearlInteraction::Instance();
        camera_ = Camera::main();
        pearlParent_ = pearl_->pearlParent.Get();
        scrollRect_ = pearl_->scrollRect.Get();
        handle_ = FindObjectOfType<DrawerBtn>();
        drawer_ = handle_->transform().parent();
        for (GameObject* target : PegTargets()) pegs_.push_back(Vec2(target->transform().localPosition()));
        world_.Step();
        backend().ClearEvents();
    }
    ~PearlFixture() override { Screen::SetSize(1280, 800); }

    // The peg at a column and row of the board (columns along board x, rows along board y).
    Vec2 PegAt(int column, int row) const { return pegs_.at(static_cast<std::size_t>(row * kColumns + column)); }
    // The colour the palette offers at that button.
    static Color32 Colour(int button) {
        return ManageColours::Instance()->GetAvailableColors().at(static_cast<std::size_t>(button));
    }

    using BuilderFixture::ScreenOf;
    // Where a finger goes so that the bead it drags is drawn over the board position.
    Vec2 DragPointFor(Vec2 board) const {
        const Vec3 world = pearlParent_->TransformPoint(Vec3(board, 0.0f)) + pearl_->offset;
        return Vec2(camera_->WorldToScreenPoint(world));
    }
    // Moves the camera parallel to the board until what it shows at shown() lies at the screen
    // point: a pixel is about 0.0022 units at the board, and the picture moves against the camera.
    template <class Shown>
    void MoveCameraUntil(Shown shown, Vec2 point) {
        Transform& camera = camera_->transform();
        for (int i = 0; i < 50 && glm::distance(shown(), point) > 0.05f; ++i) {
            camera.SetLocalPosition(camera.localPosition() - Vec3((point - shown()) * 0.002f, 0.0f));
        }
    }
    void ShowPegAt(Vec2 peg, Vec2 point) {
        MoveCameraUntil([&] { return ScreenOf(peg); }, point);
    }
    static Vec2 ScreenOf(const Component& ui) { return Vec2(ui.transform().position()); }
    Vec2 ButtonPoint(int colour) const { return ScreenOf(pearl_->pearlColorButtons.at(colour)->transform()); }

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
    Transform* pearlParent_ = nullptr;
    ScrollRect* scrollRect_ = nullptr;
    DrawerBtn* handle_ = nullptr;
    Transform* drawer_ = nullptr;

private:
    std::vector<Vec2> pegs_;
};

}  // namespace kivo::test
