/*
 * Runs pattern exports through the builder scene by touch: a test opens a board, places beads,
 * presses save, waits for the dialog and then examines the files, the recorded screen captures or
 * the restored scene. With no mail settings the send fails, so the dialog to close is the error
 * one, and the board takes no beads until that is done. The fixed clock makes the file names
 * predictable. One test feeds the exported text back in as a pattern, which ties the written
 * format to the reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/device/screen.h"
#include "engine/io/png.h"
#include "game/builder/board_frame.h"
#include "game/builder/color_string.h"
#include "game/builder/palette_content.h"
#include "game/builder/position_key.h"
#include "tests/game/builder/decimal_comma_locale.h"
#include "tests/game/builder/palette_fixture.h"
#include "tests/game/creator/creator_fixture.h"

namespace kivo {
namespace {

// PlaceBead looks a colour up in the palette and fails the test if it is absent, so both colours
// must match palette entries exactly.
constexpr Color32 kRed{222, 34, 38, 255};
constexpr Color32 kBlue{30, 110, 220, 255};

// A designer's export through the real builder scene, with the creator mode on and no mail
// settings: the files are written all the same, and the mail step fails on its own.
class PatternExportTest : public test::CreatorFixture {
protected:
    PatternExportTest() { SetCreatorSettings(true); }

    // Builds one bead's entry as the export writes it, for example "1.05,-0.35*RGBA(222, 34, 38,
    // 255)".
    std::string Entry(Vec2 peg, Color32 colour) const { return PositionKey(peg.x, peg.y) + "*" + FormatColorString(colour); }
    // Reads the text stamped 07:30:05, whatever was exported since; a later export under another
    // second is not seen here.
    std::string ExportedText() const { return ReadAllText(ExportPath(std::string(kExportStem) + ".txt")).value; }
};

TEST_F(PatternExportTest, WritesTheTextAndBothImagesNamedAfterTheBoardAndTheClock) {
    OpenGrid(3, 2);
    PlaceBead(pegs_[0], kRed);
    PlaceBead(pegs_[1], kBlue);
    // Red a second time, so that three beads yield two colours and a repeated colour would show in
    // the list.
    PlaceBead(pegs_[2], kRed);

    ExportAndWaitForDialog();

    const std::string stem = kExportStem;
    // The list is sorted by name: ".png" comes before ".txt", and "grid1" before "gridd" because
    // digits sort before letters.
    EXPECT_EQ(ExportedFiles(), (std::vector<std::string>{stem + ".png", stem + ".txt", "griddark12_23_2026_07_30_05.png"}));
    // Three parts are joined by "@": the board file, the colours with a ";" after each, and the
    // beads with a ";" between them but none at the end.
    EXPECT_EQ(ExportedText(), "grid.svg@RGBA(222, 34, 38, 255);RGBA(30, 110, 220, 255);@" + Entry(pegs_[0], kRed) + ";" +
                                  Entry(pegs_[1], kBlue) + ";" + Entry(pegs_[2], kRed))
        << "UTF-8 without a byte-order mark, the colours in order of first use, the beads in placement order";
    for (const std::string& image : std::vector<std::string>{stem + ".png", "griddark12_23_2026_07_30_05.png"}) {
        SCOPED_TRACE(image);
        const Result<RgbaImage> decoded = ReadPngFile(ExportPath(image));
        ASSERT_TRUE(decoded.Ok()) << decoded.error;
        EXPECT_EQ(decoded.value.width, Screen::width());
        EXPECT_EQ(decoded.value.height, Screen::height());
        EXPECT_EQ(decoded.value.pixels.at(0), (Color32{0, 0, 0, 0})) << "cleared to transparent black, no backdrop";
    }
}

TEST_F(PatternExportTest, ASecondExportInTheSameSecondTakesTheNextFreeSecond) {
    OpenGrid(3, 2);
    PlaceBead(pegs_[0], kRed);
    ExportAndWaitForDialog();
    const std::string first = ExportedText();
    // The board ignores taps while the dialog shows, so it must be closed before the next bead can
    // be placed.
    TapUi("ErrorCloseButton");
    world_.StepSeconds(0.5);
    PlaceBead(pegs_[1], kBlue);
    // The clock still says 07:30:05 and those names are taken, so the text and both images move on
    // to 07:30:06 together.
    ExportAndWaitForDialog();

    const std::string stem = kExportStem;
    EXPECT_EQ(ExportedFiles(), (std::vector<std::string>{stem + ".png", stem + ".txt", "grid12_23_2026_07_30_06.png",
                                                         "grid12_23_2026_07_30_06.txt", "griddark12_23_2026_07_30_05.png",
                                                         "griddark12_23_2026_07_30_06.png"}));
    EXPECT_EQ(ExportedText(), first) << "the first export's text is kept";
}

TEST_F(PatternExportTest, AColourOfManyBeadsIsListedOnceAndEachBeadOnce) {
    OpenGrid(3, 2);
    // Fills the six pegs of the 3 by 2 board with one colour, which must give one colour entry and
    // six bead entries.
    for (const Vec2& peg : pegs_) PlaceBead(peg, kBlue);

    ExportAndWaitForDialog();

    std::string beads;
    for (const Vec2& peg : pegs_) {
        if (!beads.empty()) beads += ';';
        beads += Entry(peg, kBlue);
    }
    EXPECT_EQ(ExportedText(), "grid.svg@RGBA(30, 110, 220, 255);@" + beads);
}

TEST_F(PatternExportTest, KeysAreWrittenWithADecimalPointInADecimalCommaLanguage) {
    // Two pegs at board (1.05, −0.35) and one spacing beside it, with the camera over them.
    const std::vector<Vec2> svg{{1.05f / kBuilderScaleFactor, -0.35f / kBuilderScaleFactor},
                                {1.05f / kBuilderScaleFactor + kSpacing, -0.35f / kBuilderScaleFactor}};
    // The pegs are set by hand because the expected key needs exact board coordinates. Dividing by
    // the builder's scale factor cancels the scaling on load, so 1.05 / factor lands at 1.05.
    AddSvg("grid.svg", test::CircleSvg(svg));
    AddPlate("grid", test::PlateJson({-0.85f, 0.35f, kBuilderCameraStart.z}, {-1.05f, 0.35f, 0.0f}, kPlateRot));
    // Takes effect before the board opens, so loading, placing and exporting run under the comma
    // locale.
    const DecimalCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "scripts/setup.sh generates de_DE.UTF-8";
    OpenLanded("grid.svg");
    // OpenLanded does not fill pegs_ as OpenGrid does, so the peg's position is worked out from
    // the SVG point.
    PlaceBead(BoardPosition(svg[0]), kRed);

    ExportAndWaitForDialog();

    // The comma separates x from y in a key; with decimal commas the same key would read
    // 1,05,-0,35 and could not be split reliably.
    EXPECT_EQ(ExportedText(), "grid.svg@RGBA(222, 34, 38, 255);@1.05,-0.35*RGBA(222, 34, 38, 255)");
}

TEST_F(PatternExportTest, TakesTheLitAndTheDarkImageWithTheBuilderHiddenAndSwitchesTheLightOnAfter) {
    test::CompleteAFluorescentPattern();
    OpenGrid(3, 2);
    PlaceBead(pegs_[0], kRed);
    const Vec3 cameraBefore = Camera::main()->transform().localPosition();
    // The light is off before saving, so finding it on afterwards shows that the export switched
    // it on and did not merely leave it alone.
    TapUi("LightButton");
    ASSERT_FALSE(LightControl::Instance()->IsLightOn());

    ExportAndWaitForDialog();

    // The recording backend adds a moment for each screen read: the lit image comes first, the
    // dark one second.
    ASSERT_EQ(captures_.size(), 2u);
    EXPECT_TRUE(captures_[0].lightOn);
    EXPECT_FALSE(captures_[1].lightOn);
    for (const test::CaptureMoment& moment : captures_) {
        EXPECT_FALSE(moment.canvasShown);
        EXPECT_FALSE(moment.pegBoardShown);
        EXPECT_FALSE(moment.backgroundCameraOn);
        EXPECT_FALSE(moment.busyIndicatorRunning) << "the indicator would show in the image";
    }
    EXPECT_TRUE(LightControl::Instance()->IsLightOn());
    EXPECT_NE(world_.Find("Canvas"), nullptr);
    EXPECT_NE(world_.Find("PegBoard"), nullptr);
    EXPECT_NE(world_.Find("Background Camera"), nullptr);
    EXPECT_FALSE(BusyIndicator::isRunning());
    EXPECT_EQ(Camera::main()->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(Camera::main()->transform().localPosition(), cameraBefore);
    const Vec3 beadTurn = PatternCreator::Instance()->pearlsParent->localEulerAngles();
    EXPECT_NEAR(beadTurn.y, 0.0f, 1e-3f);
    EXPECT_NEAR(beadTurn.z, 180.0f, 1e-3f);
    const PearlInteraction& pearls = *PearlInteraction::Instance();
    // Compares the meshes by vertex count, so this tells them apart only while the regular bead's
    // count differs from that of the mesh used for the images.
    EXPECT_EQ(pearls.pearlPool[0]->GetComponentInChildren<MeshFilter>()->sharedMesh()->vertexCount(),
              pearls.regularPearl->vertexCount())
        << "the regular bead mesh is back";
    EXPECT_FALSE(pearls.ready()) << "the board waits for the dialog";
    TapUi("ErrorCloseButton");
    world_.Step();
    EXPECT_TRUE(pearls.ready()) << "bead input is back";
}

// The dialog holds the board while it shows, and the touch that closes it is its close button's
// alone: no stray bead behind the button goes into the next export.
TEST_F(PatternExportTest, TheDialogAndItsCloseButtonPlaceNoBead) {
    // A dense board of 275 pegs, so that one of them comes to lie behind the dialog's close
    // button.
    OpenGrid(25, 11);
    PlaceBead(pegs_[0], kRed);
    ExportAndWaitForDialog();
    // Corners 0 and 2 are diagonally opposite, so their mean is the middle of the button, where
    // TapUi will touch.
    const std::array<Vec3, 4> corners = AsRectTransform(&world_.Find("ErrorCloseButton")->transform())->GetWorldCorners();
    const Vec2 closeButton = Vec2(corners[0] + corners[2]) * 0.5f;
    float nearest = 1e9f;
    for (const Vec2& peg : pegs_) nearest = std::min(nearest, glm::distance(ScreenOf(peg), closeButton));
    // Guards the test itself: with no peg within reach of the button, closing the dialog could not
    // place a stray bead and the count below would prove nothing.
    ASSERT_LT(nearest, 12.0f) << "a peg lies behind the close button, near enough for a tap";

    touch_.Tap(ScreenOf(pegs_[149]));
    EXPECT_EQ(PearlInteraction::Instance()->curPearl, 1) << "a tap beside the dialog waits for it";
    TapUi("ErrorCloseButton");
    // Gives a bead set off by the closing touch time to appear before the count is checked.
    world_.StepFrames(2);

    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(PearlInteraction::Instance()->curPearl, 1);
    // The same peg takes a bead now, so the earlier refusal came from the dialog and not from a
    // peg out of reach.
    touch_.Tap(ScreenOf(pegs_[149]));
    EXPECT_EQ(PearlInteraction::Instance()->curPearl, 2) << "the board is back";
}

TEST_F(PatternExportTest, SaveOnAnEmptyBoardDoesNothing) {
    OpenGrid(3, 2);

    TapUi("PatternSaveButton");
    // Steps for a fixed time, since no dialog is due here and WaitForDialog would run to its
    // 20-second limit and fail.
    world_.StepSeconds(1.0);

    EXPECT_TRUE(ExportedFiles().empty());
    EXPECT_TRUE(captures_.empty());
    EXPECT_FALSE(DialogShown());
    EXPECT_NE(world_.Find("Canvas"), nullptr);
}

TEST_F(PatternExportTest, TheExportedTextOpensAsAPatternThatTheSameBeadsMatchAndExportAgain) {
    OpenGrid(3, 2);
    PlaceBead(pegs_[0], kRed);
    PlaceBead(pegs_[4], kBlue);
    PlaceBead(pegs_[5], kRed);
    ExportAndWaitForDialog();
    const std::string exported = ExportedText();

    // The exported text is used as a pattern unchanged, so the writer and the pattern reader must
    // keep to one format; a change to either needs the other.
    AddPattern("exported", exported);
    OpenPattern("exported");
    StepUntilReady(6.0);
    EXPECT_EQ(PatternCreator::Instance()->patternDict.Count(), 3u);
    // pegs_ still holds the positions from OpenGrid, which remain valid because the pattern names
    // the same grid.svg.
    PlaceBead(pegs_[0], kRed);
    PlaceBead(pegs_[4], kBlue);
    PlaceBead(pegs_[5], kRed);

    EXPECT_TRUE(PatternCreator::Instance()->ValidateResult(PearlInteraction::Instance()->GetPearlMeshFilters(false)));

    ExportAndWaitForDialog();
    EXPECT_EQ(ExportedText(), exported) << "named after the pattern's board, though the context names none";
}

}  // namespace
}  // namespace kivo
