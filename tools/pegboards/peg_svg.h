#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "tools/pegboards/board_pegs.h"

namespace kivo {

// A peg layout in the circle form: one circle per peg, in the order given.
std::string CircleSvg(std::string_view title, const std::vector<SvgPoint>& pegs);

// A peg layout in the legacy path form: each peg a closed ring of cubic segments, one group whose
// id holds "CIRCLE" per row. Fails when a peg's ring cannot be made to read back exactly.
Result<std::string> LegacyPathSvg(std::string_view title, const std::vector<SvgPoint>& pegs);

// The ring drawn around one peg: M, C, S, a relative c whose last two numbers are separated by the
// minus sign alone, S back to the start point and z. The distinct segment ends are the four
// points radius away along the axes, so their mean is the centre.
std::string LegacyPegPath(SvgPoint centre, std::int64_t radius);

}  // namespace kivo
