/*
 * Serializes the objects reachable from a graph's root as an MS-NRBF stream. Write emits the
 * header and then works through a queue: classes and arrays used by reference leave a
 * MemberReference behind and are written later, while strings and value types are written where
 * they are first met. The ids_ map is consulted before an object is written, so shared objects
 * appear once and cycles end. Library records and class metadata go out on first use, and a
 * library record must stand before the record that names it. Errors travel as WriteError and
 * become a failed Result in WriteNrbf.
 */
#include "engine/formats/nrbf/nrbf_writer.h"

#include <bit>
#include <deque>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/formats/nrbf/nrbf_utf8.h"

namespace kivo {
namespace {

// Matches the reader's bound, so that whatever we write we can read.
constexpr int kMaxNesting = 64;

// Ends the whole write from wherever it is thrown; the bytes gathered so far are dropped with the
// Writer.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value stands, named only when an error needs it.
struct Place {
    const NrbfClassInfo* owner = nullptr;  // nullptr for an array element
    std::size_t member = 0;

    std::string Name() const { return owner ? owner->name + "." + owner->memberNames[member] : "an array element"; }
};

// Meant for one Write: out_ is moved away at the end, while the ids and tables stay filled. It
// holds plain pointers into the graph, which must not change meanwhile.
class Writer {
public:
    std::vector<std::uint8_t> Write(const NrbfGraph& graph) {
        if (graph.root == nullptr) throw WriteError("the graph has no root");
        Record(NrbfRecordType::SerializationHeader);
        // The root id, written before any id is handed out. It holds because the root takes the
        // first NextId below, which is 1.
        I32(1);
        I32(-1);
        I32(1);
        I32(0);
        ids_[graph.root] = NextId();
        queue_.push_back(graph.root);
        // Writing an object may append more to the queue. An object enters it once, at the moment
        // it gets its id, so the loop ends even when the graph has cycles.
        while (!queue_.empty()) {
            const NrbfObject* object = queue_.front();
            queue_.pop_front();
            WriteObject(*object, ids_.at(object));
        }
        Record(NrbfRecordType::MessageEnd);
        return std::move(out_);
    }

private:
    void U8(std::uint8_t value) { out_.push_back(value); }
    void Record(NrbfRecordType type) { U8(static_cast<std::uint8_t>(type)); }

    // Writes the value's bit pattern with the lowest byte first, whatever the host's byte order:
    // the Int32 300 is 0x12C and becomes 2C 01 00 00.
    template <typename T>
    void Fixed(T value) {
        std::uint64_t bits = 0;
        if constexpr (sizeof(T) == 8) {
            bits = std::bit_cast<std::uint64_t>(value);
        } else if constexpr (sizeof(T) == 4) {
            bits = std::bit_cast<std::uint32_t>(value);
        } else if constexpr (sizeof(T) == 2) {
            bits = std::bit_cast<std::uint16_t>(value);
        } else {
            bits = std::bit_cast<std::uint8_t>(value);
        }
        for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    void I32(std::int32_t value) { Fixed(value); }

    // Lengths and counts are signed 32-bit numbers in the stream, so anything above 2147483647 is
    // refused instead of being cut off.
    std::int32_t Size(std::size_t size, const char* what) {
        if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError(std::string(what) + " is too large for the format");
        }
        return static_cast<std::int32_t>(size);
    }

    void String(const std::string& text) {
        if (!IsValidUtf8(text)) throw WriteError("the string \"" + text + "\" is not valid UTF-8");
        auto length = static_cast<std::uint32_t>(Size(text.size(), "a string"));
        // Seven bits go into each byte, the lowest first, with the high bit set while more follow:
        // 300 becomes AC 02. The do-while form makes an empty string write its one 00 byte.
        do {
            const auto part = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            U8(length != 0 ? part | 0x80 : part);
        } while (length != 0);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    // Objects and libraries draw from the same counter. It starts at 1, which leaves 0 free to
    // mean "none" in MetadataId.
    std::int32_t NextId() {
        if (nextId_ == std::numeric_limits<std::int32_t>::max()) throw WriteError("the graph has too many objects");
        return nextId_++;
    }

    // Writes the BinaryLibrary record as a side effect the first time a name is seen, so call it
    // before beginning the record that needs the id.
    std::int32_t LibraryId(const std::string& name) {
        if (name.empty()) throw WriteError("a class type without a library");
        const auto found = libraryIds_.find(name);
        if (found != libraryIds_.end()) return found->second;
        const std::int32_t id = NextId();
        libraryIds_.emplace(name, id);
        Record(NrbfRecordType::BinaryLibrary);
        I32(id);
        String(name);
        return id;
    }

    // Depth starts again at 0 for each queued object. A long chain of references therefore does
    // not count as nesting; only value types inside value types do.
    void WriteObject(const NrbfObject& object, std::int32_t id) {
        if (const NrbfClass* content = object.AsClass()) {
            WriteClass(*content, id, 0);
        } else if (const NrbfArray* array = object.AsArray()) {
            WriteArray(*array, id, 0);
        } else {
            WriteString(object.AsString()->value, id);
        }
    }

    void WriteString(const std::string& text, std::int32_t id) {
        Record(NrbfRecordType::BinaryObjectString);
        I32(id);
        String(text);
    }

    void WriteClass(const NrbfClass& content, std::int32_t id, int depth) {
        if (depth > kMaxNesting) throw WriteError("value types are nested deeper than the reader accepts");
        if (content.info == nullptr) throw WriteError("a class without metadata");
        const NrbfClassInfo& info = *content.info;
        // Values are written by their declared types, so a class read from a record without member
        // types is refused here unless it has no members.
        if (info.memberTypes.size() != info.memberNames.size() || content.values.size() != info.memberNames.size()) {
            throw WriteError("class " + info.name + " needs one type and one value for each member");
        }
        // Compared with 0 rather than tested for being positive, because the metadata may have
        // gone out with an inline value type, whose id is negative.
        if (const std::int32_t metadataId = MetadataId(info); metadataId != 0) {
            Record(NrbfRecordType::ClassWithId);
            I32(id);
            I32(metadataId);
        } else {
            WriteClassHeader(info, id);
            // Like the standard formatter, later incompatible records of the name repeat their metadata.
            metadata_.emplace(std::make_pair(info.libraryName, info.name), Metadata{&info, id});
        }
        // The metadata is registered by now, so a member of the same class, written inline, can
        // already refer to it.
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            WriteValue(info.memberTypes[i], content.values[i], depth, Place{&info, i});
        }
    }

    // The id of the record that carries this class's metadata, or 0 if none does yet.
    std::int32_t MetadataId(const NrbfClassInfo& info) {
        // The address lookup spares the member-by-member comparison for objects that share one
        // NrbfClassInfo.
        if (const auto same = metadataByInfo_.find(&info); same != metadataByInfo_.end()) return same->second;
        const auto written = metadata_.find(std::make_pair(info.libraryName, info.name));
        // An equal name is not enough: two infos of one name may differ in members or types, and
        // then the new record must bring its own metadata.
        if (written == metadata_.end() || !(*written->second.info == info)) return 0;
        metadataByInfo_.emplace(&info, written->second.id);
        return written->second.id;
    }

    void WriteClassHeader(const NrbfClassInfo& info, std::int32_t id) {
        const bool system = info.libraryName.empty();
        // All libraries the record will mention are defined first. Once its type byte is out, a
        // BinaryLibrary record would land in the middle of it.
        const std::int32_t libraryId = system ? 0 : LibraryId(info.libraryName);
        for (const NrbfMemberType& type : info.memberTypes) {
            if (type.binaryType == NrbfBinaryType::Class) LibraryId(type.libraryName);
        }
        Record(system ? NrbfRecordType::SystemClassWithMembersAndTypes : NrbfRecordType::ClassWithMembersAndTypes);
        I32(id);
        String(info.name);
        I32(Size(info.memberNames.size(), "a member count"));
        for (const std::string& name : info.memberNames) String(name);
        // All type codes come first and the additional info in a second pass, the order in which
        // the reader's ClassRecord takes them.
        for (const NrbfMemberType& type : info.memberTypes) U8(static_cast<std::uint8_t>(type.binaryType));
        for (const NrbfMemberType& type : info.memberTypes) AdditionalInfo(type);
        if (!system) I32(libraryId);
    }

    void AdditionalInfo(const NrbfMemberType& type) {
        switch (type.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                CheckPrimitiveType(type.primitiveType);
                U8(static_cast<std::uint8_t>(type.primitiveType));
                break;
            case NrbfBinaryType::SystemClass:
                String(type.className);
                break;
            case NrbfBinaryType::Class:
                String(type.className);
                // Expected to find the id already assigned, since WriteClassHeader and WriteArray
                // ask for it before they start their record.
                I32(LibraryId(type.libraryName));
                break;
            default:
                break;
        }
    }

    // Null is also the default of NrbfMemberType::primitiveType, so a primitive type that was left
    // unset is caught here.
    static void CheckPrimitiveType(NrbfPrimitiveType type) {
        if (type == NrbfPrimitiveType::Null || type == NrbfPrimitiveType::String) {
            throw WriteError("Null and String are not primitive types of values");
        }
    }

    void WriteValue(const NrbfMemberType& type, const NrbfValue& value, int depth, const Place& place) {
        if (type.binaryType != NrbfBinaryType::Primitive) {
            WriteValueRecord(value, type.binaryType == NrbfBinaryType::Object, depth, place);
            return;
        }
        // The value goes out raw, and a reader takes its width from the declared type. An Int64 in
        // an Int32 member would shift all that follows by four bytes, so the types must match
        // exactly.
        if (PrimitiveTypeOf(value) != type.primitiveType) {
            throw WriteError(place.Name() + " does not hold a value of its primitive type");
        }
        Primitive(value);
    }

    // Writes a value with a record type of its own. A primitive is accepted only where the
    // declared type is Object, because MemberPrimitiveTyped then names the actual type.
    void WriteValueRecord(const NrbfValue& value, bool primitiveAllowed, int depth, const Place& place) {
        if (std::holds_alternative<NrbfNull>(value)) {
            Record(NrbfRecordType::ObjectNull);
            return;
        }
        const NrbfObject* object = ObjectOf(value);
        if (object == nullptr) {
            if (!primitiveAllowed) throw WriteError(place.Name() + " holds a primitive where its type needs an object");
            Record(NrbfRecordType::MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(PrimitiveTypeOf(value)));
            Primitive(value);
            return;
        }
        // Also finds objects that are queued but not yet written; the reference then points
        // forward in the stream.
        if (const auto written = ids_.find(object); written != ids_.end()) {
            Reference(written->second);
        } else if (const NrbfString* text = object->AsString()) {
            const std::int32_t id = NextId();
            ids_.emplace(object, id);
            WriteString(text->value, id);
        } else if (const NrbfClass* content = object->AsClass(); content != nullptr && content->valueType) {
            // Inline, yet one object: where the graph uses it again it is referenced,
            // so shared value types cannot multiply the output.
            const std::int32_t id = -NextId();
            // Must come before WriteClass, so that a member leading back to this object becomes a
            // reference instead of endless recursion. The id is the negated counter value, which
            // keeps it apart from the positive ones.
            ids_.emplace(object, id);
            WriteClass(*content, id, depth + 1);
        } else {
            // If two members hold the same object, the first assigns the id and queues it, and the
            // second finds it in ids_. Both write a reference, and the object itself follows once.
            const std::int32_t id = NextId();
            ids_.emplace(object, id);
            queue_.push_back(object);
            Reference(id);
        }
    }

    void Reference(std::int32_t id) {
        Record(NrbfRecordType::MemberReference);
        I32(id);
    }

    void Primitive(const NrbfValue& value) {
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Tested ahead of the arithmetic branch, which would match bool as well.
                if constexpr (std::is_same_v<T, bool>) {
                    U8(v ? 1 : 0);
                } else if constexpr (std::is_arithmetic_v<T>) {
                    Fixed(v);
                } else if constexpr (std::is_same_v<T, NrbfChar>) {
                    // A char is written as its bare UTF-8 bytes, one to four of them, without the
                    // length prefix that String would add.
                    std::string text;
                    if (!AppendUtf8(v.code, text)) throw WriteError("a char that is not a Unicode scalar value");
                    out_.insert(out_.end(), text.begin(), text.end());
                } else if constexpr (std::is_same_v<T, NrbfDecimal>) {
                    String(v.text);
                } else if constexpr (std::is_same_v<T, NrbfTimeSpan>) {
                    Fixed(v.ticks);
                } else if constexpr (std::is_same_v<T, NrbfDateTime>) {
                    Fixed(v.ticksAndKind);
                } else {
                    throw WriteError("a null or an object where a primitive value belongs");
                }
            },
            value);
    }

    void WriteArray(const NrbfArray& array, std::int32_t id, int depth) {
        std::size_t total = 1;
        for (const std::int32_t length : array.lengths) {
            if (length < 0) throw WriteError("an array with a negative length");
            total *= static_cast<std::size_t>(length);
        }
        const bool offsets = array.arrayType == NrbfArrayType::SingleOffset ||
                             array.arrayType == NrbfArrayType::JaggedOffset ||
                             array.arrayType == NrbfArrayType::RectangularOffset;
        // The product of the lengths must equal the element count, so lengths 2 and 3 need six
        // elements. Lower bounds are required, one per dimension, for the offset types and must be
        // absent for the others.
        if (array.lengths.empty() || total != array.elements.size() ||
            array.lowerBounds.size() != (offsets ? array.lengths.size() : 0)) {
            throw WriteError("an array whose lengths do not match its elements");
        }
        const NrbfMemberType& type = array.elementType;
        // Has to come before either header below, for the reason given in WriteClassHeader.
        if (type.binaryType == NrbfBinaryType::Class) LibraryId(type.libraryName);
        if (!WriteSingleArrayHeader(array, id)) {
            Record(NrbfRecordType::BinaryArray);
            I32(id);
            U8(static_cast<std::uint8_t>(array.arrayType));
            I32(Size(array.lengths.size(), "an array rank"));
            for (const std::int32_t length : array.lengths) I32(length);
            for (const std::int32_t bound : array.lowerBounds) I32(bound);
            U8(static_cast<std::uint8_t>(type.binaryType));
            AdditionalInfo(type);
        }
        WriteElements(array, depth);
    }

    // The standard formatter's short records for one-dimensional arrays of
    // primitives, objects and strings.
    bool WriteSingleArrayHeader(const NrbfArray& array, std::int32_t id) {
        // The short records have no field for an array type or lower bounds, so the other array
        // types need the full BinaryArray record.
        if (array.arrayType != NrbfArrayType::Single) return false;
        switch (array.elementType.binaryType) {
            case NrbfBinaryType::Primitive:
                CheckPrimitiveType(array.elementType.primitiveType);
                Record(NrbfRecordType::ArraySinglePrimitive);
                I32(id);
                I32(array.lengths[0]);
                U8(static_cast<std::uint8_t>(array.elementType.primitiveType));
                return true;
            case NrbfBinaryType::Object:
            case NrbfBinaryType::String:
                Record(array.elementType.binaryType == NrbfBinaryType::Object ? NrbfRecordType::ArraySingleObject
                                                                              : NrbfRecordType::ArraySingleString);
                I32(id);
                I32(array.lengths[0]);
                return true;
            default:
                return false;
        }
    }

    // Gathers neighbouring nulls and writes each run just before the next non-null element. For
    // null, null, x, null that gives a run of two, the record of x and a single ObjectNull.
    // Primitive elements are written raw, so a null among them is an error.
    void WriteElements(const NrbfArray& array, int depth) {
        const NrbfMemberType& type = array.elementType;
        std::size_t nulls = 0;
        for (const NrbfValue& element : array.elements) {
            if (type.binaryType == NrbfBinaryType::Primitive) {
                WriteValue(type, element, depth, Place{});
            } else if (std::holds_alternative<NrbfNull>(element)) {
                ++nulls;
            } else {
                WriteNulls(nulls);
                nulls = 0;
                WriteValueRecord(element, type.binaryType == NrbfBinaryType::Object, depth, Place{});
            }
        }
        // Writes the nulls at the end of the array; with none pending it writes nothing.
        WriteNulls(nulls);
    }

    // Picks the shortest record: one byte for a single null, two for 2 to 255, where the count
    // fits a byte, and five from 256 on. Zero writes nothing, so callers need not test.
    void WriteNulls(std::size_t count) {
        if (count == 1) {
            Record(NrbfRecordType::ObjectNull);
        } else if (count > 1 && count < 256) {
            Record(NrbfRecordType::ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(count));
        } else if (count >= 256) {
            Record(NrbfRecordType::ObjectNullMultiple);
            I32(static_cast<std::int32_t>(count));
        }
    }

    struct Metadata {
        const NrbfClassInfo* info;
        std::int32_t id;
    };

    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    // Holds an object from the moment it gets its id, which may be well before its record is
    // written.
    std::unordered_map<const NrbfObject*, std::int32_t> ids_;
    std::deque<const NrbfObject*> queue_;
    std::unordered_map<std::string, std::int32_t> libraryIds_;
    // Keyed by library and class name. The first info written under a name stays, because emplace
    // does not replace an entry.
    std::map<std::pair<std::string, std::string>, Metadata> metadata_;
    std::unordered_map<const NrbfClassInfo*, std::int32_t> metadataByInfo_;
};

}  // namespace

Result<std::vector<std::uint8_t>> WriteNrbf(const NrbfGraph& graph) {
    try {
        return Result<std::vector<std::uint8_t>>::Success(Writer().Write(graph));
    } catch (const WriteError& error) {
        return Result<std::vector<std::uint8_t>>::Failure(error.what());
    }
}

}  // namespace kivo
