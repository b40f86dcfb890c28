/*
 * Converts a board snapshot to compact JSON text and back. Reading checks how deeply the raw text
 * nests, parses it, then checks the type and range of the values while copying them out. Problems
 * found on the way travel as exceptions to SaveDataFromJson, which turns them into a failed
 * Result, so one bad entry refuses the whole snapshot. The three lists are read independently and
 * their lengths are not compared here.
 */
#include "game/builder/save_data.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/formats/json_nesting.h"

namespace kivo {
namespace {

// Floats stay 32-bit through the JSON value: the lexer reads them with strtof
// and the writer prints the shortest text for a float, so they read back bit for bit.
using SnapshotJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                          std::uint64_t, float>;

// Unrelated to the JSON library's exception type, so that SaveDataFromJson can tell broken JSON
// from valid JSON with the wrong content.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing member and a null one both give nullptr; callers treat the two alike.
const SnapshotJson* Member(const SnapshotJson& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const SnapshotJson& ArrayMember(const SnapshotJson& object, const char* name) {
    // Static because a reference to it is returned. A missing list reads as empty, while a member
    // of another type is an error.
    static const SnapshotJson kEmpty = SnapshotJson::array();
    const SnapshotJson* member = Member(object, name);
    if (!member) {
        return kEmpty;
    }
    if (!member->is_array()) {
        throw ShapeError(std::string(name) + " is not a list");
    }
    return *member;
}

// The parser stores a number without a minus as unsigned and a negative one as signed, hence two
// branches. The unsigned branch does not test low, so low must not be above 0, nor high below it.
// For a channel 255 passes, 256 and -1 throw, and 3.0 throws because it is a float.
std::int64_t Integer(const SnapshotJson& value, std::int64_t low, std::int64_t high, const std::string& where) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto number = value.get<std::int64_t>();
        if (number >= low && number <= high) {
            return number;
        }
    } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)) {
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    throw ShapeError(where + " is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
}

float Coordinate(const SnapshotJson& position, const char* name, const std::string& where) {
    const SnapshotJson* member = Member(position, name);
    if (!member) {
        return 0.0f;
    }
    // Starts as NaN so that a string, a boolean or another type matching no branch fails the
    // finite check below. Whole numbers are accepted: 5 reads as 5.0.
    float value = std::numeric_limits<float>::quiet_NaN();
    if (member->is_number_float()) {
        value = member->get<float>();
    } else if (member->is_number_unsigned()) {
        value = static_cast<float>(member->get<std::uint64_t>());
    } else if (member->is_number_integer()) {
        value = static_cast<float>(member->get<std::int64_t>());
    }
    if (!std::isfinite(value)) {
        throw ShapeError(where + "." + name + " is not a number in the float range");
    }
    return value;
}

SaveData ReadSaveData(const SnapshotJson& json) {
    if (!json.is_object()) {
        throw ShapeError("the snapshot is not a JSON object");
    }
    SaveData data;
    for (const SnapshotJson& position : ArrayMember(json, "pos")) {
        const std::string where = "pos[" + std::to_string(data.pos.size()) + "]";
        if (!position.is_object()) {
            throw ShapeError(where + " is not an object with x and y");
        }
        data.pos.push_back({Coordinate(position, "x", where), Coordinate(position, "y", where)});
    }
    for (const SnapshotJson& index : ArrayMember(json, "color")) {
        const std::string where = "color[" + std::to_string(data.color.size()) + "]";
        data.color.push_back(static_cast<std::int32_t>(Integer(index, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max(), where)));
    }
    for (const SnapshotJson& rgba : ArrayMember(json, "rgba")) {
        const std::string where = "rgba[" + std::to_string(data.rgba.size()) + "]";
        if (!rgba.is_array() || rgba.size() != 4) {
            throw ShapeError(where + " is not a list of four channels");
        }
        auto channel = [&](std::size_t i) { return static_cast<std::uint8_t>(Integer(rgba[i], 0, 255, where)); };
        data.rgba.push_back({channel(0), channel(1), channel(2), channel(3)});
    }
    return data;
}

}  // namespace

// A bead at (1.5, -2) with index 3 in opaque red gives
// {"pos":[{"x":1.5,"y":-2.0}],"color":[3],"rgba":[[255,0,0,255]]}. A coordinate that is not finite
// is written as null, which reads back as 0.
std::string SaveDataToJson(const SaveData& data) {
    SnapshotJson pos = SnapshotJson::array();
    for (const Vec2& position : data.pos) {
        pos.push_back({{"x", position.x}, {"y", position.y}});
    }
    SnapshotJson rgba = SnapshotJson::array();
    for (const Color32& color : data.rgba) {
        rgba.push_back({color.r, color.g, color.b, color.a});
    }
    const SnapshotJson json = {{"pos", std::move(pos)}, {"color", data.color}, {"rgba", std::move(rgba)}};
    return json.dump(-1, ' ', false, SnapshotJson::error_handler_t::replace);
}

Result<SaveData> SaveDataFromJson(std::string_view text) {
    using Outcome = Result<SaveData>;
    // Works on the raw text, so input that nests too deeply is refused before the parser builds
    // anything from it.
    if (JsonNestsDeeperThan(text)) {
        return Outcome::Failure("The snapshot nests deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    }
    try {
        return Outcome::Success(ReadSaveData(SnapshotJson::parse(text.begin(), text.end())));
    } catch (const SnapshotJson::exception& e) {
        return Outcome::Failure(std::string("The snapshot is not valid JSON: ") + e.what());
    } catch (const ShapeError& e) {
        return Outcome::Failure(std::string("The snapshot has the wrong shape: ") + e.what());
    }
}

}  // namespace kivo
