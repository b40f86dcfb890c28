/*
 * Tests the catalog that maps asset addresses to files, filled from JSON text, from a file on disk
 * or entry by entry. The tests look entries up again and check the paths built under the content
 * root. A failed Parse or LoadFile must leave the earlier entries in place, which is checked with
 * a missing file and with a parameterised suite of malformed catalogs.
 */
#include "engine/assets/asset_catalog.h"

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// One entry has a "bytes" member and the other does not, so both forms have to parse.
constexpr const char* kCatalog = R"({"assets": [
    {"address": "Patterns/Car1", "file": "patterns/Car1.txt", "kind": "text", "bytes": 120},
    {"address": "Atlasses/TrafficPatterns", "file": "atlases/traffic.json", "kind": "atlas"}
]})";

TEST(AssetCatalog, FindsEntriesByAddressAndPlacesTheirFilesUnderTheContentRoot) {
    AssetCatalog catalog;
    ASSERT_TRUE(catalog.Parse(kCatalog).Ok());
    catalog.SetContentRoot("/content");

    EXPECT_EQ(catalog.size(), 2u);
    const CatalogEntry* car = catalog.Find("Patterns/Car1");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->kind, "text");
    EXPECT_EQ(catalog.PathOf(*car), "/content/patterns/Car1.txt");
    // Lookup is by the exact address: a different case or just the leading folder finds nothing.
    EXPECT_EQ(catalog.Find("Patterns/car1"), nullptr);
    EXPECT_EQ(catalog.Find("Patterns"), nullptr);
}

TEST(AssetCatalog, LoadingAFileReplacesTheEntriesAndMakesItsFolderTheContentRoot) {
    TemporaryFolder folder;
    ASSERT_TRUE(WriteAllText(folder / "catalog.json", kCatalog).Ok());
    AssetCatalog catalog;
    // Registered first to show that loading a file replaces the list instead of adding to it.
    catalog.Register({"Old/Entry", "old.txt", "text"});

    ASSERT_TRUE(catalog.LoadFile(folder / "catalog.json").Ok());
    EXPECT_EQ(catalog.Find("Old/Entry"), nullptr);
    EXPECT_EQ(catalog.contentRoot(), folder.path());
    EXPECT_EQ(catalog.PathOf(*catalog.Find("Patterns/Car1")), folder / "patterns/Car1.txt");

    // A file that cannot be read is named in the error by its full path, and neither the entries
    // nor the content root change.
    const Status missing = catalog.LoadFile(folder / "absent.json");
    EXPECT_NE(missing.error.find(folder / "absent.json"), std::string::npos) << missing.error;
    EXPECT_EQ(catalog.size(), 2u);
    EXPECT_EQ(catalog.contentRoot(), folder.path());
}

// Registering by hand lets the later entry win, whereas the same address twice within one JSON
// list is an error, as the RepeatedAddress row shows.
TEST(AssetCatalog, RegisteringAnAddressAgainReplacesItsEntry) {
    AssetCatalog catalog;
    catalog.Register({"Music/BGM_menu_loop", "music/loop.json", "music"});
    catalog.Register({"Music/BGM_menu_loop", "music/loop2.json", "music"});
    EXPECT_EQ(catalog.size(), 1u);
    EXPECT_EQ(catalog.Find("Music/BGM_menu_loop")->file, "music/loop2.json");
}

// The name becomes part of the gtest test name, so it must be unique and made of letters and
// digits. The error is a fragment that the message must contain, not the whole message.
struct BadCatalog {
    const char* name;
    const char* json;
    const char* error;
};

class AssetCatalogRejects : public testing::TestWithParam<BadCatalog> {};

TEST_P(AssetCatalogRejects, WithAClearErrorAndKeepsWhatItHad) {
    AssetCatalog catalog;
    // A good catalog goes in first so that there is something to lose: a parser that cleared its
    // list before finding the error would leave fewer than 2 entries.
    ASSERT_TRUE(catalog.Parse(kCatalog).Ok());

    const Status status = catalog.Parse(GetParam().json);
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.error.find(GetParam().error), std::string::npos) << status.error;
    EXPECT_EQ(catalog.size(), 2u);
    EXPECT_NE(catalog.Find("Patterns/Car1"), nullptr);
}

// Entry numbers in the messages count from 0, so the second of two equal addresses is entry 1. A
// missing "file" is reported as the empty name "". In "x/../../a" the first .. cancels x and the
// second climbs out of the root, so looking at the start of the path is not enough to catch it.
INSTANTIATE_TEST_SUITE_P(
    Catalogs, AssetCatalogRejects,
    testing::Values(
        BadCatalog{"NotJson", R"({"assets": [)", "not valid JSON"},
        BadCatalog{"NoList", R"({"entries": []})", "no \"assets\" list"},
        BadCatalog{"ListIsNoArray", R"({"assets": {}})", "no \"assets\" list"},
        BadCatalog{"TopLevelArray", R"([])", "no \"assets\" list"},
        BadCatalog{"EntryIsNoObject", R"({"assets": [3]})", "catalog entry 0 is not an object"},
        BadCatalog{"NoAddress", R"({"assets": [{"file": "a.txt", "kind": "text"}]})",
                   "catalog entry 0 has no \"address\" text"},
        BadCatalog{"AddressIsNoText", R"({"assets": [{"address": 5, "file": "a.txt", "kind": "text"}]})",
                   "catalog entry 0 has no \"address\" text"},
        BadCatalog{"NoKind", R"({"assets": [{"address": "A", "file": "a.txt"}]})",
                   "catalog entry 0 (\"A\") has no \"kind\" text"},
        BadCatalog{"NoFile", R"({"assets": [{"address": "A", "kind": "text"}]})",
                   "(\"A\") needs a \"file\" inside the content root, not \"\""},
        BadCatalog{"AbsoluteFile", R"({"assets": [{"address": "A", "file": "/etc/passwd", "kind": "text"}]})",
                   "not \"/etc/passwd\""},
        BadCatalog{"FileLeavesTheRoot", R"({"assets": [{"address": "A", "file": "x/../../a", "kind": "text"}]})",
                   "not \"x/../../a\""},
        BadCatalog{"RepeatedAddress",
                   R"({"assets": [{"address": "A", "file": "a", "kind": "text"},
                                  {"address": "A", "file": "b", "kind": "text"}]})",
                   "catalog entry 1 repeats the address \"A\""}),
    [](const testing::TestParamInfo<BadCatalog>& info) { return info.param.name; });

}  // namespace
}  // namespace kivo
