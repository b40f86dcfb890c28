#pragma once

#include <iosfwd>
#include <string>

#include "game/finishing/simple_data.h"

namespace kivo {

// A piece as one line of JSON, each float as the shortest decimal that reads back
// to the same 32-bit float, map keys in file order.
std::string PieceJson(const SimpleData& data);

// `kivo piece dump FILE`: prints the piece file as JSON on out; for a file that
// cannot be read or is not a piece, the reader's message on err and exit status 1.
int PieceDump(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace kivo
