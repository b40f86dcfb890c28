#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/png.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// From start-up into the menu, the star board from the front of the ring, beads, ironing, back
// in the gallery with the new piece under inspection and the sign that it is kept, its photo and its deletion. A step that
// cannot be played (a control that is not shown then) fails the run.
constexpr const char* kLoop = R"(until scene MainMenu 20
wait 2.5
tap @stjerne
until scene Builder 20
wait 1.5
tap @Colour3
drag peg:40 peg:50 0.5
tap @Colour6
tap peg:0
tap peg:1
tap @IronButton
wait 2
drag @Iron peg:45 1
until log "ironing ended" 10
until scene MainMenu 20
until log "The finished piece is kept" 10
wait 2.5
dump tree gallery.json
screenshot inspection.png
tap @PhotoButton
until log "Saved the photo" 10
tap @DeleteButton
wait 0.6
tap @DeleteConfirmButton
wait 2.5
screenshot deleted.png
)";

TEST(FreeBoardLoopTest, AnIronedPieceIsInspectedPhotographedAndDeletedInTheGallery) {
    TemporaryFolder folder;
    ASSERT_TRUE(WriteAllText(folder / "loop.txt", kLoop).Ok());
    const std::string command = std::string("cd '") + folder.path() + "' && XDG_PICTURES_DIR='" +
                                (folder / "pictures") + "' '" + KIVO_BINARY +
                                "' --headless --script loop.txt --data-dir data --size 640x400 >out 2>err";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << ReadAllText(folder / "err").value;

    EXPECT_NE(ReadAllText(folder / "gallery.json").value.find("IronedPearls"), std::string::npos)
        << "the piece was built in the gallery";
    for (const char* shot : {"inspection.png", "deleted.png"}) EXPECT_TRUE(ReadPngFile(folder / shot).Ok()) << shot;
    EXPECT_TRUE(FileExists(folder / "data/Photo/photo.png"));
    EXPECT_TRUE(FileExists(folder / "pictures/KIVO/photo.png")) << "the photo went into the album";
    const Result<std::vector<std::string>> pieces = ListFiles(folder / "data/Pearls", "*");
    ASSERT_TRUE(pieces.Ok()) << pieces.error;
    EXPECT_TRUE(pieces.value.empty()) << "the piece's file went with it";
}

}  // namespace
}  // namespace kivo
