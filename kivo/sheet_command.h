#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kivo {

// `kivo sheet FILE.bytes -o OUT.pdf [--content DIR] [--paper a4|letter]`: the printable sheet of
// a piece file, on the board of the content's that carries it, on the locale's paper unless
// one is named. Exit status 0, 1 when the piece or the sheet cannot be read or written (the
// reason on err), 2 for a wrong command line.
int SheetCommand(const std::vector<std::string>& arguments, const std::string& defaultContentDir, std::ostream& err);

}  // namespace kivo
