/*
 * Turns a piece record into its byte stream and back. Writing checks the record first and then
 * hands it to the layout writer. Reading tries the layout reader first and, when that yields
 * nothing, decodes the bytes into an object graph and walks it from the root down, checking class
 * names, member names and value types as it goes. The walking helpers throw on the first mismatch
 * with the place spelled out, and the graph reader turns that into a failed result, so callers see
 * a Result and not the helpers' exception.
 */
#include "game/finishing/simple_data_stream.h"

#include <stdexcept>
#include <unordered_set>

#include "engine/formats/nrbf/nrbf_reader.h"
#include "engine/formats/nrbf/nrbf_utf8.h"
#include "game/finishing/piece_layout.h"

namespace kivo {
namespace {

// These prefixes end at the opening bracket because the type arguments follow it. Matching only
// this far accepts the collection whatever its arguments say about libraries or versions; the
// elements are checked by their own class names later.
constexpr std::string_view kGenericDictionary = "System.Collections.Generic.Dictionary`2[";
constexpr std::string_view kGenericPair = "System.Collections.Generic.KeyValuePair`2[";
constexpr std::string_view kGenericList = "System.Collections.Generic.List`1[";

// Carries a mismatch out of the nested readers in one step. Its type is local to these helpers and
// ReadSimpleDataGraph catches it, so any new caller of the helpers must catch it too.
class PieceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Words what was found for the "is …, not a …" messages. An object that is neither a class nor an
// array is reported as a string.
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
    // Marks a step that is a member name rather than an array element; zero cannot serve, being
    // the first element's index.
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    // Points at a Path on a caller's stack, so the parent must outlive this one. Temporaries
    // passed as arguments qualify, since they live until the whole call expression ends.
    const Path* parent = nullptr;
    std::string_view member;
    std::size_t index = kNoIndex;

    // Recurses up to the root and appends on the way back, so nothing is allocated for paths that
    // are never reported. The fourth position, for example, reads "SimpleData.pos[3]", and its x
    // member "SimpleData.pos[3].x".
    std::string Text() const {
        if (parent == nullptr) return std::string(member);
        if (index != kNoIndex) return parent->Text() + "[" + std::to_string(index) + "]";
        return parent->Text() + "." + std::string(member);
    }
};

// Returns a reference into the graph, valid only while the graph lives. With generic set, name is
// a prefix to match; otherwise the class name must be equal to it. Null and primitive values fail
// like a wrong class.
const NrbfClass& ClassNamed(const NrbfValue& value, std::string_view name, bool generic, const Path& where) {
    const NrbfObject* object = ObjectOf(value);
    const NrbfClass* content = object ? object->AsClass() : nullptr;
    const bool matches = content != nullptr && (generic ? content->Name().starts_with(name) : content->Name() == name);
    if (!matches) {
        // Drops the prefix's trailing bracket for the message, so the list prefix is shown as
        // "System.Collections.Generic.List`1".
        const std::string expected = generic ? std::string(name.substr(0, name.size() - 1)) : std::string(name);
        throw PieceError(where.Text() + " is " + Describe(value) + ", not a " + expected);
    }
    return *content;
}

// Only a member that is absent throws here. One that is present but null is returned as it is, and
// the caller decides whether null is allowed.
const NrbfValue& Member(const NrbfClass& content, std::string_view name, const Path& where) {
    const NrbfValue* value = content.Member(name);
    if (value == nullptr) throw PieceError(where.Text() + " has no member " + std::string(name));
    return *value;
}

// The stored type must be exactly T, with no conversion: an integer where a float belongs is an
// error. The typeName brings its own article, as in "a byte", because it goes straight into the
// message.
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
    // A null list counts as an empty one, so its key stays in the map with no beads.
    if (std::holds_alternative<NrbfNull>(value)) return entries;
    const NrbfClass& list = ClassNamed(value, kGenericList, true, where);
    const std::int32_t size = PrimitiveMember<std::int32_t>(list, "_size", where, "a 32-bit integer");
    const NrbfValue& itemsValue = Member(list, "_items", where);
    // An empty list ends here, before its items are looked at, so a null array is accepted for it,
    // though the _items member itself must exist.
    if (size == 0) return entries;
    const NrbfArray& items = ArrayOf(itemsValue, Path{&where, "_items"});
    // The array may be longer than the list, as spare capacity: with _size 3 and four items, the
    // first three are read and the fourth is ignored. A size of 5 would fail. The check also
    // bounds the reserve below by what the stream really holds.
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
        // Entries keep the order of the stream, so the set exists only to find repeats. The writer
        // refuses repeated keys as well.
        if (!keys.insert(key->value).second) {
            throw PieceError(where.Text() + " holds the key \"" + key->value + "\" twice");
        }
        entries.emplace_back(key->value, ReadList(Member(pair, "value", pairWhere), Path{&pairWhere, "value"}));
    }
    return entries;
}

// Keeps three cases apart: a null object gives no value at all, a null map gives a value with
// combinedData unset, and a map without pairs gives combinedData set but empty.
std::optional<FluorescentCombinedData> ReadFluorescent(const NrbfValue& value, const Path& root) {
    if (std::holds_alternative<NrbfNull>(value)) return std::nullopt;
    const Path where{&root, "fluroscentCombinedData"};
    const NrbfClass& fluorescent = ClassNamed(value, "FluorescentCombinedData", false, where);
    FluorescentCombinedData result;
    const NrbfValue& map = Member(fluorescent, "combinedData", where);
    if (!std::holds_alternative<NrbfNull>(map)) {
        const Path mapWhere{&where, "combinedData"};
        result.combinedData = ReadDictionary(ClassNamed(map, kGenericDictionary, true, mapWhere), mapWhere);
    }
    return result;
}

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
    // Position i and colour i describe the same bead, so unequal counts are refused before any
    // element is read.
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
    data.offsetX = FloatMember(root, "offsetX", where);
    data.offsetY = FloatMember(root, "offsetY", where);
    data.fluroscentCombinedData = ReadFluorescent(Member(root, "fluroscentCombinedData", where), where);
    // The game never reads the flag; a file without it is still a piece.
    if (const NrbfValue* flag = root.Member("hasTransparency"); flag && std::holds_alternative<bool>(*flag)) {
        // A flag of another type is passed over like a missing one and leaves the default false,
        // whereas the other members of the root must be present.
        data.hasTransparency = std::get<bool>(*flag);
    }
    return data;
}

}  // namespace

// Refuses what the stream cannot carry back: unpaired colours, repeated keys and keys that are not
// UTF-8. All checks come before the layout writer runs, so a failure yields no bytes. A piece
// without beads passes.
Result<std::vector<std::uint8_t>> WriteSimpleDataStream(const SimpleData& data) {
    using Outcome = Result<std::vector<std::uint8_t>>;
    if (data.pos.size() != data.colors.size()) {
        return Outcome::Failure("a piece needs one colour for each position, not " +
                                std::to_string(data.colors.size()) + " colours for " + std::to_string(data.pos.size()) +
                                " positions");
    }
    if (data.fluroscentCombinedData && data.fluroscentCombinedData->combinedData) {
        std::unordered_set<std::string> keys;
        for (const auto& entry : *data.fluroscentCombinedData->combinedData) {
            if (!keys.insert(entry.first).second) {
                return Outcome::Failure("the map holds the key \"" + entry.first + "\" twice");
            }
            if (!IsValidUtf8(entry.first)) {
                return Outcome::Failure("the string \"" + entry.first + "\" is not valid UTF-8");
            }
        }
    }
    return Outcome::Success(WritePieceLayout(data));
}

Result<SimpleData> ReadSimpleDataStream(std::span<const std::uint8_t> bytes) {
    // No result here is not yet an error; the general reader decides, and any failure message
    // comes from it.
    if (std::optional<SimpleData> data = ReadPieceLayout(bytes)) return Result<SimpleData>::Success(std::move(*data));
    return ReadSimpleDataGraph(bytes);
}

Result<SimpleData> ReadSimpleDataGraph(std::span<const std::uint8_t> bytes) {
    const Result<NrbfGraph> read = ReadNrbf(bytes);
    if (!read.Ok()) return Result<SimpleData>::Failure(read.error);
    // The record is copied out of the graph, so it stays valid once the graph is gone. Only
    // PieceError becomes a failure; other exceptions pass through.
    try {
        return Result<SimpleData>::Success(ReadSimpleData(read.value));
    } catch (const PieceError& error) {
        return Result<SimpleData>::Failure(error.what());
    }
}

}  // namespace kivo
