/*
 * Round-trips object graphs through WriteNrbf and ReadNrbf and checks that graphs breaking a rule
 * are refused. The accepting tests build an NrbfGraph by hand, pass the written bytes to ReadBack,
 * and let GraphComparer walk both graphs from their roots; three of them also look at the ids, the
 * class names or the size of the stream. The refusing tests are a table of InvalidGraph entries,
 * each of which fills an empty graph and names part of the message it must cause. Graph nodes
 * refer to each other by pointer, so a graph has to outlive the values built from it.
 */
#include "engine/formats/nrbf/nrbf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "engine/formats/nrbf/nrbf_reader.h"

namespace kivo {
namespace {

using Info = std::shared_ptr<const NrbfClassInfo>;

// The result is shared and const, so objects made from one Info point to the same class
// description. The reader builds descriptions of its own, which is why GraphComparer compares them
// by content and not by pointer.
Info MakeInfo(std::string name, std::string library, std::vector<std::string> names, std::vector<NrbfMemberType> types) {
    return std::make_shared<const NrbfClassInfo>(
        NrbfClassInfo{std::move(name), std::move(library), std::move(names), std::move(types)});
}

NrbfMemberType Primitive(NrbfPrimitiveType type) { return NrbfMemberType::Primitive(type); }

// Uses EXPECT and not ASSERT because a fatal assertion can only stand in a function that returns
// void. After a failed read the caller gets an empty graph, and the comparison then stops at its
// null root.
NrbfGraph ReadBack(const Result<std::vector<std::uint8_t>>& written) {
    EXPECT_EQ(written.error, "");
    Result<NrbfGraph> read = ReadNrbf(written.value);
    EXPECT_EQ(read.error, "");
    return read.Ok() ? std::move(read.value) : NrbfGraph{};
}

// Compares two graphs from their roots: same shapes, values and sharing.
class GraphComparer {
public:
    // Walks both graphs in step, with Values calling back here for object members. An ASSERT
    // leaves only the current call, so after a mismatch the callers further up carry on and may
    // report more differences.
    void Same(const NrbfObject* a, const NrbfObject* b) {
        ASSERT_TRUE(a != nullptr && b != nullptr);
        // An object of the first graph met again must pair with the same object of the second.
        // Stopping here also ends cycles, and keeps a heavily shared graph from being walked once
        // per path.
        if (const auto seen = pairs_.find(a); seen != pairs_.end()) {
            EXPECT_EQ(seen->second, b) << "an object shared in one graph is not shared in the other";
            return;
        }
        // Recorded before the members are visited: a member may lead back to this object, as the
        // root's "self" does, and the walk would not end if the pair were added afterwards.
        pairs_.emplace(a, b);
        // Equal indexes mean both objects hold the same alternative, so the As... call on the
        // second one below needs no null check of its own.
        ASSERT_EQ(a->content.index(), b->content.index());
        if (const NrbfClass* ca = a->AsClass()) {
            const NrbfClass* cb = b->AsClass();
            EXPECT_EQ(*ca->info, *cb->info);
            EXPECT_EQ(ca->valueType, cb->valueType) << ca->Name();
            Values(ca->values, cb->values);
        } else if (const NrbfArray* aa = a->AsArray()) {
            const NrbfArray* ab = b->AsArray();
            EXPECT_EQ(aa->arrayType, ab->arrayType);
            EXPECT_EQ(aa->lengths, ab->lengths);
            EXPECT_EQ(aa->lowerBounds, ab->lowerBounds);
            EXPECT_EQ(aa->elementType, ab->elementType);
            Values(aa->elements, ab->elements);
        } else {
            EXPECT_EQ(a->AsString()->value, b->AsString()->value);
        }
    }

private:
    void Values(const std::vector<NrbfValue>& a, const std::vector<NrbfValue>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].index(), b[i].index()) << "value " << i;
            if (ObjectOf(a[i]) != nullptr) {
                Same(ObjectOf(a[i]), ObjectOf(b[i]));
            } else if (const float* f = std::get_if<float>(&a[i])) {
                // Compared by bit pattern, since == takes -0.0f and 0.0f for equal and a NaN for
                // different from itself. The -0.0f in EveryKindOfValue would otherwise read back
                // as 0.0f unnoticed.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(*f), std::bit_cast<std::uint32_t>(std::get<float>(b[i])));
            } else if (const double* d = std::get_if<double>(&a[i])) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(*d), std::bit_cast<std::uint64_t>(std::get<double>(b[i])));
            } else {
                EXPECT_TRUE(a[i] == b[i]) << "value " << i;
            }
        }
    }

    std::map<const NrbfObject*, const NrbfObject*> pairs_;
};

// A graph that uses every kind of value and every record our writer produces.
NrbfGraph EveryKindOfValue() {
    NrbfGraph graph;
    const std::string library = "Sample, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    const Info point = MakeInfo("Point", library, {"x", "y"}, {Primitive(NrbfPrimitiveType::Int32),
                                                               Primitive(NrbfPrimitiveType::Int32)});
    const std::vector<NrbfPrimitiveType> primitives = {
        NrbfPrimitiveType::Boolean, NrbfPrimitiveType::Byte,     NrbfPrimitiveType::SByte,
        NrbfPrimitiveType::Int16,   NrbfPrimitiveType::UInt16,   NrbfPrimitiveType::Int32,
        NrbfPrimitiveType::UInt32,  NrbfPrimitiveType::Int64,    NrbfPrimitiveType::UInt64,
        NrbfPrimitiveType::Single,  NrbfPrimitiveType::Double,   NrbfPrimitiveType::Char,
        NrbfPrimitiveType::Decimal, NrbfPrimitiveType::TimeSpan, NrbfPrimitiveType::DateTime};
    // In the same order as the primitives list, 15 entries each, because member i takes its type
    // from one and its value from the other. Several values lie where a wrong width or sign would
    // show: 200 does not fit a signed byte, 60000 a signed 16-bit integer, 4000000000 a signed
    // 32-bit one, and 1 << 63 sets only the top bit.
    const std::vector<NrbfValue> primitiveValues = {
        true, std::uint8_t{200}, std::int8_t{-5}, std::int16_t{-300}, std::uint16_t{60000}, std::int32_t{-70000},
        std::uint32_t{4000000000u}, std::int64_t{-1} << 40, std::uint64_t{1} << 63, -0.0f,
        std::numeric_limits<double>::denorm_min(), NrbfChar{U'\U0001F600'}, NrbfDecimal{"-12.50"},
        NrbfTimeSpan{-36000000000}, NrbfDateTime{(std::uint64_t{1} << 62) | 630000000000000000u}};

    std::vector<std::string> names;
    std::vector<NrbfMemberType> types;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        names.push_back(std::string("p").append(std::to_string(i)));
        types.push_back(Primitive(primitives[i]));
    }
    // These 11 names, the 11 types pushed below and the 11 values pushed after primitiveValues
    // must keep the same order. With p0 to p14 in front they make 26 members, and the writer
    // refuses a class whose counts differ.
    for (const char* name : {"text", "sameText", "boxed", "anything", "nothing", "point", "numbers", "objects",
                             "strings", "grid", "self"}) {
        names.push_back(name);
    }
    types.push_back(NrbfMemberType::String());
    types.push_back(NrbfMemberType::String());
    types.push_back(NrbfMemberType::Object());
    types.push_back(NrbfMemberType::Object());
    types.push_back(NrbfMemberType::Class("Point", library));
    types.push_back(NrbfMemberType::Class("Point", library));
    types.push_back({NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int32, {}, {}});
    types.push_back({NrbfBinaryType::ObjectArray, NrbfPrimitiveType::Null, {}, {}});
    types.push_back({NrbfBinaryType::StringArray, NrbfPrimitiveType::Null, {}, {}});
    types.push_back(NrbfMemberType::SystemClass("System.Double[,]"));
    types.push_back(NrbfMemberType::Class("Everything", library));
    const Info everything = MakeInfo("Everything", library, names, types);

    // Added without values, because the last member refers to the root itself and needs its
    // address first. The values are filled in at the end through this reference, so it must stay
    // valid while more objects are added.
    NrbfObject& root = graph.Add(NrbfClass{everything, {}, false});
    graph.root = &root;
    const NrbfObject* text = &graph.Add(NrbfString{"grüße"});
    const auto pointAt = [&](std::int32_t x, std::int32_t y) {
        return &graph.Add(NrbfClass{point, {x, y}, true});
    };
    // The nulls sit at index 0, at 2 to 4 and at 7 to 309, which is runs of 1, 3 and 303. The last
    // is longer than 255, the most that the format's null record with a one-byte count can hold,
    // so it needs the record with a 32-bit count.
    std::vector<NrbfValue> objects(310, NrbfNull{});
    objects[1] = text;                  // one null before, then runs of 3 and 304 after
    objects[5] = pointAt(-1, -2);
    objects[6] = std::int32_t{9};
    std::vector<NrbfValue> grid;
    for (int i = 0; i < 6; ++i) grid.push_back(i * 0.5);

    std::vector<NrbfValue> values = primitiveValues;
    values.push_back(text);
    // The same pointer twice, so the comparison fails if the reader returns two separate strings.
    values.push_back(text);
    values.push_back(std::int64_t{42});
    values.push_back(pointAt(7, 8));
    // A null in a member whose declared type is the class Point, while "anything" before it holds
    // a Point behind the type Object.
    values.push_back(NrbfNull{});
    values.push_back(pointAt(1, 2));
    values.push_back(&graph.Add(NrbfArray{NrbfArrayType::Single, {3}, {}, Primitive(NrbfPrimitiveType::Int32),
                                          {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}}}));
    values.push_back(&graph.Add(NrbfArray{NrbfArrayType::Single, {310}, {}, NrbfMemberType::Object(), objects}));
    values.push_back(&graph.Add(NrbfArray{NrbfArrayType::Single, {2}, {}, NrbfMemberType::String(),
                                          {NrbfNull{}, &graph.Add(NrbfString{""})}}));
    // Two rows of three make the 6 elements of grid, 0.0 to 2.5. The lower bounds 1 and -1 differ
    // from each other and from zero, so neither swapping nor dropping them goes unnoticed.
    values.push_back(&graph.Add(NrbfArray{NrbfArrayType::RectangularOffset, {2, 3}, {1, -1},
                                          Primitive(NrbfPrimitiveType::Double), grid}));
    values.push_back(&root);
    std::get<NrbfClass>(root.content).values = values;
    return graph;
}

TEST(NrbfWriterTest, EveryKindOfValueReadsBackTheSame) {
    const NrbfGraph graph = EveryKindOfValue();
    const NrbfGraph read = ReadBack(WriteNrbf(graph));
    GraphComparer().Same(graph.root, read.root);
}

TEST(NrbfWriterTest, WritesBreadthFirstWithOneIdCounter) {
    // root -> a, b; a -> c: the stream holds root, a, b, c, each id taken when first referenced.
    NrbfGraph graph;
    const Info node = MakeInfo("Node", "", {"left", "right"},
                               {NrbfMemberType::SystemClass("Node"), NrbfMemberType::SystemClass("Node")});
    auto& root = graph.Add(NrbfClass{node, {NrbfNull{}, NrbfNull{}}, false});
    auto& a = graph.Add(NrbfClass{node, {NrbfNull{}, NrbfNull{}}, false});
    auto& b = graph.Add(NrbfClass{node, {NrbfNull{}, NrbfNull{}}, false});
    auto& c = graph.Add(NrbfClass{node, {NrbfNull{}, NrbfNull{}}, false});
    std::get<NrbfClass>(root.content).values = {&a, &b};
    // The link back to the root closes a cycle. The root already has id 1 by then, so no fifth
    // object may appear.
    std::get<NrbfClass>(a.content).values = {&c, &root};
    graph.root = &root;

    const NrbfGraph read = ReadBack(WriteNrbf(graph));
    std::vector<std::int32_t> order;
    for (const auto& object : read.objects) order.push_back(object.id);
    // A depth-first stream with ids taken at first reference would hold root, a, c, b and give 1,
    // 2, 4, 3 here.
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3, 4}));
    GraphComparer().Same(graph.root, read.root);
}

TEST(NrbfWriterTest, GivesEachClassItsMetadataOnce) {
    NrbfGraph graph;
    const std::string library = "Sample";
    const Info point = MakeInfo("Point", library, {"x"}, {Primitive(NrbfPrimitiveType::Byte)});
    std::vector<NrbfValue> points;
    for (int i = 0; i < 5; ++i) points.push_back(&graph.Add(NrbfClass{point, {std::uint8_t(i)}, true}));
    graph.root = &graph.Add(NrbfArray{NrbfArrayType::Single, {5}, {}, NrbfMemberType::Class("Point", library), points});

    const Result<std::vector<std::uint8_t>> written = WriteNrbf(graph);
    const std::string text(written.value.begin(), written.value.end());
    std::size_t names = 0;
    // Counts the name in the raw bytes, moving on one byte after each hit. The five points would
    // raise the count to 6 if each record repeated its class name.
    for (std::size_t at = text.find("Point"); at != std::string::npos; at = text.find("Point", at + 1)) ++names;
    EXPECT_EQ(names, 2u);  // the array's element type and the first record; ClassWithId for the rest
    // The first and the last position agree only if the library name is not repeated.
    EXPECT_EQ(text.find("Sample"), text.rfind("Sample"));
    const NrbfGraph read = ReadBack(written);
    GraphComparer().Same(graph.root, read.root);
    EXPECT_LT(read.objects[1].id, 0) << "inline value types take negated ids";
}

TEST(NrbfWriterTest, WritesASharedValueTypeOnceAndRefersToIt) {
    // 60 levels that each use the next level twice: written inline every time,
    // the stream would need 2^60 records.
    NrbfGraph graph;
    const Info twice = MakeInfo("Twice", "", {"a", "b"},
                                {NrbfMemberType::SystemClass("Twice"), NrbfMemberType::SystemClass("Twice")});
    NrbfObject& last = graph.Add(NrbfClass{twice, {NrbfNull{}, NrbfNull{}}, true});
    // The innermost object refers to itself, so writing it inline at each use would never finish.
    std::get<NrbfClass>(last.content).values[0] = &last;
    NrbfValue next = &last;
    // Both members get the same pointer, so 60 rounds add just 60 objects. With last and the root
    // that makes 62, and the limit of 2000 bytes below leaves about 32 bytes for each.
    for (int i = 0; i < 60; ++i) next = &graph.Add(NrbfClass{twice, {next, next}, true});
    graph.root = &graph.Add(NrbfClass{twice, {next, NrbfNull{}}, false});

    const Result<std::vector<std::uint8_t>> written = WriteNrbf(graph);
    EXPECT_LT(written.value.size(), 2000u);
    const NrbfGraph read = ReadBack(written);
    GraphComparer().Same(graph.root, read.root);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The error needs to be only a part of the full message.
struct InvalidGraph {
    const char* name;
    std::function<void(NrbfGraph&)> build;
    const char* error;
};

class NrbfWriterRejectsTest : public testing::TestWithParam<InvalidGraph> {};

// The value must be empty as well, so a caller never gets the part of a stream that was written
// before the error was found.
TEST_P(NrbfWriterRejectsTest, WithAMessageAndNoBytes) {
    NrbfGraph graph;
    GetParam().build(graph);
    const Result<std::vector<std::uint8_t>> written = WriteNrbf(graph);
    EXPECT_TRUE(written.value.empty());
    EXPECT_NE(written.error.find(GetParam().error), std::string::npos) << written.error;
}

// Has static storage, so the lambdas in the table can use it without a capture and still find it
// when the tests run.
const Info kCount = MakeInfo("Count", "", {"n"}, {Primitive(NrbfPrimitiveType::Int32)});

// Each entry breaks one rule and is otherwise as plain as possible, so the expected message points
// at that rule. In BadUtf8 the byte C3 starts a two-byte sequence, but 28 cannot continue one.
INSTANTIATE_TEST_SUITE_P(
    Graphs, NrbfWriterRejectsTest,
    testing::Values(
        InvalidGraph{"NoRoot", [](NrbfGraph&) {}, "no root"},
        InvalidGraph{"WrongPrimitive",
                     [](NrbfGraph& g) { g.root = &g.Add(NrbfClass{kCount, {1.5f}, false}); },
                     "Count.n does not hold a value of its primitive type"},
        InvalidGraph{"MissingValue", [](NrbfGraph& g) { g.root = &g.Add(NrbfClass{kCount, {}, false}); },
                     "needs one type and one value for each member"},
        InvalidGraph{"UntypedClass",
                     [](NrbfGraph& g) {
                         // One name and one value but no type, while MissingValue above has the
                         // name and the type and lacks the value.
                         g.root = &g.Add(NrbfClass{MakeInfo("Bare", "", {"n"}, {}), {std::int32_t{1}}, false});
                     },
                     "needs one type and one value for each member"},
        InvalidGraph{"ArrayLengths",
                     [](NrbfGraph& g) {
                         g.root = &g.Add(NrbfArray{NrbfArrayType::Single, {2}, {}, NrbfMemberType::Object(), {}});
                     },
                     "lengths do not match its elements"},
        InvalidGraph{"ClassWithoutLibrary",
                     [](NrbfGraph& g) {
                         // The length is 0, so the element type has to be refused without any
                         // element being looked at.
                         g.root = &g.Add(NrbfArray{NrbfArrayType::Single, {0}, {}, NrbfMemberType::Class("X", ""), {}});
                     },
                     "without a library"},
        InvalidGraph{"PrimitiveForAnObject",
                     [](NrbfGraph& g) {
                         g.root = &g.Add(NrbfArray{NrbfArrayType::Single, {1}, {}, NrbfMemberType::String(),
                                                   {std::int32_t{3}}});
                     },
                     "holds a primitive where its type needs an object"},
        InvalidGraph{"BadUtf8", [](NrbfGraph& g) { g.root = &g.Add(NrbfString{"\xC3\x28"}); }, "not valid UTF-8"},
        InvalidGraph{"DeepValueTypes",
                     [](NrbfGraph& g) {
                         const Info link = MakeInfo("Link", "", {"next"}, {NrbfMemberType::SystemClass("Link")});
                         NrbfValue next = NrbfNull{};
                         // Each link is used once, by the next one, so none can be written as a
                         // reference to an earlier record. The 70 value types therefore nest,
                         // unlike the shared 60 levels that are accepted above.
                         for (int i = 0; i < 70; ++i) next = &g.Add(NrbfClass{link, {next}, true});
                         g.root = &g.Add(NrbfClass{link, {next}, false});
                     },
                     "nested deeper than the reader accepts"}),
    [](const testing::TestParamInfo<InvalidGraph>& info) { return info.param.name; });

}  // namespace
}  // namespace kivo
