/*
 * Checks how the builder scene turns an SVG, a back plate and an optional pattern into a playable
 * board. Tests register the files through the fixture, open the scene, step until the board is
 * built and, where positions matter, until PearlInteraction is ready, which marks the landing.
 * They then inspect the peg map, the colliders, the merged stud and shadow meshes and the recorded
 * camera passes. Further tests cover the loading screen, the way back after a failure and the
 * boards in the content folder.
 */
#include "game/board_loading/process_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/assets/load_queue.h"
#include "engine/io/files.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_texture.h"
#include "game/audio/fx_manager.h"
#include "game/builder/board_templates.h"
#include "game/builder/color_string.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/peg_layout.h"
#include "game/builder/position_key.h"
#include "game/finishing/iron_combine.h"
#include "game/finishing/pattern_creator.h"
#include "game/frame/public_static_vars.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/decimal_comma_locale.h"

namespace kivo {
namespace {

constexpr Color32 kRed{222, 34, 38, 255};
constexpr Color32 kBlue{30, 110, 220, 255};

// A pattern text: the board, its colours, and beads at board positions.
std::string PatternText(const std::string& board, const std::vector<std::pair<Vec2, Color32>>& beads) {
    std::string colours;
    std::string entries;
    // Each distinct colour is listed once, in order of first use, with a semicolon after it, while
    // beads are only separated by semicolons. A red bead and two blue ones give two colours and
    // three entries.
    std::set<std::string> listed;
    for (const auto& [position, colour] : beads) {
        const std::string text = FormatColorString(colour);
        if (listed.insert(text).second) colours += text + ";";
        if (!entries.empty()) entries += ";";
        entries += PositionKey(position.x, position.y) + "*" + text;
    }
    return board + "@" + colours + "@" + entries;
}

// The tolerance applies to the distance between the points, not to each axis.
bool NearlyEqual(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    return glm::length(a - b) <= tolerance;
}

class ProcessSVGTest : public test::BuilderFixture {
protected:
    // A 3 × 3 board "grid" and its board positions, row by row.
    void AddGridBoard() {
        svgPoints_ = Grid(3, 3);
        AddBoard("grid", test::CircleSvg(svgPoints_));
        // Positions are appended, so a test that calls this more than once must clear pegs_ first
        // or its indices would run on past 8.
        for (const Vec2& point : svgPoints_) pegs_.push_back(BoardPosition(point));
    }

    PatternCreator& Preview() const { return *PatternCreator::Instance(); }
    // Needs a finished build, since the merged mesh is made from the pegs; callers step until
    // built first.
    const Mesh& MergedStuds() const { return *Preview().combinedPegs->GetComponent<MeshFilter>()->sharedMesh(); }

    // Where each peg is on the screen, index for index with pegs_.
    std::vector<Vec2> PegScreenPoints() const {
        std::vector<Vec2> points;
        for (const GameObject* target : PegTargets()) {
            points.emplace_back(Camera::main()->WorldToScreenPoint(target->transform().position()));
        }
        return points;
    }

    // The pegs whose merged stud carries the colour, by index into pegs_.
    std::set<int> PegsTinted(Color32 colour) const {
        // The merged mesh no longer knows its pegs, so every vertex of the wanted colour is
        // assigned to the nearest collider. A stud's many vertices collapse into one index because
        // the result is a set. If no vertex has the colour the set is empty.
        std::set<int> tinted;
        const Mesh& studs = MergedStuds();
        const Transform& merged = Preview().combinedPegs->transform();
        const std::vector<GameObject*> targets = PegTargets();
        for (int v = 0; v < studs.vertexCount(); ++v) {
            if (!(studs.colors32()[v] == colour)) continue;
            const Vec3 world = merged.TransformPoint(studs.vertices()[v]);
            int nearest = 0;
            for (int p = 1; p < static_cast<int>(targets.size()); ++p) {
                const auto distance = [&](int i) {
                    // Depth is left out because a stud rises from its collider towards the camera;
                    // only x and y tell which peg it belongs to.
                    return glm::length(Vec2(targets[i]->transform().position()) - Vec2(world));
                };
                if (distance(p) < distance(nearest)) nearest = p;
            }
            tinted.insert(nearest);
        }
        return tinted;
    }

    std::vector<Vec2> svgPoints_;
    std::vector<Vec2> pegs_;
};

TEST_F(ProcessSVGTest, AFreeBoardGetsItsPegsCollidersAndPlacedBackPlate) {
    AddGridBoard();
    OpenBoard("grid.svg");
    // The flag is already up right after opening, before the board has been built.
    EXPECT_TRUE(PublicStaticVars::isProcessingPegs);
    StepUntilBuilt();

    PearlInteraction& beads = *PearlInteraction::Instance();
    // The sizes are asserted before the loops, so the per-peg checks below also prove that there
    // is no extra peg.
    ASSERT_EQ(beads.pegPoints.size(), pegs_.size());
    for (const Vec2& peg : pegs_) {
        ASSERT_TRUE(beads.pegPoints.contains(peg)) << PositionKey(peg.x, peg.y);
        EXPECT_FALSE(beads.pegPoints.at(peg));
    }
    const std::vector<GameObject*> targets = PegTargets();
    ASSERT_EQ(targets.size(), pegs_.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i]->transform().localPosition(), Vec3(pegs_[i], 0.0f));
        EXPECT_EQ(targets[i]->transform().GetChild(0)->gameObject().layer(), kPegLayer);
    }
    EXPECT_TRUE(FXManager::Instance()->errorArray.empty()) << "a free board is never validated";
    // The visible pegs are merged and gone.
    world_.Step();
    EXPECT_EQ(world_.Find("Peg"), nullptr);

    GameObject& plate = Plate();
    EXPECT_EQ(plate.transform().parent(), Loading().pegBoard.Get());
    EXPECT_EQ(beads.plateOffset, kBoardCentre);
    EXPECT_EQ(Camera::main()->transform().localPosition(), kBuilderCameraStart);
    // Ironing works on the same plate and outline objects as the preview. The studs and the
    // outline are children of the plate, so they follow its drop.
    const IronCombine& ironing = *Loading().gameObject().GetComponent<IronCombine>();
    EXPECT_EQ(ironing.boardObj.Get(), &plate);
    EXPECT_EQ(ironing.outlineObj.Get(), Preview().outline.Get());
    EXPECT_EQ(Preview().combinedPegs->transform().parent(), &plate.transform());
    EXPECT_EQ(Preview().outline->transform().parent(), &plate.transform());

    // Landed: the plate where its placement puts it in the world, turned as it says.
    StepUntil([&] { return beads.ready(); }, 4.0);
    EXPECT_TRUE(NearlyEqual(plate.transform().position(), kBoardCentre));
    EXPECT_LT(Angle(plate.transform().rotation(), Euler(kPlateRot)), 0.01f);
}

TEST_F(ProcessSVGTest, APatternLoadsTheBoardItsFirstSectionNamesWhateverPegBoardNameSays) {
    AddGridBoard();
    // Two beads on a board of nine pegs, so the counts below tell things made per bead (2) from
    // things made per peg (9).
    AddPattern("Car1", PatternText("grid.svg", {{pegs_[0], kRed}, {pegs_[4], kBlue}}));
    LogCapture log;
    OpenPattern("Car1");
    PublicStaticVars::pegBoardName = "stjerne.svg";  // absent here: reading it would fail
    StepUntilBuilt();

    EXPECT_EQ(PearlInteraction::Instance()->pegPoints.size(), 9u);
    EXPECT_EQ(Loading().dataPath, "SVG/grid.svg");
    const OrderedStringMap<Color32>& pattern = Preview().patternDict;
    ASSERT_EQ(pattern.Count(), 2u);
    // The dictionary keeps the order of the text, so its first entry is the first bead listed.
    EXPECT_EQ(pattern.begin()->first, PositionKey(pegs_[0].x, pegs_[0].y));
    EXPECT_EQ(pattern.begin()->second, kRed);
    // The text is split at its two "@" signs: board, colours, beads.
    EXPECT_EQ(Loading().patternConfigContents.size(), 3u);
    EXPECT_EQ(FXManager::Instance()->errorArray.size(), 9u) << "one validation marker per peg";
    for (const LogEntry& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
}

// Every path of a "CIRCLE" group is a peg at the mean of its distinct points; circles beside
// such a group are not pegs.
TEST_F(ProcessSVGTest, ALegacyLayoutReadsItsPathsAndNotItsCircles) {
    // The first path averages to (0.75, 1). The second has the corners (10,10), (12,10), (12,12)
    // and (10,12), whose mean is (11, 11). The circle at 500,500 would make a third peg if it were
    // read.
    AddBoard("legacy", test::LegacySvg({"M0,0 C1,0,2,0,2,1 c0,1-1,1-1,1 L0,1 z", "M10,10 L12,10 L12,12 L10,12 z"},
                                       {{500.0f, 500.0f}}));
    OpenBoard("legacy.svg");
    StepUntilBuilt();
    const PegPoints& pegs = PearlInteraction::Instance()->pegPoints;
    ASSERT_EQ(pegs.size(), 2u);
    std::vector<Vec2> positions;
    // Board positions carry the builder's scale, so they are divided back into SVG units; the
    // rounding this adds is why the checks allow a small tolerance.
    for (const auto& [position, occupied] : pegs) positions.push_back(position / kBuilderScaleFactor);
    std::sort(positions.begin(), positions.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    EXPECT_NEAR(positions[0].x, 0.75f, 1e-4f);
    EXPECT_NEAR(positions[0].y, 1.0f, 1e-4f);
    EXPECT_NEAR(positions[1].x, 11.0f, 1e-4f);
    EXPECT_NEAR(positions[1].y, 11.0f, 1e-4f);
}

TEST_F(ProcessSVGTest, CoordinatesReadTheSameInADecimalCommaLanguage) {
    AddGridBoard();
    // Set after the test files are written and before the board is opened, so only the reading
    // runs under the comma locale.
    DecimalCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale installed";
    OpenBoard("grid.svg");
    StepUntilBuilt();
    for (const Vec2& peg : pegs_) EXPECT_TRUE(PearlInteraction::Instance()->pegPoints.contains(peg));
}

TEST_F(ProcessSVGTest, TheBoardDropsIntoViewAndThenTakesInput) {
    AddGridBoard();
    OpenBoard("grid.svg");
    const double built = StepUntilBuilt();
    Transform& plate = Plate().transform();
    EXPECT_EQ(plate.localPosition(), Vec3(1.7f, 3.0f, -0.3f));
    PearlInteraction& beads = *PearlInteraction::Instance();

    const double dropSound = StepUntil([&] { return Starts("dropBoard") > 0; }, 3.0);
    EXPECT_NEAR(dropSound - built, 2.0, 0.05);
    // The sound comes at 2.0 s but the plate is still settling, so input must stay off until the
    // landing.
    EXPECT_FALSE(beads.ready());
    const double landed = StepUntil([&] { return beads.ready(); }, 3.0);
    // The rotation tween ends last: 1.8 s of delay and 1 s of bounce.
    EXPECT_NEAR(landed - built, 2.8, 0.05);
    EXPECT_TRUE(NearlyEqual(plate.position(), kBoardCentre));
}

TEST_F(ProcessSVGTest, ABoardWithASnapshotIsShownInPlaceAndTakesInputAtOnce) {
    AddGridBoard();
    // The snapshot lists no beads: its presence alone is enough to skip the drop.
    store_.SetString("Pegboard_grid.svg", R"({"pos":[],"color":[]})");
    OpenBoard("grid.svg");
    StepUntilBuilt();
    world_.Step();
    EXPECT_TRUE(PearlInteraction::Instance()->ready());
    EXPECT_TRUE(NearlyEqual(Plate().transform().position(), kBoardCentre));
    // Three seconds go past the 2.0 s at which a dropping board plays its sound and the 2.8 s at
    // which it lands, so silence here means that there was no drop.
    world_.StepSeconds(3.0);
    EXPECT_EQ(Starts("dropBoard"), 0);
}

// The preview of each kind of board: tinted pegs and an outline for a coloured pattern, the
// outline alone in grayscale, neither on a free board.
TEST_F(ProcessSVGTest, PatternPegsAreTintedAndOutlinedIntoTheOutlineTexture) {
    struct Case {
        const char* name;
        bool pattern;
        bool grayscale;
    };
    for (const Case& c : {Case{"coloured", true, false}, Case{"grayscale", true, true}, Case{"free", false, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. Without these two clears the peg indices would be wrong and
        // a pass drawn for an earlier case could be taken for this one's.
        pegs_.clear();
        passes_.clear();
        AddGridBoard();
        AddPattern("Car1", PatternText("grid.svg", {{pegs_[0], kRed}, {pegs_[4], kBlue}, {pegs_[5], kBlue}}));
        if (c.pattern) {
            OpenPattern("Car1", c.grayscale);
        } else {
            OpenBoard("grid.svg");
        }
        // Kept from before the build, so that the free board can be shown to leave the outline
        // material's texture as it was.
        const std::shared_ptr<Texture> before = Preview().outlineMat->mainTexture();
        StepUntilBuilt();
        StepUntil([] { return PearlInteraction::Instance()->ready(); }, 4.0);  // landed over the colliders

        // A grayscale pattern counts as untinted: its studs stay in the plain colour, as on a free
        // board.
        const bool tinted = c.pattern && !c.grayscale;
        EXPECT_EQ(PegsTinted(kRed), tinted ? std::set<int>{0} : std::set<int>{});
        EXPECT_EQ(PegsTinted(kBlue), tinted ? (std::set<int>{4, 5}) : std::set<int>{});
        // Three of the nine pegs carry a bead colour, which leaves six plain ones; untinted boards
        // keep all nine.
        EXPECT_EQ(PegsTinted(kPegColor).size(), tinted ? 6u : 9u);

        const Camera* outlineCamera = Preview().outlineCam.Get();
        // The camera is switched off after the build, so its pass has to be found among the
        // recorded ones.
        EXPECT_FALSE(outlineCamera->gameObject().activeSelf());
        const auto outlinePass = std::find_if(passes_.begin(), passes_.end(),
                                              [&](const test::DrawnPass& pass) { return pass.camera == outlineCamera; });
        if (!c.pattern) {
            EXPECT_EQ(outlinePass, passes_.end());
            EXPECT_EQ(Preview().outlineMat->mainTexture(), before);
            continue;
        }
        ASSERT_NE(outlinePass, passes_.end());
        // Per pattern peg a halo, then its place's rim and middle: in the bead's colour for a
        // coloured pattern, a neutral place in grayscale.
        EXPECT_EQ(outlinePass->items, 9u);
        // Three pegs with three items each make the nine above. The last three colours drawn are
        // the middles of the places, one for each pattern peg: one red and two blue.
        const std::vector<Color32> places(outlinePass->colours.end() - 3, outlinePass->colours.end());
        if (c.grayscale) {
            EXPECT_EQ(places, std::vector<Color32>(3, kSpotColour));
        } else {
            EXPECT_EQ(std::count(places.begin(), places.end(), kRed), 1);
            EXPECT_EQ(std::count(places.begin(), places.end(), kBlue), 2);
        }
        auto* texture = dynamic_cast<RenderTexture*>(Preview().outlineMat->mainTexture().get());
        ASSERT_NE(texture, nullptr);
        // The texture shown by the outline material must be the very one the camera drew into, not
        // merely one of the same size.
        EXPECT_EQ(outlinePass->target, texture);
        EXPECT_EQ(texture->width(), 1024);
        EXPECT_EQ(texture->height(), 1024);
        EXPECT_EQ(texture->depthBits(), 24);
        EXPECT_EQ(texture->antiAliasing(), 2);
        // The blobs are gone with their temporary parent.
        EXPECT_EQ(world_.Find("TEMP outline"), nullptr);
        EXPECT_EQ(world_.Find("OutlineBlob"), nullptr);
    }
}

TEST_F(ProcessSVGTest, ThePegsMergeIntoOneMeshOfStudsAndOneOfShadowsWhereThePegsWere) {
    AddGridBoard();
    OpenBoard("grid.svg");
    StepUntilBuilt();
    // A single peg from the same template gives the vertex count per peg, so the expected totals
    // follow the template's meshes instead of fixed numbers.
    GameObject* peg = world_.Instantiate(PegTemplate(CreatePegMaterials()));
    const int studVertices = peg->transform().Find("Stud")->gameObject().GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
    const int shadowVertices =
        peg->transform().Find("QuadShadow")->gameObject().GetComponent<MeshFilter>()->sharedMesh()->vertexCount();

    const Mesh& studs = MergedStuds();
    const Mesh& shadows = *Preview().combinedShadow->GetComponent<MeshFilter>()->sharedMesh();
    EXPECT_EQ(studs.vertexCount(), 9 * studVertices);
    EXPECT_EQ(shadows.vertexCount(), 9 * shadowVertices);
    // One submesh each means that the pegs were fused into a single part, not kept as nine parts
    // in one mesh.
    EXPECT_EQ(studs.subMeshCount(), 1);
    EXPECT_EQ(shadows.subMeshCount(), 1);
    EXPECT_TRUE(Preview().combinedPegs->activeSelf());

    // Once landed, each peg's merged stud stands over its collider.
    StepUntil([] { return PearlInteraction::Instance()->ready(); }, 4.0);
    const Transform& merged = Preview().combinedPegs->transform();
    const std::vector<GameObject*> targets = PegTargets();
    for (std::size_t p = 0; p < targets.size(); ++p) {
        Vec3 centre(0.0f);
        for (int v = 0; v < studVertices; ++v) {
            // The mesh holds the studs one after another in peg order, so peg p owns the vertices
            // from p * studVertices up to the next multiple. With 10 vertices per stud, peg 2
            // would own 20 to 29. Their average is the stud's centre.
            centre += merged.TransformPoint(studs.vertices()[p * studVertices + v]);
        }
        centre /= static_cast<float>(studVertices);
        const Vec3 target = targets[p]->transform().position();
        EXPECT_NEAR(centre.x, target.x, 1e-4f) << "peg " << p;
        EXPECT_NEAR(centre.y, target.y, 1e-4f) << "peg " << p;
        EXPECT_LT(centre.z, target.z) << "the stud rises towards the camera";
    }
}

// The builder view is the reference: a pattern shows on the board as its designer laid it
// there. An "L" laid in the builder, its bar on the left and its foot along the bottom to the
// right, has board keys with the bar at the largest x (board x runs to the left on screen) and
// the foot at the largest y (board y runs down the screen).
TEST_F(ProcessSVGTest, AnLPatternShowsAsItWasLaidInTheBuilder) {
    AddGridBoard();
    // Row by row from the smallest board y; in a row the columns run from the smallest x.
    const int bar[] = {2, 5, 8};
    const int foot[] = {7, 6};
    std::vector<std::pair<Vec2, Color32>> beads;
    for (int index : bar) beads.push_back({pegs_[index], kRed});
    for (int index : foot) beads.push_back({pegs_[index], kRed});
    AddPattern("L", PatternText("grid.svg", beads));
    OpenPattern("L");
    StepUntilBuilt();
    StepUntil([] { return PearlInteraction::Instance()->ready(); }, 4.0);

    const std::set<int> tinted = PegsTinted(kRed);
    ASSERT_EQ(tinted.size(), 5u);
    const std::vector<Vec2> screen = PegScreenPoints();
    float leftmost = screen[0].x;
    float lowest = screen[0].y;
    for (const Vec2& point : screen) {
        leftmost = std::min(leftmost, point.x);
        // Screen y grows upwards, so the bottom row has the smallest value.
        lowest = std::min(lowest, point.y);
    }
    int onBar = 0;
    int onFoot = 0;
    for (int index : tinted) {
        // A comparison adds 1 or 0. Columns lie much further apart than one pixel, so the margin
        // absorbs rounding without letting in a neighbour.
        onBar += std::abs(screen[index].x - leftmost) < 1.0f;
        onFoot += std::abs(screen[index].y - lowest) < 1.0f;
    }
    EXPECT_EQ(onBar, 3) << "the bar stands in the leftmost column";
    EXPECT_EQ(onFoot, 3) << "the foot lies in the bottom row, the corner included";
}

TEST_F(ProcessSVGTest, APatternBeadOnNoPegTintsNothingAndIsLoggedOnce) {
    AddGridBoard();
    // Two of the three beads lie off the board. The log must sum them up in one line that gives
    // the number 2 and names the first position, 9,9.
    AddPattern("Stray", PatternText("grid.svg", {{pegs_[0], kRed}, {{9.0f, 9.0f}, kBlue}, {{8.0f, 8.0f}, kBlue}}));
    LogCapture log;
    OpenPattern("Stray");
    StepUntilBuilt();
    EXPECT_EQ(PegsTinted(kRed), std::set<int>{0});
    EXPECT_TRUE(PegsTinted(kBlue).empty());
    int warnings = 0;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.message.find("Pattern \"Stray\"") != std::string::npos) {
            ++warnings;
            EXPECT_NE(entry.message.find("2 of its beads"), std::string::npos) << entry.message;
            EXPECT_NE(entry.message.find("\"9,9\""), std::string::npos) << entry.message;
        }
    }
    EXPECT_EQ(warnings, 1);
}

// Opened through the navigation, the loading screen stays until the board is built, however
// long its files take.
TEST_F(ProcessSVGTest, TheLoadingScreenWaitsForTheBoard) {
    AddGridBoard();
    Open("MainMenu");
    // The delay makes the files arrive late, so a loading screen that ran on its own timing would
    // close before the board is built.
    world_.Service<LoadQueue>().SetLatencyFrames(240);
    UINavigation::Instance()->GoToBuilder("grid.svg");
    double built = -1.0;
    const int before = completions_;
    StepUntil([&] {
        const ProcessSVG* loading = FindObjectOfType<ProcessSVG>();
        // Notes only the first moment at which both the pegs and the plate are ready. The search
        // gives null until the builder scene has loaded, hence the check before the members are
        // read.
        if (built < 0.0 && loading != nullptr && loading->pegsReady && loading->backPlateReady) built = world_.time();
        return completions_ > before;
    }, 15.0);
    ASSERT_GT(built, 0.0);
    // The screen may start to go only once the board is built, so its end lies at least the hold
    // and the fade later. The 0.05 s allows for the length of a frame.
    EXPECT_GE(completedAt_, built + LoadingScreen::kHoldSeconds + LoadingScreen::kFadeSeconds - 0.05);
}

// A board that cannot be built says which file is at fault, lets the loading screen go, and
// once it has gone leaves for where the child came from: the menu for a free pegboard, the
// pattern's island for a pattern.
TEST_F(ProcessSVGTest, ABoardThatCannotBeBuiltIsLeftOnceTheLoadingScreenHasGone) {
    using Content = std::function<void(const std::string& board)>;
    // Says which file the error has to name; the two name cases stand for paths that are refused
    // as names.
    enum class AtFault { Svg, Plate, Pattern, PatternName, BoardName };
    struct Case {
        const char* name;
        const char* pattern;  // none: the free pegboard
        Content content;
        AtFault atFault;
        const char* backTo;
    };
    // Each of these helpers supplies only part of a board, so a case can leave out exactly the
    // file it is about.
    const Content plateOnly = [this](const std::string& board) {
        AddPlate(board, test::PlateJson(kBuilderCameraStart, kBoardCentre, kPlateRot));
    };
    const Content svgOnly = [this](const std::string& board) {
        AddSvg(board + ".svg", test::CircleSvg(Grid(2, 2)));
    };
    const Content good = [this](const std::string& board) {
        AddBoard(board, test::CircleSvg(Grid(2, 2)));
    };
    // In every row the other files are good, so the failure can only come from the one named.
    // Grid(101, 100) makes 10100 pegs, just over the limit of 10000. The "Missing" pattern is not
    // registered at all, while "Broken" exists but has a damaged text.
    const Case cases[] = {
        {"no SVG", nullptr, plateOnly, AtFault::Svg, "MainMenu"},
        {"SVG not XML", nullptr, [this](const std::string& b) { AddBoard(b, "<svg><circle"); },
         AtFault::Svg, "MainMenu"},
        {"SVG without pegs", nullptr,
         [this](const std::string& b) { AddBoard(b, test::CircleSvg({})); }, AtFault::Svg, "MainMenu"},
        {"SVG with more pegs than a board may have", nullptr,
         [this](const std::string& b) { AddBoard(b, test::CircleSvg(Grid(101, 100))); }, AtFault::Svg, "MainMenu"},
        {"no back plate", nullptr, svgOnly, AtFault::Plate, "MainMenu"},
        {"damaged back plate", nullptr,
         [this, svgOnly](const std::string& b) {
             svgOnly(b);
             AddPlate(b, "{}");
         },
         AtFault::Plate, "MainMenu"},
        {"no pattern text", "Missing", good, AtFault::Pattern, "Island"},
        {"damaged pattern text", "Broken",
         [this, good](const std::string& b) {
             good(b);
             AddPattern("Broken", b + ".svg@RGBA(1, 2, 3);@");
         },
         AtFault::Pattern, "Island"},
        {"a pattern name with a path", "../Broken", good, AtFault::PatternName, "Island"},
        {"a board name with a path", nullptr, good, AtFault::BoardName, "MainMenu"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case, so that no case finds files registered by an earlier one.
        const std::string board = "board" + std::to_string(++number);
        c.content(board);
        const std::string boardFile = (c.atFault == AtFault::BoardName ? "../" : "") + board + ".svg";
        // The text that the error must contain. A refused name is quoted whole with the reason,
        // while a file that is absent or damaged is named by its path. The branches that use
        // c.pattern are reached only by cases that set it.
        const std::string named =
            c.atFault == AtFault::Pattern       ? std::string("Patterns/") + c.pattern
            : c.atFault == AtFault::PatternName ? std::string("\"Patterns/") + c.pattern + "\" is not a plain file name"
            : c.atFault == AtFault::Svg         ? "SVG/" + board + ".svg"
            : c.atFault == AtFault::BoardName   ? "\"" + boardFile + "\" is not a plain file name"
                                                : "Pegboards/" + board;
        Open("MainMenu");
        PublicStaticVars::island = "Circus";
        LogCapture log;
        if (c.pattern != nullptr) {
            UINavigation::Instance()->GoToPatternBuilder(c.pattern);
        } else {
            UINavigation::Instance()->GoToBuilder(boardFile);
        }
        StepUntil([&] { return IsLoaded(kBuilderScene); }, 5.0);
        // Counted once the builder scene is in, so a later increase means that its own loading
        // screen has finished. Being back in the other scene without that increase would mean the
        // board was left too early.
        const int before = completions_;
        StepUntil([&] { return IsLoaded(c.backTo); }, 15.0);
        EXPECT_GT(completions_, before) << "left before the loading screen had gone";
        EXPECT_FALSE(PublicStaticVars::isProcessingPegs);
        bool reported = false;
        for (const LogEntry& entry : log.Entries()) {
            // Level, opening words and file name must all match in the same entry; three separate
            // entries that each match one of them do not count.
            reported = reported || (entry.level == LogLevel::Error &&
                                    entry.message.starts_with("The builder cannot build its board: ") &&
                                    entry.message.find(named) != std::string::npos);
        }
        EXPECT_TRUE(reported) << "no error naming " << named;
        // The next case starts a new navigation, so the overlay of this one has to be gone first.
        StepUntilOverlayGone();
    }
}

// The boards the content build generates, read as the game reads them.
class ShippedBoardsTest : public test::BuilderFixture {
protected:
    ShippedBoardsTest() {
        // A constructor cannot use ASSERT, which returns from the function, so a catalog that
        // fails to load is reported with EXPECT and the test goes on.
        EXPECT_TRUE(loader_.catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json").Ok());
        SetStreamingAssetsPath(std::string(KIVO_CONTENT_DIR) + "/StreamingAssets");
    }
};

TEST_F(ShippedBoardsTest, EveryShippedBoardOpensWithAllItsPegs) {
    int legacyBoards = 0;
    for (const char* name : {"firkant", "stor_firkant", "rund", "sekskant", "hjerte", "stjerne", "pony", "delfin",
                             "papegoeje", "sommerfugl", "drage", "prinsesse"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".svg";
        Result<std::string> svg = ReadAllText(StreamingAssetsPath() + "/SVG/" + file);
        ASSERT_TRUE(svg.Ok()) << svg.error;
        // Reading the file directly gives the reference: the scene must end up with the same
        // number of pegs. Repeats are already dropped here, so the two counts can be compared.
        const auto layout = ReadPegLayout(file, svg.value, kBuilderScaleFactor);
        ASSERT_TRUE(layout.Ok()) << layout.error;
        LogCapture log;
        OpenBoard(file);
        StepUntilBuilt();
        EXPECT_EQ(PearlInteraction::Instance()->pegPoints.size(), layout.value.pegs.size());
        EXPECT_TRUE(Loading().backPlateReady);
        // Adds 1 for a board in the legacy path form. At least one must be among the boards, or
        // the loop would exercise only the circle form.
        legacyBoards += Loading().xmlDoc->legacyPaths;
        for (const LogEntry& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    }
    EXPECT_GE(legacyBoards, 1) << "the legacy reader runs in the real game";
}

TEST_F(ShippedBoardsTest, ABuilderOpenedBeforeAnyChoiceShowsTheStarBoard) {
    // Puts the static choices back to their defaults, so the scene opens as if no board had been
    // picked.
    PublicStaticVars::Reset();
    Open(kBuilderScene);
    StepUntilBuilt();
    EXPECT_EQ(Loading().dataPath, "SVG/stjerne.svg");
    EXPECT_TRUE(Loading().backPlateReady);
    EXPECT_FALSE(PearlInteraction::Instance()->pegPoints.empty());
}

}  // namespace
}  // namespace kivo
