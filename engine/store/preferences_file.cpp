/*
 * Converts preference values to JSON text and back. When encoding, PutText and PutValue choose a
 * member name that tells the type and form of the value, and TakeText and TakeValue go by that
 * name when decoding. DecodePreferences first treats the text as one whole document; if its
 * nesting, syntax or layout is wrong, Salvage searches the raw text for single entries instead.
 * Both routes end in TakeEntry, so an entry is judged by the same rules either way.
 */
#include "engine/store/preferences_file.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/formats/json_nesting.h"

namespace kivo {
namespace {

using Json = nlohmann::json;

// Written into the file and compared on reading. A file with another number counts as damaged and
// goes through Salvage, so raising it affects how existing files are read.
constexpr int kFormatVersion = 1;

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Moves bytes in at the low end of buffer and takes six bits at a time from the top of the unread
// ones. "Hi" is 0x48 0x69: it gives 18 (S) and 6 (G), then the four bits left, 1001, are filled up
// to 36 (k), and padding makes "SGk=".
std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kBase64Alphabet[(buffer >> bits) & 63];
        }
    }
    if (bits > 0) out += kBase64Alphabet[(buffer << (6 - bits)) & 63];
    while (out.size() % 4 != 0) out += '=';
    return out;
}

// Reverses EncodeBase64; null for a length that is not a multiple of four or for a character
// outside the alphabet. "SGk=" loses its padding and gives 18 bits: two bytes, with the last two
// filler bits dropped.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        // The count of 64 leaves out the array's terminating zero, so a zero byte in the text is
        // not taken for a digit.
        const char* found = std::char_traits<char>::find(kBase64Alphabet, 64, c);
        if (found == nullptr) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(found - kBase64Alphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// Well-formed UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For C3 A9 that leaves 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, the smallest code that needs that many bytes. C0 AF decodes to 0x2F,
        // below 0x80, so it is refused as overlong.
        constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Text that is not UTF-8 must not go in as it is, because dump would throw on it and the whole
// encoding would fail.
void PutText(Json& entry, const char* name, const std::string& text) {
    if (IsUtf8(text)) {
        entry[name] = text;
    } else {
        entry[std::string(name) + "Base64"] = EncodeBase64(text);
    }
}

// The plain member wins when both are there, and one of the wrong type gives null without a look
// at the Base64 member.
std::optional<std::string> TakeText(const Json& entry, const char* name) {
    auto plain = entry.find(name);
    if (plain != entry.end()) {
        if (!plain->is_string()) return std::nullopt;
        return plain->get<std::string>();
    }
    auto encoded = entry.find(std::string(name) + "Base64");
    if (encoded == entry.end() || !encoded->is_string()) return std::nullopt;
    return DecodeBase64(encoded->get_ref<const std::string&>());
}

void PutValue(Json& entry, const PreferenceValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
        PutText(entry, "string", *text);
    } else if (const int* number = std::get_if<int>(&value)) {
        entry["int"] = *number;
    } else {
        float real = std::get<float>(value);
        if (std::isfinite(real)) {
            // Widening to double is exact, and the digits written for the double read back as the
            // same double, so the cast in TakeValue restores the float. 0.1f is written as
            // 0.10000000149011612.
            entry["float"] = static_cast<double>(real);
        } else {
            char hex[9];
            // to_chars writes neither leading zeros nor a terminator, so the text is cut at
            // end.ptr and padded to the eight digits TakeValue demands. Plus infinity gives
            // "7f800000".
            std::to_chars_result end = std::to_chars(hex, hex + 8, std::bit_cast<std::uint32_t>(real), 16);
            entry["floatBits"] = std::string(8 - static_cast<std::size_t>(end.ptr - hex), '0') + std::string(hex, end.ptr);
        }
    }
}

// The first member name found, in the order tested here, decides the type. If its value is bad the
// result is null, even when another value member follows.
std::optional<PreferenceValue> TakeValue(const Json& entry) {
    if (entry.contains("string") || entry.contains("stringBase64")) {
        std::optional<std::string> text = TakeText(entry, "string");
        if (!text) return std::nullopt;
        return PreferenceValue(std::move(*text));
    }
    if (auto number = entry.find("int"); number != entry.end()) {
        // The parser keeps non-negative numbers unsigned, so each kind is range-checked in its own type.
        bool fits = number->is_number_unsigned()
                        ? number->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : number->is_number_integer() && number->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              number->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return std::nullopt;
        return PreferenceValue(static_cast<int>(number->get<std::int64_t>()));
    }
    if (auto real = entry.find("float"); real != entry.end()) {
        if (!real->is_number()) return std::nullopt;
        double value = real->get<double>();
        // A number beyond float, such as 1e39, is refused here because casting it would be
        // undefined behaviour. The negated comparison would refuse NaN as well.
        if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
        return PreferenceValue(static_cast<float>(value));
    }
    if (auto bits = entry.find("floatBits"); bits != entry.end()) {
        if (!bits->is_string() || bits->get_ref<const std::string&>().size() != 8) return std::nullopt;
        const std::string& hex = bits->get_ref<const std::string&>();
        std::uint32_t pattern = 0;
        std::from_chars_result end = std::from_chars(hex.data(), hex.data() + hex.size(), pattern, 16);
        // Parsing stops at the first character that is not a hex digit, so "7f80zz00" is caught by
        // the end check.
        if (end.ec != std::errc() || end.ptr != hex.data() + hex.size()) return std::nullopt;
        return PreferenceValue(std::bit_cast<float>(pattern));
    }
    return std::nullopt;
}

// The entry list of a whole version 1 file, or null with the reason it is not one.
const Json* WholeEntryList(const Json& document, std::string& damage) {
    if (!document.is_object()) {
        damage = "not a JSON object";
        return nullptr;
    }
    auto version = document.find("kivoPreferences");
    if (version == document.end() || *version != kFormatVersion) {
        damage = "not a version 1 preferences file";
        return nullptr;
    }
    auto list = document.find("entries");
    if (list == document.end() || !list->is_array()) {
        damage = "no list of entries";
        return nullptr;
    }
    // Points into document, which must outlive its use.
    return &*list;
}

// Keeps the entry, or notes it as dropped; false, noting nothing, when it has no readable key.
bool TakeEntry(const Json& entry, DecodedPreferences& decoded) {
    std::optional<std::string> key = entry.is_object() ? TakeText(entry, "key") : std::nullopt;
    if (!key) return false;
    std::optional<PreferenceValue> value = TakeValue(entry);
    if (!value) {
        decoded.dropped.push_back("the entry \"" + *key + "\" has no readable value");
        return true;
    }
    // When a key occurs twice, the later readable entry in the text wins.
    decoded.entries.insert_or_assign(std::move(*key), std::move(*value));
    return true;
}

// The end of the entry object that starts at text[start], one past its closing brace. An entry
// holds no arrays or objects, so one inside it, or the end of the text, means none is there.
std::optional<std::size_t> EntryEnd(std::string_view text, std::size_t start) {
    std::optional<std::size_t> end;
    ForEachJsonBracket(text, start + 1, [&](char c, std::size_t i) {
        if (c == '}') end = i + 1;
        return false;
    });
    return end;
}

// Finds the entries of a damaged file wherever they still stand whole: every "{" followed by a
// member name may open one. Inside a stored string a "{" is followed by an escaped quote, so
// the values that hold JSON of their own (progress, snapshots) are not mistaken for entries.
void Salvage(std::string_view text, DecodedPreferences& decoded) {
    // A "{" that yields no entry moves the search on by just one character, so objects inside it
    // are still tried. The file's own opening brace fails this way, because a bracket of the entry
    // list comes before any closing brace, and the search goes on to the first entry.
    for (std::size_t start = text.find('{'); start != std::string_view::npos; start = text.find('{', start + 1)) {
        const std::size_t name = text.find_first_not_of(" \t\r\n", start + 1);
        if (name == std::string_view::npos || text[name] != '"') continue;
        const std::optional<std::size_t> end = EntryEnd(text, start);
        if (!end) continue;
        // Objects without a key are pieces of something else, not entries.
        const Json entry = Json::parse(text.substr(start, *end - start), nullptr, false);
        // Continues after the closing brace of an entry that was taken or noted as dropped, so its
        // contents are not searched again.
        if (!entry.is_discarded() && TakeEntry(entry, decoded)) start = *end - 1;
    }
}

}  // namespace

Result<std::string> EncodePreferences(const PreferenceEntries& entries) {
    Json list = Json::array();
    // The map hands out its keys in sorted order, so equal stores give identical text.
    for (const auto& [key, value] : entries) {
        Json entry = Json::object();
        PutText(entry, "key", key);
        PutValue(entry, value);
        list.push_back(std::move(entry));
    }
    Json document = {{"kivoPreferences", kFormatVersion}, {"entries", std::move(list)}};
    try {
        return Result<std::string>::Success(document.dump(1) + "\n");
    } catch (const Json::exception& error) {
        return Result<std::string>::Failure(std::string("Could not encode preferences: ") + error.what());
    }
}

DecodedPreferences DecodePreferences(std::string_view text) {
    DecodedPreferences decoded;
    const Json* list = nullptr;
    // Declared outside the try block because list points into it and is read after the block ends.
    Json document;
    // Checked before parsing: text nested too deeply is not parsed as a whole and goes straight to
    // Salvage.
    if (JsonNestsDeeperThan(text)) {
        decoded.damage = "it nests deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    } else {
        try {
            document = Json::parse(text);
            list = WholeEntryList(document, decoded.damage);
        } catch (const Json::exception& error) {
            decoded.damage = error.what();
        }
    }
    if (list != nullptr) {
        for (const Json& entry : *list) {
            if (!TakeEntry(entry, decoded)) decoded.dropped.push_back("an entry has no readable key");
        }
    } else {
        Salvage(text, decoded);
    }
    // Reached with no damage only when the document itself was sound. Dropped entries then become
    // the damage, such as "1 of its entries cannot be read", so a caller can tell from damage
    // alone that something was lost.
    if (decoded.damage.empty() && !decoded.dropped.empty()) {
        decoded.damage = std::to_string(decoded.dropped.size()) + " of its entries cannot be read";
    }
    return decoded;
}

}  // namespace kivo
