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

// `kivo piece bench FILE`: reads and writes the piece file over and over and prints
// the median times in microseconds as "read_us N" and "write_us N", so that another
// formatter can be timed on the same file; errors as for the dump.
int PieceBench(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace kivo
