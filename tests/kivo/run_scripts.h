#pragma once

#include <string>

namespace kivo::test {

// Steps of `kivo --headless --script` runs that several tests begin with.

// From the start, once the menu takes touches, into the star board on the ring of boards.
inline const std::string kOpenTheStarBoard =
    "until scene MainMenu 20\n"
    "wait 6\n"
    "tap @RainbowRing/BoardRing/stjerne\n"
    "until scene Builder 20\n";

// And on: the board landed, and a bead on its first peg.
inline const std::string kStarBoardWithABead = kOpenTheStarBoard +
                                               "wait 3\n"
                                               "tap peg:0\n"
                                               "wait 1\n";

}  // namespace kivo::test
