/*
 * Feeds MS-NRBF streams to ReadNrbf and checks the object graph or the error that comes back. Most
 * streams are put together by hand with NrbfBytes, since they hold records the writer does not
 * produce or are malformed; the truncation test cuts up real writer output instead. Malformed
 * streams are rows of one parameterized test, each naming a piece of the expected message, so
 * rewording a reader error means updating its row.
 */
#include "engine/formats/nrbf/nrbf_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/formats/nrbf/nrbf_writer.h"
#include "tests/engine/formats/nrbf_bytes.h"

namespace kivo {
namespace {

// For streams that should be readable: a failure is reported with the reader's own message, and
// the caller gets an empty graph.
NrbfGraph Read(const NrbfBytes& bytes) {
    Result<NrbfGraph> read = ReadNrbf(bytes.data);
    EXPECT_EQ(read.error, "");
    return read.Ok() ? std::move(read.value) : NrbfGraph{};
}

// Follows a value to the class object it refers to. The object belongs to the graph, which must
// outlive the returned reference.
const NrbfClass& ClassAt(const NrbfValue& value) {
    const NrbfObject* object = ObjectOf(value);
    EXPECT_TRUE(object && object->AsClass());
    return *object->AsClass();
}

// Records without member types carry every value as a record of its own.
TEST(NrbfReaderTest, ReadsClassesWithoutMemberTypes) {
    // The root announces three members, so three values must follow. The library record between
    // the first two fills no member. "again" uses ClassWithId: object -4 borrows the name and
    // member list of object -3 and brings only its own flag, 0. The negative ids are what make the
    // inner objects value types.
    NrbfBytes stream;
    stream.Header().Library(2, "Lib")
        .U8(3).I32(1).Str("Outer").I32(3).Str("count").Str("inner").Str("again").I32(2)  // ClassWithMembers
        .U8(8).U8(8).I32(-7)                                                             // MemberPrimitiveTyped
        .U8(12).I32(5).Str("Other")                                                      // a library among values
        .U8(2).I32(-3).Str("Inner").I32(1).Str("flag")                                   // SystemClassWithMembers
        .U8(8).U8(1).U8(1)
        .U8(1).I32(-4).I32(-3)                                                           // ClassWithId, untyped
        .U8(8).U8(1).U8(0)
        .End();
    const NrbfGraph graph = Read(stream);
    const NrbfClass& outer = *graph.root->AsClass();
    EXPECT_EQ(outer.info->libraryName, "Lib");
    EXPECT_TRUE(outer.info->memberTypes.empty());
    EXPECT_EQ(std::get<std::int32_t>(*outer.Member("count")), -7);
    EXPECT_EQ(ClassAt(*outer.Member("inner")).Name(), "Inner");
    EXPECT_TRUE(ClassAt(*outer.Member("inner")).valueType);
    EXPECT_EQ(std::get<bool>(*ClassAt(*outer.Member("inner")).Member("flag")), true);
    EXPECT_EQ(std::get<bool>(*ClassAt(*outer.Member("again")).Member("flag")), false);
    EXPECT_EQ(outer.Member("missing"), nullptr);
}

TEST(NrbfReaderTest, ResolvesReferencesForwardAndBackward) {
    // Object 2 is referred to before its record appears, and object 1 while its own members are
    // still being read, so references can only be settled once the objects are known. The array
    // then holds string 3, a reference to it and a null.
    NrbfBytes stream;
    stream.Header()
        .U8(4).I32(1).Str("Pair").I32(2).Str("first").Str("second").U8(2).U8(2)  // two Object members
        .U8(9).I32(2)                                                            // forward reference
        .U8(9).I32(1)                                                            // to itself
        .U8(17).I32(2).I32(3)                                                    // ArraySingleString
        .U8(6).I32(3).Str("a").U8(9).I32(3).U8(10)
        .End();
    const NrbfGraph graph = Read(stream);
    const NrbfClass& pair = *graph.root->AsClass();
    const NrbfArray* strings = ObjectOf(*pair.Member("first"))->AsArray();
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(ObjectOf(*pair.Member("second")), graph.root);
    ASSERT_EQ(strings->elements.size(), 3u);
    // Compares pointers, not text: a reference must lead to the same object, not to an equal copy.
    EXPECT_EQ(ObjectOf(strings->elements[0]), ObjectOf(strings->elements[1]));
    EXPECT_EQ(ObjectOf(strings->elements[0])->AsString()->value, "a");
    EXPECT_TRUE(std::holds_alternative<NrbfNull>(strings->elements[2]));
}

TEST(NrbfReaderTest, IgnoresBytesAfterTheMessageEnd) {
    NrbfBytes stream;
    stream.Header().U8(6).I32(1).Str("piece").End().U8(0xFF).U8(0x00);
    EXPECT_EQ(Read(stream).root->AsString()->value, "piece");
}

// A valid stream of many record kinds, cut at every length: each prefix is an error.
TEST(NrbfReaderTest, EveryTruncationIsAnError) {
    // The graph is written first so that the cuts fall in realistic places: inside the header,
    // names, type tables and values. Objects point at each other by address, so those returned by
    // Add must stay where they are while more are added.
    NrbfGraph graph;
    const auto info = std::make_shared<const NrbfClassInfo>(NrbfClassInfo{
        "Sample", "Lib", {"text", "numbers"},
        {NrbfMemberType::String(), {NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int16, {}, {}}}});
    const NrbfObject* numbers = &graph.Add(NrbfArray{NrbfArrayType::Single, {2}, {}, NrbfMemberType::Primitive(NrbfPrimitiveType::Int16),
                                                     {std::int16_t{1}, std::int16_t{-1}}});
    // "ü" takes two bytes in UTF-8, so one of the cuts falls in the middle of a character.
    graph.root = &graph.Add(NrbfClass{info, {&graph.Add(NrbfString{"ü"}), numbers}, false});
    const std::vector<std::uint8_t> bytes = WriteNrbf(graph).value;
    ASSERT_FALSE(bytes.empty());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const Result<NrbfGraph> read = ReadNrbf(std::span(bytes.data(), length));
        EXPECT_FALSE(read.Ok()) << length;
        EXPECT_FALSE(read.error.empty()) << length;
    }
    // The uncut stream must read, which shows that the failures above come from the cut and not
    // from the content.
    EXPECT_TRUE(ReadNrbf(bytes).Ok());
}

// One rejected stream. The name becomes part of the test's name, so it must be unique and made of
// letters and digits; error need only occur somewhere in the reader's message.
struct Malformed {
    const char* name;
    std::function<void(NrbfBytes&)> build;
    const char* error;
};

class NrbfReaderRejectsTest : public testing::TestWithParam<Malformed> {};

TEST_P(NrbfReaderRejectsTest, WithOneMessage) {
    NrbfBytes bytes;
    GetParam().build(bytes);
    const Result<NrbfGraph> read = ReadNrbf(bytes.data);
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.error.find(GetParam().error), std::string::npos) << read.error;
}

// An object root holding one value record, for rows about value records.
void RootWithValue(NrbfBytes& bytes, const std::function<void(NrbfBytes&)>& value) {
    // The header takes 17 bytes and the class record 19 (1 type, 4 id, 4 for "Box", 4 count, 6 for
    // "value"), so the value starts at byte 36. The DanglingReference row expects that offset, and
    // a change to these names would shift it.
    bytes.Header().U8(2).I32(1).Str("Box").I32(1).Str("value");
    value(bytes);
    bytes.End();
}

// Each ClassWithId record reuses the layout of object 1, whose single member is the next record,
// so every turn goes one level deeper until the null closes the chain. Ids run -2, -3, -4 and so
// on, because a repeated id would be an error of its own.
void Nested(NrbfBytes& bytes, int depth) {
    bytes.Header().U8(2).I32(1).Str("Box").I32(1).Str("value");
    for (int i = 0; i < depth; ++i) bytes.U8(1).I32(-2 - i).I32(1);
    bytes.U8(10).End();
}

// Several rows declare sizes far beyond the data, which must be refused before anything of that
// size is read. In HugeRectangle 0x10000 times 0x10000 is 2^32, which wraps to 0 in 32 bits and
// would then look like an empty array. In StringPastEnd the length byte 0x7F promises 127 bytes
// where one follows. ShortHeader fails at byte 5, after the type byte and one 4-byte id. Surrogate
// encodes U+D800, which UTF-8 does not allow.
INSTANTIATE_TEST_SUITE_P(
    Streams, NrbfReaderRejectsTest,
    testing::Values(
        Malformed{"Empty", [](NrbfBytes&) {}, "not an MS-NRBF stream: it is empty"},
        Malformed{"NoHeader", [](NrbfBytes& b) { b.Str("{\"pos\": []}"); }, "does not begin with a serialization header"},
        Malformed{"ShortHeader", [](NrbfBytes& b) { b.U8(0).I32(1); }, "at byte 5: a 4-byte value runs past the end"},
        Malformed{"Version", [](NrbfBytes& b) { b.U8(0).I32(1).I32(-1).I32(2).I32(0).End(); }, "format version 2.0 is not 1.0"},
        Malformed{"NoMessageEnd", [](NrbfBytes& b) { b.Header().U8(6).I32(1).Str("a"); }, "ends before its MessageEnd"},
        Malformed{"NoRoot", [](NrbfBytes& b) { b.Header(7).U8(6).I32(1).Str("a").End(); }, "root object id 7 is not in the stream"},
        Malformed{"UnknownRecord", [](NrbfBytes& b) { b.Header().U8(99).End(); }, "record type 99 (unknown) cannot stand at the top level"},
        Malformed{"MethodCall", [](NrbfBytes& b) { b.Header().U8(21).End(); }, "(MethodCall) cannot stand at the top level"},
        Malformed{"NullAtTopLevel", [](NrbfBytes& b) { b.Header().U8(10).End(); }, "(ObjectNull) cannot stand at the top level"},
        Malformed{"StringPastEnd", [](NrbfBytes& b) { b.Header().U8(6).I32(1).U8(0x7F).U8('a'); }, "a string of 127 bytes runs past the end"},
        Malformed{"StringLength", [](NrbfBytes& b) { b.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F); }, "the length of a string is malformed"},
        Malformed{"StringUtf8", [](NrbfBytes& b) { b.Header().U8(6).I32(1).Str("\xC3\x28").End(); }, "a string is not valid UTF-8"},
        Malformed{"Surrogate", [](NrbfBytes& b) { b.Header().U8(6).I32(1).Str("\xED\xA0\x80").End(); }, "not valid UTF-8"},
        Malformed{"NegativeMembers", [](NrbfBytes& b) { b.Header().U8(2).I32(1).Str("C").I32(-1); }, "a member count -1 is negative"},
        Malformed{"HugeMembers", [](NrbfBytes& b) { b.Header().U8(2).I32(1).Str("C").I32(0x7FFFFFFF).End(); }, "2147483647 member names runs past the end"},
        Malformed{"UndefinedLibrary", [](NrbfBytes& b) { b.Header().U8(3).I32(1).Str("C").I32(0).I32(7).End(); }, "library id 7 is used before the stream defines it"},
        Malformed{"LibraryTwice", [](NrbfBytes& b) { b.Header().Library(2, "A").Library(2, "B").End(); }, "library id 2 is defined twice"},
        Malformed{"UnknownMetadata", [](NrbfBytes& b) { b.Header().U8(1).I32(1).I32(9).End(); }, "refers to metadata id 9"},
        Malformed{"ObjectTwice", [](NrbfBytes& b) { b.Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End(); }, "object id 1 is defined twice"},
        Malformed{"ObjectIdZero", [](NrbfBytes& b) { b.Header(0).U8(6).I32(0).Str("a").End(); }, "object id 0 is not allowed"},
        Malformed{"BinaryType", [](NrbfBytes& b) { b.Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(9).End(); }, "invalid binary type 9"},
        Malformed{"PrimitiveType", [](NrbfBytes& b) { b.Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(0).U8(4).End(); }, "invalid primitive type 4"},
        Malformed{"StringAsPrimitive", [](NrbfBytes& b) { RootWithValue(b, [](NrbfBytes& v) { v.U8(8).U8(18); }); }, "invalid primitive type 18"},
        Malformed{"ArrayType", [](NrbfBytes& b) { b.Header().U8(7).I32(1).U8(9).End(); }, "invalid array type 9"},
        Malformed{"ArrayRank", [](NrbfBytes& b) { b.Header().U8(7).I32(1).U8(0).I32(2).End(); }, "array rank 2 is not allowed"},
        Malformed{"HugeArray", [](NrbfBytes& b) { b.Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(10).End(); }, "more elements than the stream has bytes"},
        Malformed{"HugeRectangle", [](NrbfBytes& b) { b.Header().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2).End(); }, "more elements than the stream has bytes"},
        Malformed{"NegativeLength", [](NrbfBytes& b) { b.Header().U8(16).I32(1).I32(-3).End(); }, "an array length -3 is negative"},
        Malformed{"PrimitivesPastEnd", [](NrbfBytes& b) { b.Header().U8(15).I32(1).I32(10).U8(9).I32(0).I32(0).End(); }, "10 primitive values runs past the end"},
        Malformed{"NullRunTooLong", [](NrbfBytes& b) { b.Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(); }, "a run of 3 nulls does not fit the 2 elements"},
        Malformed{"EmptyNullRun", [](NrbfBytes& b) { b.Header().U8(16).I32(1).I32(2).U8(14).I32(0).End(); }, "a run of 0 nulls"},
        Malformed{"NullRunInClass", [](NrbfBytes& b) { RootWithValue(b, [](NrbfBytes& v) { v.U8(13).U8(2); }); }, "a run of nulls outside an array"},
        Malformed{"EndAsValue", [](NrbfBytes& b) { RootWithValue(b, [](NrbfBytes& v) { v.End(); }); }, "(MessageEnd) cannot stand for a value"},
        Malformed{"DanglingReference", [](NrbfBytes& b) { RootWithValue(b, [](NrbfBytes& v) { v.U8(9).I32(5); }); }, "at byte 36: a reference to object id 5, which the stream does not define"},
        Malformed{"BadChar", [](NrbfBytes& b) { RootWithValue(b, [](NrbfBytes& v) { v.U8(8).U8(3).U8(0xFF); }); }, "a char is not valid UTF-8"},
        Malformed{"TooDeep", [](NrbfBytes& b) { Nested(b, 100); }, "nested deeper than 64 levels"}),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

TEST(NrbfReaderTest, NestingUpToTheBoundReads) {
    NrbfBytes bytes;
    // The bound is inclusive: 64 records nested below the root still read, while the TooDeep row
    // goes to 100 and is refused.
    Nested(bytes, 64);
    EXPECT_EQ(ReadNrbf(bytes.data).error, "");
}

}  // namespace
}  // namespace kivo
