/*
 * Pins down the JSON form of the progress record in both directions. The helpers build a GameState
 * from patterns, packs and islands; the tests write it out, read it back or feed in faulty text.
 * Round trips are compared as text, which covers values, nulls and order at once, because the
 * writer keeps insertion order. Failed reads must name the place in the record that was wrong. The
 * last test covers the ordered map that the order and the handling of duplicates rest on.
 */
#include "game/progress/game_state_json.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// An absent spritePath is a value of its own, written as null, and differs from an empty string.
std::shared_ptr<SelectablePatternState> Pattern(bool unlocked, bool completed, std::optional<std::string> spritePath,
                                                bool useGreyScaleBuilder = false) {
    auto state = std::make_shared<SelectablePatternState>();
    state->unlocked = unlocked;
    state->completed = completed;
    state->useGreyScaleBuilder = useGreyScaleBuilder;
    state->spritePath = std::move(spritePath);
    return state;
}

std::shared_ptr<ContentContainerState> Pack(std::int32_t lastCompletedIndex,
                                            std::vector<std::shared_ptr<SelectablePatternState>> patterns) {
    auto pack = std::make_shared<ContentContainerState>();
    pack->lastCompletedIndex = lastCompletedIndex;
    // The list is optional in the state. Assigning a vector, even an empty one, makes it present,
    // so it is written as [] and not as null.
    pack->selectablePatternStates = std::move(patterns);
    return pack;
}

// Creates the island on first use and reuses it afterwards, so packs can be added in any mix of
// islands. A second pack with the same name on one island would be dropped, since Add keeps the
// first entry.
void AddPack(GameState& state, const std::string& island, const std::string& name,
             std::shared_ptr<ContentContainerState> pack) {
    if (!state.islandStates.ContainsKey(island)) {
        state.islandStates.Add(island, std::make_shared<IslandState>());
    }
    (*state.islandStates.Find(island))->contentContainerStates.Add(name, std::move(pack));
}

// Both names must exist: Find gives a null pointer for a missing key, and the result is
// dereferenced unchecked. One star goes from the found slot to the shared pointer, the other to
// the pack. The reference is good only while the state keeps that pack.
const ContentContainerState& PackOf(const GameState& state, std::string_view island, std::string_view name) {
    return **(*state.islandStates.Find(island))->contentContainerStates.Find(name);
}

// Serves as the expected output of the writer and as input for the reader, so its member order and
// lack of spaces matter.
constexpr std::string_view kPirate =
    "{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"lastCompletedIndex\":0,"
    "\"selectablePatternStates\":[{\"unlocked\":true,\"completed\":true,\"useGreyScaleBuilder\":false,\"spritePath\":\"a\"},"
    "{\"unlocked\":true,\"completed\":false,\"useGreyScaleBuilder\":false,\"spritePath\":\"b\"},"
    "{\"unlocked\":false,\"completed\":false,\"useGreyScaleBuilder\":false,\"spritePath\":\"c\"}]}}}}}";

TEST(GameStateToJson, WritesThePirateExampleExactly) {
    GameState state;
    AddPack(state, "Pirate", "P", Pack(0, {Pattern(true, true, "a"), Pattern(true, false, "b"), Pattern(false, false, "c")}));
    EXPECT_EQ(GameStateToJson(state), kPirate);
}

TEST(GameStateToJson, WritesEveryMemberNullsAndInsertionOrder) {
    GameState state;
    // Traffic gets its second pack after Circus was added, yet stays first in the output, and zeta
    // stays before alpha. Sorting by name at either level would fail here. The default pack also
    // shows the starting values: index -1 and a null list.
    AddPack(state, "Traffic", "zeta", std::make_shared<ContentContainerState>());
    AddPack(state, "Circus", "b", Pack(-1, {Pattern(false, false, std::nullopt, true)}));
    AddPack(state, "Traffic", "alpha", Pack(2, {}));
    state.islandStates.Add("Cloud", std::make_shared<IslandState>());
    EXPECT_EQ(GameStateToJson(state),
              "{\"islandStates\":{\"Traffic\":{\"contentContainerStates\":{"
              "\"zeta\":{\"lastCompletedIndex\":-1,\"selectablePatternStates\":null},"
              "\"alpha\":{\"lastCompletedIndex\":2,\"selectablePatternStates\":[]}}},"
              "\"Circus\":{\"contentContainerStates\":{\"b\":{\"lastCompletedIndex\":-1,\"selectablePatternStates\":"
              "[{\"unlocked\":false,\"completed\":false,\"useGreyScaleBuilder\":true,\"spritePath\":null}]}}},"
              "\"Cloud\":{\"contentContainerStates\":{}}}}");
    EXPECT_EQ(GameStateToJson(GameState{}), "{\"islandStates\":{}}");
}

TEST(GameStateToJson, EscapesStrings) {
    GameState state;
    // The space after \x01 ends the hex escape, which would otherwise take in hex digits that
    // follow. The pack's name tests escaping in a key, the path in a value.
    AddPack(state, "Pirate", "say \"hi\"\\", Pack(0, {Pattern(true, false, "tab\there/\x01 é")}));
    const std::string json = GameStateToJson(state);
    EXPECT_NE(json.find("\"say \\\"hi\\\"\\\\\":"), std::string::npos) << json;
    EXPECT_NE(json.find("\"spritePath\":\"tab\\there/\\u0001 é\""), std::string::npos) << json;
}

TEST(GameStateFromJson, ReadsWhatWasWritten) {
    const Result<GameState> state = GameStateFromJson(kPirate);
    ASSERT_TRUE(state.Ok()) << state.error;
    // Comparing the rewritten text checks all members without listing them.
    EXPECT_EQ(GameStateToJson(state.value), kPirate);

    GameState many;
    // Neither the islands nor the packs are in alphabetical order, so a reader that sorted them
    // would give a different text. The sprite paths, such as "Junglez", differ for each pack,
    // which would reveal swapped ones.
    for (const char* island : {"Jungle", "Cloud", "Circus", "Traffic"}) {
        for (const char* pack : {"z", "b", "m"}) {
            AddPack(many, island, pack, Pack(1, {Pattern(true, true, std::string(island) + pack), Pattern(false, false, std::nullopt)}));
        }
    }
    const std::string text = GameStateToJson(many);
    const Result<GameState> back = GameStateFromJson(text);
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(GameStateToJson(back.value), text);
}

TEST(GameStateFromJson, MissingMembersKeepConstructorValuesAndUnknownOnesAreIgnored) {
    const Result<GameState> state = GameStateFromJson(
        "{\"version\":3,\"islandStates\":{\"Pirate\":{\"extra\":[1],\"contentContainerStates\":{"
        "\"P\":{\"selectablePatternStates\":[{\"completed\":true,\"colour\":\"red\"},{}]},"
        "\"Q\":{\"lastCompletedIndex\":2},\"R\":null,\"S\":{\"selectablePatternStates\":null}}},"
        "\"Cloud\":{}}}");
    ASSERT_TRUE(state.Ok()) << state.error;
    const ContentContainerState& p = PackOf(state.value, "Pirate", "P");
    // P has no index in the text, so the constructor's -1 must survive.
    EXPECT_EQ(p.lastCompletedIndex, -1);
    ASSERT_TRUE(p.selectablePatternStates);
    ASSERT_EQ(p.selectablePatternStates->size(), 2u);
    // This object has just "completed" and an unknown "colour"; the others must be at their
    // defaults. The empty object after it still counts as a pattern, hence the size of 2.
    const SelectablePatternState& first = *p.selectablePatternStates->front();
    EXPECT_TRUE(first.completed);
    EXPECT_FALSE(first.unlocked);
    EXPECT_FALSE(first.useGreyScaleBuilder);
    EXPECT_FALSE(first.spritePath);
    EXPECT_EQ(PackOf(state.value, "Pirate", "Q").lastCompletedIndex, 2);
    EXPECT_FALSE(PackOf(state.value, "Pirate", "Q").selectablePatternStates);
    // A null pack is read as a default pack and not as a null pointer, which PackOf would
    // dereference.
    EXPECT_EQ(PackOf(state.value, "Pirate", "R").lastCompletedIndex, -1);
    // A null list and a missing one, as in Q, end up the same: absent.
    EXPECT_FALSE(PackOf(state.value, "Pirate", "S").selectablePatternStates);
    EXPECT_TRUE((*state.value.islandStates.Find("Cloud"))->contentContainerStates.Empty());
    EXPECT_TRUE(GameStateFromJson("{}").value.islandStates.Empty());
}

TEST(GameStateFromJson, ReportsTextThatIsNotAProgressRecord) {
    // Each text is paired with a part of the expected message, so some rows give the whole path
    // and others just its end. The number rows show how strict the index is: 2147483648 is one
    // above the largest 32-bit value, 1.0 is refused for its form although it is whole, and "0" is
    // a string. In the list [{},7] the fault is reported at [1], as positions count from zero. An
    // unlocked of 1 does not pass for true.
    const std::pair<const char*, const char*> cases[] = {
        {"", "The progress record is not valid JSON: "},
        {"{\"islandStates\":{", "The progress record is not valid JSON: "},
        {"{\"islandStates\":{}} x", "The progress record is not valid JSON: "},
        {"\"text\"", "The progress record has the wrong shape: the record is not an object"},
        {"{\"islandStates\":[]}", "islandStates is not an object"},
        {"{\"islandStates\":{\"Pirate\":5}}", "islandStates.Pirate is not an object"},
        {"{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"lastCompletedIndex\":\"0\"}}}}}",
         "islandStates.Pirate.contentContainerStates.P.lastCompletedIndex is not a 32-bit whole number"},
        {"{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"lastCompletedIndex\":2147483648}}}}}",
         "lastCompletedIndex is not a 32-bit whole number"},
        {"{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"lastCompletedIndex\":1.0}}}}}",
         "lastCompletedIndex is not a 32-bit whole number"},
        {"{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"selectablePatternStates\":{}}}}}}",
         "P.selectablePatternStates is not a list"},
        {"{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"selectablePatternStates\":[{},7]}}}}}",
         "P.selectablePatternStates[1] is not an object"},
        {"{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"selectablePatternStates\":[{\"unlocked\":1}]}}}}}",
         "selectablePatternStates[0].unlocked is not true or false"},
        {"{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"selectablePatternStates\":[{\"spritePath\":3}]}}}}}",
         "selectablePatternStates[0].spritePath is not a string"},
    };
    for (const auto& [text, message] : cases) {
        const Result<GameState> state = GameStateFromJson(text);
        EXPECT_FALSE(state.Ok()) << text;
        // Prints the text and the actual error, since the loop runs all rows within one test.
        EXPECT_NE(state.error.find(message), std::string::npos) << text << " gave: " << state.error;
    }
}

TEST(OrderedStringMap, KeepsFirstInsertionAndOrdinalKeys) {
    OrderedStringMap<int> map;
    EXPECT_TRUE(map.Add("b", 1));
    EXPECT_TRUE(map.Add("a", 2));
    EXPECT_TRUE(map.Add("B", 3));
    // A duplicate key is refused and the old value stays, so "b" is still 1 below.
    EXPECT_FALSE(map.Add("b", 4));
    EXPECT_EQ(*map.Find("b"), 1);
    // Keys are compared by exact characters: "b" and "B" live side by side, and "A" does not find
    // "a".
    EXPECT_EQ(map.Find("A"), nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    // Iteration follows insertion. A map sorted by character codes would give B, a, b.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "B"}));
}

}  // namespace
}  // namespace kivo
