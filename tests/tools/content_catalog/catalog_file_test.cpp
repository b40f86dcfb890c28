/*
 * Runs the content tools' file writers against real files in a temporary folder and reads the
 * results back through the engine's own file functions. Generated files are checked as text and as
 * bytes, both where folders are missing and where a folder cannot be made. The catalog is compared
 * as exact text, so a change of indent, key order or final newline fails here.
 */
#include "tools/content_catalog/catalog_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

TEST(GeneratedFile, CreatesTheMissingFoldersAndReplacesAnOldFile) {
    TemporaryFolder folder;
    const std::string text = folder / "a/b/pattern.txt";
    ASSERT_TRUE(WriteGeneratedFile(text, std::string_view("old text")).Ok());
    // The second text is shorter on purpose: if the old file were not cut off, it would read back
    // as "new text".
    ASSERT_TRUE(WriteGeneratedFile(text, std::string_view("new")).Ok());
    EXPECT_EQ(ReadAllText(text).value, "new");

    const std::string bytes = folder / "c/sound.ogg";
    // Zero ends a C string and 255 never occurs in UTF-8, so bytes handled as text would show.
    const std::vector<std::uint8_t> sound = {0, 1, 255};
    ASSERT_TRUE(WriteGeneratedFile(bytes, sound).Ok());
    EXPECT_EQ(ReadAllBytes(bytes).value, sound);
}

TEST(GeneratedFile, FailsWhereAFileStandsInPlaceOfItsFolder) {
    TemporaryFolder folder;
    ASSERT_TRUE(WriteAllText(folder / "atlases", "not a folder").Ok());
    const Status written = WriteGeneratedFile(folder / "atlases/Traffic.json", std::string_view("{}"));
    EXPECT_FALSE(written.Ok());
    EXPECT_NE(written.error.find("atlases"), std::string::npos) << written.error;
}

TEST(CatalogFile, WritesTheEntriesInTheirOrderUnderAssets) {
    TemporaryFolder folder;
    // B stands before A so that a writer that sorts by address fails.
    const nlohmann::json entries = nlohmann::json::array({{{"address", "B"}, {"file", "b.txt"}, {"kind", "text"}},
                                                          {{"address", "A"}, {"file", "a.txt"}, {"kind", "text"}}});
    ASSERT_TRUE(WriteCatalogFile(folder / "catalog.d/patterns.json", entries).Ok());
    const Result<std::string> text = ReadAllText(folder / "catalog.d/patterns.json");
    ASSERT_TRUE(text.Ok()) << text.error;
    EXPECT_EQ(text.value, R"({
  "assets": [
    {
      "address": "B",
      "file": "b.txt",
      "kind": "text"
    },
    {
      "address": "A",
      "file": "a.txt",
      "kind": "text"
    }
  ]
}
)");
}

}  // namespace
}  // namespace kivo
