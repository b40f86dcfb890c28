/*
 * Turns the bytes of one MS-NRBF stream into an NrbfGraph. Read checks the header, walks the
 * top-level records up to MessageEnd, then fills in the references and looks up the root. Records
 * that create objects go through ObjectRecord, which registers each by id and fills its slots;
 * ValueRecord calls back into ObjectRecord for records written inline, so a depth is handed down
 * to bound the recursion. The steps share one offset into the input and the maps of libraries,
 * class metadata and objects. Errors travel as FormatError and become a failed Result in ReadNrbf.
 */
#include "engine/formats/nrbf/nrbf_reader.h"

#include <bit>
#include <stdexcept>
#include <unordered_map>

#include "engine/formats/nrbf/nrbf_utf8.h"

namespace kivo {
namespace {

// Inline records (value types inside value types) nest; real data needs a few levels.
constexpr int kMaxNesting = 64;
// Keeps the loops over lengths and lower bounds short, whatever rank the stream states.
constexpr std::int32_t kMaxRank = 32;

// Thrown from inside the recursive reading and caught in ReadNrbf, so the methods in between need
// no error returns.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Serves error messages. The table is indexed by the code and must keep the enum's order from 0 to
// 17; 21 and 22 are handled apart, and 18 to 20 come out as "unknown".
const char* RecordName(std::uint8_t type) {
    static constexpr const char* kNames[] = {
        "SerializationHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
        "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
        "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
        "ArraySingleObject", "ArraySingleString",
    };
    if (type < std::size(kNames)) return kNames[type];
    if (type == 21) return "MethodCall";
    if (type == 22) return "MethodReturn";
    return "unknown";
}

// The list must match the cases of ObjectRecord: a type added here alone would be let through by
// both callers and then end in ObjectRecord's default error.
bool IsObjectRecord(NrbfRecordType type) {
    switch (type) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// The fewest bytes one value of the type takes, for checking counts before allocating.
std::size_t MinimumSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        // Boolean, Byte and SByte take one byte, Char takes one to four, and Decimal takes at
        // least its one-byte length prefix, so 1 is a true lower bound for them.
        default:
            return 1;
    }
}

// A MemberReference met before its target may have been read. The slot is kept as owner and index;
// the owner pointer stays valid because the graph's deque does not move its objects when more are
// added.
struct PendingReference {
    NrbfObject* owner;
    std::size_t index;
    std::int32_t id;
    std::size_t offset;  // where the reference stands, for the message
};

// Good for one Read, which moves the graph out at the end. The span is no copy, so the input must
// outlive the Reader; the finished graph no longer needs it, because strings are copied out.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes), elementBudget_(bytes.size()) {
        objectsById_.reserve(bytes.size() / 16);  // about the density of small records
    }

    NrbfGraph Read() {
        if (bytes_.empty()) throw FormatError("not an MS-NRBF stream: it is empty");
        if (U8() != static_cast<std::uint8_t>(NrbfRecordType::SerializationHeader)) {
            throw FormatError("not an MS-NRBF stream: it does not begin with a serialization header");
        }
        const std::int32_t rootId = I32();
        I32();  // the header id, which no reader uses
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0) {
            Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        }
        ReadTopLevelRecords();
        // Must follow the last record, since a reference may name an object that stands later in
        // the stream.
        ResolveReferences();
        const auto root = objectsById_.find(rootId);
        if (root == objectsById_.end()) {
            // Byte 1 is where the root id stands, right after the header's record type at byte 0.
            FailAt(1, "the root object id " + std::to_string(rootId) + " is not in the stream");
        }
        graph_.root = root->second;
        // The move matters: graph_ is a member, so a plain return would copy it, and the copied
        // values would still point at the objects of this Reader.
        return std::move(graph_);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { FailAt(offset_, message); }

    [[noreturn]] static void FailAt(std::size_t offset, const std::string& message) {
        throw FormatError("malformed MS-NRBF stream at byte " + std::to_string(offset) + ": " + message);
    }

    // Relies on offset_ not passing the end of bytes_; otherwise the subtraction would wrap to a
    // huge size and defeat the checks built on it. Check the size before you advance offset_.
    std::size_t Left() const { return bytes_.size() - offset_; }

    // Messages are built only on failure: this runs for every value.
    void Need(std::size_t count, const char* what, bool counted = false) const {
        // Compares with what is left rather than adding count to offset_, so a huge count cannot
        // overflow the check.
        if (count > Left()) {
            Fail((counted ? std::to_string(count) + " " : std::string()) + what + " runs past the end of the stream");
        }
    }

    std::uint8_t U8() {
        Need(1, "a byte");
        return bytes_[offset_++];
    }

    // Assembles a little-endian value byte by byte, so the result does not depend on the host's
    // byte order or on alignment: the bytes 2C 01 read as 0x012C, which is 300. The bit_cast then
    // keeps the exact pattern, also for negative numbers and floating-point values.
    template <typename T>
    T Fixed() {
        Need(sizeof(T), sizeof(T) == 8 ? "an 8-byte value" : sizeof(T) == 4 ? "a 4-byte value" : "a 2-byte value");
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) bits |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
        offset_ += sizeof(T);
        if constexpr (sizeof(T) == 4) {
            return std::bit_cast<T>(static_cast<std::uint32_t>(bits));
        } else if constexpr (sizeof(T) == 2) {
            return std::bit_cast<T>(static_cast<std::uint16_t>(bits));
        } else {
            return std::bit_cast<T>(bits);
        }
    }

    std::int32_t I32() { return Fixed<std::int32_t>(); }

    // Rejects negative numbers, because callers go on to convert the count to std::size_t, where
    // -1 would become an enormous value.
    std::int32_t Count(const char* what) {
        const std::int32_t count = I32();
        if (count < 0) Fail(std::string(what) + " " + std::to_string(count) + " is negative");
        return count;
    }

    // The length comes first, seven bits to a byte with the lowest group first; a set high bit
    // means another byte follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. An empty string is
    // the single byte 00.
    std::string LengthPrefixedString(const char* what) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t part = U8();
            // Four bytes have supplied 28 bits, so the fifth may add three more, which caps the
            // length at 2^31 - 1. The test also refuses a continuation bit here, so the loop ends
            // at the fifth byte at the latest.
            if (i == 4 && part > 0x07) Fail(std::string("the length of ") + what + " is malformed");
            length |= std::uint32_t{part & 0x7Fu} << (7 * i);
            if ((part & 0x80) == 0) break;
        }
        if (length > Left()) {
            Fail(std::string(what) + " of " + std::to_string(length) + " bytes runs past the end of the stream");
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
        // Tested before offset_ moves on, so the error names the first byte of the text.
        if (!IsValidUtf8(text)) Fail(std::string(what) + " is not valid UTF-8");
        offset_ += length;
        return text;
    }

    // Accepts the codes 1 to 16 except 4. Null (17) and String (18) are refused too, since neither
    // has a raw primitive form for Primitive to read.
    NrbfPrimitiveType PrimitiveTypeCode() {
        const std::uint8_t code = U8();
        if (code == 0 || code == 4 || code > static_cast<std::uint8_t>(NrbfPrimitiveType::UInt64)) {
            Fail("invalid primitive type " + std::to_string(code));
        }
        return static_cast<NrbfPrimitiveType>(code);
    }

    // The C++ type of each returned expression picks the alternative of NrbfValue, so the casts
    // and wrappers carry meaning: without its cast an SByte would be held as a Byte, and a
    // TimeSpan without its wrapper as an Int64.
    NrbfValue Primitive(NrbfPrimitiveType type) {
        switch (type) {
            case NrbfPrimitiveType::Boolean: return U8() != 0;
            case NrbfPrimitiveType::Byte: return U8();
            case NrbfPrimitiveType::SByte: return static_cast<std::int8_t>(U8());
            case NrbfPrimitiveType::Char: return NrbfChar{Utf8Char()};
            case NrbfPrimitiveType::Decimal: return NrbfDecimal{LengthPrefixedString("a decimal")};
            case NrbfPrimitiveType::Double: return Fixed<double>();
            case NrbfPrimitiveType::Int16: return Fixed<std::int16_t>();
            case NrbfPrimitiveType::Int32: return Fixed<std::int32_t>();
            case NrbfPrimitiveType::Int64: return Fixed<std::int64_t>();
            case NrbfPrimitiveType::Single: return Fixed<float>();
            case NrbfPrimitiveType::TimeSpan: return NrbfTimeSpan{Fixed<std::int64_t>()};
            case NrbfPrimitiveType::DateTime: return NrbfDateTime{Fixed<std::uint64_t>()};
            case NrbfPrimitiveType::UInt16: return Fixed<std::uint16_t>();
            case NrbfPrimitiveType::UInt32: return Fixed<std::uint32_t>();
            case NrbfPrimitiveType::UInt64: return Fixed<std::uint64_t>();
            default: Fail("invalid primitive type " + std::to_string(static_cast<int>(type)));
        }
    }

    // A char has no length prefix; its first byte tells how many follow. DecodeUtf8 gets the
    // number of bytes left as its limit.
    char32_t Utf8Char() {
        Need(1, "a char");
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(bytes_.data() + offset_, Left(), code);
        if (length == 0) Fail("a char is not valid UTF-8");
        offset_ += length;
        return code;
    }

    // Reads what follows a binary type code. String, Object, ObjectArray and StringArray carry
    // nothing more, so for them no byte is consumed.
    NrbfMemberType AdditionalInfo(NrbfBinaryType binaryType) {
        NrbfMemberType type;
        type.binaryType = binaryType;
        switch (binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                type.primitiveType = PrimitiveTypeCode();
                break;
            case NrbfBinaryType::SystemClass:
                type.className = LengthPrefixedString("a class name");
                break;
            case NrbfBinaryType::Class:
                type.className = LengthPrefixedString("a class name");
                // The stream gives a library id, but the graph stores the name, so a type stays
                // meaningful without the reader's tables. The BinaryLibrary record must already
                // have been read.
                type.libraryName = LibraryName(I32());
                break;
            default:
                break;
        }
        return type;
    }

    NrbfBinaryType BinaryTypeCode() {
        const std::uint8_t code = U8();
        if (code > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
            Fail("invalid binary type " + std::to_string(code));
        }
        return static_cast<NrbfBinaryType>(code);
    }

    const std::string& LibraryName(std::int32_t id) {
        const auto library = libraries_.find(id);
        if (library == libraries_.end()) {
            Fail("library id " + std::to_string(id) + " is used before the stream defines it");
        }
        return library->second;
    }

    void BinaryLibrary() {
        const std::int32_t id = I32();
        std::string name = LengthPrefixedString("a library name");
        if (!libraries_.emplace(id, std::move(name)).second) {
            Fail("library id " + std::to_string(id) + " is defined twice");
        }
    }

    void ReadTopLevelRecords() {
        for (;;) {
            // Checked here so that a truncated stream gets this clearer message instead of the one
            // from U8.
            if (Left() == 0) Fail("the stream ends before its MessageEnd record");
            const std::uint8_t type = U8();
            const auto record = static_cast<NrbfRecordType>(type);
            if (record == NrbfRecordType::MessageEnd) return;
            if (record == NrbfRecordType::BinaryLibrary) {
                BinaryLibrary();
            } else if (IsObjectRecord(record)) {
                ObjectRecord(record, 0);
            } else {
                Fail(std::string("record type ") + std::to_string(type) + " (" + RecordName(type) +
                     ") cannot stand at the top level");
            }
        }
    }

    // Stores the object and registers its id before the caller reads any slots. The returned
    // reference stays good while nested records add more objects, because they live in a deque.
    NrbfObject& NewObject(std::int32_t id, std::variant<NrbfClass, NrbfArray, NrbfString> content) {
        if (id == 0) Fail("object id 0 is not allowed");
        NrbfObject& object = graph_.Add(std::move(content));
        object.id = id;
        if (!objectsById_.emplace(id, &object).second) {
            Fail("object id " + std::to_string(id) + " is defined twice");
        }
        return object;
    }

    // Reads the rest of a record whose type byte is already consumed. Depth is 0 at the top level
    // and grows by one for each record nested as a value: depth 64 is accepted, 65 fails.
    NrbfObject& ObjectRecord(NrbfRecordType record, int depth) {
        if (depth > kMaxNesting) Fail("records are nested deeper than " + std::to_string(kMaxNesting) + " levels");
        switch (record) {
            case NrbfRecordType::ClassWithId: {
                const std::int32_t id = I32();
                const std::int32_t metadataId = I32();
                const auto metadata = metadataById_.find(metadataId);
                if (metadata == metadataById_.end()) {
                    Fail("ClassWithId refers to metadata id " + std::to_string(metadataId) +
                         ", which no earlier class record has");
                }
                // Passes a copy of the shared pointer, so all records of the class share one
                // NrbfClassInfo. Only ClassRecord fills metadataById_, so the metadata id must be
                // that of a full class record, not of another ClassWithId.
                return ClassValues(id, metadata->second, depth);
            }
            case NrbfRecordType::SystemClassWithMembers:
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes:
                return ClassRecord(record, depth);
            case NrbfRecordType::BinaryObjectString: {
                const std::int32_t id = I32();
                return NewObject(id, NrbfString{LengthPrefixedString("a string")});
            }
            case NrbfRecordType::BinaryArray:
                return BinaryArray(depth);
            case NrbfRecordType::ArraySinglePrimitive: {
                // Id and length are read in statements of their own because C++ leaves the
                // evaluation order of function arguments open, while the stream's order is fixed.
                const std::int32_t id = I32();
                const std::int32_t length = Count("an array length");
                return ArrayElements(id, NrbfArray{NrbfArrayType::Single, {length}, {},
                                                   NrbfMemberType::Primitive(PrimitiveTypeCode()), {}},
                                     depth);
            }
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString: {
                const std::int32_t id = I32();
                const std::int32_t length = Count("an array length");
                const NrbfMemberType type = record == NrbfRecordType::ArraySingleObject
                                                ? NrbfMemberType::Object()
                                                : NrbfMemberType::String();
                return ArrayElements(id, NrbfArray{NrbfArrayType::Single, {length}, {}, type, {}}, depth);
            }
            default:
                Fail("an object record was expected");
        }
    }

    NrbfObject& ClassRecord(NrbfRecordType record, int depth) {
        const bool withTypes = record == NrbfRecordType::SystemClassWithMembersAndTypes ||
                               record == NrbfRecordType::ClassWithMembersAndTypes;
        const bool system = record == NrbfRecordType::SystemClassWithMembers ||
                            record == NrbfRecordType::SystemClassWithMembersAndTypes;
        auto info = std::make_shared<NrbfClassInfo>();
        const std::int32_t id = I32();
        info->name = LengthPrefixedString("a class name");
        const std::int32_t memberCount = Count("a member count");
        // Each name takes at least its length byte, so a count larger than the bytes left is
        // refused before the reserve.
        Need(memberCount, "member names", true);
        info->memberNames.reserve(memberCount);
        for (std::int32_t i = 0; i < memberCount; ++i) {
            info->memberNames.push_back(LengthPrefixedString("a member name"));
        }
        if (withTypes) {
            Need(memberCount, "member types", true);
            std::vector<NrbfBinaryType> binaryTypes;
            binaryTypes.reserve(memberCount);
            // The stream lists the type codes of all members first and their additional info after
            // that, hence two passes. Reading both in one loop would take the next member's code
            // for info.
            for (std::int32_t i = 0; i < memberCount; ++i) binaryTypes.push_back(BinaryTypeCode());
            info->memberTypes.reserve(memberCount);
            for (const NrbfBinaryType binaryType : binaryTypes) info->memberTypes.push_back(AdditionalInfo(binaryType));
        }
        if (!system) info->libraryName = LibraryName(I32());
        // Registered before the values are read, so that a value nested in this very record can
        // already use the metadata through ClassWithId.
        if (!metadataById_.emplace(id, info).second) {
            Fail("object id " + std::to_string(id) + " is defined twice");
        }
        return ClassValues(id, std::move(info), depth);
    }

    NrbfObject& ClassValues(std::int32_t id, std::shared_ptr<const NrbfClassInfo> info, int depth) {
        const std::size_t count = info->memberNames.size();
        // Every value takes at least one byte, so the count is bounded by the bytes left.
        Need(count, "member values", true);
        NrbfClass content;
        content.info = std::move(info);
        content.values.resize(count);
        NrbfObject& object = NewObject(id, std::move(content));
        // Taken from the stored object because info was moved from above. It stays valid through
        // the loop, as the object keeps its shared pointer.
        const NrbfClassInfo& classInfo = *std::get<NrbfClass>(object.content).info;
        for (std::size_t i = 0; i < count; ++i) {
            // Members declared Primitive are stored raw, without a record type byte. The others,
            // and all members of a record that gave no types, come as a record of their own.
            if (!classInfo.memberTypes.empty() && classInfo.memberTypes[i].binaryType == NrbfBinaryType::Primitive) {
                Slot(object, i) = Primitive(classInfo.memberTypes[i].primitiveType);
            } else {
                ValueRecord(object, i, 1, depth, false);
            }
        }
        return object;
    }

    NrbfObject& BinaryArray(int depth) {
        const std::int32_t id = I32();
        const std::uint8_t arrayCode = U8();
        if (arrayCode > static_cast<std::uint8_t>(NrbfArrayType::RectangularOffset)) {
            Fail("invalid array type " + std::to_string(arrayCode));
        }
        NrbfArray array;
        array.arrayType = static_cast<NrbfArrayType>(arrayCode);
        const bool rectangular = array.arrayType == NrbfArrayType::Rectangular ||
                                 array.arrayType == NrbfArrayType::RectangularOffset;
        const std::int32_t rank = I32();
        // Only the two rectangular types may have more than one dimension; a jagged array has rank
        // 1 and holds other arrays as its elements.
        if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) {
            Fail("array rank " + std::to_string(rank) + " is not allowed for its array type");
        }
        for (std::int32_t i = 0; i < rank; ++i) array.lengths.push_back(Count("an array length"));
        if (array.arrayType == NrbfArrayType::SingleOffset || array.arrayType == NrbfArrayType::JaggedOffset ||
            array.arrayType == NrbfArrayType::RectangularOffset) {
            // Read with I32 rather than Count, since a lower bound may be negative.
            for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(I32());
        }
        array.elementType = AdditionalInfo(BinaryTypeCode());
        return ArrayElements(id, std::move(array), depth);
    }

    NrbfObject& ArrayElements(std::int32_t id, NrbfArray array, int depth) {
        // Null runs let a few bytes stand for many elements, so all arrays together
        // may hold no more elements than the stream has bytes.
        std::size_t total = 1;
        for (const std::int32_t length : array.lengths) {
            // Dividing the budget avoids overflow in the product. With a budget of 100 and lengths
            // 10 and 20, the first step passes (1 <= 10) and makes total 10; the second fails
            // because 10 > 100 / 20 = 5. A zero length skips the division and makes total 0.
            if (length != 0 && total > elementBudget_ / static_cast<std::size_t>(length)) {
                Fail("an array of more elements than the stream has bytes");
            }
            total *= static_cast<std::size_t>(length);
        }
        if (total > elementBudget_) Fail("an array of more elements than the stream has bytes");
        elementBudget_ -= total;
        const bool primitive = array.elementType.binaryType == NrbfBinaryType::Primitive;
        // Raw values cannot be shortened by null runs, so their bytes must all be there: with 39
        // bytes left, ten Int32 values fail because 39 / 4 is 9.
        if (primitive && total > Left() / MinimumSize(array.elementType.primitiveType)) {
            Fail("an array of " + std::to_string(total) + " primitive values runs past the end of the stream");
        }
        array.elements.resize(total);
        // Copied out now, because the array is moved into the graph on the next line.
        const NrbfPrimitiveType elementType = array.elementType.primitiveType;
        NrbfObject& object = NewObject(id, std::move(array));
        // One record can fill several slots. In an array of five, a run of three nulls read at i =
        // 1 moves i to 4, and the three slots keep the null that resize gave them.
        for (std::size_t i = 0; i < total;) {
            if (primitive) {
                Slot(object, i++) = Primitive(elementType);
            } else {
                i += ValueRecord(object, i, total - i, depth, true);
            }
        }
        return object;
    }

    // Finds the slot afresh from owner and index for classes and arrays alike. Strings have no
    // slots and must not be passed. The index is not checked here.
    static NrbfValue& Slot(NrbfObject& owner, std::size_t index) {
        if (auto* array = std::get_if<NrbfArray>(&owner.content)) return array->elements[index];
        return std::get<NrbfClass>(owner.content).values[index];
    }

    // Reads the record of one member or element value; returns the slots it fills.
    std::size_t ValueRecord(NrbfObject& owner, std::size_t index, std::size_t slotsLeft, int depth, bool inArray) {
        std::uint8_t type = U8();
        // Library definitions may stand in front of a value's record. They fill no slot, so they
        // are consumed until the real record type appears.
        while (type == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
            BinaryLibrary();
            type = U8();
        }
        const auto record = static_cast<NrbfRecordType>(type);
        switch (record) {
            case NrbfRecordType::MemberPrimitiveTyped: {
                const NrbfPrimitiveType primitiveType = PrimitiveTypeCode();
                Slot(owner, index) = Primitive(primitiveType);
                return 1;
            }
            case NrbfRecordType::MemberReference: {
                // Steps back over the type byte, so that an unresolved reference is reported where
                // its record begins.
                const std::size_t at = offset_ - 1;
                pending_.push_back({&owner, index, I32(), at});
                return 1;
            }
            case NrbfRecordType::ObjectNull:
                // Nothing to store: NrbfNull is the first alternative of NrbfValue, so a resized
                // slot is null already.
                return 1;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple: {
                if (!inArray) Fail("a run of nulls outside an array");
                const std::size_t count = record == NrbfRecordType::ObjectNullMultiple256
                                              ? U8()
                                              : static_cast<std::size_t>(Count("a null count"));
                // A zero run is refused because the loop in ArrayElements advances by the returned
                // count and would stay on the same slot; a run longer than slotsLeft would leave
                // the array.
                if (count == 0 || count > slotsLeft) {
                    Fail("a run of " + std::to_string(count) + " nulls does not fit the " +
                         std::to_string(slotsLeft) + " elements left in its array");
                }
                return count;
            }
            default:
                if (!IsObjectRecord(record)) {
                    Fail(std::string("record type ") + std::to_string(type) + " (" + RecordName(type) +
                         ") cannot stand for a value");
                }
                NrbfObject& child = ObjectRecord(record, depth + 1);
                // Being written inline is what marks a class as a value type; classes read at the
                // top level keep false. Inline strings and arrays have no such flag.
                if (auto* inlineClass = std::get_if<NrbfClass>(&child.content)) inlineClass->valueType = true;
                Slot(owner, index) = &child;
                return 1;
        }
    }

    void ResolveReferences() {
        for (const PendingReference& reference : pending_) {
            const auto target = objectsById_.find(reference.id);
            if (target == objectsById_.end()) {
                FailAt(reference.offset, "a reference to object id " + std::to_string(reference.id) +
                                             ", which the stream does not define");
            }
            Slot(*reference.owner, reference.index) = target->second;
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    // Starts at the size of the whole stream and shrinks with each array, so the limit holds for
    // the sum of all arrays.
    std::size_t elementBudget_;
    NrbfGraph graph_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the object id of the record that carried the metadata, as ClassWithId refers to it.
    std::unordered_map<std::int32_t, std::shared_ptr<const NrbfClassInfo>> metadataById_;
    std::unordered_map<std::int32_t, NrbfObject*> objectsById_;
    std::vector<PendingReference> pending_;
};

}  // namespace

// Only FormatError becomes a Failure; other exceptions, such as std::bad_alloc, go on to the
// caller.
Result<NrbfGraph> ReadNrbf(std::span<const std::uint8_t> bytes) {
    try {
        return Result<NrbfGraph>::Success(Reader(bytes).Read());
    } catch (const FormatError& error) {
        return Result<NrbfGraph>::Failure(error.what());
    }
}

}  // namespace kivo
