/*
 * Plays ironing through touches in the builder scene: beads are tapped onto pegs, the iron button
 * is pressed, the iron is dragged and lifted, and the board is finished. The state goes from
 * Building to IroningMode once paper and iron are in, to Ironing with the first drag, and to
 * Completing when the finger lifts after one; a second press goes back through Leaving. Time is
 * stepped by hand, so the waits are the lengths of the animations plus a frame or two. Data folder
 * and clock are set for the whole process and put back by the fixture.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/date_time.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/audio/fx_manager.h"
#include "game/builder/board_frame.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/persistent_builder.h"
#include "game/builder/position_key.h"
#include "game/builder/save_data.h"
#include "game/finishing/iron_combine.h"
#include "game/finishing/simple_data_stream.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Paper in (1 s) and iron in (0.5 s + 1.25 s), with a frame to spare.
constexpr double kEntering = 1.75 + 2 * kFrame;
// Where the iron comes to rest after entering, as a local position.
constexpr Vec3 kIronOverBoard{-2.5f, -3.96f, -0.2f};

// Ironing in the real builder scene on a 4 × 2 board, pieces written into the test's data
// folder at a fixed time; "MainMenu" and "Island" are the fixture's stand-ins.
class IronCombineSceneTest : public test::BuilderFixture {
protected:
    static constexpr int kColumns = 4;
    // The name that the fixed clock gives: 7 March 2026, 09:05:03, with each part padded to two
    // digits after the year.
    static constexpr const char* kPiece = "20260307_090503.bytes";

    IronCombineSceneTest() {
        SetPersistentDataPath(data_.path());
        SetNowSource([] { return DateTime{2026, 3, 7, 9, 5, 3}; });
        const std::vector<Vec2> svg = Grid(kColumns, 2);
        AddBoard("grid", test::CircleSvg(svg));
        // pegs_ keeps the order of the circles in the SVG, so index 2 is the same peg for the
        // pattern and for TapPegs.
        for (const Vec2& point : svg) pegs_.push_back(BoardPosition(point));
        // A red bead on peg 2.
        AddPattern("Glow", "grid.svg@RGBA(200, 40, 40, 255);@" + PositionKey(pegs_[2].x, pegs_[2].y) +
                               "*RGBA(200, 40, 40, 255)");
    }
    // Both settings outlive the test object, so without this the next test would run with this
    // clock and a deleted folder.
    ~IronCombineSceneTest() override {
        SetNowSource({});
        SetPersistentDataPath({});
    }

    // Opens the scene and refills shown_, whose pointers belong to the scene just loaded. Call it
    // again after each reload and before Shown.
    void OpenReady(bool pattern = false, bool grayscale = false) {
        if (pattern) {
            OpenPattern("Glow", grayscale);
        } else {
            OpenBoard("grid.svg");
        }
        StepUntilReady();
        // Found while they are shown: Find sees active objects only.
        for (const char* name : {"BackButton", "MaterialButtons", "Outline"}) shown_[name] = world_.Find(name);
        // Taken from IronCombine because the overlay is still hidden here and Find would return
        // null.
        shown_["IroningOverlay"] = Ironing().ironingOverlay.Get();
    }

    // These accessors look the object up on each call and dereference it at once. They follow a
    // reload, but may be used only while the builder is open and, where they use Find, while the
    // object is active.
    PearlInteraction& Beads() const { return *PearlInteraction::Instance(); }
    IronCombine& Ironing() const { return *FindObjectOfType<IronCombine>(); }
    Transform& Iron() const { return world_.Find("Iron")->transform(); }
    Transform& Paper() const { return world_.Find("IroningPaper")->transform(); }
    Transform& ButtonHolder() const { return world_.Find("IronButtonHolder")->transform(); }
    Slider& Zoom() const { return *world_.Find("ZoomSlider")->GetComponent<Slider>(); }
    // at() throws for a name that OpenReady did not store, so a misspelt name cannot pass as
    // hidden.
    bool Shown(const std::string& name) const { return shown_.at(name)->activeSelf(); }

    // Takes indices into pegs_, 0 to 7 on this board of 4 × 2.
    void TapPegs(std::initializer_list<int> pegs) {
        for (int peg : pegs) touch_.Tap(ScreenOf(pegs_[static_cast<std::size_t>(peg)]));
        world_.StepSeconds(0.6);  // the drops
    }
    void PressIron() {
        // Corners 0 and 2 are diagonally opposite, so half their sum is the button's centre. They
        // are read on each press because the button's holder can slide.
        const std::array<Vec3, 4> corners = AsRectTransform(&world_.Find("IronButton")->transform())->GetWorldCorners();
        touch_.Tap(Vec2(corners[0] + corners[2]) * 0.5f);
    }
    // Needs a bead on the board, or the press only recentres it, and a Root that is already
    // centred, since kEntering leaves no time for the recentring.
    void EnterIroning() {
        PressIron();
        world_.StepSeconds(kEntering);
        ASSERT_EQ(Ironing().state(), IroningState::IroningMode);
    }
    // The screen point over a world point at the iron's height: grabbed at its centre, the
    // iron then goes where this puts the finger.
    static Vec2 IronPoint(Vec2 world) {
        return Vec2(Camera::main()->WorldToScreenPoint(Vec3(world, PearlInteraction::kIronHeight)));
    }
    void GrabIron() { touch_.Down(IronPoint(Vec2(Iron().position()))); }
    // Moves the held iron to each point in turn, one frame a move.
    void MoveIron(const std::vector<Vec2>& points) {
        for (const Vec2& point : points) touch_.Move(IronPoint(point));
    }
    // The moves are needed: a touch that is lifted without moving only lets the iron go and
    // finishes nothing.
    void IronTheBoard() {
        EnterIroning();
        GrabIron();
        MoveIron({{-3.0f, -3.9f}, {-3.1f, -4.0f}, {-3.2f, -3.9f}});
        touch_.Up(IronPoint({-3.2f, -3.9f}));
    }
    // The angle between two rotations, so it has no sign: 0 means that the iron stands at the
    // given angle.
    float IronTurnTo(float degrees) const { return Angle(Iron().localRotation(), Euler(0.0f, 0.0f, degrees)); }

    std::vector<std::string> Pieces() const { return ListFiles(data_.path() + "/Pearls", "*.bytes").value; }

    test::TouchDriver touch_{world_};
    std::vector<Vec2> pegs_;
    std::map<std::string, GameObject*> shown_;
};

TEST_F(IronCombineSceneTest, AnEmptyBoardIsOnlyRecentred) {
    OpenReady();
    world_.Find("Root")->transform().SetPosition({0.2f, -0.1f, 0.0f});
    Zoom().SetValue(0.5f);
    LogCapture log;
    PressIron();
    // Recentring takes a second; the two frames are slack.
    world_.StepSeconds(1.0 + 2 * kFrame);
    EXPECT_LT(glm::length(world_.Find("Root")->transform().position()), 1e-5f);
    EXPECT_EQ(Zoom().value(), 0.0f);
    // Another second, in which ironing would show if the empty board had started it.
    world_.StepSeconds(1.0);
    EXPECT_EQ(Ironing().state(), IroningState::Building);
    EXPECT_FALSE(Beads().ironingMode);
    EXPECT_FALSE(Shown("IroningOverlay"));
    EXPECT_FALSE(log.ContainsText("DID NOT VALIDATE"));
}

TEST_F(IronCombineSceneTest, AWrongBoardIsCheckedOnlyOnceItIsRecentredThenShaken) {
    OpenReady(true);
    // The pattern wants one bead, on peg 2. A bead on peg 0 instead makes two errors, one for each
    // peg.
    TapPegs({0});  // a stray bead, and peg 2 left empty
    Transform& root = world_.Find("Root")->transform();
    root.SetPosition({0.2f, 0.0f, 0.0f});
    LogCapture log;
    const double pressed = world_.time();
    PressIron();
    const double checked = StepUntil([&] { return log.ContainsText("DID NOT VALIDATE"); }, 3.0);
    // The check has to wait for the second of recentring, then come within 0.1 s, or 6 frames.
    EXPECT_GE(checked - pressed, 1.0);
    EXPECT_LT(checked - pressed, 1.1);
    EXPECT_EQ(FXManager::Instance()->curError, 2) << "the stray bead and the missing one";
    world_.StepSeconds(0.1);
    EXPECT_GT(std::abs(root.localPosition().x), 0.001f) << "shaking";
    world_.StepSeconds(1.0);
    // Exactly zero: a shake that ended slightly off would shift the board a little with each
    // failed try.
    EXPECT_EQ(root.localPosition(), Vec3(0.0f));
    EXPECT_EQ(Ironing().state(), IroningState::Building);
    EXPECT_FALSE(Beads().ironingMode);
}

TEST_F(IronCombineSceneTest, TwoPressesEnterAndLeaveIroningMode) {
    OpenReady();
    TapPegs({1});
    // Noted before the press, as leaving must bring paper and iron back to exactly these places.
    const Vec3 paperHome = Paper().localPosition();
    const Vec3 ironHome = Iron().localPosition();
    PressIron();
    // On a board that is already centred the mode begins with the press, long before the paper has
    // landed.
    EXPECT_TRUE(Beads().ironingMode);
    EXPECT_TRUE(Shown("IroningOverlay"));
    EXPECT_FALSE(Shown("BackButton"));
    EXPECT_FALSE(Shown("MaterialButtons"));
    world_.StepSeconds(kEntering);
    EXPECT_EQ(Paper().localPosition(), kBoardCentre);
    EXPECT_EQ(Iron().localPosition(), kIronOverBoard);
    EXPECT_FALSE(Shown("Outline")) << "under the paper";

    PressIron();
    EXPECT_FALSE(Beads().ironingMode);
    // The mode flag falls at once, but the state stays Leaving until paper and iron are out.
    EXPECT_EQ(Ironing().state(), IroningState::Leaving);
    world_.StepSeconds(1.5 + 2 * kFrame);
    EXPECT_EQ(Paper().localPosition(), paperHome);
    EXPECT_EQ(Iron().localPosition(), ironHome);
    EXPECT_EQ(Ironing().state(), IroningState::Building);
    EXPECT_FALSE(Ironing().isIroning);
    EXPECT_FALSE(Shown("IroningOverlay"));
    EXPECT_TRUE(Shown("BackButton"));
    EXPECT_TRUE(Shown("MaterialButtons"));
    EXPECT_TRUE(Shown("Outline"));
}

TEST_F(IronCombineSceneTest, PressesWhileTheBoardOrThePaperMovesLeaveNothingHalfDone) {
    OpenReady();
    TapPegs({1});
    // Off centre, so the first press starts a recentring that the second can fall into.
    world_.Find("Root")->transform().SetPosition({0.2f, 0.0f, 0.0f});
    PressIron();
    world_.StepSeconds(0.3);
    PressIron();  // still recentring
    // With the 0.3 s before, about 1.5 s have passed: the recentring is over and the paper is
    // halfway through its second of coming in.
    world_.StepSeconds(1.2);
    EXPECT_TRUE(Beads().ironingMode) << "entered once";
    // Now the mode is on, so this press leaves it, even though the iron has not arrived.
    PressIron();  // the paper is still landing
    world_.StepSeconds(2.0);
    EXPECT_EQ(Ironing().state(), IroningState::Building);
    EXPECT_TRUE(Shown("Outline"));
    EXPECT_FALSE(Shown("IroningOverlay"));
}

TEST_F(IronCombineSceneTest, TheFirstDragOfTheIronSlidesTheButtonAwayOnce) {
    OpenReady();
    TapPegs({1});
    EnterIroning();
    const float holder = ButtonHolder().localPosition().x;
    GrabIron();
    MoveIron({{-2.6f, -3.9f}, {-2.7f, -3.9f}});
    EXPECT_EQ(Ironing().state(), IroningState::Ironing);
    EXPECT_NEAR(glm::distance(Vec2(Iron().position()), Vec2(-2.7f, -3.9f)), 0.0f, 1e-3f) << "under the finger";
    // The slide lasts 1.25 s.
    world_.StepSeconds(1.25 + 2 * kFrame);
    EXPECT_FLOAT_EQ(ButtonHolder().localPosition().x, holder - 240.0f);
    // Still the same touch. A second slide would take the holder to 480 below its start instead of
    // 240.
    MoveIron({{-2.6f, -3.8f}, {-2.7f, -3.8f}});
    world_.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(ButtonHolder().localPosition().x, holder - 240.0f);
    EXPECT_TRUE(Beads().ironingMode);
}

TEST_F(IronCombineSceneTest, TheIronLeansByItsQuarterAtSeventyFiveDegreesASecondOfMoving) {
    OpenReady();
    TapPegs({1});
    EnterIroning();
    // The points below come in pairs a hundredth apart, so that each frame counts as moving; a
    // finger held on one point would not turn the iron.
    GrabIron();
    // 1.25° a frame: 24 moves in the upper left reach −30°.
    for (int i = 0; i < 12; ++i) MoveIron({{-3.2f, -3.8f}, {-3.21f, -3.81f}});
    EXPECT_LT(IronTurnTo(-30.0f), 0.01f);
    // Across x = −3 it turns on towards −45°, by 1.25° a move.
    MoveIron({{-2.8f, -3.8f}, {-2.81f, -3.81f}, {-2.8f, -3.8f}, {-2.81f, -3.81f}});
    // Four moves of 1.25° are 5°, from −30° to −35°, so the turn is caught on its way and not at
    // its target.
    EXPECT_NEAR(IronTurnTo(-35.0f), 0.0f, 0.01f);
    // Inside the bands, and while the finger rests, it keeps its angle.
    MoveIron({{-3.0f, -3.8f}, {-3.02f, -3.82f}, {-2.8f, -4.0f}, {-2.82f, -4.02f}});
    world_.StepSeconds(0.5);
    EXPECT_NEAR(IronTurnTo(-35.0f), 0.0f, 0.01f);
    // The lower quarters: 0° at the right, +20° at the left.
    for (int i = 0; i < 20; ++i) MoveIron({{-2.8f, -4.2f}, {-2.81f, -4.21f}});
    // From −35° this takes 28 moves. The loop makes 40, so the iron must also stop at 0° and not
    // swing past it.
    EXPECT_LT(IronTurnTo(0.0f), 0.01f);
    // 16 moves of 1.25° are exactly the 20° needed.
    for (int i = 0; i < 8; ++i) MoveIron({{-3.2f, -4.2f}, {-3.21f, -4.21f}});
    EXPECT_LT(IronTurnTo(20.0f), 0.01f);
}

TEST_F(IronCombineSceneTest, ATouchOnTheIronThatNeverMovesLetsItGoAndIroningGoesOn) {
    OpenReady();
    TapPegs({1});
    EnterIroning();
    LogCapture log;
    GrabIron();
    // −1 means that no finger holds the iron.
    EXPECT_NE(Beads().ironFingerId, -1);
    // Another finger's moves are not the iron's.
    touch_.Down({300.0f, 300.0f}, 1);
    touch_.Move({340.0f, 320.0f}, 1);
    touch_.Up({340.0f, 320.0f}, 1);
    // Finger 0 lifts where it went down. The other finger moved meanwhile, which must not count as
    // ironing.
    touch_.Up(IronPoint(Vec2(Iron().position())));
    EXPECT_EQ(Beads().ironFingerId, -1);
    EXPECT_FALSE(log.ContainsText("ironing ended"));
    EXPECT_EQ(Ironing().state(), IroningState::IroningMode);
    GrabIron();
    EXPECT_NE(Beads().ironFingerId, -1) << "the next touch takes the iron";
}

TEST_F(IronCombineSceneTest, IroningFinishesAFreeBoardOrAPatternAsItsKindWants) {
    struct Case {
        const char* name;
        bool pattern;
        bool grayscale;
        const char* key;
        const char* scene;
        bool piece;
    };
    // A coloured pattern goes back to the island and leaves no piece; a free board and a grayscale
    // pattern make a piece and end in the menu. The key is where the store keeps the unfinished
    // board.
    const Case cases[] = {
        {"free board", false, false, "Pegboard_grid.svg", "MainMenu", true},
        {"coloured pattern", true, false, "Pattern_Glow", "Island", false},
        {"grayscale pattern", true, true, "Pattern_Glow_gray", "MainMenu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one data folder, so pieces of the round before would spoil the count.
        for (const std::string& piece : Pieces()) ASSERT_TRUE(DeleteFile(piece).Ok());
        PublicStaticVars::returningFromBuilder = false;
        OpenReady(c.pattern, c.grayscale);
        // The peg that Glow wants filled, so the coloured pattern passes its check; any other
        // would shake the board instead of starting the ironing.
        TapPegs({2});
        // As if the child had left this board once before.
        store_.SetString(c.key, PersistentBuilder::PrepareData(Beads().GetPearlObjects()));
        LogCapture log;
        IronTheBoard();
        EXPECT_TRUE(log.ContainsText("ironing ended"));
        EXPECT_EQ(Ironing().state(), IroningState::Completing);
        EXPECT_FALSE(Beads().ready());
        StepUntil([&] { return IsLoaded(c.scene); }, 8.0);
        // A finished board must not come back as an unfinished one, so its snapshot goes.
        EXPECT_FALSE(store_.HasKey(c.key));
        EXPECT_TRUE(PublicStaticVars::returningFromBuilder);
        EXPECT_EQ(log.ContainsText("Done"), c.piece);
        // Fatal, because Pieces()[0] is read below.
        ASSERT_EQ(Pieces().size(), c.piece ? 1u : 0u);
        if (!c.piece) continue;
        EXPECT_EQ(Pieces()[0], data_.path() + "/Pearls/" + kPiece);
        const Result<SimpleData> read = ReadSimpleDataStream(ReadAllBytes(Pieces()[0]).value);
        ASSERT_TRUE(read.Ok()) << read.error;
        EXPECT_EQ(read.value.pos.size(), 1u);
    }
}

// The piece folder cannot be made: the beads are kept as the board's snapshot, where they lay.
TEST_F(IronCombineSceneTest, APieceThatCannotBeWrittenKeepsTheBeadsAsTheSnapshot) {
    // A plain file with the folder's name keeps the folder from being made.
    ASSERT_TRUE(WriteAllText(data_.path() + "/Pearls", "in the way").Ok());
    OpenReady();
    // Tapped out of peg order on purpose: the snapshot must list the beads as they were placed, 0,
    // 5, 3.
    TapPegs({0, 5, 3});
    const std::vector<Vec2> placed{pegs_[0], pegs_[5], pegs_[3]};
    LogCapture log;
    IronTheBoard();
    StepUntil([&] { return IsLoaded("MainMenu"); }, 8.0);
    EXPECT_TRUE(log.ContainsText("Failed to save file. Reason: "));
    // The failed write does not stop the ending: the menu still loads and the beads are left in
    // the store.
    EXPECT_TRUE(log.ContainsText("Done"));
    const auto kept = SaveDataFromJson(store_.GetString("Pegboard_grid.svg"));
    ASSERT_TRUE(kept.Ok()) << kept.error;
    EXPECT_EQ(kept.value.pos, placed);
    EXPECT_EQ(kept.value.rgba.size(), 3u);
    // Nor may a piece land in the data folder itself.
    EXPECT_EQ(ListFiles(data_.path(), "*.bytes").value, std::vector<std::string>{});
}

}  // namespace
}  // namespace kivo
