// Our piece files against the standard formatter (Mono's), driven by tests/interop/piece_peer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include "game/finishing/simple_data_stream.h"
#include "tests/game/finishing/piece_samples.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

// Stream buffer iterators take whitespace as it is. A file that cannot be opened gives an empty
// result and no error, so it is the caller's comparison or parse that fails.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps line endings unchanged, as the text is compared exactly.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes one POSIX shell word of the text. Inside single quotes only the quote itself is special,
// so it closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the peer under Mono; its messages go to the test's output.
void RunPeer(const char* peer, const std::string& arguments) {
    // The arguments go in as given, so callers quote each path themselves. A failed ASSERT below
    // leaves only this function, and the calling test carries on.
    const std::string command = Quote(KIVO_MONO) + " " + Quote(peer) + " " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The first byte where two streams differ, for a readable failure.
std::string FirstDifference(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs) {
    // If one stream is the start of the other, this ends at the shorter length: equal streams of
    // 10 and 12 bytes report byte 10.
    std::size_t i = 0;
    while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) ++i;
    return "streams of " + std::to_string(ours.size()) + " and " + std::to_string(theirs.size()) +
           " bytes first differ at byte " + std::to_string(i);
}

// The cases our writer sends to the formatter.
std::map<std::string, SimpleData> OurCases() {
    std::map<std::string, SimpleData> cases;
    cases["empty"] = PieceWithBeads(0);

    SimpleData three = PieceWithBeads(3);
    // Negative zero, the smallest denormal and infinity show whether the bits survive, as -0.0f
    // compares equal to 0.0f and a denormal can be flushed to zero.
    three.pos[0] = {-0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()};
    three.offsetY = -std::numeric_limits<float>::max();
    cases["three"] = three;

    SimpleData ten = PieceWithBeads(10);
    // Index 4 alone gets a key with a letter outside ASCII. That key has 15 characters but 16
    // bytes in UTF-8, so a length counted in characters would be wrong.
    GroupByMaterial(ten, [](int i) { return i == 4 ? "Glüh (Instance)" : "Dark (Instance)"; });
    cases["ten_fluorescent"] = ten;

    SimpleData many = PieceWithBeads(600);
    // Of the indexes 0 to 599, 150 go to "Glow" and 450 to "Dark", which gives two long lists of
    // different sizes.
    GroupByMaterial(many, [](int i) { return i % 4 == 0 ? "Glow" : "Dark"; });
    cases["six_hundred"] = many;

    SimpleData keys = PieceWithBeads(40);
    // Indexes 0 and 20 share "Material 0", so 40 indexes make 20 keys of two each.
    GroupByMaterial(keys, [](int i) { return "Material " + std::to_string(i % 20); });
    cases["twenty_keys"] = keys;

    SimpleData noKeys = PieceWithBeads(2);
    // The typed empty vector makes combinedData present but without keys. The plain {} of null_map
    // below leaves it unset, which is written as null.
    noKeys.fluroscentCombinedData = FluorescentCombinedData{std::vector<FluorescentCombinedData::Entry>{}};
    cases["empty_map"] = noKeys;

    SimpleData nullMap = PieceWithBeads(1);
    nullMap.fluroscentCombinedData = FluorescentCombinedData{};
    cases["null_map"] = nullMap;
    return cases;
}

class PieceInteropTest : public testing::Test {
protected:
    // Runs once for the suite, as starting Mono for each test would be slow. The three folders
    // must exist before the peers write into them. The process id in the name keeps parallel runs
    // apart, and remove_all clears what an earlier process with the same id may have left.
    static void SetUpTestSuite() {
        folder_ = fs::path(testing::TempDir()) / ("kivo_piece_interop_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        for (const char* sub : {"reference", "other", "ours"}) fs::create_directories(folder_ / sub);
        RunPeer(KIVO_PIECE_PEER, "write " + Quote((folder_ / "reference").string()));
        RunPeer(KIVO_PIECE_PEER_OTHER_LIBRARY, "write " + Quote((folder_ / "other").string()));
    }

    static void TearDownTestSuite() { fs::remove_all(folder_); }

    // The stems of the formatter's reference files.
    static std::vector<std::string> ReferenceCases() {
        std::vector<std::string> stems;
        for (const auto& entry : fs::directory_iterator(folder_ / "reference")) {
            // Each case also has a .txt beside its .bytes, so without this filter its stem would
            // be listed twice.
            if (entry.path().extension() == ".bytes") stems.push_back(entry.path().stem().string());
        }
        // directory_iterator gives no fixed order, and sorting keeps the test output the same from
        // run to run.
        std::sort(stems.begin(), stems.end());
        return stems;
    }

    static SimpleData ReadReference(const fs::path& file) {
        const Result<SimpleData> read = ReadSimpleDataStream(ReadBytes(file));
        // ASSERT_TRUE cannot be used in a function that returns a value. After a failure the
        // caller still gets read.value and goes on.
        EXPECT_TRUE(read.Ok()) << file << ": " << read.error;
        return read.value;
    }

    // Static because SetUpTestSuite runs without a test object.
    static inline fs::path folder_;
};

TEST_F(PieceInteropTest, ReadsTheFormattersFilesToTheSameValues) {
    const std::vector<std::string> cases = ReferenceCases();
    // Without this check an empty reference folder would let the loop below pass without comparing
    // anything.
    for (const char* required : {"empty", "three", "ten_fluorescent", "six_hundred"}) {
        EXPECT_NE(std::find(cases.begin(), cases.end(), required), cases.end()) << required;
    }
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        const std::string expected = ReadText(folder_ / "reference" / (name + ".txt"));
        EXPECT_EQ(DescribePiece(ReadReference(folder_ / "reference" / (name + ".bytes"))), expected);
        // The same records in a library of another name and version read the same.
        EXPECT_EQ(DescribePiece(ReadReference(folder_ / "other" / (name + ".bytes"))), expected);
    }
}

// Reads a reference file and writes it again. A value that is misread and written back the same
// way would pass here, so the comparison with the formatter's text above is needed as well.
TEST_F(PieceInteropTest, WritesTheFormattersBytesForTheSameContent) {
    for (const std::string& name : ReferenceCases()) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> theirs = ReadBytes(folder_ / "reference" / (name + ".bytes"));
        const Result<std::vector<std::uint8_t>> ours = WriteSimpleDataStream(ReadReference(folder_ / "reference" / (name + ".bytes")));
        ASSERT_EQ(ours.error, "");
        // Comparing inside EXPECT_TRUE keeps gtest from printing both streams, and the message
        // names the first differing byte instead.
        EXPECT_TRUE(ours.value == theirs) << FirstDifference(ours.value, theirs);
    }
}

// Writes the files of all cases first, then starts the peer once with the whole list. For each
// file the peer leaves a .txt with the values it read and an .again with its own writing of them.
TEST_F(PieceInteropTest, FormatterReadsOurFilesAndWritesThemAlike) {
    const std::map<std::string, SimpleData> cases = OurCases();
    std::string files;
    for (const auto& [name, data] : cases) {
        const Result<std::vector<std::uint8_t>> written = WriteSimpleDataStream(data);
        ASSERT_EQ(written.error, "") << name;
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the peer opens the file.
        std::ofstream(folder_ / "ours" / (name + ".bytes"), std::ios::binary)
            .write(reinterpret_cast<const char*>(written.value.data()), static_cast<std::streamsize>(written.value.size()));
        files += ' ';
        files += Quote((folder_ / "ours" / (name + ".bytes")).string());
    }
    RunPeer(KIVO_PIECE_PEER, "dump" + files);
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = folder_ / "ours" / (name + ".bytes");
        EXPECT_EQ(ReadText(file.string() + ".txt"), DescribePiece(data));
        const std::vector<std::uint8_t> ours = ReadBytes(file);
        const std::vector<std::uint8_t> theirs = ReadBytes(file.string() + ".again");
        EXPECT_TRUE(ours == theirs) << FirstDifference(ours, theirs);
    }
}

}  // namespace
}  // namespace kivo
