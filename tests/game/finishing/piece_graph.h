/*
 * Turns a SimpleData into an NrbfGraph that has an object for each class instance, struct, array
 * and dictionary key of the piece. PieceGraph runs a new GraphBuilder, whose Build adds the root,
 * then the objects it refers to, and fills in the root's values last. Class descriptions come from
 * the one PieceClasses behind Classes(), and the order of the values must follow the order of the
 * members there. Objects refer to each other by pointer, so the code relies on their addresses
 * staying the same while the graph grows and when it is moved out.
 */
#pragma once

// A piece as the general MS-NRBF writer's object graph: the reference that the
// direct writer's bytes are checked against.
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/nrbf/nrbf_graph.h"
#include "game/finishing/piece_layout.h"
#include "game/finishing/simple_data.h"

namespace kivo::piece_graph {

inline const PieceTypeNames& Names() { return WrittenPieceTypeNames(); }

using ClassInfo = std::shared_ptr<const NrbfClassInfo>;

// Entry i of types describes entry i of names, so both lists must have the same length and order.
// The classes named through SystemClass pass an empty library, the piece's own classes pass
// Names().library.
inline ClassInfo MakeInfo(std::string name, std::string library, std::vector<std::string> names,
                   std::vector<NrbfMemberType> types) {
    return std::make_shared<const NrbfClassInfo>(
        NrbfClassInfo{std::move(name), std::move(library), std::move(names), std::move(types)});
}

inline NrbfMemberType Single() { return NrbfMemberType::Primitive(NrbfPrimitiveType::Single); }
inline NrbfMemberType Byte() { return NrbfMemberType::Primitive(NrbfPrimitiveType::Byte); }
inline NrbfMemberType Int32() { return NrbfMemberType::Primitive(NrbfPrimitiveType::Int32); }
// Also used for array types, whose name then ends in "[]".
inline NrbfMemberType OwnClass(const std::string& name) { return NrbfMemberType::Class(name, Names().library); }

// Every class of a piece with the members and member types the formatter gives it.
struct PieceClasses {
    // Names and order go into the stream as they stand here, including the spelling of
    // "fluroscentCombinedData", so correcting it would change the bytes. Build lists its values in
    // this same order.
    ClassInfo simpleData = MakeInfo(
        "SimpleData", Names().library, {"pos", "colors", "offsetX", "offsetY", "fluroscentCombinedData", "hasTransparency"},
        {OwnClass("SerializableVector3[]"), OwnClass("SerializableColor32[]"), Single(), Single(),
         OwnClass("FluorescentCombinedData"), NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean)});
    ClassInfo vector3 = MakeInfo("SerializableVector3", Names().library, {"x", "y", "z"}, {Single(), Single(), Single()});
    ClassInfo color32 =
        MakeInfo("SerializableColor32", Names().library, {"r", "g", "b", "a"}, {Byte(), Byte(), Byte(), Byte()});
    ClassInfo vector3Color32 = MakeInfo("SerializableVector3Color32", Names().library,
                                        {"serializableVector3", "serializableColor32"},
                                        {OwnClass("SerializableVector3"), OwnClass("SerializableColor32")});
    ClassInfo fluorescent = MakeInfo("FluorescentCombinedData", Names().library, {"combinedData"},
                                     {NrbfMemberType::SystemClass(Names().dictionary)});
    // A dictionary that never held a key writes no KeyValuePairs member.
    ClassInfo emptyDictionary = MakeInfo(Names().dictionary, "", {"Version", "Comparer", "HashSize"},
                                         {Int32(), NrbfMemberType::SystemClass(Names().comparer), Int32()});
    // The same class name as emptyDictionary with one more member, which is why Dictionary has to
    // choose between the two descriptions.
    ClassInfo dictionary = MakeInfo(
        Names().dictionary, "", {"Version", "Comparer", "HashSize", "KeyValuePairs"},
        {Int32(), NrbfMemberType::SystemClass(Names().comparer), Int32(), NrbfMemberType::SystemClass(Names().pair + "[]")});
    ClassInfo comparer = MakeInfo(Names().comparer, "", {}, {});
    ClassInfo pair = MakeInfo(Names().pair, "", {"key", "value"},
                              {NrbfMemberType::String(), NrbfMemberType::SystemClass(Names().list)});
    // _items is the whole backing array with its unused slots, and _size says how many of them are
    // in use.
    ClassInfo list = MakeInfo(Names().list, "", {"_items", "_size", "_version"},
                              {OwnClass("SerializableVector3Color32[]"), Int32(), Int32()});
};

// Built on the first call and kept, so objects of one class hold the same info pointer, across
// graphs too. Code that wants a changed description must copy it first.
inline const PieceClasses& Classes() {
    static const PieceClasses classes;
    return classes;
}

// Good for one Build: that call moves graph_ out, and emptyItems_ may still point to an object
// that went with it.
class GraphBuilder {
public:
    NrbfGraph Build(const SimpleData& data) {
        const PieceClasses& classes = Classes();
        // The root goes in first, with no values yet because the objects it refers to do not
        // exist. Being first also lets a caller reach it as objects.front().
        NrbfObject& root = graph_.Add(NrbfClass{classes.simpleData, {}, false});
        graph_.root = &root;
        // The structs are added before the array that holds them, because the array's values are
        // pointers to them.
        std::vector<NrbfValue> positions;
        positions.reserve(data.pos.size());
        for (const SerializableVector3& v : data.pos) positions.push_back(Vector3(v));
        std::vector<NrbfValue> colors;
        colors.reserve(data.colors.size());
        for (const SerializableColor32& c : data.colors) colors.push_back(Color32(c));
        const NrbfValue fluorescent = data.fluroscentCombinedData ? Fluorescent(*data.fluroscentCombinedData)
                                                                  : NrbfValue{NrbfNull{}};
        // The values are looked up through root again after many more objects were added, which
        // needs the reference to be still valid. The braces evaluate from left to right, so the
        // position array enters the graph before the color array.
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
    // The values must match the members of info in number and order, which is not checked here.
    // valueType is true for the structs, including the key and value pairs, and false for the
    // classes.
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

    // Takes the element's name without brackets, while the member that holds the array names it
    // with them: "SerializableVector3" here, "SerializableVector3[]" in PieceClasses.
    const NrbfObject* Array(const std::string& elementClass, std::vector<NrbfValue> elements) {
        const auto length = static_cast<std::int32_t>(elements.size());
        return &graph_.Add(NrbfArray{NrbfArrayType::Single, {length}, {}, OwnClass(elementClass), std::move(elements)});
    }

    // A map that is not set gives an object whose one member is null. That differs from a piece
    // without fluorescent data, where Build writes null for the whole object, and from a map
    // without keys, which becomes an empty dictionary.
    NrbfValue Fluorescent(const FluorescentCombinedData& fluorescent) {
        NrbfValue map = NrbfNull{};
        if (fluorescent.combinedData) map = Dictionary(*fluorescent.combinedData);
        return Add(Classes().fluorescent, {map}, false);
    }

    // Version is the number of keys, as if each key had been added once and nothing changed since:
    // 20 entries give Version 20, none give 0. The entries keep their order, and repeated keys are
    // not looked for.
    const NrbfObject* Dictionary(const std::vector<FluorescentCombinedData::Entry>& entries) {
        const PieceClasses& classes = Classes();
        const auto keys = static_cast<std::int32_t>(entries.size());
        const NrbfObject* comparer = Add(classes.comparer, {}, false);
        if (entries.empty()) return Add(classes.emptyDictionary, {keys, comparer, DictionaryHashSize(0)}, false);
        std::vector<NrbfValue> pairs;
        pairs.reserve(entries.size());
        for (const auto& [key, list] : entries) {
            const NrbfObject* name = &graph_.Add(NrbfString{key});
            pairs.push_back(Add(classes.pair, {name, List(list)}, true));
        }
        const auto pairCount = static_cast<std::int32_t>(pairs.size());
        const NrbfObject* pairArray = &graph_.Add(NrbfArray{
            NrbfArrayType::Single, {pairCount}, {}, NrbfMemberType::SystemClass(Names().pair), std::move(pairs)});
        return Add(classes.dictionary, {keys, comparer, DictionaryHashSize(entries.size()), pairArray}, false);
    }

    // _size and _version both get the number of entries, as after one Add for each. The length of
    // _items is the capacity instead: with room for 8, five entries are followed by three zero
    // ones while both counts stay 5.
    const NrbfObject* List(const std::vector<SerializableVector3Color32>& entries) {
        const std::size_t capacity = ListCapacity(entries.size());
        std::vector<NrbfValue> items;
        items.reserve(capacity);
        for (const SerializableVector3Color32& entry : entries) items.push_back(Entry(entry));
        // Unused slots hold zero records of their own, not nulls.
        while (items.size() < capacity) items.push_back(Entry({}));
        // Counted from entries, because items already includes the padding.
        const auto count = static_cast<std::int32_t>(entries.size());
        // Lists that never grew share the core library's one empty array.
        const NrbfObject* itemArray = nullptr;
        if (capacity == 0) {
            // Made for the first empty list and reused by later ones in this graph. An array for
            // each list would add objects and so change the bytes.
            if (emptyItems_ == nullptr) emptyItems_ = Array("SerializableVector3Color32", {});
            itemArray = emptyItems_;
        } else {
            itemArray = Array("SerializableVector3Color32", std::move(items));
        }
        return Add(Classes().list, {itemArray, count, count}, false);
    }

    NrbfGraph graph_;
    const NrbfObject* emptyItems_ = nullptr;
};

}  // namespace kivo::piece_graph

namespace kivo {

// A new builder for each piece keeps the shared empty array from reaching into another graph.
inline NrbfGraph PieceGraph(const SimpleData& data) { return piece_graph::GraphBuilder().Build(data); }

}  // namespace kivo
