/*
 * Converts a SimpleData piece to and from a byte stream in the .NET binary serialization format
 * (NRBF). Writing checks the data, lets GraphBuilder turn it into a graph of linked NRBF objects,
 * and hands that graph to WriteNrbf; the builder imitates the sizes and spare slots of the .NET
 * collections. Reading goes the other way: ReadNrbf yields a graph, and the Read functions walk it
 * from the root, look members up by name and copy the values out. They throw PieceError when
 * something does not fit, and ReadSimpleDataStream turns that into an error result.
 */
#include "game/finishing/simple_data_stream.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "engine/formats/nrbf/nrbf_reader.h"
#include "engine/formats/nrbf/nrbf_writer.h"

namespace kivo {
namespace {

// The type-name strings the standard formatter writes for the game's library and
// for the core library's generic types; readers must not depend on them.
const std::string kLibrary = "Kivo, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Inside a generic name each type argument stands in its own brackets together with its library.
// These strings are built from the ones above them, so their order of definition matters: within
// one file, such globals are initialised from top to bottom.
const std::string kStringArgument = "[System.String, " + kCoreLibrary + "]";
const std::string kListName = "System.Collections.Generic.List`1[[SerializableVector3Color32, " + kLibrary + "]]";
const std::string kListArgument = "[" + kListName + ", " + kCoreLibrary + "]";
const std::string kDictionaryName =
    "System.Collections.Generic.Dictionary`2[" + kStringArgument + "," + kListArgument + "]";
const std::string kPairName = "System.Collections.Generic.KeyValuePair`2[" + kStringArgument + "," + kListArgument + "]";
const std::string kComparerName = "System.Collections.Generic.GenericEqualityComparer`1[" + kStringArgument + "]";

// The reader compares generic classes only up to this opening bracket, so files whose type
// arguments name another library version still match.
constexpr std::string_view kGenericDictionary = "System.Collections.Generic.Dictionary`2[";
constexpr std::string_view kGenericPair = "System.Collections.Generic.KeyValuePair`2[";
constexpr std::string_view kGenericList = "System.Collections.Generic.List`1[";

using ClassInfo = std::shared_ptr<const NrbfClassInfo>;

// Names and types pair up by index, and the values given to GraphBuilder must follow the same
// order. The core library's classes get an empty library name here, the game's classes kLibrary.
ClassInfo MakeInfo(std::string name, std::string library, std::vector<std::string> names,
                   std::vector<NrbfMemberType> types) {
    return std::make_shared<const NrbfClassInfo>(
        NrbfClassInfo{std::move(name), std::move(library), std::move(names), std::move(types)});
}

NrbfMemberType Single() { return NrbfMemberType::Primitive(NrbfPrimitiveType::Single); }
NrbfMemberType Byte() { return NrbfMemberType::Primitive(NrbfPrimitiveType::Byte); }
NrbfMemberType Int32() { return NrbfMemberType::Primitive(NrbfPrimitiveType::Int32); }
NrbfMemberType OwnClass(const std::string& name) { return NrbfMemberType::Class(name, kLibrary); }

// Every class of a piece with the members and member types the formatter gives it.
struct PieceClasses {
    ClassInfo simpleData = MakeInfo(
        "SimpleData", kLibrary, {"pos", "colors", "offsetX", "offsetY", "fluroscentCombinedData", "hasTransparency"},
        {OwnClass("SerializableVector3[]"), OwnClass("SerializableColor32[]"), Single(), Single(),
         OwnClass("FluorescentCombinedData"), NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean)});
    ClassInfo vector3 = MakeInfo("SerializableVector3", kLibrary, {"x", "y", "z"}, {Single(), Single(), Single()});
    ClassInfo color32 =
        MakeInfo("SerializableColor32", kLibrary, {"r", "g", "b", "a"}, {Byte(), Byte(), Byte(), Byte()});
    ClassInfo vector3Color32 = MakeInfo("SerializableVector3Color32", kLibrary,
                                        {"serializableVector3", "serializableColor32"},
                                        {OwnClass("SerializableVector3"), OwnClass("SerializableColor32")});
    ClassInfo fluorescent = MakeInfo("FluorescentCombinedData", kLibrary, {"combinedData"},
                                     {NrbfMemberType::SystemClass(kDictionaryName)});
    // A dictionary that never held a key writes no KeyValuePairs member.
    ClassInfo emptyDictionary = MakeInfo(kDictionaryName, "", {"Version", "Comparer", "HashSize"},
                                         {Int32(), NrbfMemberType::SystemClass(kComparerName), Int32()});
    ClassInfo dictionary = MakeInfo(
        kDictionaryName, "", {"Version", "Comparer", "HashSize", "KeyValuePairs"},
        {Int32(), NrbfMemberType::SystemClass(kComparerName), Int32(), NrbfMemberType::SystemClass(kPairName + "[]")});
    ClassInfo comparer = MakeInfo(kComparerName, "", {}, {});
    ClassInfo pair = MakeInfo(kPairName, "", {"key", "value"},
                              {NrbfMemberType::String(), NrbfMemberType::SystemClass(kListName)});
    ClassInfo list = MakeInfo(kListName, "", {"_items", "_size", "_version"},
                              {OwnClass("SerializableVector3Color32[]"), Int32(), Int32()});
};

// Built once, at the first call, and shared, so every object of a class points at the same
// NrbfClassInfo.
const PieceClasses& Classes() {
    static const PieceClasses classes;
    return classes;
}

// The bucket count of the core library's dictionary after `keys` insertions: it
// starts at 3 and grows to the next prime of its table past twice the old count.
std::int32_t HashSize(std::size_t keys) {
    static constexpr std::array<std::int32_t, 72> kPrimes = {
        3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
        131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
        1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
        12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
        108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
        968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    if (keys == 0) return 0;
    std::int64_t size = kPrimes[0];
    // Repeats the growth steps from the start, since each size depends on the one before: for 8
    // keys, 3 is too small, 2 * 3 = 6 leads to 7, and 2 * 7 = 14 leads to 17, which is enough.
    while (static_cast<std::size_t>(size) < keys) {
        const std::int64_t wanted = 2 * size;
        size = 0;
        for (const std::int32_t prime : kPrimes) {
            if (prime >= wanted) {
                size = prime;
                break;
            }
        }
        if (size == 0) {
            // Past the table the dictionary takes the next odd prime p with (p - 1) % 101 != 0.
            for (std::int64_t candidate = wanted | 1;; candidate += 2) {
                // The candidate is odd, because the loop starts at wanted | 1 and steps by 2, so
                // odd divisors up to the square root decide. The 64-bit types keep the square from
                // overflowing.
                bool prime = true;
                for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
                    if (candidate % divisor == 0) {
                        prime = false;
                        break;
                    }
                }
                if (prime && (candidate - 1) % 101 != 0) {
                    size = candidate;
                    break;
                }
            }
        }
    }
    return static_cast<std::int32_t>(size);
}

// A list's array after `count` additions: 4 elements at the first, doubling when full.
std::size_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    // For 5 beads 4 is too small and 8 is returned; exactly 4 beads still fit in 4.
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

// Builds the graph of one piece. graph_ owns the objects, and the methods return plain pointers
// into it that other objects store as references, so an object's address must hold while more are
// added. Build moves the graph out, so a builder serves for one piece only.
class GraphBuilder {
public:
    NrbfGraph Build(const SimpleData& data) {
        const PieceClasses& classes = Classes();
        // The root goes in first with no values, since the objects it refers to do not exist yet;
        // the values are filled in below through this reference.
        NrbfObject& root = graph_.Add(NrbfClass{classes.simpleData, {}, false});
        graph_.root = &root;
        std::vector<NrbfValue> positions;
        positions.reserve(data.pos.size());
        for (const SerializableVector3& v : data.pos) positions.push_back(Vector3(v));
        std::vector<NrbfValue> colors;
        colors.reserve(data.colors.size());
        for (const SerializableColor32& c : data.colors) colors.push_back(Color32(c));
        const NrbfValue fluorescent = data.fluroscentCombinedData ? Fluorescent(*data.fluroscentCombinedData)
                                                                  : NrbfValue{NrbfNull{}};
        // These follow the member order of Classes().simpleData. The C++ type of a value decides
        // which alternative of NrbfValue it takes, so the offsets must stay floats and the flag a
        // bool.
        std::get<NrbfClass>(root.content).values = {
            Array("SerializableVector3", std::move(positions)),
            Array("SerializableColor32", std::move(colors)),
            data.offsetX,
            data.offsetY,
            fluorescent,
            data.hasTransparency,
        };
        return std::move(graph_);
    }

private:
    // valueType is true for vectors, colours, bead entries and key-value pairs, and false for the
    // list, the dictionary, the comparer and FluorescentCombinedData.
    const NrbfObject* Add(ClassInfo info, std::vector<NrbfValue> values, bool valueType) {
        return &graph_.Add(NrbfClass{std::move(info), std::move(values), valueType});
    }

    const NrbfObject* Vector3(const SerializableVector3& v) { return Add(Classes().vector3, {v.x, v.y, v.z}, true); }

    const NrbfObject* Color32(const SerializableColor32& c) {
        return Add(Classes().color32, {c.r, c.g, c.b, c.a}, true);
    }

    const NrbfObject* Entry(const SerializableVector3Color32& entry) {
        return Add(Classes().vector3Color32,
                   {Vector3(entry.serializableVector3), Color32(entry.serializableColor32)}, true);
    }

    const NrbfObject* Array(const std::string& elementClass, std::vector<NrbfValue> elements) {
        const auto length = static_cast<std::int32_t>(elements.size());
        return &graph_.Add(NrbfArray{NrbfArrayType::Single, {length}, {}, OwnClass(elementClass), std::move(elements)});
    }

    // Keeps apart three cases that read back differently: no record at all (handled in Build), a
    // record whose map is null, and a record with a map that has no keys.
    NrbfValue Fluorescent(const FluorescentCombinedData& fluorescent) {
        NrbfValue map = NrbfNull{};
        if (fluorescent.combinedData) map = Dictionary(*fluorescent.combinedData);
        return Add(Classes().fluorescent, {map}, false);
    }

    const NrbfObject* Dictionary(const std::vector<FluorescentCombinedData::Entry>& entries) {
        const PieceClasses& classes = Classes();
        // The count is cast because Version is declared as an Int32 member. It equals the number
        // of keys, as after one insertion per key.
        const auto keys = static_cast<std::int32_t>(entries.size());
        const NrbfObject* comparer = Add(classes.comparer, {}, false);
        if (entries.empty()) return Add(classes.emptyDictionary, {keys, comparer, HashSize(0)}, false);
        std::vector<NrbfValue> pairs;
        pairs.reserve(entries.size());
        for (const auto& [key, list] : entries) {
            const NrbfObject* name = &graph_.Add(NrbfString{key});
            pairs.push_back(Add(classes.pair, {name, List(list)}, true));
        }
        const auto pairCount = static_cast<std::int32_t>(pairs.size());
        const NrbfObject* pairArray = &graph_.Add(NrbfArray{
            NrbfArrayType::Single, {pairCount}, {}, NrbfMemberType::SystemClass(kPairName), std::move(pairs)});
        return Add(classes.dictionary, {keys, comparer, HashSize(entries.size()), pairArray}, false);
    }

    // A list of 5 beads gets an array of 8 items, the last 3 of them zero entries, with _size and
    // _version both 5; ReadList later reads only the first 5.
    const NrbfObject* List(const std::vector<SerializableVector3Color32>& entries) {
        const std::size_t capacity = ListCapacity(entries.size());
        std::vector<NrbfValue> items;
        items.reserve(capacity);
        for (const SerializableVector3Color32& entry : entries) items.push_back(Entry(entry));
        // Unused slots hold zero records of their own, not nulls.
        while (items.size() < capacity) items.push_back(Entry({}));
        const auto count = static_cast<std::int32_t>(entries.size());
        // Lists that never grew share the core library's one empty array.
        const NrbfObject* itemArray = nullptr;
        if (capacity == 0) {
            if (emptyItems_ == nullptr) emptyItems_ = Array("SerializableVector3Color32", {});
            itemArray = emptyItems_;
        } else {
            itemArray = Array("SerializableVector3Color32", std::move(items));
        }
        return Add(Classes().list, {itemArray, count, count}, false);
    }

    NrbfGraph graph_;
    // Null until the first empty list creates the array. It points into graph_, so it is of use
    // for this graph only.
    const NrbfObject* emptyItems_ = nullptr;
};

// Thrown by the reading helpers and caught in ReadSimpleDataStream, so a fault deep in the piece
// ends the whole read with one message.
class PieceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Describe(const NrbfValue& value) {
    if (std::holds_alternative<NrbfNull>(value)) return "null";
    const NrbfObject* object = ObjectOf(value);
    if (object == nullptr) return "a primitive value";
    if (const NrbfClass* content = object->AsClass()) return "a " + content->Name();
    if (object->AsArray()) return "an array";
    return "a string";
}

// Where in the piece a value stands, spelled out only for an error message.
struct Path {
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    // Points at the caller's own Path, a local or a temporary, so a Path must not be stored beyond
    // the call it is passed to. No string is built until Text is called.
    const Path* parent = nullptr;
    std::string_view member;
    std::size_t index = kNoIndex;

    // Recurses to the root and adds one part per step: SimpleData, then member pos, then index 3
    // give SimpleData.pos[3]. The root is tested first, so it gets no leading dot.
    std::string Text() const {
        if (parent == nullptr) return std::string(member);
        if (index != kNoIndex) return parent->Text() + "[" + std::to_string(index) + "]";
        return parent->Text() + "." + std::string(member);
    }
};

// Returns the class behind a value, or throws when it is null, a primitive, an array, a string or
// another class. With generic set, name is only a prefix and the type arguments go unchecked. The
// result refers into the graph, which must outlive it.
const NrbfClass& ClassNamed(const NrbfValue& value, std::string_view name, bool generic, const Path& where) {
    const NrbfObject* object = ObjectOf(value);
    const NrbfClass* content = object ? object->AsClass() : nullptr;
    const bool matches = content != nullptr && (generic ? content->Name().starts_with(name) : content->Name() == name);
    if (!matches) {
        const std::string expected = generic ? std::string(name.substr(0, name.size() - 1)) : std::string(name);
        throw PieceError(where.Text() + " is " + Describe(value) + ", not a " + expected);
    }
    return *content;
}

// A missing member is an error, but a null one is returned as it is, and the caller decides
// whether null is allowed.
const NrbfValue& Member(const NrbfClass& content, std::string_view name, const Path& where) {
    const NrbfValue* value = content.Member(name);
    if (value == nullptr) throw PieceError(where.Text() + " has no member " + std::string(name));
    return *value;
}

// The stored type must be exactly T, with no conversion: an integer in offsetX fails with
// "SimpleData.offsetX is not a 32-bit float". typeName has to complete that sentence, article
// included.
template <typename T>
T PrimitiveMember(const NrbfClass& content, std::string_view name, const Path& where, const char* typeName) {
    const NrbfValue& value = Member(content, name, where);
    const T* primitive = std::get_if<T>(&value);
    if (primitive == nullptr) throw PieceError(Path{&where, name}.Text() + " is not " + typeName);
    return *primitive;
}

float FloatMember(const NrbfClass& content, std::string_view name, const Path& where) {
    return PrimitiveMember<float>(content, name, where, "a 32-bit float");
}

std::uint8_t ByteMember(const NrbfClass& content, std::string_view name, const Path& where) {
    return PrimitiveMember<std::uint8_t>(content, name, where, "a byte");
}

const NrbfArray& ArrayOf(const NrbfValue& value, const Path& where) {
    const NrbfObject* object = ObjectOf(value);
    const NrbfArray* array = object ? object->AsArray() : nullptr;
    if (array == nullptr) throw PieceError(where.Text() + " is " + Describe(value) + ", not an array");
    return *array;
}

SerializableVector3 ReadVector3(const NrbfValue& value, const Path& where) {
    const NrbfClass& v = ClassNamed(value, "SerializableVector3", false, where);
    return {FloatMember(v, "x", where), FloatMember(v, "y", where), FloatMember(v, "z", where)};
}

SerializableColor32 ReadColor32(const NrbfValue& value, const Path& where) {
    const NrbfClass& c = ClassNamed(value, "SerializableColor32", false, where);
    return {ByteMember(c, "r", where), ByteMember(c, "g", where), ByteMember(c, "b", where), ByteMember(c, "a", where)};
}

SerializableVector3Color32 ReadEntry(const NrbfValue& value, const Path& where) {
    const NrbfClass& entry = ClassNamed(value, "SerializableVector3Color32", false, where);
    return {ReadVector3(Member(entry, "serializableVector3", where), Path{&where, "serializableVector3"}),
            ReadColor32(Member(entry, "serializableColor32", where), Path{&where, "serializableColor32"})};
}

std::vector<SerializableVector3Color32> ReadList(const NrbfValue& value, const Path& where) {
    std::vector<SerializableVector3Color32> entries;
    if (std::holds_alternative<NrbfNull>(value)) return entries;
    const NrbfClass& list = ClassNamed(value, kGenericList, true, where);
    const std::int32_t size = PrimitiveMember<std::int32_t>(list, "_size", where, "a 32-bit integer");
    const NrbfValue& itemsValue = Member(list, "_items", where);
    // With _size 0 the value of _items is not looked at, so a null there passes, though the member
    // itself has to exist.
    if (size == 0) return entries;
    const NrbfArray& items = ArrayOf(itemsValue, Path{&where, "_items"});
    // Items may outnumber _size, since spare slots follow the beads: size 5 with 8 items passes,
    // size 9 with 8 items throws. The check must come before the loop, which indexes without one.
    if (size < 0 || static_cast<std::size_t>(size) > items.elements.size()) {
        throw PieceError(where.Text() + " claims " + std::to_string(size) + " entries but holds " +
                         std::to_string(items.elements.size()) + " items");
    }
    entries.reserve(size);
    for (std::int32_t i = 0; i < size; ++i) {
        entries.push_back(ReadEntry(items.elements[i], Path{&where, {}, static_cast<std::size_t>(i)}));
    }
    return entries;
}

std::vector<FluorescentCombinedData::Entry> ReadDictionary(const NrbfClass& dictionary, const Path& where) {
    std::vector<FluorescentCombinedData::Entry> entries;
    // A dictionary that never held a key has no KeyValuePairs member.
    const NrbfValue* pairsValue = dictionary.Member("KeyValuePairs");
    // An absent member and a null one both give a map with no keys, which differs from the null
    // map that ReadFluorescent handles.
    if (pairsValue == nullptr || std::holds_alternative<NrbfNull>(*pairsValue)) return entries;
    const NrbfArray& pairs = ArrayOf(*pairsValue, Path{&where, "KeyValuePairs"});
    std::unordered_set<std::string> keys;
    entries.reserve(pairs.elements.size());
    for (std::size_t i = 0; i < pairs.elements.size(); ++i) {
        const Path pairWhere{&where, {}, i};
        const NrbfClass& pair = ClassNamed(pairs.elements[i], kGenericPair, true, pairWhere);
        const NrbfObject* keyObject = ObjectOf(Member(pair, "key", pairWhere));
        const NrbfString* key = keyObject ? keyObject->AsString() : nullptr;
        if (key == nullptr) throw PieceError(Path{&pairWhere, "key"}.Text() + " is not a string");
        // insert reports false for a key already seen. WriteSimpleDataStream refuses repeated keys
        // as well, so both directions keep each key unique.
        if (!keys.insert(key->value).second) {
            throw PieceError(where.Text() + " holds the key \"" + key->value + "\" twice");
        }
        entries.emplace_back(key->value, ReadList(Member(pair, "value", pairWhere), Path{&pairWhere, "value"}));
    }
    return entries;
}

std::optional<FluorescentCombinedData> ReadFluorescent(const NrbfValue& value, const Path& root) {
    if (std::holds_alternative<NrbfNull>(value)) return std::nullopt;
    const Path where{&root, "fluroscentCombinedData"};
    const NrbfClass& fluorescent = ClassNamed(value, "FluorescentCombinedData", false, where);
    // combinedData starts out empty and stays so for a null map; a map without keys sets it to an
    // empty vector.
    FluorescentCombinedData result;
    const NrbfValue& map = Member(fluorescent, "combinedData", where);
    if (!std::holds_alternative<NrbfNull>(map)) {
        const Path mapWhere{&where, "combinedData"};
        result.combinedData = ReadDictionary(ClassNamed(map, kGenericDictionary, true, mapWhere), mapWhere);
    }
    return result;
}

// graph.root must not be null. The values are copied out of the graph, so the returned data does
// not depend on it.
SimpleData ReadSimpleData(const NrbfGraph& graph) {
    const Path where{nullptr, "SimpleData"};
    const NrbfValue rootValue = graph.root;
    if (!graph.root->AsClass() || graph.root->AsClass()->Name() != "SimpleData") {
        throw PieceError("the stream holds " + Describe(rootValue) + ", not a SimpleData");
    }
    const NrbfClass& root = *graph.root->AsClass();
    SimpleData data;
    const Path posWhere{&where, "pos"};
    const Path colorsWhere{&where, "colors"};
    const NrbfArray& pos = ArrayOf(Member(root, "pos", where), posWhere);
    const NrbfArray& colors = ArrayOf(Member(root, "colors", where), colorsWhere);
    // pos[i] and colors[i] describe the same bead, so unequal counts fail before any element is
    // converted.
    if (pos.elements.size() != colors.elements.size()) {
        throw PieceError("SimpleData has " + std::to_string(pos.elements.size()) + " positions but " +
                         std::to_string(colors.elements.size()) + " colours");
    }
    data.pos.reserve(pos.elements.size());
    for (std::size_t i = 0; i < pos.elements.size(); ++i) {
        data.pos.push_back(ReadVector3(pos.elements[i], Path{&posWhere, {}, i}));
    }
    data.colors.reserve(colors.elements.size());
    for (std::size_t i = 0; i < colors.elements.size(); ++i) {
        data.colors.push_back(ReadColor32(colors.elements[i], Path{&colorsWhere, {}, i}));
    }
    // Unlike the flag below, the offsets and the fluorescent member are required, and one that is
    // missing or of the wrong type throws; only the fluorescent one may be null.
    data.offsetX = FloatMember(root, "offsetX", where);
    data.offsetY = FloatMember(root, "offsetY", where);
    data.fluroscentCombinedData = ReadFluorescent(Member(root, "fluroscentCombinedData", where), where);
    // The game never reads the flag; a file without it is still a piece.
    if (const NrbfValue* flag = root.Member("hasTransparency"); flag && std::holds_alternative<bool>(*flag)) {
        data.hasTransparency = std::get<bool>(*flag);
    }
    return data;
}

}  // namespace

// Refuses up front two things ReadSimpleData would reject, unequal counts and repeated keys, and
// then returns no bytes and a message. Errors from WriteNrbf are passed on.
SimpleDataWriteResult WriteSimpleDataStream(const SimpleData& data) {
    if (data.pos.size() != data.colors.size()) {
        return {{}, "a piece needs one colour for each position, not " + std::to_string(data.colors.size()) +
                        " colours for " + std::to_string(data.pos.size()) + " positions"};
    }
    if (data.fluroscentCombinedData && data.fluroscentCombinedData->combinedData) {
        std::unordered_set<std::string> keys;
        for (const auto& entry : *data.fluroscentCombinedData->combinedData) {
            if (!keys.insert(entry.first).second) return {{}, "the map holds the key \"" + entry.first + "\" twice"};
        }
    }
    NrbfWriteResult written = WriteNrbf(GraphBuilder().Build(data));
    return {std::move(written.bytes), std::move(written.error)};
}

// A stream that ReadNrbf cannot parse keeps that reader's error, and one that parses but is not a
// piece gets the PieceError text. Other exceptions, such as a failed allocation, are not caught
// here.
SimpleDataReadResult ReadSimpleDataStream(std::span<const std::uint8_t> bytes) {
    NrbfReadResult read = ReadNrbf(bytes);
    if (!read.graph) return {std::nullopt, std::move(read.error)};
    try {
        return {ReadSimpleData(*read.graph), {}};
    } catch (const PieceError& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace kivo
