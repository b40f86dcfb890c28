/*
 * Checks PortIslandVersion1Saves, which reads an island's string from Preferences, marks the
 * matching packs as completed and returns their indices. A string holds entries parted by '*',
 * each a pattern name and a flag parted by '@'; an entry belongs to the pack at the same position
 * and must carry the name of that pack's first pattern. Pack builds fresh states for the port to
 * change, and Ported and Untouched read the outcome back from them.
 */
#include "game/islands/version1_port.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Empty pieces are kept, so there is one piece more than there are separators: "a@True*" gives
// "a@True" and an empty piece. The pieces are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// A pack of three patterns as it registers: the first unlocked, the others locked.
std::shared_ptr<ContentContainerState> Pack(const std::string& firstPattern) {
    auto state = std::make_shared<ContentContainerState>();
    auto& patterns = state->selectablePatternStates.emplace();
    for (int i = 0; i < 3; ++i) {
        auto pattern = std::make_shared<SelectablePatternState>();
        pattern->unlocked = i == 0;
        // Pack("a") names its patterns a, a_1 and a_2, so just the first can match an entry named
        // a.
        pattern->spritePath = i == 0 ? firstPattern : firstPattern + "_" + std::to_string(i);
        patterns.push_back(pattern);
    }
    return state;
}

// A port completes the first pattern and unlocks the second. This and Untouched read patterns 0
// and 1 unchecked, so they need a pack with a list of at least two, as Pack makes.
bool Ported(const ContentContainerState& pack) {
    const auto& patterns = *pack.selectablePatternStates;
    return pack.lastCompletedIndex == 0 && patterns[0]->completed && patterns[1]->unlocked;
}

// Stricter than a failed Ported: a pack changed halfway fails both, which is why the tests check
// both. A new pack state starts with a last index of -1.
bool Untouched(const ContentContainerState& pack) {
    const auto& patterns = *pack.selectablePatternStates;
    return pack.lastCompletedIndex == -1 && !patterns[0]->completed && !patterns[1]->unlocked;
}

class Version1PortTest : public testing::Test {
protected:
    // The record of ported islands outlives the fixture, so it is cleared on both sides of a test;
    // otherwise an island ported in one test would still count as ported in the next.
    Version1PortTest() : store(Preferences::OpenInstance(data.path())) { ForgetPortedVersion1SavesForTesting(); }
    ~Version1PortTest() override { ForgetPortedVersion1SavesForTesting(); }

    // The packs of an island whose first patterns carry the names of its test string.
    static std::vector<std::shared_ptr<ContentContainerState>> PacksOfTestSave(std::string_view island) {
        std::vector<std::shared_ptr<ContentContainerState>> packs;
        // Kept in a local because the pieces from Split point into it during the loop.
        const std::string save = Version1TestSave(island);
        // Each pack takes the name from its own entry, so name and position agree and the flag
        // alone decides whether it ports.
        for (const std::string_view entry : Split(save, '*')) packs.push_back(Pack(std::string(Split(entry, '@')[0])));
        return packs;
    }

    // Declared before store, whose initialiser needs the folder's path; members are initialised in
    // the order of declaration.
    TemporaryFolder data;
    Preferences& store;
    LogCapture log;
};

TEST_F(Version1PortTest, TheTestStringsListEveryPackOfTheirIslandAndFinishOnlyPiratesTwoFiveAndTwelve) {
    EXPECT_EQ(Split(Version1TestSave("Princess"), '*').size(), 20u);
    EXPECT_EQ(Split(Version1TestSave("Circus"), '*').size(), 19u);
    EXPECT_EQ(Split(Version1TestSave("Pirate"), '*').size(), 21u);
    EXPECT_TRUE(Version1TestSave("Pirate").starts_with(
        "drage_09_16_2015_15_07_57@False*sekskant_09_16_2015_14_51_00@True*sekskant_09_16_2015_15_13_27@False"));
    EXPECT_TRUE(Version1TestSave("Cloud").empty());

    for (const std::string_view island : kVersion1Islands) {
        const auto packs = PacksOfTestSave(island);
        store.SetString(std::string(island), Version1TestSave(island));
        const auto ported = PortIslandVersion1Saves(std::string(island), packs);
        EXPECT_TRUE(log.Contains("ported saves for " + std::string(island)));
        if (island != "Pirate") {
            EXPECT_TRUE(ported.empty()) << island;
            continue;
        }
        // Indices count from zero, so packs two, five and twelve of the test's name are 1, 4 and
        // 11. The failure messages below print i + 1 to match the name.
        EXPECT_EQ(ported, (std::vector<std::size_t>{1, 4, 11}));
        for (std::size_t i = 0; i < packs.size(); ++i) {
            EXPECT_EQ(Ported(*packs[i]), i == 1 || i == 4 || i == 11) << "pack " << i + 1;
            if (i != 1 && i != 4 && i != 11) {
                EXPECT_TRUE(Untouched(*packs[i])) << "pack " << i + 1;
            }
        }
        EXPECT_EQ((*packs[1]->selectablePatternStates)[0]->spritePath, "sekskant_09_16_2015_14_51_00");
    }
    EXPECT_TRUE(store.HasKey("Pirate")) << "the island port leaves the string to the start-up";
}

struct EntryCase {
    const char* saved;
    std::vector<bool> ported;  // per pack, packs "a" and "b"
};

class Version1EntryTest : public Version1PortTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(Version1EntryTest, OnlyTheFirstPatternsNameWithAFlagReadingTruePorts) {
    const std::vector<std::shared_ptr<ContentContainerState>> packs{Pack("a"), Pack("b")};
    store.SetString("Pirate", GetParam().saved);
    PortIslandVersion1Saves("Pirate", packs);
    for (std::size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(Ported(*packs[i]), GetParam().ported[i]) << "pack " << i;
        if (!GetParam().ported[i]) {
            EXPECT_TRUE(Untouched(*packs[i])) << "pack " << i;
        }
    }
    // The line is logged even when no pack ports, as with "a@False*b@yes"; it tells that a string
    // was found, not that it changed something.
    EXPECT_TRUE(log.Contains("ported saves for Pirate"));
}

// Flags ignore case and surrounding blanks, so " True " ports, while "yes" or a lacking flag does
// not. Names are case-sensitive: "A" misses pack a. "b@True*a@True" ports nothing, since each name
// stands at the other pack's position. In "a@True@False" the second piece is the flag and the
// third is ignored, and entries beyond the last pack are passed over.
INSTANTIATE_TEST_SUITE_P(Entries, Version1EntryTest,
                         testing::Values(EntryCase{"a@True*b@True", {true, true}},
                                         EntryCase{"a@true*b@tRUE", {true, true}},
                                         EntryCase{"a@ True *b@\tFalse", {true, false}},
                                         EntryCase{"a@False*b@yes", {false, false}},
                                         EntryCase{"a*b@", {false, false}},
                                         EntryCase{"b@True*a@True", {false, false}},
                                         EntryCase{"A@True*b@True", {false, true}},
                                         EntryCase{"a@True*", {true, false}},
                                         EntryCase{"*b@True", {false, true}},
                                         EntryCase{"a@True@False", {true, false}},
                                         EntryCase{"a@True*b@True*c@True*d@True", {true, true}},
                                         EntryCase{"", {false, false}}));

TEST_F(Version1PortTest, AnAlreadyCompletedPackStillTakesTheOldSaveAsItsLastCompletion) {
    const auto pack = Pack("a");
    pack->lastCompletedIndex = 2;
    for (const auto& pattern : *pack->selectablePatternStates) pattern->unlocked = pattern->completed = true;
    store.SetString("Circus", "a@True");
    EXPECT_EQ(PortIslandVersion1Saves("Circus", std::vector{pack}), std::vector<std::size_t>{0});
    // The port sets the index to 0 whatever it held, here 2, yet takes back no completion or
    // unlock.
    EXPECT_EQ(pack->lastCompletedIndex, 0);
    for (const auto& pattern : *pack->selectablePatternStates) EXPECT_TRUE(pattern->unlocked && pattern->completed);
}

TEST_F(Version1PortTest, StoredPacksWithoutPatternsOrWithOnePortWhatTheyHave) {
    auto empty = std::make_shared<ContentContainerState>();
    auto noList = std::make_shared<ContentContainerState>();
    auto single = std::make_shared<ContentContainerState>();
    empty->selectablePatternStates.emplace();
    single->selectablePatternStates.emplace().push_back(std::make_shared<SelectablePatternState>());
    single->selectablePatternStates->front()->spritePath = "c";
    // All four flags read True, so the packs decide: the empty list, the absent list and the null
    // pointer are passed over, and only the third pack, named c, ports, which gives index 2.
    store.SetString("Circus", "a@True*b@True*c@True*d@True");
    const std::vector<std::shared_ptr<ContentContainerState>> packs{empty, noList, single, nullptr};
    EXPECT_EQ(PortIslandVersion1Saves("Circus", packs), std::vector<std::size_t>{2});
    // With a single pattern there is no second one to unlock, and Ported would read past the list,
    // so the fields are checked one by one.
    EXPECT_TRUE(single->selectablePatternStates->front()->completed);
    EXPECT_EQ(single->lastCompletedIndex, 0);
    EXPECT_EQ(noList->lastCompletedIndex, -1);
}

TEST_F(Version1PortTest, AnIslandWithoutAStringIsLoggedAndCountsAsPorted) {
    const auto pack = Pack("a");
    EXPECT_FALSE(HasPortedVersion1Saves("Jungle"));
    EXPECT_TRUE(PortIslandVersion1Saves("Jungle", std::vector{pack}).empty());
    EXPECT_TRUE(log.Contains("No saves to port for Jungle"));
    EXPECT_FALSE(log.ContainsText("ported saves for"));
    EXPECT_TRUE(Untouched(*pack));
    // The call marks the island as done even though it found no string. The record is kept per
    // island, so Pirate is still open.
    EXPECT_TRUE(HasPortedVersion1Saves("Jungle"));
    EXPECT_FALSE(HasPortedVersion1Saves("Pirate"));
}

}  // namespace
}  // namespace kivo
