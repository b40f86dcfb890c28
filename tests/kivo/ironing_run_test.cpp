#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/files.h"
#include "game/finishing/simple_data_stream.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/kivo/run_scripts.h"

namespace kivo {
namespace {

// A child's round trip in `kivo --headless` with the built content: from the menu into the star
// board, two beads, back to the menu (the board is kept), into the star again (the beads are
// back), a third bead, the iron button, the iron dragged over the paper and lifted; the piece
// is written, the menu opens on it and the kept board is gone.
TEST(IroningRunTest, AFreeBoardLeftAndIronedBecomesAPieceInTheGallery) {
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteAllText(folder / "run.txt",
                             test::kOpenTheStarBoard +
                                 "wait 3\n"
                                 "tap peg:0\n"
                                 "tap peg:1\n"
                                 "wait 1\n"
                                 "tap @BackButton\n" +
                                 test::kOpenTheStarBoard +
                                 "wait 1\n"
                                 "tap peg:2\n"
                                 "wait 1\n"
                                 "tap @IronButton\n"
                                 "wait 2\n"
                                 "drag @Iron 500 350 0.5\n"
                                 "until log \"Done\" 10\n"
                                 "until scene MainMenu 20\n"
                                 "dump prefs prefs.json\n")
                    .Ok());
    const std::string command = "cd '" + folder.path() + "' && '" + KIVO_BINARY +
                                "' --headless --script run.txt --data-dir data >out 2>err";

    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << ReadAllText(folder / "err").value;

    const std::string err = ReadAllText(folder / "err").value;
    EXPECT_NE(err.find("ironing ended"), std::string::npos) << err;
    const std::vector<std::string> pieces = ListFiles(folder / "data/Pearls", "*.bytes").value;
    ASSERT_EQ(pieces.size(), 1u);
    const Result<SimpleData> piece = ReadSimpleDataStream(ReadAllBytes(pieces[0]).value);
    ASSERT_TRUE(piece.Ok()) << piece.error;
    EXPECT_EQ(piece.value.pos.size(), 3u);
    const nlohmann::json prefs = nlohmann::json::parse(ReadAllText(folder / "prefs.json").value);
    EXPECT_FALSE(prefs.contains("Pegboard_stjerne.svg")) << prefs.dump();
}

}  // namespace
}  // namespace kivo
