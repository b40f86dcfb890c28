/*
 * Turns the progress record into compact JSON text and back. Reading goes down from game to
 * island, pack and pattern; each level builds a new record and passes its path on, so that an
 * error names the place, such as islandStates.X.contentContainerStates. Faults inside are thrown,
 * and GameStateFromJson turns them into failed results, so a caller gets a whole record or a
 * message. Writing walks the same levels and fills in defaults for null islands and packs.
 */
#include "game/progress/game_state_json.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/formats/json_nesting.h"

namespace kivo {
namespace {

// Ordered, so that entries are written and read in insertion order.
using Json = nlohmann::ordered_json;

// A type of its own, so that GameStateFromJson can tell a wrong shape from the JSON library's own
// exceptions and word the message accordingly.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A member that is missing or null keeps the constructor's value, so a null
// record reads as a new one and a null map as an empty one.
const Json* Member(const Json& object, const char* name) {
    const auto found = object.find(name);
    // The result points into the parsed document, so it is valid only as long as that document is.
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const Json& RequireObject(const Json& value, const std::string& where) {
    // Static, because a reference to it is returned and callers go on reading or looping over it
    // after the call.
    static const Json kEmpty = Json::object();
    if (value.is_null()) {
        return kEmpty;
    }
    if (!value.is_object()) {
        throw ShapeError(where + " is not an object");
    }
    return value;
}

void ReadBool(const Json& object, const char* name, bool& target, const std::string& where) {
    if (const Json* member = Member(object, name)) {
        // Checked before get, whose own exception would be reported as invalid JSON and without
        // the path. Numbers are not converted: 1 is refused, not read as true.
        if (!member->is_boolean()) {
            throw ShapeError(where + "." + name + " is not true or false");
        }
        target = member->get<bool>();
    }
}

std::shared_ptr<SelectablePatternState> ReadPattern(const Json& value, const std::string& where) {
    const Json& json = RequireObject(value, where);
    auto state = std::make_shared<SelectablePatternState>();
    ReadBool(json, "unlocked", state->unlocked, where);
    ReadBool(json, "completed", state->completed, where);
    ReadBool(json, "useGreyScaleBuilder", state->useGreyScaleBuilder, where);
    if (const Json* spritePath = Member(json, "spritePath")) {
        if (!spritePath->is_string()) {
            throw ShapeError(where + ".spritePath is not a string");
        }
        state->spritePath = spritePath->get<std::string>();
    }
    return state;
}

std::shared_ptr<ContentContainerState> ReadPack(const Json& value, const std::string& where) {
    const Json& json = RequireObject(value, where);
    auto state = std::make_shared<ContentContainerState>();
    if (const Json* index = Member(json, "lastCompletedIndex")) {
        // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
        // each kind is compared in its own type; a huge unsigned value read as signed could wrap
        // into range. 2147483647 and -1 fit, 2147483648 does not, and 3.0 is refused as a
        // floating-point number.
        const bool fits = index->is_number_integer() &&
                          (index->is_number_unsigned()
                               ? index->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                               : index->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                     index->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
        if (!fits) {
            throw ShapeError(where + ".lastCompletedIndex is not a 32-bit whole number");
        }
        state->lastCompletedIndex = static_cast<std::int32_t>(index->get<std::int64_t>());
    }
    if (const Json* list = Member(json, "selectablePatternStates")) {
        if (!list->is_array()) {
            throw ShapeError(where + ".selectablePatternStates is not a list");
        }
        // Created even when the array has no entries: [] reads as an empty list, while null or a
        // missing member leaves the list absent. PackJson writes the two differently again.
        auto& patterns = state->selectablePatternStates.emplace();
        // A null entry stays none, so that the pack can tell a lost pattern from a stored one.
        for (const Json& pattern : *list) {
            // The size before the push is the index of the entry being read, so a fault in the
            // third entry is reported at [2].
            patterns.push_back(pattern.is_null() ? nullptr
                                                 : ReadPattern(pattern, where + ".selectablePatternStates[" +
                                                                            std::to_string(patterns.size()) + "]"));
        }
    }
    return state;
}

std::shared_ptr<IslandState> ReadIsland(const Json& value, const std::string& where) {
    const Json& json = RequireObject(value, where);
    auto state = std::make_shared<IslandState>();
    if (const Json* packs = Member(json, "contentContainerStates")) {
        for (const auto& [name, pack] : RequireObject(*packs, where + ".contentContainerStates").items()) {
            // A null pack does not become a null pointer: RequireObject reads it as an empty
            // object, which gives a new state with lastCompletedIndex -1 and no list.
            state->contentContainerStates.Add(name, ReadPack(pack, where + ".contentContainerStates." + name));
        }
    }
    return state;
}

GameState ReadGameState(const Json& json) {
    // Stricter than RequireObject: a text of just null fails here, while {} gives an empty record.
    if (!json.is_object()) {
        throw ShapeError("the record is not an object");
    }
    GameState state;
    if (const Json* islands = Member(json, "islandStates")) {
        for (const auto& [name, island] : RequireObject(*islands, "islandStates").items()) {
            state.islandStates.Add(name, ReadIsland(island, "islandStates." + name));
        }
    }
    return state;
}

Json NullOr(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json PatternJson(const SelectablePatternState& state) {
    // The library makes an object of a braced list when each element is a pair that starts with a
    // string; otherwise it would become an array.
    return {{"unlocked", state.unlocked},
            {"completed", state.completed},
            {"useGreyScaleBuilder", state.useGreyScaleBuilder},
            {"spritePath", NullOr(state.spritePath)}};
}

Json PackJson(const ContentContainerState& state) {
    Json patterns = nullptr;
    if (state.selectablePatternStates) {
        patterns = Json::array();
        for (const auto& pattern : *state.selectablePatternStates) {
            patterns.push_back(pattern ? PatternJson(*pattern) : Json(nullptr));
        }
    }
    return {{"lastCompletedIndex", state.lastCompletedIndex}, {"selectablePatternStates", std::move(patterns)}};
}

}  // namespace

std::string GameStateToJson(const GameState& state) {
    // Starts as an object, since a default Json is null and a record without islands would be
    // written as null instead of {}.
    Json islands = Json::object();
    for (const auto& [islandName, island] : state.islandStates) {
        Json packs = Json::object();
        if (island) {
            for (const auto& [packName, pack] : island->contentContainerStates) {
                packs[packName] = PackJson(pack ? *pack : ContentContainerState{});
            }
        }
        islands[islandName] = {{"contentContainerStates", std::move(packs)}};
    }
    const Json json = {{"islandStates", std::move(islands)}};
    // Indent -1 keeps the text on one line. With the replace handler, bytes that are not valid
    // UTF-8 become U+FFFD instead of making dump throw, so such a name or path reads back changed.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result<GameState> GameStateFromJson(std::string_view text) {
    using Outcome = Result<GameState>;
    // Comes before the parse, so text nested beyond the limit is refused without building a
    // document from it.
    if (JsonNestsDeeperThan(text)) {
        return Outcome::Failure("The progress record nests deeper than " + std::to_string(kMaxJsonNesting) +
                                " levels");
    }
    try {
        return Outcome::Success(ReadGameState(Json::parse(text.begin(), text.end())));
    } catch (const Json::exception& e) {
        return Outcome::Failure(std::string("The progress record is not valid JSON: ") + e.what());
    } catch (const ShapeError& e) {
        return Outcome::Failure(std::string("The progress record has the wrong shape: ") + e.what());
    }
}

}  // namespace kivo
