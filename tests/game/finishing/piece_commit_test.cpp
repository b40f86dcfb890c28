/*
 * Checks that writing a finished piece and ending its board's snapshot hold together, also when a
 * kill falls between the two. The tests put the preferences store and a Pearls folder under one
 * temporary folder, call WritePieceEndingSnapshot or ResolveUnfinishedPiece, and then compare the
 * piece files with a second store read back from disk. Store access goes through one shared
 * instance, so the fixture opens it on the test's own folder before the test body runs.
 */
#include "game/finishing/piece_commit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/store/preferences.h"
#include "game/finishing/piece_file.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

constexpr const char* kBoard = "Pegboard_stjerne.svg";
constexpr const char* kBoardText = R"({"pos":[{"x":1.0,"y":2.0}],"color":[3]})";

// The store as the next start reads it from its file, not as this process holds it.
Preferences StoredPreferences(const std::string& dataFolder) { return Preferences(dataFolder + "/preferences.json"); }

class PieceCommitTest : public ::testing::Test {
protected:
    PieceCommitTest() {
        Preferences::OpenInstance(data_.path());
        folder_ = data_.path() + "/Pearls/";
        EXPECT_TRUE(OpenPieceFolder(folder_));
    }

    static SimpleData Piece() {
        SimpleData data;
        data.pos.push_back({1.0f, 2.0f, 0.0f});
        data.colors.push_back({10, 20, 30, 255});
        return data;
    }
    std::vector<std::string> Pieces() const { return ListFiles(folder_, "*.bytes").value; }

    // The store as a kill left it: the note of the piece and the board as its snapshot saved.
    void KilledWithNoteOf(const std::string& piece) {
        Preferences& store = Preferences::Instance();
        store.SetString(kBoard, kBoardText);
        store.SetString(kUnfinishedPieceKey, R"({"piece":")" + piece + R"(","snapshot":")" + kBoard + R"("})");
        ASSERT_TRUE(store.Save().Ok());
    }

    TemporaryFolder data_;
    std::string folder_;
};

TEST_F(PieceCommitTest, AWrittenPieceEndsItsBoardsSnapshotOnDisk) {
    // An older text than kBoardText is on disk first, so the HasKey check below fails if either
    // the old snapshot or the new one is left behind.
    Preferences::Instance().SetString(kBoard, "the board as last left");
    ASSERT_TRUE(Preferences::Instance().Save().Ok());

    const std::string piece = WritePieceEndingSnapshot(folder_, Piece(), kBoard, kBoardText);

    EXPECT_EQ(Pieces(), std::vector<std::string>{piece});
    const Preferences stored = StoredPreferences(data_.path());
    EXPECT_FALSE(stored.HasKey(kBoard));
    EXPECT_FALSE(stored.HasKey(kUnfinishedPieceKey));
}

TEST_F(PieceCommitTest, APieceThatCannotBeWrittenLeavesTheBoardAsItsSnapshot) {
    // A regular file stands where a parent folder would have to be, so the write fails whatever
    // rights the test runs with.
    ASSERT_TRUE(WriteAllText(data_.path() + "/blocked", "").Ok());
    LogCapture log;
    EXPECT_EQ(WritePieceEndingSnapshot(data_.path() + "/blocked/Pearls/", Piece(), kBoard, kBoardText), "");
    EXPECT_TRUE(log.ContainsText("Failed to save file. Reason: "));
    const Preferences stored = StoredPreferences(data_.path());
    // The test stored nothing under this key itself, so finding kBoardText shows that the failed
    // call saved the board.
    EXPECT_EQ(stored.GetString(kBoard), kBoardText);
    EXPECT_FALSE(stored.HasKey(kUnfinishedPieceKey));
}

TEST_F(PieceCommitTest, AKillBeforeThePieceKeepsTheSnapshotAndAKillAfterItEndsIt) {
    // This one piece is on disk in both cases. The first note names a file that does not exist,
    // the second names this one.
    const std::string written = WritePieceFile(folder_, Piece());
    const struct {
        std::string piece;
        // The note holds a bare file name while WritePieceFile returns a full path, so the second
        // case below keeps what follows the last slash.
        bool snapshotKept;
    } cases[] = {
        {"20260307_090503.bytes", true},                            // killed before the rename
        {written.substr(written.find_last_of('/') + 1), false},  // killed after it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        KilledWithNoteOf(c.piece);
        ResolveUnfinishedPiece(folder_);
        const Preferences stored = StoredPreferences(data_.path());
        EXPECT_EQ(stored.HasKey(kBoard), c.snapshotKept);
        EXPECT_FALSE(stored.HasKey(kUnfinishedPieceKey));
        EXPECT_EQ(Pieces(), std::vector<std::string>{written});
    }
}

TEST_F(PieceCommitTest, ANoteThatCannotBeReadIsDroppedAndTheSnapshotKept) {
    // The file that "../x.bytes" leads to really exists, so looking for the file alone would take
    // the note as a finished piece and end the snapshot. The note has to be refused because its
    // path leaves the piece folder.
    ASSERT_TRUE(WriteAllText(data_.path() + "/x.bytes", "outside the piece folder").Ok());
    // The brackets balance, but 100000 nested arrays would exhaust the stack of a parser that
    // recurses without a limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& note : {std::string("not json"),
                                    std::string(R"({"piece":"../x.bytes","snapshot":"Pegboard_stjerne.svg"})"),
                                    std::string(R"({"piece":1})"), deep}) {
        // The cut keeps the 200000 characters of the deep note out of the failure message.
        SCOPED_TRACE(note.substr(0, 60));
        Preferences& store = Preferences::Instance();
        store.SetString(kBoard, kBoardText);
        store.SetString(kUnfinishedPieceKey, note);
        // A new capture for each note means that a message logged for an earlier note cannot
        // satisfy the check.
        LogCapture log;
        ResolveUnfinishedPiece(folder_);
        EXPECT_TRUE(log.ContainsText("cannot be read"));
        const Preferences stored = StoredPreferences(data_.path());
        EXPECT_TRUE(stored.HasKey(kBoard));
        EXPECT_FALSE(stored.HasKey(kUnfinishedPieceKey));
    }
}

}  // namespace
}  // namespace kivo
