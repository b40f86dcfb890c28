/*
 * Holds the direct piece reader and writer against the general NRBF ones. For each piece from
 * Shapes, WritePieceLayout must give the bytes that WriteNrbf makes of the piece's graph, and both
 * readers must return the same piece from them. The damage tests then cut, alter or rename
 * streams: the direct reader may refuse them, but what it accepts must match the general reader.
 */
#include "game/finishing/piece_layout.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/formats/nrbf/nrbf_writer.h"
#include "game/finishing/simple_data_stream.h"
#include "tests/game/finishing/piece_graph.h"
#include "tests/game/finishing/piece_samples.h"

namespace kivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Spreads the beads over the keys in turn: with 40 beads and 20 keys, indexes 3 and 23 both get
// "Material 3", and with one key everything gets "Material 0".
SimpleData Grouped(int beads, int keys) {
    SimpleData data = PieceWithBeads(beads);
    GroupByMaterial(data, [keys](int i) { return "Material " + std::to_string(i % keys); });
    return data;
}

// The entries need not match the beads, so a map can hold values that no array of the piece
// contains.
SimpleData WithMap(int beads, std::vector<FluorescentCombinedData::Entry> entries) {
    SimpleData data = PieceWithBeads(beads);
    data.fluroscentCombinedData = FluorescentCombinedData{std::move(entries)};
    return data;
}

SimpleData WithOddValues() {
    SimpleData data = Grouped(3, 2);
    data.pos[0] = {-0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
    data.offsetX = -std::numeric_limits<float>::infinity();
    data.hasTransparency = true;
    return data;
}

// Every shape of piece: metadata that lists share with the arrays or bring
// themselves, lists of each capacity, empty lists sharing one array, long keys.
std::vector<std::pair<const char*, SimpleData>> Shapes() {
    const SerializableVector3Color32 bead{{1.5f, -2.0f, 0.25f}, {9, 8, 7, 255}};
    // The names become test names, so they must be unique and made of letters and digits. A .NET
    // list grows to 4, 8, 16 and then 32 slots, so 1, 5 and 17 entries end in different
    // capacities. The key of 20000 bytes needs a length prefix of three bytes, as two bytes of 7
    // bits each reach only 16383.
    return {
        {"NoBeads", PieceWithBeads(0)},
        {"ThreeBeads", PieceWithBeads(3)},
        {"OddValues", WithOddValues()},
        {"EmptyMap", WithMap(2, {})},
        {"NullMap", [] {
             SimpleData data = PieceWithBeads(2);
             data.fluroscentCombinedData = FluorescentCombinedData{};
             return data;
         }()},
        {"MapWithoutBeads", WithMap(0, {{"glow", {bead, bead}}})},
        {"EmptyLists", WithMap(1, {{"a", {}}, {"b", {bead}}, {"c", {}}, {"d", {}}})},
        {"OneEntry", Grouped(1, 1)},
        {"FiveEntries", Grouped(5, 1)},
        {"SeventeenEntries", Grouped(17, 1)},
        {"TwentyKeys", Grouped(40, 20)},
        {"SixHundred", Grouped(600, 2)},
        {"LongKey", WithMap(1, {{std::string(20000, 'k'), {bead}}, {"Glüh (Instance)", {bead}}})},
    };
}

class PieceLayoutTest : public testing::TestWithParam<std::pair<const char*, SimpleData>> {};

TEST_P(PieceLayoutTest, WritesWhatTheGeneralWriterWritesForThePiecesGraph) {
    const Result<std::vector<std::uint8_t>> general = WriteNrbf(PieceGraph(GetParam().second));
    // The general writer runs first, so a piece that it cannot write ends the test with its own
    // error and not with a byte mismatch.
    ASSERT_EQ(general.error, "");
    EXPECT_EQ(WritePieceLayout(GetParam().second), general.value);
}

TEST_P(PieceLayoutTest, ReadsItsOwnStreamsAsTheGeneralReaderDoes) {
    const Bytes bytes = WritePieceLayout(GetParam().second);
    const std::optional<SimpleData> direct = ReadPieceLayout(bytes);
    ASSERT_TRUE(direct);
    // Compared as text because OddValues holds a NaN, which is not equal to itself and would fail
    // a comparison of the values.
    EXPECT_EQ(DescribePiece(*direct), DescribePiece(GetParam().second));
    const Result<SimpleData> general = ReadSimpleDataGraph(bytes);
    ASSERT_TRUE(general.Ok()) << general.error;
    EXPECT_EQ(DescribePiece(general.value), DescribePiece(*direct));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PieceLayoutTest, testing::ValuesIn(Shapes()),
                         [](const auto& info) { return std::string(info.param.first); });

// Whatever the direct reader accepts of a damaged stream, the general reader reads
// to the same piece; everything else is left to the general reader.
void ExpectAgreesWithGeneralReader(const Bytes& bytes, const std::string& what) {
    const std::optional<SimpleData> direct = ReadPieceLayout(bytes);
    // Refusing a damaged stream is a valid result, so there is nothing to compare.
    if (!direct) return;
    const Result<SimpleData> general = ReadSimpleDataGraph(bytes);
    ASSERT_TRUE(general.Ok()) << what << ": " << general.error;
    EXPECT_EQ(DescribePiece(*direct), DescribePiece(general.value)) << what;
}

TEST(PieceLayoutDamageTest, EveryTruncationAndChangedByteAgreesWithTheGeneralReader) {
    const SerializableVector3Color32 bead{{1.5f, -2.0f, 0.25f}, {9, 8, 7, 255}};
    // The empty lists around the filled one share one array, so the damage also reaches a
    // reference to an object that came earlier in the stream.
    const Bytes bytes = WritePieceLayout(WithMap(2, {{"a", {}}, {"glow", {bead}}, {"c", {}}}));
    // The full length is left out. Even a stream that lacks just its last byte has to be refused,
    // as the end record is then missing.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(ReadPieceLayout(std::span(bytes.data(), size))) << size;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all eight: 0x05 becomes 0x04, 0x85
        // and 0xFA.
        for (const std::uint8_t change : {0x01, 0x80, 0xFF}) {
            // A new copy each time, so that exactly one byte differs from the good stream.
            Bytes damaged = bytes;
            damaged[i] ^= change;
            ExpectAgreesWithGeneralReader(damaged, "byte " + std::to_string(i) + " ^ " + std::to_string(change));
        }
    }
}

TEST(PieceLayoutDamageTest, StreamsOfAnotherShapeGoToTheGeneralReader) {
    const SimpleData piece = Grouped(6, 2);
    const Result<std::vector<std::uint8_t>> general = WriteNrbf(PieceGraph(piece));
    ASSERT_EQ(general.error, "");
    Bytes trailing = general.value;
    trailing.push_back(0x42);
    EXPECT_TRUE(ReadPieceLayout(trailing));  // bytes after MessageEnd are ignored, as the general reader does

    NrbfGraph renamed = PieceGraph(piece);
    // The info is const and shared with other graphs through Classes(), so it is copied and the
    // copy changed. The first object is the root, which means that SimpleData alone gets the other
    // library name while the nested classes keep theirs.
    auto info = std::make_shared<NrbfClassInfo>(*std::get<NrbfClass>(renamed.objects.front().content).info);
    info->libraryName = "Old, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    std::get<NrbfClass>(renamed.objects.front().content).info = info;
    const Bytes other = WriteNrbf(renamed).value;
    EXPECT_FALSE(ReadPieceLayout(other));
    // The direct reader has just refused these bytes, so a good result here shows that
    // ReadSimpleDataStream can still read them another way.
    const Result<SimpleData> read = ReadSimpleDataStream(other);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(DescribePiece(read.value), DescribePiece(piece));
}

}  // namespace
}  // namespace kivo
