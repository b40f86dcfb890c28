/*
 * Checks printed bead sheets from the outside: the program writes PDFs, and pdfinfo, pdftotext and
 * pdftoppm turn them into page sizes, text and pixels to compare. The expected counts come from
 * the same piece or pattern data that the sheet was made from, read back with the game's own
 * readers. Commands run in the test's temporary folder and share the files out and err, so a
 * result has to be read before the next command overwrites it. Legend text is parsed into counts
 * by name, and the scale is measured between blots of colour on the rendered page.
 */
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/png.h"
#include "engine/math/color.h"
#include "game/builder/palette_content.h"
#include "game/builder/pattern_config.h"
#include "game/finishing/simple_data_stream.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// A piece on the star board: a swipe of yellow, two red beads, three pastel orange ones; then
// its sheet twice from the gallery's inspection, on the paper of an American locale.
constexpr const char* kPieceRun = R"(until scene MainMenu 20
wait 2.5
tap @stjerne
until scene Builder 20
wait 1.5
tap @Colour3
drag peg:40 peg:50 0.5
tap @Colour6
tap peg:0
tap peg:1
tap @Colour5
tap peg:100
tap peg:101
tap peg:102
tap @IronButton
wait 2
drag @Iron peg:45 1
until log "ironing ended" 10
until scene MainMenu 20
wait 3
tap @PrintButton
until log "Saved the sheet" 5
wait 1
tap @PrintButton
until log "sheet (2).pdf" 5
)";

// The first pattern of Pirate's second pack, from its selection screen.
constexpr const char* kPattern = "sekskant_09_16_2015_14_51_00";
// Nothing is built in this run: the sheet is printed while the pack's selection screen is open.
constexpr const char* kPatternRun = R"(until scene MainMenu 20
wait 3
tap @Pirate
until scene Island 20
tap @Pack02
wait 1.5
tap @PrintButton
until log "Saved the sheet" 5
)";

// Has to be the colour that @Colour3 lays, because the swipe's beads are found on the page by it.
constexpr Color32 kYellow{255, 214, 10, 255};
constexpr int kDotsPerInch = 254;  // ten pixels a millimetre
// 254 / 25.4 = 10, so a peg pitch of 5 mm is 50 pixels on the rendered page.
constexpr double kPixelsPerMm = kDotsPerInch / 25.4;

class SheetRunTest : public testing::Test {
protected:
    // Runs the command in the test's folder; its output goes to "out", its errors to "err".
    int Run(const std::string& command) {
        // The redirections belong to the command after the &&, so out and err are created inside
        // the folder, once the cd has succeeded.
        const std::string line = "cd '" + folder.path() + "' && " + command + " >out 2>err";
        return WEXITSTATUS(std::system(line.c_str()));
    }
    // The environment is a list of shell assignments put in front of the binary, so it holds for
    // this one run.
    int RunGame(const std::string& script, const std::string& environment) {
        EXPECT_TRUE(WriteAllText(folder / "run.txt", script).Ok());
        return Run(environment + " XDG_DOCUMENTS_DIR='" + (folder / "documents") + "' '" + KIVO_BINARY +
                   "' --headless --script run.txt --data-dir data --size 1280x800");
    }
    // Holds the output of the latest Run; an earlier command's text is gone.
    std::string Output() { return ReadAllText(folder / "out").value; }
    std::string Errors() { return ReadAllText(folder / "err").value; }

    TemporaryFolder folder;
};

// Each colour's name and count as the legend prints them, and the total under "Total".
std::map<std::string, int> LegendCounts(const std::string& text) {
    // For "  yellow    11" first is 2, last is 13 and gap is 11, so the number is "11"; nameEnd is
    // 7 and the name "yellow". A name met twice keeps its later number.
    std::map<std::string, int> counts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // The form feed is skipped along with spaces because pdftotext puts one between pages,
        // where it would otherwise stick to the next line's name.
        const std::size_t last = line.find_last_not_of(" \f");
        const std::size_t gap = line.find_last_of(' ', last);
        const std::size_t first = line.find_first_not_of(" \f");
        // Drops blank lines and lines of a single word: in an indented word the last space lies
        // before the first letter.
        if (last == std::string::npos || gap == std::string::npos || gap < first) continue;
        const std::string number = line.substr(gap + 1, last - gap);
        // A last word with anything but digits is no count. A caption that ends in a number still
        // passes, so the map can hold more than the legend.
        if (number.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::size_t nameEnd = line.find_last_not_of(' ', gap);
        counts[line.substr(first, nameEnd - first + 1)] = std::stoi(number);
    }
    return counts;
}

// Needs an exact match, alpha included if the colour's comparison covers it; colours not found
// share the name "?".
std::string NameOf(Color32 colour) {
    for (const PaletteColour& standard : kStandardBeadColours) {
        if (standard.color == colour) return standard.name;
    }
    return "?";
}

// The limit is on the sum of the three differences, not on each, and alpha is ignored. Against
// (255, 214, 10) the colour (250, 205, 20) differs by 5 + 9 + 10 = 24 and is just too far.
bool Near(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24; }

// The centres of the separate blots of one colour on the picture.
std::vector<std::pair<double, double>> BlotCentres(const RgbaImage& image, Color32 colour) {
    // For each pixel the index of its blot in centres, or -1 while it belongs to none.
    std::vector<int> blot(image.pixels.size(), -1);
    std::vector<std::pair<double, double>> centres;
    for (std::size_t seed = 0; seed < image.pixels.size(); ++seed) {
        if (blot[seed] >= 0 || !Near(image.pixels[seed], colour)) continue;
        double sumX = 0.0, sumY = 0.0;
        int count = 0;
        // A flood fill with its own stack, so a large blot can't exhaust the call stack. Pixels
        // are marked when pushed, not when popped, so each is summed once.
        std::vector<std::size_t> open{seed};
        blot[seed] = static_cast<int>(centres.size());
        while (!open.empty()) {
            const std::size_t at = open.back();
            open.pop_back();
            const int x = static_cast<int>(at % static_cast<std::size_t>(image.width));
            const int y = static_cast<int>(at / static_cast<std::size_t>(image.width));
            sumX += x;
            sumY += y;
            ++count;
            // Four neighbours only: blots that touch just at a corner stay separate.
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                // Tested before the index is formed, since x + 1 at the right edge would otherwise
                // name the first pixel of the next row.
                if (x + dx < 0 || y + dy < 0 || x + dx >= image.width || y + dy >= image.height) continue;
                const std::size_t next = static_cast<std::size_t>((y + dy) * image.width + x + dx);
                if (blot[next] < 0 && Near(image.pixels[next], colour)) {
                    blot[next] = static_cast<int>(centres.size());
                    open.push_back(next);
                }
            }
        }
        // count is at least 1, because the seed itself is taken from the stack.
        centres.emplace_back(sumX / count, sumY / count);
    }
    return centres;
}

TEST_F(SheetRunTest, APiecesSheetShowsItsBoardAtTrueSizeAndCountsItsBeads) {
    ASSERT_EQ(RunGame(kPieceRun, "LC_PAPER=en_US.UTF-8"), 0) << Errors();
    ASSERT_TRUE(FileExists(folder / "documents/KIVO/sheet.pdf"));
    ASSERT_TRUE(FileExists(folder / "documents/KIVO/sheet (2).pdf")) << "the second sheet never replaces the first";
    ASSERT_EQ(Run("pdfinfo documents/KIVO/sheet.pdf"), 0) << Errors();
    EXPECT_NE(Output().find("612 x 792 pts (letter)"), std::string::npos) << Output();

    // The data folder is new for this test, so the one piece in it is the one the script has
    // ironed.
    const Result<std::vector<std::string>> pieces = ListFiles(folder / "data/Pearls", "*.bytes");
    ASSERT_TRUE(pieces.Ok() && pieces.value.size() == 1u) << pieces.error;
    const Result<SimpleData> piece = ReadSimpleDataStream(ReadAllBytes(pieces.value[0]).value);
    ASSERT_TRUE(piece.Ok()) << piece.error;
    // How many beads the swipe lays depends on the pegs it crosses, so the counts are taken from
    // the saved piece and not written out here.
    std::map<std::string, int> expected{{"Total", static_cast<int>(piece.value.pos.size())}};
    for (const SerializableColor32& colour : piece.value.colors) ++expected[NameOf(colour.C32())];
    // Two of the colours falling under one name would leave 3 entries.
    EXPECT_EQ(expected.size(), 4u) << "three colours and the total";

    // The same piece again through the command line, on other paper: both sheets must show the
    // same legend.
    ASSERT_EQ(Run(std::string("'") + KIVO_BINARY + "' sheet '" + pieces.value[0] + "' -o command.pdf --paper a4"), 0)
        << Errors();
    ASSERT_EQ(Run("pdfinfo command.pdf"), 0) << Errors();
    EXPECT_NE(Output().find("595.276 x 841.89 pts (A4)"), std::string::npos) << Output();
    for (const char* sheet : {"documents/KIVO/sheet.pdf", "command.pdf"}) {
        ASSERT_EQ(Run(std::string("pdftotext -layout '") + sheet + "' -"), 0) << Errors();
        EXPECT_EQ(LegendCounts(Output()), expected) << sheet << ":\n" << Output();
    }

    // Neighbouring yellow beads of the swipe lie one peg pitch apart on the page: 5 mm.
    ASSERT_EQ(Run("pdftoppm -r " + std::to_string(kDotsPerInch) + " -png -f 1 -l 1 command.pdf page"), 0) << Errors();
    // pdftoppm numbers its pictures by page, without leading zeros while the document has fewer
    // than ten pages.
    const Result<RgbaImage> page = ReadPngFile(folder / "page-1.png");
    ASSERT_TRUE(page.Ok()) << page.error;
    const std::vector<std::pair<double, double>> beads = BlotCentres(page.value, kYellow);
    ASSERT_GE(beads.size(), 3u);
    double nearest = 1e9;
    for (std::size_t i = 0; i < beads.size(); ++i) {
        for (std::size_t j = i + 1; j < beads.size(); ++j) {
            // The smallest distance over all pairs is that of two neighbours. A bead broken into
            // two blots would make it far too small and fail the check.
            nearest = std::min(nearest, std::hypot(beads[i].first - beads[j].first, beads[i].second - beads[j].second));
        }
    }
    // The tolerance of 0.1 mm is one pixel at this resolution.
    EXPECT_NEAR(nearest / kPixelsPerMm, 5.0, 0.1);
}

TEST_F(SheetRunTest, APatternsSheetFromItsSelectionScreenCountsThePatternsBeads) {
    ASSERT_EQ(RunGame(kPatternRun, "LC_ALL= LC_PAPER=de_DE.UTF-8"), 0) << Errors();
    ASSERT_EQ(Run("pdfinfo documents/KIVO/sheet.pdf"), 0) << Errors();
    EXPECT_NE(Output().find("(A4)"), std::string::npos) << Output();

    const std::string text = ReadAllText(std::string(KIVO_CONTENT_DIR) + "/patterns/" + kPattern + ".txt").value;
    // With no finished piece to read, the expected counts come from the pattern's own text in the
    // content folder.
    const auto pattern = ReadPatternConfig(kPattern, text);
    ASSERT_TRUE(pattern.Ok()) << pattern.error;
    std::map<std::string, int> expected{{"Total", static_cast<int>(pattern.value.beads.size())}};
    for (const PatternBead& bead : pattern.value.beads) ++expected[NameOf(bead.color)];
    ASSERT_EQ(Run("pdftotext -layout documents/KIVO/sheet.pdf -"), 0) << Errors();
    EXPECT_EQ(LegendCounts(Output()), expected) << Output();
}

// A board larger than the paper: 50 by 70 beads of every colour, fluorescent ones among them, on
// no board of the game, so it is printed on a board of its own beads.
TEST_F(SheetRunTest, ABoardLargerThanThePaperIsSplitOverPagesThatOverlap) {
    const std::vector<Color32> colours = PaletteColours();
    SimpleData piece;
    for (int row = 0; row < 70; ++row) {
        for (int column = 0; column < 50; ++column) {
            // The row goes into x and the column into y, 0.044 apart; row 69 lies at 10 + 69 *
            // 0.044 = 13.036.
            piece.pos.push_back({10.0f + 0.044f * static_cast<float>(row), 10.0f + 0.044f * static_cast<float>(column), 0.0f});
            SerializableColor32 colour;
            // Blocks of 25 beads by two rows share a colour: row 3, column 30 takes index 1 + 1 =
            // 2. The indices run from 0 to 35 without a gap before the remainder is taken.
            colour.Fill(colours[static_cast<std::size_t>(row / 2 + column / 25) % colours.size()]);
            piece.colors.push_back(colour);
        }
    }
    ASSERT_TRUE(WriteAllBytes(folder / "large.bytes", WriteSimpleDataStream(piece).value).Ok());
    ASSERT_EQ(Run(std::string("'") + KIVO_BINARY + "' sheet large.bytes -o large.pdf --paper a4"), 0) << Errors();
    ASSERT_EQ(Run("pdfinfo large.pdf"), 0) << Errors();
    // At 5 mm a bead the board takes about 250 by 350 mm, more than the 210 by 297 mm of A4 both
    // ways, hence two by two parts. The spaces have to match pdfinfo's column exactly.
    EXPECT_NE(Output().find("Pages:           5"), std::string::npos) << "four parts of the board and the legend\n"
                                                                     << Output();
    ASSERT_EQ(Run("pdftotext -layout large.pdf -"), 0) << Errors();
    const std::string text = Output();
    for (const char* part : {"Row 1 of 2, column 1 of 2", "Row 1 of 2, column 2 of 2", "Row 2 of 2, column 1 of 2",
                             "Row 2 of 2, column 2 of 2", "fluorescent green (glows in the dark)"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
    }
    // Only the total, 70 * 50, is compared: a caption such as "Row 1 of 2, column 1 of 2" would
    // also be read as an entry, with the count 2.
    EXPECT_EQ(LegendCounts(text)["Total"], 3500);
}

}  // namespace
}  // namespace kivo
