/*
 * Turns a SimpleData into the byte layout of a piece's NRBF stream and back, without a general
 * serialiser. The parts that do not vary, such as class names and member types, are built once as
 * blobs; LayoutWriter copies them and fills in ids, lengths and values, and LayoutReader demands
 * the same blobs and ids at the same places. Both count ids and remember class metadata in step,
 * so a change of order in one needs the same change in the other. A mismatch in a checked byte
 * makes the reader give nothing instead of part of a piece.
 */
#include "game/finishing/piece_layout.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "engine/formats/nrbf/nrbf_utf8.h"

namespace kivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The record codes of the stream that a piece uses.
constexpr std::uint8_t kClassWithId = 1;
// System classes belong to the core library, so unlike those of kClassWithMembersAndTypes their
// records end without a library id.
constexpr std::uint8_t kSystemClassWithMembersAndTypes = 4;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kBinaryArray = 7;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kMessageEnd = 11;

// Member type codes: binary types and the primitive types of additional info.
constexpr std::uint8_t kPrimitive = 0;
constexpr std::uint8_t kString = 1;
constexpr std::uint8_t kSystemClass = 3;
constexpr std::uint8_t kClass = 4;
constexpr std::uint8_t kBoolean = 1;
constexpr std::uint8_t kByte = 2;
constexpr std::uint8_t kInt32 = 8;
constexpr std::uint8_t kSingle = 11;

// The one library record of a piece always takes the second id.
constexpr std::int32_t kLibraryId = 2;

// Bytes of a record that follows its first one: code, id, metadata id.
constexpr std::size_t kClassWithIdSize = 9;

// The stream is little-endian; storing byte by byte keeps it so on a machine of either byte order
// and at an unaligned address.
void Store32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint32_t Load32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Writes a string's length in seven bits a byte, low bits first; returns the bytes used (at most 5).
std::size_t StoreLength(std::uint8_t* p, std::size_t size) {
    // A size of 300 gives 0xAC 0x02: its low seven bits are 44, marked with 0x80 because 300 >> 7
    // = 2 is still to come. Size 0 takes one byte, as the loop runs at least once.
    auto length = static_cast<std::uint32_t>(size);
    std::size_t used = 0;
    do {
        const auto part = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        p[used++] = length != 0 ? part | 0x80 : part;
    } while (length != 0);
    return used;
}

// Builds the fixed parts of the stream once.
class BlobBuilder {
public:
    BlobBuilder& U8(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    BlobBuilder& I32(std::int32_t value) {
        // Shifting the unsigned value gives a negative number its two's complement bytes, so -1
        // becomes four bytes of 0xFF.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    BlobBuilder& Text(std::string_view text) {
        std::uint8_t length[5];
        // StoreLength fills the buffer while the arguments are evaluated, before insert copies
        // from it. Five bytes are enough because 32 bits make at most five groups of seven.
        bytes_.insert(bytes_.end(), length, length + StoreLength(length, text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    // Moves the bytes out and leaves the builder empty, so it ends the chain of calls.
    Bytes Done() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

// The fixed parts of a piece's stream. Class records are split after their id:
// each blob is what follows the record code and the id.
struct Blobs {
    Bytes header;
    Bytes library;  // the whole BinaryLibrary record
    Bytes simpleData;
    Bytes vector3;
    Bytes color32;
    Bytes entry;
    Bytes fluorescent;
    Bytes dictionary;
    Bytes emptyDictionary;  // a dictionary that never held a key has no KeyValuePairs
    Bytes comparer;
    Bytes pair;
    Bytes list;
    // The element type of each array: what follows its length.
    Bytes vector3Elements;
    Bytes color32Elements;
    Bytes entryElements;
    Bytes pairElements;

    // Covers the metadata that the first record of each class carries. Both dictionary shapes are
    // counted though a stream holds at most one, which only loosens the bound. A new blob has to
    // join this list, or StreamBound comes out too small.
    std::size_t TotalSize() const {
        std::size_t total = 0;
        for (const Bytes* blob : {&header, &library, &simpleData, &vector3, &color32, &entry, &fluorescent, &dictionary,
                                  &emptyDictionary, &comparer, &pair, &list, &vector3Elements, &color32Elements,
                                  &entryElements, &pairElements}) {
            total += blob->size();
        }
        return total;
    }
};

Blobs MakeBlobs() {
    const PieceTypeNames& names = WrittenPieceTypeNames();
    Blobs b;
    // The first 1 is the root object's id and has to agree with the first id that the writer and
    // the reader count.
    b.header = BlobBuilder().U8(0).I32(1).I32(-1).I32(1).I32(0).Done();
    // The library's id is constant, so this blob can hold its record whole, code and id included.
    b.library = BlobBuilder().U8(12).I32(kLibraryId).Text(names.library).Done();
    // A class blob holds the class name, the member count, the member names, one type code for
    // each member and then the details those codes call for, in member order: a primitive code, or
    // a class name with its library id. The last library id is that of the class itself. The names
    // are part of the format, so their spelling has to stay as it is.
    b.simpleData = BlobBuilder()
                       .Text("SimpleData")
                       .I32(6)
                       .Text("pos")
                       .Text("colors")
                       .Text("offsetX")
                       .Text("offsetY")
                       .Text("fluroscentCombinedData")
                       .Text("hasTransparency")
                       .U8(kClass)
                       .U8(kClass)
                       .U8(kPrimitive)
                       .U8(kPrimitive)
                       .U8(kClass)
                       .U8(kPrimitive)
                       .Text("SerializableVector3[]")
                       .I32(kLibraryId)
                       .Text("SerializableColor32[]")
                       .I32(kLibraryId)
                       .U8(kSingle)
                       .U8(kSingle)
                       .Text("FluorescentCombinedData")
                       .I32(kLibraryId)
                       .U8(kBoolean)
                       .I32(kLibraryId)
                       .Done();
    b.vector3 = BlobBuilder()
                    .Text("SerializableVector3")
                    .I32(3)
                    .Text("x")
                    .Text("y")
                    .Text("z")
                    .U8(kPrimitive)
                    .U8(kPrimitive)
                    .U8(kPrimitive)
                    .U8(kSingle)
                    .U8(kSingle)
                    .U8(kSingle)
                    .I32(kLibraryId)
                    .Done();
    b.color32 = BlobBuilder()
                    .Text("SerializableColor32")
                    .I32(4)
                    .Text("r")
                    .Text("g")
                    .Text("b")
                    .Text("a")
                    .U8(kPrimitive)
                    .U8(kPrimitive)
                    .U8(kPrimitive)
                    .U8(kPrimitive)
                    .U8(kByte)
                    .U8(kByte)
                    .U8(kByte)
                    .U8(kByte)
                    .I32(kLibraryId)
                    .Done();
    // The two members are declared as classes, yet their records stand inline within the entry
    // instead of being referred to.
    b.entry = BlobBuilder()
                  .Text("SerializableVector3Color32")
                  .I32(2)
                  .Text("serializableVector3")
                  .Text("serializableColor32")
                  .U8(kClass)
                  .U8(kClass)
                  .Text("SerializableVector3")
                  .I32(kLibraryId)
                  .Text("SerializableColor32")
                  .I32(kLibraryId)
                  .I32(kLibraryId)
                  .Done();
    b.fluorescent = BlobBuilder()
                        .Text("FluorescentCombinedData")
                        .I32(1)
                        .Text("combinedData")
                        .U8(kSystemClass)
                        .Text(names.dictionary)
                        .I32(kLibraryId)
                        .Done();
    // As a system class the dictionary ends after its members' details. Version and HashSize are
    // Int32 values, while the comparer and the pairs are given by type name.
    b.dictionary = BlobBuilder()
                       .Text(names.dictionary)
                       .I32(4)
                       .Text("Version")
                       .Text("Comparer")
                       .Text("HashSize")
                       .Text("KeyValuePairs")
                       .U8(kPrimitive)
                       .U8(kSystemClass)
                       .U8(kPrimitive)
                       .U8(kSystemClass)
                       .U8(kInt32)
                       .Text(names.comparer)
                       .U8(kInt32)
                       .Text(names.pair + "[]")
                       .Done();
    // The same class name followed by three members instead of four, so the two shapes differ from
    // the member count on and the reader can tell them apart.
    b.emptyDictionary = BlobBuilder()
                            .Text(names.dictionary)
                            .I32(3)
                            .Text("Version")
                            .Text("Comparer")
                            .Text("HashSize")
                            .U8(kPrimitive)
                            .U8(kSystemClass)
                            .U8(kPrimitive)
                            .U8(kInt32)
                            .Text(names.comparer)
                            .U8(kInt32)
                            .Done();
    b.comparer = BlobBuilder().Text(names.comparer).I32(0).Done();
    // A string member needs no further detail after its code, so only the list's type name follows
    // the two codes.
    b.pair = BlobBuilder()
                 .Text(names.pair)
                 .I32(2)
                 .Text("key")
                 .Text("value")
                 .U8(kString)
                 .U8(kSystemClass)
                 .Text(names.list)
                 .Done();
    b.list = BlobBuilder()
                 .Text(names.list)
                 .I32(3)
                 .Text("_items")
                 .Text("_size")
                 .Text("_version")
                 .U8(kClass)
                 .U8(kPrimitive)
                 .U8(kPrimitive)
                 .Text("SerializableVector3Color32[]")
                 .I32(kLibraryId)
                 .U8(kInt32)
                 .U8(kInt32)
                 .Done();
    // An array's element type is written as a member's would be: a class code with name and
    // library id, or for a system class the name alone.
    b.vector3Elements = BlobBuilder().U8(kClass).Text("SerializableVector3").I32(kLibraryId).Done();
    b.color32Elements = BlobBuilder().U8(kClass).Text("SerializableColor32").I32(kLibraryId).Done();
    b.entryElements = BlobBuilder().U8(kClass).Text("SerializableVector3Color32").I32(kLibraryId).Done();
    b.pairElements = BlobBuilder().U8(kSystemClass).Text(names.pair).Done();
    return b;
}

const Blobs& TheBlobs() {
    // Built at the first call and only read afterwards, so references into it stay valid for the
    // rest of the run.
    static const Blobs blobs = MakeBlobs();
    return blobs;
}

// Bytes of each bead record after the first of its class.
constexpr std::size_t kVector3Size = kClassWithIdSize + 12;
constexpr std::size_t kColor32Size = kClassWithIdSize + 4;
// An entry holds a position and a colour inline beneath a record of its own: 9 + 21 + 13 = 43
// bytes.
constexpr std::size_t kEntrySize = kClassWithIdSize + kVector3Size + kColor32Size;

// Space enough for the whole stream: the fixed parts once, each record at most
// its size after the first, and room for the small records of fixed size.
std::size_t StreamBound(const SimpleData& data, const Blobs& blobs) {
    // The 256 bytes take the records that occur once, such as the references, the array headers
    // and the end mark. One colour is counted for each position, so the bound holds as long as
    // colors is no longer than pos.
    std::size_t bound = blobs.TotalSize() + 256 + data.pos.size() * (kVector3Size + kColor32Size);
    if (data.fluroscentCombinedData && data.fluroscentCombinedData->combinedData) {
        for (const auto& [key, entries] : *data.fluroscentCombinedData->combinedData) {
            // Apart from its text and items a key needs at most 60 bytes: 24 for the pair with its
            // string and list reference, 22 for the list record and 14 for the array header. The
            // unused slots of the item array are written too, so the capacity counts here and not
            // the number of entries.
            bound += 96 + key.size() + blobs.entryElements.size() + ListCapacity(entries.size()) * kEntrySize;
        }
    }
    return bound;
}

class LayoutWriter {
public:
    // Writes the root object first and after it the objects it refers to, in the order their ids
    // were handed out. It uses up the writer's state, so each stream needs a new writer.
    Bytes Write(const SimpleData& data) {
        const Blobs& b = TheBlobs();
        // The buffer gets its full size before p_ points into it, since a later growth would move
        // the bytes away from under p_. All the writing below relies on StreamBound being large
        // enough.
        bytes_.resize(StreamBound(data, b));
        p_ = bytes_.data();
        Put(b.header);
        const std::int32_t rootId = NextId();
        // Keeps the count in step with kLibraryId: the root takes 1, the library 2, and pos and
        // colors get 3 and 4.
        NextId();  // the library's
        Put(b.library);
        FirstRecord(kClassWithMembersAndTypes, rootId, b.simpleData);
        const std::int32_t posId = Reference();
        const std::int32_t colorsId = Reference();
        F32(data.offsetX);
        F32(data.offsetY);
        // A null member takes no id, so the ids after it move down: the first position is written
        // as -6 with fluorescent data and as -5 without.
        const std::int32_t fluorescentId = data.fluroscentCombinedData ? Reference() : Null();
        U8(data.hasTransparency ? 1 : 0);
        ArrayHeader(posId, data.pos.size(), b.vector3Elements);
        for (const SerializableVector3& v : data.pos) Vector3(v);
        ArrayHeader(colorsId, data.colors.size(), b.color32Elements);
        for (const SerializableColor32& c : data.colors) Color32(c);
        if (fluorescentId != 0) Fluorescent(fluorescentId, *data.fluroscentCombinedData);
        U8(kMessageEnd);
        // Cuts off what the bound had to spare, so the result ends with the end mark.
        bytes_.resize(static_cast<std::size_t>(p_ - bytes_.data()));
        return std::move(bytes_);
    }

private:
    std::int32_t NextId() { return nextId_++; }

    void U8(std::uint8_t value) { *p_++ = value; }
    void I32(std::int32_t value) {
        Store32(p_, static_cast<std::uint32_t>(value));
        p_ += 4;
    }
    void F32(float value) {
        // The bits are copied unchanged, so negative zero and NaN come back as they were.
        Store32(p_, std::bit_cast<std::uint32_t>(value));
        p_ += 4;
    }
    void Put(const Bytes& blob) {
        std::memcpy(p_, blob.data(), blob.size());
        p_ += blob.size();
    }
    void Text(const std::string& text) {
        p_ += StoreLength(p_, text.size());
        std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }

    // Reserves the id of an object that is written further on. The objects have to follow in the
    // order of their references, because the reader expects them in that order.
    std::int32_t Reference() {
        const std::int32_t id = NextId();
        U8(kMemberReference);
        I32(id);
        return id;
    }

    // The 0 stands for no object; real ids start at 1.
    std::int32_t Null() {
        U8(kObjectNull);
        return 0;
    }

    void FirstRecord(std::uint8_t record, std::int32_t id, const Bytes& blob) {
        U8(record);
        I32(id);
        Put(blob);
    }

    // The first record of a class carries its metadata; the later ones refer to it.
    void ClassRecord(std::uint8_t record, std::int32_t id, std::int32_t& metadataId, const Bytes& blob) {
        // Zero means that no record of the class is out yet. It cannot be mistaken for an id,
        // since ids count from 1 and inline ones are negative.
        if (metadataId == 0) {
            FirstRecord(record, id, blob);
            metadataId = id;
            return;
        }
        U8(kClassWithId);
        I32(id);
        I32(metadataId);
    }

    // Value types are written inline under negated ids.
    void ValueRecord(std::int32_t& metadataId, const Bytes& blob, std::uint8_t record = kClassWithMembersAndTypes) {
        // Inline values and referenced objects share one count, and only the sign differs. A
        // stream with two beads and no fluorescent data gives its positions -5 and -6 and its
        // colours -7 and -8.
        ClassRecord(record, -NextId(), metadataId, blob);
    }

    void ArrayHeader(std::int32_t id, std::size_t length, const Bytes& elements) {
        U8(kBinaryArray);
        I32(id);
        U8(0);  // single
        // The array has one dimension; its length follows.
        I32(1);
        I32(static_cast<std::int32_t>(length));
        Put(elements);
    }

    void Vector3(const SerializableVector3& v) {
        // Beads and fluorescent entries share this metadata id, so the class is described once, at
        // whichever position comes first in the stream.
        ValueRecord(vector3Metadata_, TheBlobs().vector3);
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }

    void Color32(const SerializableColor32& c) {
        ValueRecord(color32Metadata_, TheBlobs().color32);
        U8(c.r);
        U8(c.g);
        U8(c.b);
        U8(c.a);
    }

    void Entry(const SerializableVector3Color32& entry) {
        // The entry takes its id before its two parts do: an entry with id -17 holds the position
        // -18 and the colour -19.
        ValueRecord(entryMetadata_, TheBlobs().entry);
        Vector3(entry.serializableVector3);
        Color32(entry.serializableColor32);
    }

    void Fluorescent(std::int32_t id, const FluorescentCombinedData& fluorescent) {
        FirstRecord(kClassWithMembersAndTypes, id, TheBlobs().fluorescent);
        if (!fluorescent.combinedData) {
            Null();
            return;
        }
        // The reference goes out while the argument is evaluated, ahead of the dictionary's own
        // record.
        Dictionary(Reference(), *fluorescent.combinedData);
    }

    // Writes the objects level by level: the dictionary, its comparer, the array of pairs, the
    // lists and last the item arrays. In a piece without beads the dictionary is 6, the comparer 7
    // and the pair array 8; the first pair is then -9, its key 10 and its list 11.
    void Dictionary(std::int32_t id, const std::vector<FluorescentCombinedData::Entry>& entries) {
        const Blobs& b = TheBlobs();
        FirstRecord(kSystemClassWithMembersAndTypes, id, entries.empty() ? b.emptyDictionary : b.dictionary);
        // This is the Version member, written as one change for each key.
        I32(static_cast<std::int32_t>(entries.size()));
        const std::int32_t comparerId = Reference();
        I32(DictionaryHashSize(entries.size()));
        // The empty shape has no KeyValuePairs member, so no reference may be written for it.
        const std::int32_t pairsId = entries.empty() ? 0 : Reference();
        FirstRecord(kSystemClassWithMembersAndTypes, comparerId, b.comparer);
        if (entries.empty()) return;
        ArrayHeader(pairsId, entries.size(), b.pairElements);
        // The pairs stand inline in their array and only refer to their lists, so the list ids are
        // kept until the array is complete.
        std::vector<std::int32_t> listIds;
        listIds.reserve(entries.size());
        for (const auto& [key, list] : entries) {
            ValueRecord(pairMetadata_, b.pair, kSystemClassWithMembersAndTypes);
            U8(kBinaryObjectString);
            I32(NextId());
            Text(key);
            listIds.push_back(Reference());
        }
        std::vector<std::int32_t> itemIds;
        itemIds.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ClassRecord(kSystemClassWithMembersAndTypes, listIds[i], listMetadata_, b.list);
            itemIds.push_back(ItemsReference(entries[i].second.empty()));
            // The count goes out twice, as _size and as _version, which stands for one addition
            // for each entry.
            I32(static_cast<std::int32_t>(entries[i].second.size()));
            I32(static_cast<std::int32_t>(entries[i].second.size()));
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // A 0 marks a list whose empty array an earlier list has already claimed.
            if (itemIds[i] != 0) Items(itemIds[i], entries[i].second);
        }
    }

    // The id of a list's item array, or 0 where the list shares the core
    // library's one empty array that an earlier list already brought.
    std::int32_t ItemsReference(bool empty) {
        if (!empty) return Reference();
        if (emptyItemsId_ != 0) {
            U8(kMemberReference);
            I32(emptyItemsId_);
            return 0;
        }
        // The first empty list gets an id like any other, and Items then writes an array of length
        // 0 for it. For lists of 0, 3 and 0 entries whose arrays start at id 15, the references
        // are 15, 16 and 15 again, and two arrays follow.
        emptyItemsId_ = Reference();
        return emptyItemsId_;
    }

    void Items(std::int32_t id, const std::vector<SerializableVector3Color32>& entries) {
        // Five entries make an array of eight slots, so three zero entries fill it up. Those take
        // ids as well, three for each slot.
        const std::size_t capacity = ListCapacity(entries.size());
        ArrayHeader(id, capacity, TheBlobs().entryElements);
        for (const SerializableVector3Color32& entry : entries) Entry(entry);
        // Unused slots hold zero records of their own.
        for (std::size_t i = entries.size(); i < capacity; ++i) Entry({});
    }

    Bytes bytes_;
    std::uint8_t* p_ = nullptr;
    std::int32_t nextId_ = 1;
    std::int32_t vector3Metadata_ = 0;
    std::int32_t color32Metadata_ = 0;
    std::int32_t entryMetadata_ = 0;
    std::int32_t pairMetadata_ = 0;
    std::int32_t listMetadata_ = 0;
    std::int32_t emptyItemsId_ = 0;
};

// Walks the stream as the writer lays it out. Every step checks its bytes; on
// the first that differs the reader fails and reads nothing further.
class LayoutReader {
public:
    // The bytes are not copied and have to outlive the reader; the SimpleData it gives refers to
    // none of them.
    explicit LayoutReader(std::span<const std::uint8_t> bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::optional<SimpleData> Read() {
        const Blobs& b = TheBlobs();
        SimpleData data;
        Expect(b.header);
        const std::int32_t rootId = NextId();
        NextId();  // the library's
        Expect(b.library);
        ExpectFirstRecord(kClassWithMembersAndTypes, rootId, b.simpleData);
        const std::int32_t posId = ExpectReference();
        const std::int32_t colorsId = ExpectReference();
        data.offsetX = F32();
        data.offsetY = F32();
        // The code ahead tells a reference from a null without being consumed; with some other
        // code ExpectNull fails.
        const bool fluorescent = Peek() == kMemberReference;
        const std::int32_t fluorescentId = fluorescent ? ExpectReference() : ExpectNull();
        data.hasTransparency = U8() != 0;
        const std::size_t beads = ExpectArrayHeader(posId, b.vector3Elements, kVector3Size);
        // The header has already held the count against the bytes left, so a damaged length cannot
        // ask for more beads than the stream could contain.
        data.pos.resize(beads);
        for (SerializableVector3& v : data.pos) v = Vector3();
        // Positions and colours belong together index for index, so unequal lengths fail the whole
        // piece.
        if (ExpectArrayHeader(colorsId, b.color32Elements, kColor32Size) != beads) Fail();
        data.colors.resize(ok_ ? beads : 0);
        for (SerializableColor32& c : data.colors) c = Color32();
        if (fluorescent) data.fluroscentCombinedData = Fluorescent(fluorescentId);
        if (U8() != kMessageEnd) Fail();
        // The steps above do not stop at a failure, so this one test decides for all of them.
        if (!ok_) return std::nullopt;
        return data;
    }

private:
    // Moving to the end leaves no byte to take, so later reads give zeros and cannot succeed by
    // chance. The callers can therefore run on without testing each step.
    void Fail() {
        ok_ = false;
        p_ = end_;
    }

    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

    // The next n bytes, or nullptr (and failure) when the stream has fewer.
    const std::uint8_t* Take(std::size_t n) {
        if (Left() < n) {
            Fail();
            return nullptr;
        }
        const std::uint8_t* at = p_;
        p_ += n;
        return at;
    }

    std::int32_t NextId() { return nextId_++; }

    // Gives 0 at the end of the stream, which is neither the code of a reference nor that of a
    // null.
    std::uint8_t Peek() const { return p_ < end_ ? *p_ : 0; }
    std::uint8_t U8() {
        const std::uint8_t* at = Take(1);
        return at ? *at : 0;
    }
    std::int32_t I32() {
        const std::uint8_t* at = Take(4);
        return at ? static_cast<std::int32_t>(Load32(at)) : 0;
    }
    float F32() {
        const std::uint8_t* at = Take(4);
        return at ? std::bit_cast<float>(Load32(at)) : 0.0f;
    }

    void ExpectU8(std::uint8_t value) {
        if (U8() != value) Fail();
    }
    void ExpectI32(std::int32_t value) {
        if (I32() != value) Fail();
    }
    // Takes the blob's bytes if they come next; leaves the stream as it is if not.
    bool Match(const Bytes& blob) {
        // The length is compared first, so memcmp stays within the stream. After a failure nothing
        // is left and this gives false, as no blob is empty.
        if (Left() < blob.size() || std::memcmp(p_, blob.data(), blob.size()) != 0) return false;
        p_ += blob.size();
        return true;
    }
    void Expect(const Bytes& blob) {
        if (!Match(blob)) Fail();
    }

    // The stream has to name the very id that is next in the count, so a reference to something
    // else is a failure even if the id exists.
    std::int32_t ExpectReference() {
        const std::int32_t id = NextId();
        ExpectU8(kMemberReference);
        ExpectI32(id);
        return id;
    }

    std::int32_t ExpectNull() {
        ExpectU8(kObjectNull);
        return 0;
    }

    void ExpectFirstRecord(std::uint8_t record, std::int32_t id, const Bytes& blob) {
        ExpectU8(record);
        ExpectI32(id);
        Expect(blob);
    }

    void ExpectClassRecord(std::uint8_t record, std::int32_t id, std::int32_t& metadataId, const Bytes& blob) {
        if (metadataId == 0) {
            ExpectFirstRecord(record, id, blob);
            metadataId = id;
            return;
        }
        const std::uint8_t* at = Take(kClassWithIdSize);
        // One Take covers the record: the code at 0, the id at 1 and the metadata id at 5.
        if (at == nullptr || at[0] != kClassWithId || static_cast<std::int32_t>(Load32(at + 1)) != id ||
            static_cast<std::int32_t>(Load32(at + 5)) != metadataId) {
            Fail();
        }
    }

    void ExpectValueRecord(std::int32_t& metadataId, const Bytes& blob,
                           std::uint8_t record = kClassWithMembersAndTypes) {
        ExpectClassRecord(record, -NextId(), metadataId, blob);
    }

    // An array's length, once its elements, each at least elementSize bytes, fit in the stream.
    std::size_t ExpectArrayHeader(std::int32_t id, const Bytes& elements, std::size_t elementSize) {
        ExpectU8(kBinaryArray);
        ExpectI32(id);
        ExpectU8(0);  // single
        ExpectI32(1);
        const std::int32_t length = I32();
        Expect(elements);
        // Dividing the bytes left avoids the overflow that multiplying the length could bring.
        // With 100 bytes left and 21 for a position, at most 4 are accepted. First records are
        // longer than elementSize, so the test turns no complete array away.
        if (!ok_ || length < 0 || static_cast<std::size_t>(length) > Left() / elementSize) {
            Fail();
            return 0;
        }
        return static_cast<std::size_t>(length);
    }

    SerializableVector3 Vector3() {
        ExpectValueRecord(vector3Metadata_, TheBlobs().vector3);
        const std::uint8_t* at = Take(12);
        if (at == nullptr) return {};
        return {std::bit_cast<float>(Load32(at)), std::bit_cast<float>(Load32(at + 4)),
                std::bit_cast<float>(Load32(at + 8))};
    }

    SerializableColor32 Color32() {
        ExpectValueRecord(color32Metadata_, TheBlobs().color32);
        const std::uint8_t* at = Take(4);
        if (at == nullptr) return {};
        return {at[0], at[1], at[2], at[3]};
    }

    SerializableVector3Color32 Entry() {
        ExpectValueRecord(entryMetadata_, TheBlobs().entry);
        // The position is read into a variable first because its bytes and its id come before the
        // colour's.
        const SerializableVector3 v = Vector3();
        return {v, Color32()};
    }

    // A length prefix of seven bits a byte, at most five bytes, as the general reader takes it.
    std::string Key() {
        std::uint32_t length = 0;
        for (int i = 0; ok_; ++i) {
            const std::uint8_t part = U8();
            // The fifth byte holds bits 28 to 30 and has to be the last, so a value above 7 is
            // refused, and with it a set continuation bit. The loop therefore ends before a shift
            // could pass 28. The bytes 0xAC 0x02 give 44 + 2 * 128 = 300.
            if (i == 4 && part > 0x07) Fail();
            length |= std::uint32_t{part & 0x7Fu} << (7 * i);
            if ((part & 0x80) == 0) break;
        }
        // Take holds the length against the stream before a string of that size is made.
        const std::uint8_t* at = Take(length);
        if (at == nullptr) return {};
        std::string key(reinterpret_cast<const char*>(at), length);
        if (!IsValidUtf8(key)) Fail();
        return key;
    }

    FluorescentCombinedData Fluorescent(std::int32_t id) {
        const Blobs& b = TheBlobs();
        FluorescentCombinedData fluorescent;
        ExpectFirstRecord(kClassWithMembersAndTypes, id, b.fluorescent);
        // Fluorescent data without a dictionary is kept apart from data with an empty one: here
        // combinedData stays unset.
        if (Peek() != kMemberReference) {
            ExpectNull();
            return fluorescent;
        }
        const std::int32_t dictionaryId = ExpectReference();
        ExpectU8(kSystemClassWithMembersAndTypes);
        ExpectI32(dictionaryId);
        // Match consumes nothing when it does not fit, so the second shape is tried from the same
        // byte.
        const bool empty = !Match(b.dictionary);
        if (empty) Expect(b.emptyDictionary);
        I32();  // the modification count, which nothing reads
        const std::int32_t comparerId = ExpectReference();
        I32();  // the bucket count, the same
        const std::int32_t pairsId = empty ? 0 : ExpectReference();
        ExpectFirstRecord(kSystemClassWithMembersAndTypes, comparerId, b.comparer);
        // Set even for the empty shape, so that writing the piece again gives an empty dictionary
        // and not a null.
        fluorescent.combinedData.emplace();
        if (!empty) *fluorescent.combinedData = Entries(pairsId);
        return fluorescent;
    }

    std::vector<FluorescentCombinedData::Entry> Entries(std::int32_t pairsId) {
        const Blobs& b = TheBlobs();
        // The least a pair can take: 9 bytes for its record, 1 + 4 + 1 for a string without text
        // and 5 for the reference, 20 in all.
        constexpr std::size_t kPairSize = kClassWithIdSize + 6 + 5;  // record, key string, list reference
        const std::size_t keys = ExpectArrayHeader(pairsId, b.pairElements, kPairSize);
        // A dictionary without keys is written in the other shape, so an empty pair array does not
        // belong to this layout.
        if (keys == 0) Fail();
        std::vector<FluorescentCombinedData::Entry> entries(keys);
        std::vector<std::int32_t> listIds(keys);
        // The views point into the keys in entries, and a short key may lie inside its string
        // object, so entries must not be resized while this is in use.
        std::unordered_set<std::string_view> seen;
        for (std::size_t i = 0; i < keys && ok_; ++i) {
            ExpectValueRecord(pairMetadata_, b.pair, kSystemClassWithMembersAndTypes);
            ExpectU8(kBinaryObjectString);
            ExpectI32(NextId());
            entries[i].first = Key();
            listIds[i] = ExpectReference();
        }
        // Keys are compared once all of them stand still in the vector.
        for (std::size_t i = 0; i < keys && ok_; ++i) {
            // A dictionary holds a key once, so a repeated key fails the piece instead of
            // replacing the earlier list.
            if (!seen.insert(entries[i].first).second) Fail();
        }
        std::vector<std::int32_t> itemIds(keys);
        std::vector<std::size_t> sizes(keys);
        for (std::size_t i = 0; i < keys && ok_; ++i) {
            ExpectClassRecord(kSystemClassWithMembersAndTypes, listIds[i], listMetadata_, b.list);
            ExpectU8(kMemberReference);
            // The id is read without a check, unlike in ExpectReference, because an empty list may
            // point back to an earlier array; ItemsId settles which id is right.
            const std::int32_t itemsId = I32();
            const std::int32_t size = I32();
            I32();  // the number of additions, which nothing reads
            // The conversion below would turn a negative size into a huge one, but the loop that
            // uses the sizes does not run after a failure.
            if (size < 0) Fail();
            sizes[i] = static_cast<std::size_t>(size);
            itemIds[i] = ItemsId(itemsId, size == 0);
        }
        for (std::size_t i = 0; i < keys && ok_; ++i) {
            if (itemIds[i] != 0) entries[i].second = Items(itemIds[i], sizes[i]);
        }
        return entries;
    }

    // The id of a list's new item array, or 0 where an empty list refers to the
    // one empty array that the first empty list brought.
    std::int32_t ItemsId(std::int32_t id, bool empty) {
        // A later empty list has to repeat the shared id and takes no new one, otherwise the count
        // would run ahead of the writer's.
        if (empty && emptyItemsId_ != 0) {
            if (id != emptyItemsId_) Fail();
            return 0;
        }
        // Taken for a list with entries and for the first empty one, whose id is then remembered.
        if (id != NextId()) Fail();
        if (empty) emptyItemsId_ = id;
        return id;
    }

    std::vector<SerializableVector3Color32> Items(std::int32_t id, std::size_t size) {
        const std::size_t capacity = ExpectArrayHeader(id, TheBlobs().entryElements, kEntrySize);
        // A list of five entries has to come with eight slots. This also keeps size from exceeding
        // the array whose length has been held against the stream.
        if (capacity != ListCapacity(size)) Fail();
        // Made only after the capacity is accepted, so a false size reserves nothing.
        std::vector<SerializableVector3Color32> entries(ok_ ? size : 0);
        for (SerializableVector3Color32& entry : entries) entry = Entry();
        // The unused slots, whose values nothing reads.
        for (std::size_t i = size; i < capacity && ok_; ++i) Entry();
        return entries;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool ok_ = true;
    std::int32_t nextId_ = 1;
    std::int32_t vector3Metadata_ = 0;
    std::int32_t color32Metadata_ = 0;
    std::int32_t entryMetadata_ = 0;
    std::int32_t pairMetadata_ = 0;
    std::int32_t listMetadata_ = 0;
    std::int32_t emptyItemsId_ = 0;
};

}  // namespace

const PieceTypeNames& WrittenPieceTypeNames() {
    static const PieceTypeNames names = [] {
        // These strings are compared byte for byte when a piece is read, so changing one here
        // makes ReadPieceLayout refuse the pieces written before.
        const std::string library = "Kivo, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        const std::string core = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
        const std::string stringArgument = "[System.String, " + core + "]";
        const std::string list = "System.Collections.Generic.List`1[[SerializableVector3Color32, " + library + "]]";
        // A type used as a generic argument carries its assembly inside the brackets, while the
        // outer type stands without one. The list's name is therefore used in both forms.
        const std::string listArgument = "[" + list + ", " + core + "]";
        // The values are matched by position, so they have to follow the order of the fields in
        // PieceTypeNames.
        return PieceTypeNames{
            library,
            list,
            "System.Collections.Generic.Dictionary`2[" + stringArgument + "," + listArgument + "]",
            "System.Collections.Generic.KeyValuePair`2[" + stringArgument + "," + listArgument + "]",
            "System.Collections.Generic.GenericEqualityComparer`1[" + stringArgument + "]",
        };
    }();
    return names;
}

// The dictionary starts at 3 buckets and grows to the next prime of its table
// past twice the old count.
std::int32_t DictionaryHashSize(std::size_t keys) {
    static constexpr std::array<std::int32_t, 72> kPrimes = {
        3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
        131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
        1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
        12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
        108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
        968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    // A dictionary that never held a key has no buckets yet.
    if (keys == 0) return 0;
    std::int64_t size = kPrimes[0];
    while (static_cast<std::size_t>(size) < keys) {
        // Twenty keys go through 3, 7, 17 and 37. Because the size is doubled before a prime is
        // sought, 8 keys give 17 although 11 would hold them. The 64-bit count leaves room for the
        // doubling.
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
                // The candidate is odd, so trying the odd divisors up to its square root is
                // enough.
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

std::size_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    // A list that grows by single additions starts with 4 slots and doubles when full: 4 entries
    // keep 4, 5 need 8 and 9 need 16.
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

std::vector<std::uint8_t> WritePieceLayout(const SimpleData& data) { return LayoutWriter().Write(data); }

// An empty result means that the bytes differ from this layout, which is not to say that they are
// no valid stream of another.
std::optional<SimpleData> ReadPieceLayout(std::span<const std::uint8_t> bytes) { return LayoutReader(bytes).Read(); }

}  // namespace kivo
