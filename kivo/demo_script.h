#pragma once

#include <string>

namespace kivo {

// The files the demo writes into its folder, in the order it takes them.
inline constexpr const char* kDemoScreenshots[] = {"01-menu.png",     "02-beads.png",  "03-dark.png",
                                                   "04-ironing.png", "05-ironed.png", "06-gallery.png"};

// What `kivo --headless --demo DIR` plays, as an automation script: from the menu to the star
// board, its upper half filled with beads in six colours (three of them fluorescent), the light
// switched off and on again, the paper and the iron, the iron drawn over the board, and the
// new piece presented in the gallery; a screenshot at each step.
std::string DemoScript();

}  // namespace kivo
