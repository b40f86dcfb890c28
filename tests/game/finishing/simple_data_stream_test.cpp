/*
 * Tests the stream form of SimpleData by writing pieces, reading them back and altering what lies
 * between. GraphOf writes a piece and parses the bytes into an NrbfGraph; a test inspects that
 * graph, or changes it and passes it to ReadGraph, which writes it out again and hands the bytes
 * to ReadSimpleDataStream. Round trips are compared through the text of DescribePiece, and spoiled
 * graphs must yield a message naming the fault.
 */
#include "game/finishing/simple_data_stream.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/formats/nrbf/nrbf_reader.h"
#include "engine/formats/nrbf/nrbf_writer.h"
#include "tests/game/finishing/piece_samples.h"

namespace kivo {
namespace {

// Bead i goes under key i % keys, so 5 beads and 2 keys give lists of 3 and 2 beads, and equal
// numbers give one bead per key.
SimpleData Fluorescent(int beads, int keys) {
    SimpleData data = PieceWithBeads(beads);
    GroupByMaterial(data, [keys](int i) { return "Material " + std::to_string(i % keys); });
    return data;
}

NrbfGraph GraphOf(const SimpleData& data) {
    const Result<std::vector<std::uint8_t>> written = WriteSimpleDataStream(data);
    EXPECT_EQ(written.error, "");
    Result<NrbfGraph> read = ReadNrbf(written.value);
    EXPECT_EQ(read.error, "");
    return std::move(read.value);
}

// The first object of the graph that is a class whose name starts with `name`.
NrbfClass& FindClass(NrbfGraph& graph, std::string_view name) {
    // Matching by prefix lets callers leave out the type arguments that follow the bracket in a
    // generic class name.
    for (auto& object : graph.objects) {
        if (auto* content = std::get_if<NrbfClass>(&object.content); content && content->Name().starts_with(name)) {
            return *content;
        }
    }
    ADD_FAILURE() << "no class " << name;
    return std::get<NrbfClass>(graph.objects.front().content);
}

const NrbfArray& ArrayMember(const NrbfClass& content, std::string_view name) {
    return *ObjectOf(*content.Member(name))->AsArray();
}

std::int32_t IntMember(const NrbfClass& content, std::string_view name) {
    return std::get<std::int32_t>(*content.Member(name));
}

// Gives a class's member a new value and type, or drops it when value is empty.
void ReplaceMember(NrbfClass& content, std::string_view name, std::optional<NrbfValue> value,
                   NrbfMemberType type = NrbfMemberType::Object()) {
    // Records can share one class info, so the change is made in a copy and leaves the other
    // records as they are.
    auto info = std::make_shared<NrbfClassInfo>(*content.info);
    for (std::size_t i = 0; i < info->memberNames.size(); ++i) {
        if (info->memberNames[i] != name) continue;
        if (value) {
            content.values[i] = *value;
            info->memberTypes[i] = type;
        } else {
            // Names, types and values are parallel lists; removing index i from all three keeps
            // the later members matched.
            info->memberNames.erase(info->memberNames.begin() + i);
            info->memberTypes.erase(info->memberTypes.begin() + i);
            content.values.erase(content.values.begin() + i);
        }
    }
    content.info = info;
}

// The altered graph must still be writable, so that an error in the result comes from the reader.
Result<SimpleData> ReadGraph(const NrbfGraph& graph) {
    const Result<std::vector<std::uint8_t>> written = WriteNrbf(graph);
    EXPECT_EQ(written.error, "");
    return ReadSimpleDataStream(written.value);
}

class SimpleDataRoundTripTest : public testing::TestWithParam<std::pair<const char*, SimpleData>> {};

TEST_P(SimpleDataRoundTripTest, ReadsBackBitForBit) {
    const Result<std::vector<std::uint8_t>> written = WriteSimpleDataStream(GetParam().second);
    ASSERT_EQ(written.error, "");
    const Result<SimpleData> read = ReadSimpleDataStream(written.value);
    ASSERT_TRUE(read.Ok()) << read.error;
    // The text holds floats as bits, so a NaN matches itself and -0.0 differs from 0.0, neither of
    // which float comparison would give.
    EXPECT_EQ(DescribePiece(read.value), DescribePiece(GetParam().second));
}

// The fluorescent data is there but its map is null, which has to stay distinct from no
// fluorescent data and from an empty map.
SimpleData WithNullMap() {
    SimpleData data = PieceWithBeads(2);
    data.fluroscentCombinedData = FluorescentCombinedData{};
    return data;
}

SimpleData WithEmptyMap() {
    SimpleData data = PieceWithBeads(2);
    data.fluroscentCombinedData = FluorescentCombinedData{std::vector<FluorescentCombinedData::Entry>{}};
    return data;
}

SimpleData WithOddFloats() {
    SimpleData data = PieceWithBeads(2);
    data.pos[0] = {-0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
    data.offsetX = -std::numeric_limits<float>::infinity();
    data.hasTransparency = true;
    return data;
}

INSTANTIATE_TEST_SUITE_P(Pieces, SimpleDataRoundTripTest,
                         testing::Values(std::pair{"NoBeads", PieceWithBeads(0)},
                                         std::pair{"ThreeBeads", PieceWithBeads(3)},
                                         std::pair{"OddFloats", WithOddFloats()},
                                         std::pair{"FluorescentMap", Fluorescent(30, 3)},
                                         std::pair{"NullMap", WithNullMap()},
                                         std::pair{"EmptyMap", WithEmptyMap()}),
                         [](const auto& info) { return std::string(info.param.first); });

// One key puts all the beads in one list, whose capacity starts at 4 and doubles when full: the
// fifth bead makes it 8, the ninth 16, the seventeenth 32. Each addition also raises _version by
// one, so it equals the size.
TEST(SimpleDataStreamTest, ListsGrowFromFourByDoublingWithZeroRecordsUnused) {
    for (const auto& [entries, capacity] : std::vector<std::pair<int, std::size_t>>{
             {1, 4}, {4, 4}, {5, 8}, {9, 16}, {17, 32}}) {
        SCOPED_TRACE(entries);
        NrbfGraph graph = GraphOf(Fluorescent(entries, 1));
        const NrbfClass& list = FindClass(graph, "System.Collections.Generic.List`1[");
        EXPECT_EQ(IntMember(list, "_size"), entries);
        EXPECT_EQ(IntMember(list, "_version"), entries);
        const NrbfArray& items = ArrayMember(list, "_items");
        ASSERT_EQ(items.elements.size(), capacity);
        // The slots past _size still hold full records, because the entries are value types, and
        // the fields checked are zero. The float is compared by its bits, which rules out -0.0.
        for (std::size_t i = entries; i < capacity; ++i) {
            const NrbfClass& unused = *ObjectOf(items.elements[i])->AsClass();
            const NrbfClass& v = *ObjectOf(*unused.Member("serializableVector3"))->AsClass();
            const NrbfClass& c = *ObjectOf(*unused.Member("serializableColor32"))->AsClass();
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*v.Member("x"))), 0u);
            EXPECT_EQ(std::get<std::uint8_t>(*c.Member("a")), 0);
        }
    }
}

TEST(SimpleDataStreamTest, DictionaryRecordsInsertionsAndBucketCount) {
    for (const auto& [keys, hashSize] :
         std::vector<std::pair<int, std::int32_t>>{{1, 3}, {3, 3}, {4, 7}, {8, 17}, {18, 37}, {90, 197}}) {
        SCOPED_TRACE(keys);
        // As many beads as keys means one insertion per key, hence Version equals keys. HashSize
        // is a prime from .NET's table, at least twice the former size each time the dictionary is
        // full: the 4th key takes it from 3 to 7, the 8th from 7 to 17, the 18th from 17 to 37.
        NrbfGraph graph = GraphOf(Fluorescent(keys, keys));
        const NrbfClass& dictionary = FindClass(graph, "System.Collections.Generic.Dictionary`2[");
        EXPECT_EQ(IntMember(dictionary, "Version"), keys);
        EXPECT_EQ(IntMember(dictionary, "HashSize"), hashSize);
        EXPECT_EQ(ArrayMember(dictionary, "KeyValuePairs").elements.size(), static_cast<std::size_t>(keys));
    }
    // A map without entries has no buckets, so HashSize is 0 and the KeyValuePairs member is
    // absent, not an empty array.
    NrbfGraph empty = GraphOf(WithEmptyMap());
    const NrbfClass& dictionary = FindClass(empty, "System.Collections.Generic.Dictionary`2[");
    EXPECT_EQ(IntMember(dictionary, "HashSize"), 0);
    EXPECT_EQ(dictionary.Member("KeyValuePairs"), nullptr);
}

TEST(SimpleDataStreamTest, ReadsRecordsByNameWhateverTheirLibraryOrForm) {
    const SimpleData piece = Fluorescent(6, 2);
    NrbfGraph graph = GraphOf(piece);
    // Every record in a library of its own: no metadata can be shared, so every value
    // type comes as a full record. Members of the vectors come in another order.
    int library = 0;
    for (auto& object : graph.objects) {
        auto* content = std::get_if<NrbfClass>(&object.content);
        if (content == nullptr || content->info->libraryName.empty()) continue;
        auto info = std::make_shared<NrbfClassInfo>(*content->info);
        info->libraryName = "Old" + std::to_string(library++) + ", Version=9.9.9.9, Culture=neutral, PublicKeyToken=null";
        if (info->name == "SerializableVector3") {
            // Name and value trade places together, so each value keeps its name; a reader going
            // by position would mix up the first and third components.
            std::swap(info->memberNames[0], info->memberNames[2]);
            std::swap(content->values[0], content->values[2]);
        }
        content->info = info;
    }
    const Result<SimpleData> read = ReadGraph(graph);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(DescribePiece(read.value), DescribePiece(piece));
}

TEST(SimpleDataStreamTest, ListEntriesAreTheFirstSizeItems) {
    NrbfGraph graph = GraphOf(Fluorescent(6, 1));
    NrbfClass& list = FindClass(graph, "System.Collections.Generic.List`1[");
    // The list has 6 entries in 8 slots; with _size at 2, the four beads after the second have to
    // be ignored although their records are intact.
    ReplaceMember(list, "_size", std::int32_t{2}, NrbfMemberType::Primitive(NrbfPrimitiveType::Int32));
    const Result<SimpleData> read = ReadGraph(graph);
    ASSERT_TRUE(read.Ok()) << read.error;
    const auto& entries = (*read.value.fluroscentCombinedData->combinedData)[0].second;
    ASSERT_EQ(entries.size(), 2u);
    // A bead's values depend on its index and not on the count, so bead 1 of a two-bead piece
    // equals bead 1 of the six.
    EXPECT_EQ(entries[1].serializableVector3, PieceWithBeads(2).pos[1]);
}

// One way to spoil a sound graph: name becomes the test's name, spoil alters the graph in place,
// and error need only be part of the reader's message.
struct BadPiece {
    const char* name;
    std::function<void(NrbfGraph&)> spoil;
    const char* error;
};

class SimpleDataStreamRejectsTest : public testing::TestWithParam<BadPiece> {};

TEST_P(SimpleDataStreamRejectsTest, WithAMessage) {
    // The cases count on this piece: 5 positions and colours, and two lists of 3 and 2 entries,
    // both with 4 slots.
    NrbfGraph graph = GraphOf(Fluorescent(5, 2));
    GetParam().spoil(graph);
    const Result<SimpleData> read = ReadGraph(graph);
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.error.find(GetParam().error), std::string::npos) << read.error;
}

NrbfClass& Root(NrbfGraph& graph) { return FindClass(graph, "SimpleData"); }

INSTANTIATE_TEST_SUITE_P(
    Graphs, SimpleDataStreamRejectsTest,
    testing::Values(
        BadPiece{"OtherRoot", [](NrbfGraph& g) { g.root = &g.Add(NrbfString{"hello"}); },
                 "the stream holds a string, not a SimpleData"},
        BadPiece{"OtherClass",
                 [](NrbfGraph& g) {
                     auto info = std::make_shared<NrbfClassInfo>(*Root(g).info);
                     info->name = "PatternData";
                     Root(g).info = info;
                 },
                 "the stream holds a PatternData, not a SimpleData"},
        BadPiece{"NoPositions", [](NrbfGraph& g) { ReplaceMember(Root(g), "pos", std::nullopt); },
                 "SimpleData has no member pos"},
        BadPiece{"NullPositions", [](NrbfGraph& g) { ReplaceMember(Root(g), "pos", NrbfNull{}); },
                 "SimpleData.pos is null, not an array"},
        BadPiece{"DoubleOffset",
                 [](NrbfGraph& g) {
                     // Value and declared type change together, so the stream stays well formed
                     // and the reader's own type check has to refuse it.
                     ReplaceMember(Root(g), "offsetX", 0.5, NrbfMemberType::Primitive(NrbfPrimitiveType::Double));
                 },
                 "SimpleData.offsetX is not a 32-bit float"},
        BadPiece{"ColoursAsPositions",
                 [](NrbfGraph& g) { ReplaceMember(Root(g), "pos", *Root(g).Member("colors")); },
                 "SimpleData.pos[0] is a SerializableColor32, not a SerializableVector3"},
        BadPiece{"FewerColours",
                 [](NrbfGraph& g) {
                     // ObjectOf gives a const pointer, but the graph itself is not const, so the
                     // cast may be used to edit the array. Its length has to drop with the
                     // elements, or the record would contradict itself.
                     auto* colors = const_cast<NrbfObject*>(ObjectOf(*Root(g).Member("colors")));
                     std::get<NrbfArray>(colors->content).elements.pop_back();
                     std::get<NrbfArray>(colors->content).lengths = {4};
                 },
                 "SimpleData has 5 positions but 4 colours"},
        BadPiece{"SizePastItems",
                 [](NrbfGraph& g) {
                     // Both lists have 4 slots, so 9 is past the end whichever is found first.
                     ReplaceMember(FindClass(g, "System.Collections.Generic.List`1["), "_size", std::int32_t{9},
                                   NrbfMemberType::Primitive(NrbfPrimitiveType::Int32));
                 },
                 "claims 9 entries but holds 4 items"},
        BadPiece{"KeyTwice",
                 [](NrbfGraph& g) {
                     // Giving all strings the same text makes the two material keys equal.
                     for (auto& object : g.objects) {
                         if (auto* text = std::get_if<NrbfString>(&object.content)) text->value = "same";
                     }
                 },
                 "SimpleData.fluroscentCombinedData.combinedData holds the key \"same\" twice"},
        BadPiece{"NotADictionary",
                 [](NrbfGraph& g) {
                     ReplaceMember(FindClass(g, "FluorescentCombinedData"), "combinedData", g.root);
                 },
                 "combinedData is a SimpleData, not a System.Collections.Generic.Dictionary`2"}),
    [](const testing::TestParamInfo<BadPiece>& info) { return info.param.name; });

TEST(SimpleDataStreamTest, PassesOnTheStreamReadersMessage) {
    const std::vector<std::uint8_t> bytes = WriteSimpleDataStream(PieceWithBeads(3)).value;
    // Half the bytes cut the stream off before its end, so the error comes from the NRBF reader
    // and is passed on.
    const Result<SimpleData> read = ReadSimpleDataStream(std::span(bytes.data(), bytes.size() / 2));
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.error.find("malformed MS-NRBF stream at byte"), std::string::npos) << read.error;
}

TEST(SimpleDataStreamTest, RefusesToWriteWhatCannotBeReadBack) {
    SimpleData uneven = PieceWithBeads(3);
    uneven.colors.pop_back();
    EXPECT_EQ(WriteSimpleDataStream(uneven).error, "a piece needs one colour for each position, not 2 colours for 3 positions");

    SimpleData twice = PieceWithBeads(2);
    twice.fluroscentCombinedData = FluorescentCombinedData{std::vector<FluorescentCombinedData::Entry>{
        {"glow", {}}, {"glow", {}}}};
    // A refused piece gives an error and no bytes, not a partial stream.
    const Result<std::vector<std::uint8_t>> written = WriteSimpleDataStream(twice);
    EXPECT_TRUE(written.value.empty());
    EXPECT_EQ(written.error, "the map holds the key \"glow\" twice");

    SimpleData badKey = PieceWithBeads(1);
    // C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte, which has to lie from
    // 80 to BF.
    badKey.fluroscentCombinedData.emplace().Append("\xC3\x28", {});
    EXPECT_EQ(WriteSimpleDataStream(badKey).error, "the string \"\xC3\x28\" is not valid UTF-8");
}

}  // namespace
}  // namespace kivo
