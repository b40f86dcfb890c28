/*
 * Paints recipes on small boards and compares the outcome as rows of letters, laid out as the
 * builder shows the board. A test first sets a board, which builds the lattice, then adds motifs,
 * and then paints; Picture turns the palette index of each peg back into a letter using the same
 * lattice. The tests cover placing and cropping, the order of the changes, the symmetry of
 * generated designs and the error texts. The last test looks at the lattice itself, on a board
 * with offset rows.
 */
#include "tools/patterns/pattern_painter.h"

#include <gtest/gtest.h>

#include <map>

namespace kivo {
namespace {

// The distance between neighbouring pegs of a row, in board units.
constexpr float kSpacing = 0.044f;

// Pegs in `rows` rows of `columns`, the way the builder lays a square board out: the first
// column on screen has the largest board x, the first row the smallest board y.
PegLayout Grid(int columns, int rows) {
    PegLayout layout;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // On a board of 3 by 3 the last peg is at x 3 - 2 * 0.044 = 2.912 and y 4 + 2 * 0.044
            // = 4.088.
            layout.pegs.push_back({3.0f - column * kSpacing, 4.0f + row * kSpacing});
        }
    }
    return layout;
}

// The order of the lines matters: red, blue and black become indices 0, 1 and 2, which Picture
// looks up in "RBK" and some tests compare directly.
BeadPalette Palette() {
    auto palette = BeadPalette::Parse("red 222 34 38\nblue 30 110 220\nblack 25 25 28\n");
    // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns a
    // palette.
    EXPECT_TRUE(palette.Ok());
    return palette.value;
}

class PainterTest : public testing::Test {
protected:
    // May be called again within a test to change the board; the motifs stay. A failed ASSERT
    // leaves this helper but does not stop the test that called it.
    void SetBoard(int columns, int rows) {
        auto lattice = MakeBoardLattice("board", Grid(columns, rows));
        ASSERT_TRUE(lattice.Ok()) << lattice.error;
        lattice_ = std::move(lattice.value);
        columns_ = columns;
    }

    // Puts the same three colour letters before every grid, so a test writes just the rows, with
    // '.' for an empty cell.
    void AddMotif(const std::string& name, const std::string& grid) {
        auto motif = ParseMotif(name, "R red\nB blue\nK black\ngrid\n" + grid, palette_);
        ASSERT_TRUE(motif.Ok()) << motif.error;
        motifs_.emplace(name, std::move(motif.value));
    }

    // Starts from a recipe with default settings and lets change adjust it before painting. The
    // recipe is not read from a file, so its line stays 0, as the error texts show.
    Result<PegColours> Paint(std::vector<std::string> design,
                               const std::function<void(PatternRecipe&)>& change = {}) {
        PatternRecipe recipe;
        recipe.name = "firkant_01_01_2016_10_00_00";
        recipe.design = std::move(design);
        if (change) change(recipe);
        return PaintPattern(recipe, lattice_, palette_, motifs_);
    }

    // The painted board as the builder shows it, a row of text per row of pegs.
    std::vector<std::string> Picture(const PegColours& colours) const {
        const char letters[] = "RBK";
        // Sorting by y and then by negated x gives the order on screen: top row first, and in a
        // row the largest x first. It relies on the pegs of a row having exactly the same y.
        std::map<std::pair<float, float>, char> byPlace;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            byPlace[{lattice_.pegs[i].position.y, -lattice_.pegs[i].position.x}] =
                colours[i] == BeadPalette::kNone ? '.' : letters[colours[i]];
        }
        std::vector<std::string> rows;
        int column = 0;
        for (const auto& [place, letter] : byPlace) {
            // A new row starts after columns_ pegs, so this works for rectangular boards and not
            // for offset rows.
            if (column++ % columns_ == 0) rows.emplace_back();
            rows.back() += letter;
        }
        return rows;
    }

    BeadPalette palette_ = Palette();
    MotifLibrary motifs_;
    BoardLattice lattice_;
    int columns_ = 0;
};

TEST_F(PainterTest, AMotifShowsAsDrawnWhereTheBuilderShowsTheBoard) {
    SetBoard(3, 3);
    // The shape has no symmetry, so a picture that is mirrored or turned cannot pass.
    AddMotif("ell", "R..\nR..\nRRB\n");
    const auto colours = Paint({"motif", "ell"});
    ASSERT_TRUE(colours.Ok()) << colours.error;
    EXPECT_EQ(Picture(colours.value), (std::vector<std::string>{"R..", "R..", "RRB"}));
    // The top left cell lies on the peg with the largest x and the smallest y.
    for (std::size_t i = 0; i < colours.value.size(); ++i) {
        const Vec2 peg = lattice_.pegs[i].position;
        // The exact comparison holds because column 0 and row 0 add nothing to 3 and 4.
        if (peg.x == 3.0f && peg.y == 4.0f) {
            EXPECT_EQ(colours.value[i], 0);
        }
        // Picks the bottom right peg alone: the middle column is at x 2.956 and the middle row at
        // y 4.044, both just outside the limits.
        if (peg.x < 2.95f && peg.y > 4.05f) {
            EXPECT_EQ(colours.value[i], 1);
        }
    }
}

TEST_F(PainterTest, AMotifIsCentredAndCroppedByTheBoard) {
    SetBoard(5, 3);
    AddMotif("dot", "B\n");
    AddMotif("bar", "RBKBR\n");
    AddMotif("odd", "RBK\n");
    ASSERT_EQ(Picture(Paint({"motif", "dot"}).value), (std::vector<std::string>{".....", "..B..", "....."}));
    SetBoard(3, 1);
    // Five cells on three pegs lose one cell at each end.
    EXPECT_EQ(Picture(Paint({"motif", "bar"}).value), (std::vector<std::string>{"BKB"}));
    // Four pegs and three cells cannot share a centre: the picture sits half a peg to the left.
    SetBoard(4, 1);
    EXPECT_EQ(Picture(Paint({"motif", "odd"}).value), (std::vector<std::string>{"RBK."}));
}

TEST_F(PainterTest, ChangesScaleRecolourOutlineFillAndFrameInThatOrder) {
    SetBoard(6, 6);
    AddMotif("two", "RB\nBR\n");
    // Each cell becomes 2 by 2 beads, so the motif is 4 by 4 and leaves a margin of one peg on the
    // board of 6.
    const auto scaled = Paint({"motif", "two"}, [](PatternRecipe& r) { r.scale = 2; });
    EXPECT_EQ(Picture(scaled.value),
              (std::vector<std::string>{"......", ".RRBB.", ".RRBB.", ".BBRR.", ".BBRR.", "......"}));

    // Red cells turn black first, then the outer ring of the 4 by 4 picture turns red, and the
    // empty pegs turn blue last. Recolouring after the outline would make the ring black too.
    const auto changed = Paint({"motif", "two"}, [](PatternRecipe& r) {
        r.scale = 2;
        r.recolours = {{"red", "black"}};
        r.outline = "red";
        r.fill = "blue";
    });
    EXPECT_EQ(Picture(changed.value),
              (std::vector<std::string>{"BBBBBB", "BRRRRB", "BRKBRB", "BRBKRB", "BRRRRB", "BBBBBB"}));

    // The blue beads all become red and the frame is laid over them; the other way round the frame
    // would be red as well. A frame of 2 on each side leaves 6 - 4 = 2 pegs across.
    const auto framed = Paint({"solid", "blue"}, [](PatternRecipe& r) {
        r.frame = "black";
        r.frameWidth = 2;
        r.mono = "red";
    });
    EXPECT_EQ(Picture(framed.value),
              (std::vector<std::string>{"KKKKKK", "KKKKKK", "KKRRKK", "KKRRKK", "KKKKKK", "KKKKKK"}));
}

TEST_F(PainterTest, GeneratedDesignsAreMirroredAboutTheCentre) {
    // An odd size puts a peg at the very centre, so column c mirrors to 8 - c. Comparing with the
    // swapped row and column checks the diagonal too.
    SetBoard(9, 9);
    for (const std::vector<std::string>& design : {std::vector<std::string>{"mosaic", "7", "2", "red", "blue", "none"},
                                                   std::vector<std::string>{"rings", "2", "red", "none", "blue"},
                                                   std::vector<std::string>{"flower", "4", "4", "red", "blue"}}) {
        const auto painted = Paint(design);
        ASSERT_TRUE(painted.Ok()) << painted.error;
        const std::vector<std::string> rows = Picture(painted.value);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                EXPECT_EQ(rows[r][c], rows[r][8 - c]) << design[0] << " " << r << "," << c;
                EXPECT_EQ(rows[r][c], rows[8 - r][c]) << design[0] << " " << r << "," << c;
                EXPECT_EQ(rows[r][c], rows[c][r]) << design[0] << " " << r << "," << c;
            }
        }
    }
    EXPECT_EQ(Picture(Paint({"star", "5", "4", "red", "blue"}).value)[0], "....R....") << "a star points up";
    EXPECT_EQ(Picture(Paint({"stripes", "2", "red", "blue"}).value)[2], "BBBBBBBBB");
}

TEST_F(PainterTest, RecipesThatCannotBePaintedSayWhy) {
    SetBoard(3, 3);
    AddMotif("dot", "R\n");
    // Each recipe has one fault. In the last, the colours are valid but no bead is placed, and
    // "board" comes twice because SetBoard gives the board that name.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"spiral", "3"}, "\"spiral\" is not a design"},
        {{"motif", "ship"}, "there is no motif \"ship\""},
        {{"motif"}, "motif takes 1 arguments, not 0"},
        {{"flower", "5", "4", "red"}, "flower takes 4 to 5 arguments, not 3"},
        {{"star", "5.5", "4", "red"}, "star: \"5.5\" is not a whole number"},
        {{"rings", "0", "red"}, "rings: \"0\" is not a number from 1 to 10"},
        {{"solid", "scarlet"}, "\"scarlet\" is not a palette colour"},
        {{"rings", "1", "none"}, "the design leaves the board board empty"},
    };
    for (const auto& [design, error] : cases) {
        EXPECT_EQ(Paint(design).error, std::string("line 0: firkant_01_01_2016_10_00_00: ") + error) << design[0];
    }
    EXPECT_EQ(Paint({"solid", "red"}, [](PatternRecipe& r) { r.scale = 2; }).error,
              "line 0: firkant_01_01_2016_10_00_00: scale is for motifs");
}

TEST(BoardLatticeTest, OffsetRowsHaveSixNeighboursAndEdgesAreCountedInward) {
    // A hexagon of side 3: rows of 3, 4, 5, 4, 3 pegs, 0.866 spacings apart.
    PegLayout layout;
    const int counts[] = {3, 4, 5, 4, 3};
    for (int row = 0; row < 5; ++row) {
        // Each row is centred on x 3: three pegs lie at -1, 0 and 1 spacings, four at -1.5 to 1.5,
        // which shifts neighbouring rows by half a spacing.
        for (int i = 0; i < counts[row]; ++i) {
            layout.pegs.push_back(
                {3.0f - (i - (counts[row] - 1) / 2.0f) * kSpacing, 4.0f + row * 0.8660254f * kSpacing});
        }
    }
    const auto lattice = MakeBoardLattice("sekskant", layout);
    ASSERT_TRUE(lattice.Ok()) << lattice.error;
    EXPECT_NEAR(lattice.value.rowPitch, 0.866, 1e-3);
    // An inner peg has two neighbours in its own row, two above and two below.
    EXPECT_EQ(lattice.value.innerNeighbours, 6u);
    std::map<int, int> distances;
    for (const int distance : lattice.value.edgeDistance) ++distances[distance];
    // The 19 pegs form rings of 12, 6 and 1 from the edge to the centre.
    EXPECT_EQ(distances, (std::map<int, int>{{0, 12}, {1, 6}, {2, 1}}));
    // Places are counted from the centre in half steps: the first peg is two rows up, so -4, and
    // one peg to the left, so -2.
    EXPECT_EQ(lattice.value.pegs.front().halfRows, -4);
    EXPECT_EQ(lattice.value.pegs.front().halfColumns, -2);
}

}  // namespace
}  // namespace kivo
