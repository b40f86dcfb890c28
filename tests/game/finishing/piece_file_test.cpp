/*
 * Checks how piece files are named, that a failed write leaves nothing behind, and what opening
 * the piece folder removes or creates. The fixture replaces the clock with its own now_ and opens
 * a Pearls folder inside a temporary folder, so the tests can compare whole paths. The clock
 * source is shared state that outlasts a test, so the destructor clears it again.
 */
#include "game/finishing/piece_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "game/finishing/simple_data_stream.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

class PieceFileTest : public ::testing::Test {
protected:
    PieceFileTest() {
        SetNowSource([this] { return now_; });
        folder_ = data_.path() + "/Pearls/";
        EXPECT_TRUE(OpenPieceFolder(folder_));
    }
    // The source set in the constructor captures this, so it must be gone before now_ is
    // destroyed.
    ~PieceFileTest() override { SetNowSource({}); }

    static SimpleData Piece(float x) {
        SimpleData data;
        data.pos.push_back({x, 2.0f, 0.0f});
        data.colors.push_back({10, 20, 30, 255});
        return data;
    }
    std::vector<std::string> Files(const char* pattern = "*") const { return ListFiles(folder_, pattern).value; }

    TemporaryFolder data_;
    std::string folder_;
    // The last field, 250, does not show in a file name: this time gives 20260307_090503.bytes.
    DateTime now_{2026, 3, 7, 9, 5, 3, 250};
};

TEST_F(PieceFileTest, LivesInThePearlsFolderOfThePersistentData) {
    SetPersistentDataPath(data_.path());
    EXPECT_EQ(PearlSavePath(), data_.path() + "/Pearls/");
    // The path is set outside the fixture and would otherwise carry over into later tests.
    SetPersistentDataPath({});
}

TEST_F(PieceFileTest, IsNamedAfterTheFirstFreeSecond) {
    struct Case {
        DateTime taken;
        const char* taken_name;
        const char* next_name;
    };
    // The next name is one second later, carried as far as needed: 2024-02-29 23:59:59 becomes
    // 20240301_000000, 2023 goes from 28 February straight to 1 March, and 31 December moves on to
    // the next year.
    const Case cases[] = {
        {{2026, 3, 7, 9, 5, 3}, "20260307_090503.bytes", "20260307_090504.bytes"},
        {{2024, 2, 29, 23, 59, 59}, "20240229_235959.bytes", "20240301_000000.bytes"},
        {{2023, 2, 28, 23, 59, 59}, "20230228_235959.bytes", "20230301_000000.bytes"},
        {{2025, 12, 31, 23, 59, 59}, "20251231_235959.bytes", "20260101_000000.bytes"},
        {{2025, 4, 30, 13, 59, 59}, "20250430_135959.bytes", "20250430_140000.bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken_name);
        // The same time is asked for twice: while the name is free it is used as it is, and once
        // the file exists the name moves on by a second.
        EXPECT_EQ(PieceFileName(folder_, c.taken), folder_ + c.taken_name);
        ASSERT_TRUE(WriteAllText(folder_ + c.taken_name, "piece").Ok());
        EXPECT_EQ(PieceFileName(folder_, c.taken), folder_ + c.next_name);
    }
}

TEST_F(PieceFileTest, TwoPiecesInOneSecondAreBothKept) {
    const std::string first = WritePieceFile(folder_, Piece(1.0f));
    // now_ stands still between the two writes, so the second finds 090503 taken and gets 090504.
    const std::string second = WritePieceFile(folder_, Piece(2.0f));
    EXPECT_EQ(first, folder_ + "20260307_090503.bytes");
    EXPECT_EQ(second, folder_ + "20260307_090504.bytes");
    // Reading both files back shows that the second write did not replace the content of the
    // first.
    for (const auto& [name, x] : {std::pair{first, 1.0f}, std::pair{second, 2.0f}}) {
        const Result<SimpleData> read = ReadSimpleDataStream(ReadAllBytes(name).value);
        ASSERT_TRUE(read.Ok()) << read.error;
        EXPECT_EQ(read.value, Piece(x));
    }
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(PieceFileTest, AFailedWriteLeavesNoFile) {
    struct Case {
        const char* name;
        SimpleData data;
        std::string folder;
    };
    SimpleData mismatched = Piece(1.0f);
    // One position is left without a color, which makes the piece itself impossible to write even
    // though its folder is fine.
    mismatched.colors.clear();
    ASSERT_TRUE(WriteAllText(folder_ + "not-a-folder", "").Ok());
    const Case cases[] = {
        {"bad piece", mismatched, folder_},
        {"folder is a file", Piece(1.0f), folder_ + "not-a-folder"},
        {"folder gone", Piece(1.0f), folder_ + "gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(WritePieceFile(c.folder, c.data), "");
        EXPECT_TRUE(log.ContainsText("Failed to save file. Reason: "));
        // The listing is not limited to *.bytes, so a partly written file under another extension
        // would count as a leftover too.
        EXPECT_EQ(Files(), (std::vector<std::string>{folder_ + "not-a-folder"}));
    }
}

TEST_F(PieceFileTest, OpeningTheFolderRemovesUnfinishedWritesOnly) {
    // The fixture has already opened the folder, so this leftover is placed afterwards and it is
    // up to the second opening below to remove it.
    ASSERT_TRUE(WriteAllText(folder_ + ".kivo-2147483646-0.tmp", "half a piece").Ok());
    const std::string piece = WritePieceFile(folder_, Piece(1.0f));
    ASSERT_TRUE(WriteAllText(folder_ + "notes.txt", "keep").Ok());
    EXPECT_TRUE(OpenPieceFolder(folder_));
    EXPECT_EQ(Files(), (std::vector<std::string>{piece, folder_ + "notes.txt"}));
    EXPECT_EQ(Files("*.bytes"), (std::vector<std::string>{piece}));
}

TEST_F(PieceFileTest, OpeningCreatesTheFolderOrSaysWhyNot) {
    // Neither "deeper" nor "Pearls" exists yet, so the missing parent has to be created as well.
    EXPECT_TRUE(OpenPieceFolder(data_.path() + "/deeper/Pearls/"));
    EXPECT_TRUE(DirectoryExists(data_.path() + "/deeper/Pearls"));
    ASSERT_TRUE(WriteAllText(data_.path() + "/blocked", "").Ok());
    LogCapture log;
    EXPECT_FALSE(OpenPieceFolder(data_.path() + "/blocked/Pearls/"));
    EXPECT_TRUE(log.ContainsText("Could not open the piece folder. Reason: "));
}

}  // namespace
}  // namespace kivo
