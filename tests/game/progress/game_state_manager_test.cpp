/*
 * Runs the progress record through registering, saving, loading, counting and clearing against a
 * preference store in a temporary folder. Packs enter the record through Register, which sets the
 * current island and offers a state; Save writes the whole record as one JSON text under a single
 * key, and Load or the first GameState::Instance() call reads it back. The record in memory and
 * the text in the store live apart, so text a test wants loaded must be stored before the first
 * access to the record. The fixture drops the process-wide record and shared variables before and
 * after each test.
 */
#include "game/progress/game_state_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/frame/public_static_vars.h"
#include "game/progress/game_state_json.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Spelled out here so that a change of key in the manager fails these tests.
constexpr const char* kKey = "game_state_V_1.1";

// Save must give exactly this text, so member order and the lack of spaces count too. The first
// pattern is completed, the second only unlocked and the third locked, which makes the completed
// count 1.
constexpr std::string_view kPirate =
    "{\"islandStates\":{\"Pirate\":{\"contentContainerStates\":{\"P\":{\"lastCompletedIndex\":0,"
    "\"selectablePatternStates\":[{\"unlocked\":true,\"completed\":true,\"useGreyScaleBuilder\":false,\"spritePath\":\"a\"},"
    "{\"unlocked\":true,\"completed\":false,\"useGreyScaleBuilder\":false,\"spritePath\":\"b\"},"
    "{\"unlocked\":false,\"completed\":false,\"useGreyScaleBuilder\":false,\"spritePath\":\"c\"}]}}}}}";

// Each pair is {unlocked, completed}. The letter comes from the number of patterns already in the
// list, so it must be worked out before push_back: three pairs with prefix "j" give "ja", "jb" and
// "jc".
std::shared_ptr<ContentContainerState> PackOf(std::vector<std::pair<bool, bool>> unlockedCompleted,
                                              const std::string& prefix = "") {
    auto pack = std::make_shared<ContentContainerState>();
    // The pattern list is optional, and emplace creates it empty. The LoadGivesBack and Counts
    // tests also register a bare ContentContainerState to cover a pack for which no list was
    // created.
    auto& patterns = pack->selectablePatternStates.emplace();
    for (const auto& [unlocked, completed] : unlockedCompleted) {
        auto pattern = std::make_shared<SelectablePatternState>();
        pattern->unlocked = unlocked;
        pattern->completed = completed;
        pattern->spritePath = prefix + static_cast<char>('a' + patterns.size());
        patterns.push_back(pattern);
    }
    return pack;
}

// Each test is a new process: its own store in its own folder, nothing loaded yet.
class GameStateManagerTest : public ::testing::Test {
protected:
    GameStateManagerTest() : store(Preferences::OpenInstance(folder.path())) {
        // Without this, Instance() would keep returning the record of an earlier test and never
        // read this test's store.
        GameState::ResetInstanceForTesting();
        PublicStaticVars::Reset();
    }
    ~GameStateManagerTest() override {
        GameState::ResetInstanceForTesting();
        PublicStaticVars::Reset();
    }

    // Returns the state the record holds, which is the offered one only if the island had no pack
    // of that name yet. The island stays set after the call.
    std::shared_ptr<ContentContainerState> Register(const std::string& island, const std::string& pack,
                                                    std::shared_ptr<ContentContainerState> offered) {
        // The manager takes the island from this shared variable and not from an argument, so it
        // has to be set before the lookup.
        PublicStaticVars::island = island;
        return GameStateManager::GetContentContainerStateForCurrentIsland(pack, std::move(offered));
    }

    // Declared before store because members are built in this order and the store is opened with
    // the folder's path. It is also destroyed after the other members.
    TemporaryFolder folder;
    Preferences& store;
    LogCapture log;
};

TEST_F(GameStateManagerTest, AnEmptyStoreGivesAnEmptyRecordAndWritesNothing) {
    EXPECT_FALSE(GameStateManager::HasGameState());
    EXPECT_TRUE(GameStateManager::Load().islandStates.Empty());
    EXPECT_TRUE(GameState::Instance().islandStates.Empty());
    EXPECT_EQ(GameStateManager::GetTotalCompletedPatternsCount(), 0);
    EXPECT_FALSE(GameStateManager::HaveCompletedPatternsOnFluorescentIsland());
    // Loading and counting must not write a default record back; "{}" is a store without a single
    // key.
    EXPECT_EQ(store.ToJson(), "{}");
    EXPECT_EQ(&GameState::Instance(), &GameState::Instance());
}

TEST_F(GameStateManagerTest, SaveStoresThePirateExampleAndFlushesTheStore) {
    auto offered = PackOf({{true, true}, {true, false}, {false, false}});
    // PackOf does not set the index, and the expected text carries 0.
    offered->lastCompletedIndex = 0;
    // Comparing shared pointers compares addresses: the record takes the offered object itself,
    // which the later change through offered depends on.
    EXPECT_EQ(Register("Pirate", "P", offered), offered);
    EXPECT_FALSE(GameStateManager::HasGameState()) << "registering does not save";

    GameStateManager::Save();
    EXPECT_EQ(store.GetString(kKey), kPirate);
    // A second Preferences object reads the file, so it sees only what Save has flushed and not
    // what the open store holds in memory.
    EXPECT_EQ(Preferences(folder / Preferences::kFileName).GetString(kKey), kPirate) << "written to the file at once";

    // A change made through the pack's own reference is what the next Save writes.
    (*offered->selectablePatternStates)[2]->unlocked = true;
    GameStateManager::Save();
    EXPECT_NE(store.GetString(kKey).find("{\"unlocked\":true,\"completed\":false,\"useGreyScaleBuilder\":false,"
                                         "\"spritePath\":\"c\"}"),
              std::string::npos);
}

TEST_F(GameStateManagerTest, LoadGivesBackTheSavedIslandsPacksOrderAndValues) {
    // The names run against the alphabet, so a sorting container would be caught: it would put
    // Circus before Jungle and alpha before zeta. The third call returns to Jungle and must be
    // listed under it, ahead of Circus.
    Register("Jungle", "zeta", PackOf({{true, true}, {true, false}}, "j"));
    Register("Circus", "b", PackOf({{true, false}}, "c"));
    Register("Jungle", "alpha", std::make_shared<ContentContainerState>());
    GameStateManager::Save();
    const std::string saved = store.GetString(kKey);

    const GameState loaded = GameStateManager::Load();
    EXPECT_NE(&loaded, &GameState::Instance());
    std::vector<std::string> order;
    for (const auto& [island, state] : loaded.islandStates) {
        for (const auto& [pack, ignored] : state->contentContainerStates) order.push_back(island + "/" + pack);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Jungle/zeta", "Jungle/alpha", "Circus/b"}));
    // Writing the loaded record out again covers the values, which the order check above does not
    // look at.
    EXPECT_EQ(GameStateToJson(loaded), saved);
}

TEST_F(GameStateManagerTest, TheFirstAccessLoadsTheStoreAndLaterChangesToTheStoreDoNotReplaceIt) {
    store.SetString(kKey, std::string(kPirate));
    GameState& first = GameState::Instance();
    EXPECT_EQ(GameStateToJson(first), kPirate);
    // A valid but empty record, so that a second read of the store would show up as a different
    // text.
    store.SetString(kKey, "{\"islandStates\":{}}");
    EXPECT_EQ(&GameState::Instance(), &first);
    EXPECT_EQ(GameStateToJson(GameState::Instance()), kPirate);
}

TEST_F(GameStateManagerTest, AKnownPackKeepsItsStoredStateWhateverIsOffered) {
    store.SetString(kKey, std::string(kPirate));
    // The stored pack has three patterns and the offered one has one, so the size tells which of
    // them was kept.
    const auto stored = Register("Pirate", "P", PackOf({{false, false}}));
    ASSERT_EQ(stored->selectablePatternStates->size(), 3u);
    EXPECT_EQ(stored->lastCompletedIndex, 0);
    // Offering more patterns than are stored, four against three, does not replace or extend the
    // state either.
    EXPECT_EQ(Register("Pirate", "P", PackOf({{false, false}, {false, false}, {false, false}, {true, true}})), stored);

    // Two packs of one name on one island share the first one's state.
    const auto first = Register("Cloud", "twin", PackOf({{true, false}}));
    const auto second = Register("Cloud", "twin", PackOf({{true, true}}));
    EXPECT_EQ(first, second);
    // The first offer had completed false and the second true, so false shows that the second was
    // dropped.
    EXPECT_FALSE((*second->selectablePatternStates)[0]->completed);
    // The same pack name on another island is another pack.
    EXPECT_NE(Register("Jungle", "twin", PackOf({{true, true}})), first);
}

TEST_F(GameStateManagerTest, ClearingTheStoreLeavesTheRecordInMemoryForTheNextSave) {
    store.SetString(kKey, std::string(kPirate));
    store.SetInt("Mute", 1);
    // This access loads the record before the store is cleared. Without it the count below would
    // find nothing to load and give 0.
    GameState::Instance();
    GameStateManager::ClearGameState();
    EXPECT_FALSE(GameStateManager::HasGameState());
    EXPECT_EQ(store.GetInt("Mute"), 1);
    EXPECT_EQ(GameStateManager::GetTotalCompletedPatternsCount(), 1);
    GameStateManager::Save();
    EXPECT_EQ(store.GetString(kKey), kPirate);
}

TEST_F(GameStateManagerTest, DeleteAllPreferencesRemovesEveryKey) {
    for (const char* key : {kKey, "Pirate", "Circus_scroll", "Pegboard_stjerne.svg", "Pattern_Car1_gray"}) {
        store.SetString(key, "x");
    }
    store.SetInt("Mute", 1);
    // ClearGameState leaves other keys such as "Mute" in place; this call must leave none.
    GameStateManager::DeleteAllPreferences();
    EXPECT_EQ(store.ToJson(), "{}");
}

TEST_F(GameStateManagerTest, CountsCompletedPatternsOverAllIslandsAndSeesTheFluorescentIsland) {
    Register("Pirate", "P", PackOf({{true, true}, {true, true}, {false, false}}));
    Register("Fluorescent", "F1", PackOf({{true, false}}));
    Register("Fluorescent", "F2", PackOf({{true, false}, {false, false}}));
    // This pack gets no pattern list, so both queries have to pass over it.
    Register("Fluorescent", "F3", std::make_shared<ContentContainerState>());
    EXPECT_EQ(GameStateManager::GetTotalCompletedPatternsCount(), 2);
    // Its patterns are unlocked at most, and unlocking does not count as completing.
    EXPECT_FALSE(GameStateManager::HaveCompletedPatternsOnFluorescentIsland());

    // F2 is already in the record, so nothing needs to be offered. The result is the record's own
    // state, and completing a pattern through it raises the total from 2 to 3.
    const auto f2 = Register("Fluorescent", "F2", nullptr);
    (*f2->selectablePatternStates)[1]->completed = true;
    EXPECT_EQ(GameStateManager::GetTotalCompletedPatternsCount(), 3);
    EXPECT_TRUE(GameStateManager::HaveCompletedPatternsOnFluorescentIsland());
}

TEST_F(GameStateManagerTest, AnUnreadableStoredTextIsKeptAsideAndTheRecordStartsEmpty) {
    // Breaks off after a colon, so it cannot be parsed.
    const std::string damaged = "{\"islandStates\":{\"Pirate\":";
    store.SetString(kKey, damaged);
    EXPECT_TRUE(GameState::Instance().islandStates.Empty());
    EXPECT_EQ(store.GetString("game_state_V_1.1_unreadable"), damaged);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    // The parser's own message stands between this text and the next one and is left out, so its
    // wording can change without failing the test.
    EXPECT_TRUE(log.ContainsText("The progress record is not valid JSON: "));
    EXPECT_TRUE(log.ContainsText(". The stored text is kept under \"game_state_V_1.1_unreadable\" and the progress starts empty."));

    // Reading the same text again keeps no second copy; another unreadable text gets its own key.
    GameStateManager::Load();
    EXPECT_FALSE(store.HasKey("game_state_V_1.1_unreadable_2"));
    // This parses as JSON but is an array and not an object, and it is kept aside in the same way.
    // The numbering of further copies starts at 2.
    store.SetString(kKey, "[1]");
    GameStateManager::Load();
    EXPECT_EQ(store.GetString("game_state_V_1.1_unreadable"), damaged);
    EXPECT_EQ(store.GetString("game_state_V_1.1_unreadable_2"), "[1]");

    // The empty record is usable, and saving it replaces the unreadable text only.
    Register("Pirate", "P", PackOf({{true, false}}));
    GameStateManager::Save();
    const Result<GameState> kept = GameStateFromJson(store.GetString(kKey));
    EXPECT_TRUE(kept.Ok()) << kept.error;
    EXPECT_EQ(store.GetString("game_state_V_1.1_unreadable"), damaged);
}

// Built as a document, this text overflows the stack at every start.
TEST_F(GameStateManagerTest, ADeeplyNestedRecordIsKeptAsideWithoutBeingBuilt) {
    // The brackets balance and the text is well formed, so only the depth, 150000 against a limit
    // of 64, can be the reason for refusing it.
    const std::string deep = "{\"islandStates\":{\"Pirate\":" + std::string(150000, '[') + std::string(150000, ']') +
                             ",\"Circus\":{}}}";
    store.SetString(kKey, deep);
    EXPECT_TRUE(GameState::Instance().islandStates.Empty());
    EXPECT_EQ(store.GetString("game_state_V_1.1_unreadable"), deep);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.ContainsText("The progress record nests deeper than 64 levels. The stored text is kept under"));
}

}  // namespace
}  // namespace kivo
