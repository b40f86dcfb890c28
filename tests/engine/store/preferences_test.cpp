/*
 * Checks a store of typed values kept in one JSON file: exact round trips, typed reads, deletion,
 * failing saves and loads from damaged or unsuitable files. Changes stay in memory until Save, so
 * tests often change one store and then build a second Preferences on the same path to see what
 * reached the disk. A load that cannot read everything moves the file to a numbered .damaged name,
 * keeps the entries it could read and logs a reason. Small helpers make the damage by cutting,
 * replacing or flipping a bit in text from the real encoder.
 */
#include "engine/store/preferences.h"

#include <sys/stat.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "tests/engine/io/file_size_limit.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Members are initialised in the order written and file is built from folder, so folder has to
// stay first. gtest constructs a new fixture for each test, so no test sees another's file or log
// lines.
class PreferencesTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string file = folder / Preferences::kFileName;
    LogCapture log;

    // ASSERT_TRUE needs a function returning void, and its failure leaves just this helper; the
    // calling test would run on.
    void WriteStoreFile(const std::string& content) { ASSERT_TRUE(WriteAllText(file, content).Ok()); }
};

// Texts that a JSON file cannot simply quote: invalid UTF-8 has no direct JSON form, and the last
// one is full of quotes and braces itself. The embedded NUL needs the explicit length of 10 (3 + 1
// + 6), since construction from the bare literal would stop after "nul".
const std::string kOddStrings[] = {
    "",
    std::string("nul\0inside", 10),
    "\xFF\xFE\x80 not UTF-8",
    "\xC0\xAF overlong",
    "\xED\xA0\x80 surrogate",
    "perler \xC3\xA6\xC3\xB8\xC3\xA5 \xF0\x9F\x8E\xA8",
    R"({"islandStates":{"Pirate":{"contentContainerStates":{}}}})",
};

// Values that a plain decimal number would lose or change. JSON has no number for infinity or NaN,
// and a float conversion that quiets the signalling NaN would turn 0xFF800001 into 0xFFC00001.
const float kOddFloats[] = {
    0.1f,
    -0.0f,
    std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::max(),
    -std::numeric_limits<float>::infinity(),
    std::bit_cast<float>(0x7FC12345u),  // a quiet NaN with a payload
    std::bit_cast<float>(0xFF800001u),  // a negative signalling NaN
};

// The inner scope ends the first store before the second one is built, so what is read back can
// only come from the file.
TEST_F(PreferencesTest, ValuesSurviveSaveAndReloadExactly) {
    {
        Preferences store(file);
        for (std::size_t i = 0; i < std::size(kOddStrings); ++i) {
            store.SetString("string " + std::to_string(i), kOddStrings[i]);
            // These keys share one namespace with the "string N" keys, so an odd string equal to
            // such a key would overwrite its value.
            store.SetInt(kOddStrings[i], static_cast<int>(i));  // the odd strings as keys too
        }
        for (std::size_t i = 0; i < std::size(kOddFloats); ++i) store.SetFloat("float " + std::to_string(i), kOddFloats[i]);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        ASSERT_TRUE(store.Save().Ok());
    }
    Preferences reloaded(file);
    for (std::size_t i = 0; i < std::size(kOddStrings); ++i) {
        // The fallbacks here and below differ from the stored values, so a lost entry cannot pass
        // as a match.
        EXPECT_EQ(reloaded.GetString("string " + std::to_string(i), "missing"), kOddStrings[i]);
        EXPECT_EQ(reloaded.GetInt(kOddStrings[i], -1), static_cast<int>(i));
    }
    for (std::size_t i = 0; i < std::size(kOddFloats); ++i) {
        float value = reloaded.GetFloat("float " + std::to_string(i), 12.0f);
        // Compares bits, because == would reject a NaN that came back intact and would accept 0.0
        // in place of -0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(kOddFloats[i])) << "float " << i;
    }
    EXPECT_EQ(reloaded.GetInt("min"), INT_MIN);
    EXPECT_EQ(reloaded.GetInt("max"), INT_MAX);
    // An ordinary save and reload must be silent; a file set aside would show up here as a log
    // line.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferencesTest, KeysHoldOneTypedValue) {
    Preferences store(file);
    EXPECT_FALSE(store.HasKey("Mute"));
    EXPECT_EQ(store.GetInt("Mute"), 0);
    EXPECT_EQ(store.GetInt("Mute", 7), 7);
    EXPECT_EQ(store.GetString("Mute", "none"), "none");

    store.SetInt("Mute", 1);
    EXPECT_TRUE(store.HasKey("Mute"));
    // A read of another type than the stored one gives the caller's fallback; the int 1 is not
    // converted to 1.0. HasKey, in contrast, is true whatever the type.
    EXPECT_EQ(store.GetFloat("Mute", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("Mute"), "");

    // Setting a float replaces the int under the same key, so the int read below falls back to -1
    // instead of finding the earlier 1.
    store.SetFloat("Mute", 0.5f);
    EXPECT_EQ(store.GetInt("Mute", -1), -1);
    EXPECT_EQ(store.GetFloat("Mute"), 0.5f);
}

TEST_F(PreferencesTest, DeletionAndUnsavedChanges) {
    Preferences store(file);
    store.SetString("Princess", "v1");
    store.SetFloat("Cloud_scroll", 0.25f);
    store.SetInt("Mute", 1);
    ASSERT_TRUE(store.Save().Ok());

    store.DeleteKey("Princess");
    // Deleting an absent key is allowed and leaves the other entries alone.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("Princess"));
    EXPECT_TRUE(Preferences(file).HasKey("Princess"));  // not on disk before Save

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Mute"));
    ASSERT_TRUE(store.Save().Ok());
    EXPECT_FALSE(Preferences(file).HasKey("Cloud_scroll"));
}

// A save must be all or nothing. The 65,536 byte value cannot fit under the 1,024 byte limit, so
// writing fails partway, and the old file must still be whole afterwards.
TEST_F(PreferencesTest, FailedSaveKeepsTheOldFileAndTheNewValues) {
    Preferences store(file);
    store.SetString("game_state_V_1.1", "old");
    ASSERT_TRUE(store.Save().Ok());

    store.SetString("game_state_V_1.1", std::string(64 * 1024, 'n'));
    Status failed;
    {
        // The limit lasts for this scope only, so that the second Save further down can write the
        // full value.
        FileSizeLimit limit(1024);
        failed = store.Save();
    }
    EXPECT_FALSE(failed.Ok());
    EXPECT_TRUE(log.Contains("Failed to save preferences. Reason: Could not write " + file + ": File too large"));
    EXPECT_EQ(Preferences(file).GetString("game_state_V_1.1"), "old");
    // Nothing but the old file may remain in the folder, so a failed save must clean up any
    // partial file it made.
    EXPECT_EQ(ListFiles(folder.path(), "*").value, std::vector<std::string>{file});

    // The failed save kept the new value in memory, so a plain retry is enough to store all 64
    // KiB.
    ASSERT_TRUE(store.Save().Ok());
    EXPECT_EQ(Preferences(file).GetString("game_state_V_1.1").size(), 64u * 1024u);
}

TEST_F(PreferencesTest, SaveCreatesTheDataFolder) {
    Preferences store(folder / "new/data/" + Preferences::kFileName);
    store.SetInt("Mute", 1);
    ASSERT_TRUE(store.Save().Ok());
    EXPECT_EQ(Preferences(store.filePath()).GetInt("Mute"), 1);
}

TEST_F(PreferencesTest, DamagedFileIsSetAsideWithoutReplacingAnEarlierOne) {
    const std::string damaged = R"({"kivoPreferences":1,"entries":[{"key":"Mute","int":"yes"}]})";
    WriteStoreFile(damaged);
    Preferences store(file);
    EXPECT_FALSE(store.HasKey("Mute"));
    EXPECT_EQ(ReadAllText(file + ".damaged-1").value, damaged);
    // The damaged file is moved, not copied, which frees the name for the next Save.
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(log.Contains("Failed to load preferences. Reason: " + file +
                             " is damaged: 1 of its entries cannot be read; kept the file as " + file +
                             ".damaged-1 and read 0 entries from it"));

    // A second damaged file does not replace the first one set aside.
    WriteStoreFile("{truncated");
    // Loads again in the same store. The number 1 is taken by then, so the file goes to
    // .damaged-2.
    store.Load();
    EXPECT_EQ(ReadAllText(file + ".damaged-1").value, damaged);
    EXPECT_EQ(ReadAllText(file + ".damaged-2").value, "{truncated");

    store.SetInt("Mute", 1);
    ASSERT_TRUE(store.Save().Ok());
    EXPECT_EQ(Preferences(file).GetInt("Mute"), 1);
}

// A child's preferences: a progress record and a board snapshot (JSON texts of their own), the
// mute flag, a scroll position and one more string.
const PreferenceEntries kChildsPreferences{
    {"Mute", 1},
    {"Pegboard_stjerne.svg", std::string(R"({"pos":[{"x":1.25,"y":3.0}],"color":[0],"rgba":[[1,2,3,255]]})")},
    {"Traffic_scroll", 0.25f},
    {"game_state_V_1.1", std::string(R"({"islandStates":{"Pirate":{"contentContainerStates":{"P":{"lastCompletedIndex":0,)"
                                     R"("selectablePatternStates":[{"unlocked":true,"completed":true,)"
                                     R"("useGreyScaleBuilder":false,"spritePath":"a"}]}}}}})")},
    {"zeta", std::string("last")},
};

// Replaces the first occurrence only. EXPECT is used since ASSERT cannot return from a function
// with a result; when the text is not found the test fails and the text comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Keeps the text up to the middle of the first match: for "last" with its quotes, 6 characters,
// the result ends after the opening quote and "la". The match must exist, or npos wraps around and
// just a few leading characters remain.
std::string CutInside(const std::string& text, const std::string& at) { return text.substr(0, text.find(at) + at.size() / 2); }

// Tells a stored value from a fallback by asking with a fallback that differs from it: for the int
// 1 it passes 2, so a missing key or another type gives 2 and fails. Adding 1 must be possible and
// change the number, which rules out INT_MAX and very large floats.
bool Holds(const Preferences& store, const std::string& key, const PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value)) return store.GetInt(key, *number + 1) == *number;
    if (const float* real = std::get_if<float>(&value)) return store.GetFloat(key, *real + 1) == *real;
    return store.HasKey(key) && store.GetString(key, "?") == std::get<std::string>(value);
}

// Bits count from 0, the lowest, and offset counts characters from the start of the match. The
// match must exist, as nothing here checks for it.
std::string FlipBit(std::string text, const std::string& at, std::size_t offset, int bit) {
    text[text.find(at) + offset] = static_cast<char>(text[text.find(at) + offset] ^ (1 << bit));
    return text;
}

TEST_F(PreferencesTest, DamagedFileGivesEveryEntryThatCanStillBeRead) {
    // The damage below searches for exact pieces of this text, including its spaces and line
    // breaks, so a change to the encoder's layout means changing those pieces too.
    const std::string whole = EncodePreferences(kChildsPreferences).value;
    struct Case {
        const char* damage;
        std::string text;
        // Keys that must be absent after the load. An empty set means that every entry is
        // recovered although the file still counts as damaged.
        std::set<std::string> lost;
    };
    // The flips work on single characters: bit 0 turns the version "1" (0x31) into "0", bit 5
    // turns "[" (0x5B) into "{" (0x7B), and bit 7 turns the "f" at offset 3 of the key (0x66) into
    // 0xE6, which the following "f" cannot continue as UTF-8. A cut inside the progress record
    // loses zeta as well, because zeta comes after it.
    const Case cases[] = {
        {"cut in the last entry", CutInside(whole, "\"last\""), {"zeta"}},
        {"cut in the progress", CutInside(whole, "Pirate"), {"game_state_V_1.1", "zeta"}},
        {"an entry of the wrong type", Replaced(whole, "\"int\": 1", "\"int\": \"yes\""), {"Mute"}},
        {"version marker's bit flipped", FlipBit(whole, "\"kivoPreferences\": 1", 19, 0), {}},
        {"list's bracket flipped to a brace", FlipBit(whole, "\"entries\": [", 11, 5), {}},
        {"a key's letter flipped out of UTF-8", FlipBit(whole, "Traffic_scroll", 3, 7), {"Traffic_scroll"}},
        {"a value nested 100,000 deep", Replaced(whole, "0.25", std::string(100000, '[')), {"Traffic_scroll"}},
        {"bytes before the file", "\xFF\x00{[" + whole, {}},
        {"the last entry's brace lost", Replaced(whole, "\"last\"\n  }", "\"last\"\n  "), {"zeta"}},
    };
    for (const Case& damaged : cases) {
        // A new folder per case keeps the set-aside number at 1.
        TemporaryFolder data;
        const std::string path = data / Preferences::kFileName;
        ASSERT_TRUE(WriteAllText(path, damaged.text).Ok());
        // Opened per case, so the line checked at the end of the loop cannot come from an earlier
        // case.
        LogCapture lines;
        Preferences store(path);
        for (const auto& [key, value] : kChildsPreferences) {
            if (damaged.lost.contains(key)) {
                EXPECT_FALSE(store.HasKey(key)) << damaged.damage << ": " << key;
            } else {
                EXPECT_TRUE(Holds(store, key, value)) << damaged.damage << ": " << key;
            }
        }
        // What is set aside must be the damaged bytes themselves, not a rewritten copy of the
        // recovered entries.
        EXPECT_EQ(ReadAllText(path + ".damaged-1").value, damaged.text) << damaged.damage;
        EXPECT_TRUE(lines.ContainsText("is damaged: ")) << damaged.damage;
    }
}

TEST_F(PreferencesTest, AnEntryOfTheWrongTypeIsLeftOutAloneWithALineNamingIt) {
    WriteStoreFile(R"({"kivoPreferences":1,"entries":[{"key":"Mute","int":"yes"},{"key":"Traffic_scroll","float":0.5}]})");
    Preferences store(file);
    EXPECT_FALSE(store.HasKey("Mute"));
    EXPECT_EQ(store.GetFloat("Traffic_scroll"), 0.5f);
    // One line for the bad entry comes first, then the summary for the whole file.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Failed to load preferences. Reason: in " + file +
                                            ", the entry \"Mute\" has no readable value; it is left out");
    EXPECT_EQ(log.Entries()[1].message, "Failed to load preferences. Reason: " + file +
                                            " is damaged: 1 of its entries cannot be read; kept the file as " + file +
                                            ".damaged-1 and read 1 entries from it");
}

TEST_F(PreferencesTest, UnreadableFileIsSetAsideToo) {
    // A directory under the file's name makes the read itself fail, so there is no content to
    // recover, yet it has to be moved away before Save can use the name.
    ASSERT_TRUE(CreateDirectory(file).Ok());
    Preferences store(file);
    EXPECT_TRUE(DirectoryExists(file + ".damaged-1"));
    EXPECT_TRUE(log.ContainsText("Is a directory"));
    store.SetInt("Mute", 1);
    EXPECT_TRUE(store.Save().Ok());
}

// Nothing the game never writes is waited on or read without bound: a FIFO would block the
// start for ever, a link to /dev/zero or a huge file would take all memory.
TEST_F(PreferencesTest, FilesTheGameNeverWritesAreSetAsideUnread) {
    struct Case {
        std::function<void(const std::string&)> make;
        std::string reason;
    };
    const Case cases[] = {
        {[](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "it is not a regular file"},
        {[](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is a link, which is not followed"},
        {[](const std::string& path) {
             std::ofstream{path};
             // One byte past the limit, made by resizing so that the test need not write the
             // content.
             std::filesystem::resize_file(path, Preferences::kMaxFileBytes + 1);
         },
         "it holds more than " + std::to_string(Preferences::kMaxFileBytes) + " bytes"},
    };
    for (const Case& place : cases) {
        TemporaryFolder data;
        const std::string path = data / Preferences::kFileName;
        place.make(path);
        Preferences store(path);
        EXPECT_TRUE(log.ContainsText("Failed to load preferences. Reason: Could not ")) << place.reason;
        EXPECT_TRUE(log.ContainsText(path + ": " + place.reason)) << place.reason;
        // symlink_status looks at the link itself. Following it would examine /dev/zero instead of
        // what was moved.
        EXPECT_NE(std::filesystem::symlink_status(path + ".damaged-1").type(), std::filesystem::file_type::not_found);
        store.SetInt("Mute", 1);
        ASSERT_TRUE(store.Save().Ok());
        EXPECT_EQ(Preferences(path).GetInt("Mute"), 1);
    }
}

TEST_F(PreferencesTest, StoreTooLargeToReadBackIsNotWritten) {
    WriteStoreFile(R"({"kivoPreferences":1,"entries":[{"key":"Mute","int":1}]})");
    Preferences store(file);
    // The value alone fills the limit, so the JSON around it is enough to push the text over. Save
    // has to refuse before it touches the file, whose Mute entry is read back below.
    store.SetString("huge", std::string(Preferences::kMaxFileBytes, 'x'));
    EXPECT_TRUE(store.Save().error.ends_with("a preferences file may hold"));
    EXPECT_EQ(Preferences(file).GetInt("Mute"), 1);
}

// When the unread file cannot be moved away, a save would destroy its one copy, so Save must
// refuse for as long as it stays there.
TEST_F(PreferencesTest, FileThatCannotBeSetAsideIsNeverSavedOver) {
    // A name at the file system's length limit leaves no room for the ".damaged-1" suffix.
    std::string longFile = folder / std::string(255, 'p');
    // The temporary stream closes at the end of this statement, which puts the text on disk before
    // the store loads it.
    std::ofstream(longFile) << "not preferences";
    Preferences store(longFile);
    EXPECT_TRUE(log.ContainsText("so it will not be saved over"));

    store.SetInt("Mute", 1);
    Status refused = store.Save();
    EXPECT_EQ(refused.error, "not replacing " + longFile + ", which could be neither read nor set aside");
    EXPECT_EQ(ReadAllText(longFile).value, "not preferences");
}

TEST_F(PreferencesTest, ProcessWideStoreFollowsTheOpenedFolder) {
    Preferences& opened = Preferences::OpenInstance(folder.path());
    EXPECT_EQ(&Preferences::Instance(), &opened);
    EXPECT_EQ(opened.filePath(), file);
    Preferences::Instance().SetInt("Mute", 1);
    ASSERT_TRUE(Preferences::Instance().Save().Ok());

    TemporaryFolder other;
    // Opening another folder switches what Instance() gives, so Mute is unknown until the first
    // folder is opened again and its saved file read.
    Preferences::OpenInstance(other.path());
    EXPECT_FALSE(Preferences::Instance().HasKey("Mute"));
    EXPECT_EQ(Preferences::OpenInstance(folder.path()).GetInt("Mute"), 1);
}

TEST_F(PreferencesTest, DumpsEveryValueAsJson) {
    Preferences store(file);
    store.SetInt("Mute", 1);
    store.SetFloat("Traffic_scroll", 0.25f);
    store.SetFloat("nan", std::nanf(""));
    store.SetString("name", "a\xFF");
    // Keys come out in byte order, capitals first, and not in the order they were set: "name"
    // precedes "nan". JSON cannot hold NaN, so it becomes null, and the stray byte 0xFF becomes
    // the replacement character U+FFFD (EF BF BD).
    EXPECT_EQ(store.ToJson(), "{\"Mute\":1,\"Traffic_scroll\":0.25,\"name\":\"a\xEF\xBF\xBD\",\"nan\":null}");
}

}  // namespace
}  // namespace kivo
