// Writes the gallery benchmarks' page into a data folder, for runs of the game itself:
//   write_bench_pieces DATA_DIR [PIECES [BEADS]]   (default: ten pieces of 1,000 beads)
#include <cstdio>
#include <cstdlib>

#include "bench/bench_pieces.h"
#include "tests/game/finishing/piece_samples.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_bench_pieces DATA_DIR [PIECES [BEADS]]\n");
        return 2;
    }
    const int pieces = argc > 2 ? std::atoi(argv[2]) : 10;
    const int beads = argc > 3 ? std::atoi(argv[3]) : 1000;
    if (!kivo::bench::WriteBenchPieces(argv[1], kivo::PieceWithBeads(beads), pieces)) {
        std::fprintf(stderr, "write_bench_pieces: cannot write the pieces into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
