/*
 * Tests a generated peg SVG and gathers the faults as lines of text. The intended points are first
 * examined by themselves in integer SVG coordinates; then the SVG text goes through the builder's
 * own ReadPegLayout and the result is matched with those points peg by peg. The checks append to
 * one shared list, so faults stand in the order the checks run.
 */
#include "tools/pegboards/layout_check.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/builder/peg_layout.h"
#include "game/builder/position_key.h"

namespace kivo {
namespace {

std::int64_t SquaredDistance(SvgPoint a, SvgPoint b) {
    const std::int64_t dx = a.x - b.x;
    const std::int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Sorting by x lets the inner loop stop at the first peg a full spacing to the right, since the
// pegs after it are at least as far away. Only the first close pair is reported.
void CheckSpacing(const std::vector<SvgPoint>& pegs, std::vector<std::string>& faults) {
    std::vector<SvgPoint> sorted = pegs;
    std::sort(sorted.begin(), sorted.end(), [](SvgPoint a, SvgPoint b) { return a.x < b.x; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        for (std::size_t j = i + 1; j < sorted.size() && sorted[j].x - sorted[i].x < kPegSpacing; ++j) {
            // Squared integers compare exactly, without a root or rounding: pegs exactly one
            // spacing apart pass, and duplicate pegs fail with distance 0.
            if (SquaredDistance(sorted[i], sorted[j]) < kPegSpacing * kPegSpacing) {
                faults.push_back("the pegs at " + FormatSvgNumber(sorted[i].x) + "," + FormatSvgNumber(sorted[i].y) +
                                 " and " + FormatSvgNumber(sorted[j].x) + "," + FormatSvgNumber(sorted[j].y) +
                                 " are closer than a spacing");
                return;
            }
        }
    }
}

void CheckReadBack(std::string_view fileName, std::string_view svg, const std::vector<SvgPoint>& pegs, PegForm form,
                   std::vector<std::string>& faults) {
    // Set up ahead of the read so that what the reader logs can be turned into faults below.
    LogCapture log;
    const Result<PegLayout> read = ReadPegLayout(fileName, svg, kBuilderScaleFactor);
    if (!read.Ok()) {
        faults.push_back(read.error);
        return;
    }
    const PegLayout& layout = read.value;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.level != LogLevel::Info) faults.push_back("reading it logs: " + entry.message);
    }
    if (layout.legacyPaths != (form == PegForm::LegacyPath)) {
        faults.push_back(std::string("it reads in the ") + (layout.legacyPaths ? "legacy path" : "circle") + " form");
    }
    // The loop below uses one index for both lists, so unequal counts have to end the check here.
    if (layout.pegs.size() != pegs.size()) {
        faults.push_back("it reads as " + std::to_string(layout.pegs.size()) + " pegs, not " +
                         std::to_string(pegs.size()));
        return;
    }
    for (std::size_t i = 0; i < pegs.size(); ++i) {
        const Vec2 wanted = BoardPosition(pegs[i]);
        // Floats are compared exactly and by index, so the right pegs in another order fail too.
        if (layout.pegs[i] != wanted) {
            faults.push_back("peg " + std::to_string(i + 1) + " reads at " +
                             PositionKey(layout.pegs[i].x, layout.pegs[i].y) + ", not " +
                             PositionKey(wanted.x, wanted.y));
            return;
        }
    }
}

}  // namespace

std::vector<std::string> CheckPegLayout(std::string_view fileName, std::string_view svg,
                                        const std::vector<SvgPoint>& pegs, PegForm form) {
    std::vector<std::string> faults;
    if (std::any_of(pegs.begin(), pegs.end(), [](SvgPoint p) { return p.x <= 0 || p.y <= 0; })) {
        faults.push_back("a peg coordinate is not positive");
    }
    // Generate in main.cpp shows only the first fault, so a bad peg list is named before any
    // trouble in reading it back.
    CheckSpacing(pegs, faults);
    CheckReadBack(fileName, svg, pegs, form, faults);
    return faults;
}

}  // namespace kivo
