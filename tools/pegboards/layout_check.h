#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/pegboards/board_pegs.h"
#include "tools/pegboards/board_source.h"

namespace kivo {

// Reads a written peg layout back as the builder does and compares it with the pegs it was written
// from: the form, the count, each position to the float in document order, nothing skipped; and
// checks the pegs themselves: no two closer than a spacing, every coordinate positive. Returns
// one line per fault, none when the layout is sound.
std::vector<std::string> CheckPegLayout(std::string_view fileName, std::string_view svg,
                                        const std::vector<SvgPoint>& pegs, PegForm form);

}  // namespace kivo
