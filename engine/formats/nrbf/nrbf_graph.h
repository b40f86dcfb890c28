#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kivo {

// The type codes of MS-NRBF; the numbers are those of the stream.
enum class NrbfRecordType : std::uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfPrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The declared type of a class member or of an array's elements.
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string className;                                      // SystemClass and Class
    std::string libraryName;                                    // Class

    static NrbfMemberType Primitive(NrbfPrimitiveType type);
    static NrbfMemberType String();
    static NrbfMemberType Object();
    static NrbfMemberType SystemClass(std::string name);
    static NrbfMemberType Class(std::string name, std::string library);

    friend bool operator==(const NrbfMemberType&, const NrbfMemberType&) = default;
};

struct NrbfNull {
    friend bool operator==(NrbfNull, NrbfNull) = default;
};
struct NrbfChar {
    char32_t code = 0;
    friend bool operator==(NrbfChar, NrbfChar) = default;
};
struct NrbfDecimal {
    std::string text;  // as the stream writes it, e.g. "-12.50"
    friend bool operator==(const NrbfDecimal&, const NrbfDecimal&) = default;
};
struct NrbfTimeSpan {
    std::int64_t ticks = 0;
    friend bool operator==(NrbfTimeSpan, NrbfTimeSpan) = default;
};
struct NrbfDateTime {
    std::uint64_t ticksAndKind = 0;  // 62 bits of ticks, 2 bits of kind, as stored
    friend bool operator==(NrbfDateTime, NrbfDateTime) = default;
};

struct NrbfObject;

// A member or element value: null, a primitive, or an object of the graph.
using NrbfValue = std::variant<NrbfNull, bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t,
                               std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                               NrbfChar, NrbfDecimal, NrbfTimeSpan, NrbfDateTime, const NrbfObject*>;

// The primitive type a value holds; Null for a null, String for an object.
NrbfPrimitiveType PrimitiveTypeOf(const NrbfValue& value);

// What every record of one class shares: its name, library and members.
struct NrbfClassInfo {
    std::string name;
    std::string libraryName;  // empty for the core library's classes
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;  // empty when the stream gave none

    friend bool operator==(const NrbfClassInfo&, const NrbfClassInfo&) = default;
};

struct NrbfClass {
    std::shared_ptr<const NrbfClassInfo> info;
    std::vector<NrbfValue> values;  // one for each of info->memberNames
    bool valueType = false;         // written inline where it is used, not by reference

    const std::string& Name() const { return info->name; }
    // The value of the named member, or nullptr if the class has none of that name.
    const NrbfValue* Member(std::string_view name) const;
};

struct NrbfArray {
    NrbfArrayType arrayType = NrbfArrayType::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension for the offset array types
    NrbfMemberType elementType;
    std::vector<NrbfValue> elements;  // in row-major order
};

struct NrbfString {
    std::string value;  // UTF-8
};

struct NrbfObject {
    std::int32_t id = 0;  // the stream's id when read; the writer assigns its own
    std::variant<NrbfClass, NrbfArray, NrbfString> content;

    const NrbfClass* AsClass() const { return std::get_if<NrbfClass>(&content); }
    const NrbfArray* AsArray() const { return std::get_if<NrbfArray>(&content); }
    const NrbfString* AsString() const { return std::get_if<NrbfString>(&content); }
};

// A graph that owns all its objects, so that references (and cycles) are plain
// pointers; a deque keeps their addresses through additions and moves.
struct NrbfGraph {
    const NrbfObject* root = nullptr;
    std::deque<NrbfObject> objects;

    NrbfObject& Add(std::variant<NrbfClass, NrbfArray, NrbfString> content);
};

// The object a value refers to, or nullptr for nulls and primitives.
const NrbfObject* ObjectOf(const NrbfValue& value);

}  // namespace kivo
