#include "kivo/demo_script.h"

#include <array>

namespace kivo {
namespace {

constexpr const char* kBoard = "stjerne";
// Half of the board's pegs, which it creates row by row from the top.
constexpr int kBeads = 89;
constexpr int kBeadsPerColour = 15;
// Fluorescent colours come first in the palette when they are offered; the others lie between
// them so that every band is seen, and all are within the drawer as it opens on a small screen.
constexpr std::array kColours{0, 4, 1, 6, 2, 7};

std::string Shot(int index) { return std::string("screenshot ") + kDemoScreenshots[index] + "\n"; }

}  // namespace

std::string DemoScript() {
    std::string script = "# The free-board loop\nuntil scene MainMenu 30\nwait 4\n" + Shot(0);
    script += std::string("tap @") + kBoard + "\nuntil scene Builder 20\nwait 1\n";
    for (int bead = 0; bead < kBeads; ++bead) {
        if (bead % kBeadsPerColour == 0) script += "tap @Colour" + std::to_string(kColours[bead / kBeadsPerColour]) + "\n";
        script += "tap peg:" + std::to_string(bead) + "\n";
    }
    script += "wait 1\n" + Shot(1);
    script += "tap @LightButton\nwait 1.5\n" + Shot(2);
    script += "tap @LightButton\nwait 1\ntap @IronButton\nwait 2\n" + Shot(3);
    script += "drag @Iron peg:44 1\ndrag @Iron peg:10 1\n" + Shot(4);
    script += "until scene MainMenu 30\nwait 3\n" + Shot(5);
    return script;
}

}  // namespace kivo
