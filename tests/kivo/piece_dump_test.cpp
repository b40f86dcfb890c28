/*
 * Writes small pieces to real files and checks what the dump and the benchmark print for them,
 * first through direct calls with string streams, then through the built command. Expected text is
 * spelled out in full where the format matters, so a change in spacing, key order or number form
 * fails here. Input that is no piece must give status 1, an empty output stream and a message on
 * the error stream.
 */
#include "kivo/piece_dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "game/finishing/simple_data_stream.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and removes it afterwards. The process ID in its name keeps test
// processes running at the same time apart.
class PieceDumpTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(testing::TempDir()) / ("kivo_piece_dump_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = folder_ / name;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The name is fixed, so a second call in the same test replaces the first piece.
    fs::path WritePiece(const SimpleData& data) { return WriteFile("piece.bytes", WriteSimpleDataStream(data).value); }

    fs::path folder_;
};

SimpleData SmallPiece() {
    SimpleData data;
    // Values that are easy to print wrongly: 1.05f is really about 1.04999995, 1e-7f needs an
    // exponent, and -0.0f must keep its sign.
    data.pos = {{1.05f, -0.35f, 0.0f}, {0.1f, 1e-7f, -0.0f}};
    data.colors = {{255, 0, 0, 255}, {1, 2, 3, 4}};
    data.offsetX = 0.5f;
    data.offsetY = -0.35f;
    return data;
}

TEST_F(PieceDumpTest, PrintsThePieceWithShortestFloats) {
    std::ostringstream out, err;
    EXPECT_EQ(PieceDump(WritePiece(SmallPiece()).string(), out, err), 0);
    EXPECT_EQ(out.str(),
              "{\"pos\": [[1.05, -0.35, 0], [0.1, 1e-07, -0]], \"colors\": [[255, 0, 0, 255], [1, 2, 3, 4]], "
              "\"offsetX\": 0.5, \"offsetY\": -0.35, \"fluroscentCombinedData\": null, \"hasTransparency\": false}\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(PieceDumpTest, PrintsTheMapInFileOrderWithItsKeysEscaped) {
    SimpleData data = SmallPiece();
    FluorescentCombinedData map;
    map.Append("z \"glow\"\n", {data.pos[1], data.colors[1]});
    map.Append("a", {data.pos[0], data.colors[0]});
    data.fluroscentCombinedData = map;
    // JSON has no literal for NaN, so it is expected as the string "NaN".
    data.offsetY = std::numeric_limits<float>::quiet_NaN();
    std::ostringstream out, err;
    ASSERT_EQ(PieceDump(WritePiece(data).string(), out, err), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("\"offsetY\": \"NaN\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"fluroscentCombinedData\": {\"combinedData\": ["
                        "{\"key\": \"z \\\"glow\\\"\\u000a\", \"entries\": [{\"pos\": [0.1, 1e-07, -0], \"color\": [1, 2, 3, 4]}]}, "
                        "{\"key\": \"a\", \"entries\": [{\"pos\": [1.05, -0.35, 0], \"color\": [255, 0, 0, 255]}]}]}"),
              std::string::npos)
        << text;

    // A map that is there but empty differs from no map at all: the outer object stays and only
    // combinedData is null.
    data.fluroscentCombinedData = FluorescentCombinedData{};
    EXPECT_NE(PieceJson(data).find("\"fluroscentCombinedData\": {\"combinedData\": null}"), std::string::npos);
}

TEST_F(PieceDumpTest, FilesThatAreNotPiecesGiveTheReadersMessage) {
    const fs::path text = WriteFile("notes.txt", {'h', 'i'});
    const fs::path missing = folder_ / "missing.bytes";
    for (const auto& [path, message] : std::vector<std::pair<fs::path, std::string>>{
             {text, text.string() + ": not an MS-NRBF stream: it does not begin with a serialization header\n"},
             {missing, missing.string() + ": cannot open the file: No such file or directory\n"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(PieceDump(path.string(), out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), message);
    }
}

TEST_F(PieceDumpTest, TheCommandExitsWithTheDumpsStatus) {
    const fs::path piece = WritePiece(SmallPiece());
    const fs::path text = WriteFile("notes.txt", {'h', 'i'});
    // Each run overwrites the same out and err files, so their contents must be read before the
    // next run.
    const auto run = [this](const fs::path& file) {
        const std::string command = std::string("'") + KIVO_BINARY + "' piece dump '" + file.string() + "' >'" +
                                    (folder_ / "out").string() + "' 2>'" + (folder_ / "err").string() + "'";
        return WEXITSTATUS(std::system(command.c_str()));
    };
    const auto contents = [this](const char* name) {
        std::ifstream in(folder_ / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(run(piece), 0);
    // The expected text comes from the piece in memory, so this also covers writing the stream and
    // reading it back.
    EXPECT_EQ(contents("out"), PieceJson(SmallPiece()) + "\n");
    EXPECT_NE(run(text), 0);
    EXPECT_NE(contents("err").find("not an MS-NRBF stream"), std::string::npos);
}

TEST_F(PieceDumpTest, BenchPrintsTheMedianReadAndWriteTimes) {
    std::ostringstream out, err;
    EXPECT_EQ(PieceBench(WritePiece(SmallPiece()).string(), out, err), 0);
    std::istringstream lines(out.str());
    std::string readName, writeName, rest;
    double read = -1, write = -1;
    // Reads two name and number pairs. If the output ends before a number, that variable keeps its
    // -1 and fails the check below; rest stays empty only when nothing follows the second number.
    lines >> readName >> read >> writeName >> write >> rest;
    EXPECT_EQ(readName, "read_us") << out.str();
    EXPECT_EQ(writeName, "write_us") << out.str();
    EXPECT_GE(read, 0.0);
    EXPECT_GE(write, 0.0);
    EXPECT_EQ(rest, "");
    EXPECT_EQ(err.str(), "");

    std::ostringstream noOut, noErr;
    const fs::path text = WriteFile("notes.txt", {'h', 'i'});
    EXPECT_EQ(PieceBench(text.string(), noOut, noErr), 1);
    EXPECT_EQ(noOut.str(), "");
    EXPECT_NE(noErr.str().find("not an MS-NRBF stream"), std::string::npos);
}

}  // namespace
}  // namespace kivo
