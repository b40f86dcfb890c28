/*
 * Builds and queries the in-memory object graph. The factory functions fill in just the type
 * fields that their binary type uses, Add puts objects into the graph's deque, and the free
 * functions map a value to its primitive type or to the object it points at.
 */
#include "engine/formats/nrbf/nrbf_graph.h"

namespace kivo {

NrbfMemberType NrbfMemberType::Primitive(NrbfPrimitiveType type) {
    return {NrbfBinaryType::Primitive, type, {}, {}};
}

NrbfMemberType NrbfMemberType::String() {
    return {NrbfBinaryType::String, NrbfPrimitiveType::Null, {}, {}};
}

NrbfMemberType NrbfMemberType::Object() {
    return {NrbfBinaryType::Object, NrbfPrimitiveType::Null, {}, {}};
}

NrbfMemberType NrbfMemberType::SystemClass(std::string name) {
    return {NrbfBinaryType::SystemClass, NrbfPrimitiveType::Null, std::move(name), {}};
}

NrbfMemberType NrbfMemberType::Class(std::string name, std::string library) {
    return {NrbfBinaryType::Class, NrbfPrimitiveType::Null, std::move(name), std::move(library)};
}

NrbfPrimitiveType PrimitiveTypeOf(const NrbfValue& value) {
    // Indexed by the variant's alternative, so the order must match NrbfValue's list: index 6 is
    // std::int32_t and gives Int32. The assertion below compares only the sizes, not the order.
    static constexpr NrbfPrimitiveType kByIndex[] = {
        NrbfPrimitiveType::Null,    NrbfPrimitiveType::Boolean,  NrbfPrimitiveType::Byte,
        NrbfPrimitiveType::SByte,   NrbfPrimitiveType::Int16,    NrbfPrimitiveType::UInt16,
        NrbfPrimitiveType::Int32,   NrbfPrimitiveType::UInt32,   NrbfPrimitiveType::Int64,
        NrbfPrimitiveType::UInt64,  NrbfPrimitiveType::Single,   NrbfPrimitiveType::Double,
        NrbfPrimitiveType::Char,    NrbfPrimitiveType::Decimal,  NrbfPrimitiveType::TimeSpan,
        NrbfPrimitiveType::DateTime, NrbfPrimitiveType::String,
    };
    static_assert(std::size(kByIndex) == std::variant_size_v<NrbfValue>);
    return kByIndex[value.index()];
}

const NrbfValue* NrbfClass::Member(std::string_view name) const {
    // Stops at the shorter of the two lists; with duplicate names the first one wins.
    for (std::size_t i = 0; i < info->memberNames.size() && i < values.size(); ++i) {
        if (info->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

// The returned reference stays valid while more objects are added.
NrbfObject& NrbfGraph::Add(std::variant<NrbfClass, NrbfArray, NrbfString> content) {
    NrbfObject& object = objects.emplace_back();
    object.content = std::move(content);
    return object;
}

const NrbfObject* ObjectOf(const NrbfValue& value) {
    const auto* object = std::get_if<const NrbfObject*>(&value);
    return object ? *object : nullptr;
}

}  // namespace kivo
