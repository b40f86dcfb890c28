/*
 * Exercises the file functions against a real temporary folder: whole reads and writes, limited
 * reads, replacing, creating, moving, deleting, listing and name matching. Most tests use the
 * Files fixture, which gtest builds anew for each test, so none sees another's files. Many end by
 * listing the folder, because a write must leave neither a changed neighbour nor a temporary file
 * behind. Failures are checked by their message where the wording matters and otherwise by their
 * status alone.
 */
#include "engine/io/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/engine/io/file_size_limit.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// Writes through the standard library, so a test's starting files do not depend on the functions
// it checks. The single "x" lets a later read show that a file was left alone.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

class Files : public ::testing::Test {
protected:
    TemporaryFolder folder;

    // Holds files only: a subfolder does not appear, so an empty list can still mean that a folder
    // is there.
    std::vector<std::string> Everything() { return Names(ListFiles(folder.path(), "*").value); }
};

TEST_F(Files, BytesAndTextRoundTripExactly) {
    std::vector<std::uint8_t> bytes{0, 1, 0xFF, 0x80, '\n', 0, 'a'};
    ASSERT_TRUE(WriteAllBytes(folder / "piece.bytes", bytes).Ok());
    EXPECT_EQ(ReadAllBytes(folder / "piece.bytes").value, bytes);

    // The length is given because the literal holds a zero byte, where a plain C string would end
    // after "first". It counts 5 + 1 + 6 + 1 + 2 + 2 = 17 bytes.
    std::string text("first\0second \xC3\xA6\r\n", 17);
    ASSERT_TRUE(WriteAllText(folder / "pattern.txt", text).Ok());
    EXPECT_EQ(ReadAllText(folder / "pattern.txt").value, text);

    // 255 bytes is the longest name that common Linux file systems take. A temporary file named by
    // adding to the target's name would not fit, so this fails if the writer ever names it that
    // way.
    std::string longestName = folder / std::string(255, 'n');
    ASSERT_TRUE(WriteAllText(longestName, "fits").Ok());
    EXPECT_EQ(ReadAllText(longestName).value, "fits");

    ASSERT_TRUE(WriteAllText(folder / "empty.txt", "").Ok());
    Result<std::string> empty = ReadAllText(folder / "empty.txt");
    EXPECT_TRUE(empty.Ok());
    EXPECT_EQ(empty.value, "");
}

TEST_F(Files, StoredReadsTakeOnlyRegularFilesUpToTheirLimit) {
    ASSERT_TRUE(WriteAllText(folder / "ten.txt", "0123456789").Ok());
    EXPECT_EQ(ReadStoredText(folder / "ten.txt", 10).value, "0123456789");
    EXPECT_EQ(ReadStoredBytes(folder / "ten.txt", 10).value.size(), 10u);

    // Opening a pipe without a writer normally blocks, and /dev/zero never ends, so a reader that
    // skipped the check of the file type would hang here or read up to its limit.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero-link");
    std::filesystem::create_symlink(folder / "ten.txt", folder / "text-link");
    struct Case {
        std::string path;
        std::string reason;
    };
    // The limit is 9 for each case. The file behind text-link has 10 bytes and would be too long
    // as well, yet the link is the reason expected, so that check has to come before the size.
    const Case refused[] = {
        {folder / "ten.txt", "it holds more than 9 bytes, the most a file of its kind may hold"},
        {folder / "fifo", "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {folder / "zero-link", "it is a link, which is not followed"},
        {folder / "text-link", "it is a link, which is not followed"},
    };
    for (const Case& read : refused) {
        const Result<std::string> text = ReadStoredText(read.path, 9);
        EXPECT_FALSE(text.Ok()) << read.path;
        EXPECT_TRUE(text.error.ends_with(read.path + ": " + read.reason)) << text.error;
    }
}

TEST_F(Files, WritingReplacesTheWholeFileAndLeavesNothingBeside) {
    ASSERT_TRUE(WriteAllText(folder / "a.txt", "a much longer first content").Ok());
    // Shorter than the first content, so a write that did not cut the file would leave the old
    // tail behind.
    ASSERT_TRUE(WriteAllText(folder / "a.txt", "short").Ok());
    ASSERT_TRUE(WriteFileDurably(folder / "a.txt", "durable").Ok());
    EXPECT_EQ(ReadAllText(folder / "a.txt").value, "durable");
    EXPECT_EQ(Everything(), std::vector<std::string>{"a.txt"});
}

TEST_F(Files, FailuresNameThePathAndTheReason) {
    Result<std::string> missing = ReadAllText(folder / "missing.txt");
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.error, "Could not open " + (folder / "missing.txt") + ": No such file or directory");

    // A folder can be opened on Linux but not read as a file, and this must come back as a failure
    // and not as empty content.
    EXPECT_FALSE(ReadAllBytes(folder.path()).Ok());

    Status noFolder = WriteAllText(folder / "absent/file.txt", "x");
    EXPECT_EQ(noFolder.error, "Could not write " + (folder / "absent/file.txt") + ": No such file or directory");

    ASSERT_TRUE(CreateDirectory(folder / "taken").Ok());
    // The folder must survive the failed write. Since listing leaves folders out, the empty list
    // at the end shows that no temporary file was left either.
    Status ontoFolder = WriteAllText(folder / "taken", "x");
    EXPECT_FALSE(ontoFolder.Ok());
    EXPECT_NE(ontoFolder.error.find("Is a directory"), std::string::npos) << ontoFolder.error;
    EXPECT_TRUE(DirectoryExists(folder / "taken"));
    EXPECT_TRUE(Everything().empty());
}

using Writer = Status (*)(const std::string&, std::string_view);

// Adds only the parameter interface, because Files already derives from Test and TestWithParam
// would bring in a second Test base.
class FailedWrite : public Files, public ::testing::WithParamInterface<Writer> {};

TEST_P(FailedWrite, KeepsTheOldContentAndRemovesTheUnfinishedFile) {
    Writer write = GetParam();
    ASSERT_TRUE(write(folder / "store.json", "old content").Ok());
    Status failed;
    {
        // The old content is written before the limit exists, and 64 KiB is far above 1024 bytes,
        // so it is the second write that fails partway. The limit object is gone before the
        // results are read back.
        FileSizeLimit limit(1024);
        failed = write(folder / "store.json", std::string(64 * 1024, 'n'));
    }
    EXPECT_EQ(failed.error, "Could not write " + (folder / "store.json") + ": File too large");
    EXPECT_EQ(ReadAllText(folder / "store.json").value, "old content");
    EXPECT_EQ(Everything(), std::vector<std::string>{"store.json"});
}

// Has exactly the signature of Writer, so WriteAllText can stand in the same table as
// WriteFileDurably.
Status WriteText(const std::string& path, std::string_view text) { return WriteAllText(path, text); }

INSTANTIATE_TEST_SUITE_P(BothWriters, FailedWrite, ::testing::Values(&WriteText, &WriteFileDurably));

TEST_F(Files, FoldersAreCreatedWithTheirParents) {
    std::string nested = folder / "Pearls/deep/er";
    ASSERT_TRUE(CreateDirectory(nested).Ok());
    EXPECT_TRUE(DirectoryExists(nested));
    // Creating a folder that exists succeeds, so callers need not look first. A file in its place,
    // or as one of its parents, is an error.
    EXPECT_TRUE(CreateDirectory(nested).Ok());

    Touch(folder / "file");
    EXPECT_FALSE(CreateDirectory(folder / "file").Ok());
    EXPECT_FALSE(CreateDirectory(folder / "file/below").Ok());
    EXPECT_TRUE(FileExists(folder / "file"));
    EXPECT_FALSE(DirectoryExists(folder / "file"));
    EXPECT_FALSE(FileExists(nested));
}

TEST_F(Files, DeleteAndMove) {
    Touch(folder / "photo.png");
    ASSERT_TRUE(MoveFile(folder / "photo.png", folder / "moved.png").Ok());
    EXPECT_FALSE(FileExists(folder / "photo.png"));
    ASSERT_TRUE(DeleteFile(folder / "moved.png").Ok());
    EXPECT_FALSE(FileExists(folder / "moved.png"));
    // Deleting a file that is already gone counts as success, while moving one fails. A folder is
    // refused by DeleteFile and stays.
    EXPECT_TRUE(DeleteFile(folder / "moved.png").Ok());
    EXPECT_FALSE(MoveFile(folder / "moved.png", folder / "again.png").Ok());

    ASSERT_TRUE(CreateDirectory(folder / "Pearls").Ok());
    EXPECT_FALSE(DeleteFile(folder / "Pearls").Ok());
    EXPECT_TRUE(DirectoryExists(folder / "Pearls"));
}

TEST_F(Files, ANewFileTakesTheFirstFreeNameAndNeverReplacesOne) {
    auto nameFor = [](int attempt) { return "photo" + std::to_string(attempt) + ".png"; };
    Touch(folder / "photo1.png");
    // Attempts count from 1: photo1.png is taken, so photo2.png is used. Once photo3.png exists
    // too, the three attempts are used up and the call fails without trying photo4.png.
    Result<std::string> saved = WriteNewFileDurably(folder.path(), nameFor, 3, "second");
    ASSERT_TRUE(saved.Ok()) << saved.error;
    EXPECT_EQ(saved.value, folder / "photo2.png");
    EXPECT_EQ(ReadAllText(folder / "photo1.png").value, "x");
    EXPECT_EQ(ReadAllText(saved.value).value, "second");

    Touch(folder / "photo3.png");
    Result<std::string> full = WriteNewFileDurably(folder.path(), nameFor, 3, "fourth");
    EXPECT_FALSE(full.Ok());
    EXPECT_EQ(Everything(), (std::vector<std::string>{"photo1.png", "photo2.png", "photo3.png"}));
}

// A write killed before its rename leaves its temporary file; only those of ended processes go.
TEST_F(Files, StaleTemporariesOfEndedProcessesAreRemovedAndNothingElse) {
    const std::string ended = ".kivo-2147483646-0.tmp";  // above any PID the kernel hands out
    // Carries this process's own number and is expected to go as well, since it is not among the
    // kept names. Only the parent's number stands for another process that is still running.
    const std::string ours = ".kivo-" + std::to_string(::getpid()) + "-7.tmp";
    const std::string running = ".kivo-" + std::to_string(::getppid()) + "-0.tmp";
    // After the running one, each name misses the pattern in one way: no second number, letters
    // for the process number, text after .tmp, another prefix, no leading dot, or nothing in
    // common.
    const std::vector<std::string> kept{running,        ".kivo-12.tmp",  ".kivo-x-0.tmp", ".kivo-12-0.tmp.bak",
                                        ".photo-a1B2c3", "kivo-12-0.tmp", "notes.txt"};
    Touch(folder / ended);
    Touch(folder / ours);
    for (const std::string& name : kept) Touch(folder / name);

    ASSERT_TRUE(RemoveStaleTemporaries(folder.path()).Ok());
    // Sorted because ListFiles returns its names in order; the comparison would fail on order
    // alone otherwise.
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Everything(), expected);
    EXPECT_TRUE(RemoveStaleTemporaries(folder / "missing").Ok());
}

TEST_F(Files, ListingTakesMatchingFilesOfTheTopFolderSortedByName) {
    // Only three of these match: the pattern must reach the end of the name, which rules out
    // a.bytes.tmp-1, and case counts, which rules out A.BYTES. A leading dot does not hide a file,
    // and it sorts before the letters.
    for (const char* name : {"b.bytes", "a.bytes", "c.txt", "a.bytes.tmp-1", "A.BYTES", ".hidden.bytes"}) {
        Touch(folder / name);
    }
    ASSERT_TRUE(CreateDirectory(folder / "folder.bytes").Ok());
    ASSERT_TRUE(CreateDirectory(folder / "sub").Ok());
    Touch(folder / "sub/inner.bytes");

    Result<std::vector<std::string>> listed = ListFiles(folder.path(), "*.bytes");
    ASSERT_TRUE(listed.Ok());
    EXPECT_EQ(listed.value, (std::vector<std::string>{folder / ".hidden.bytes", folder / "a.bytes", folder / "b.bytes"}));
    // The slash at the end of the folder must not show up twice in the returned path.
    EXPECT_EQ(ListFiles(folder.path() + "/", "b.*").value, std::vector<std::string>{folder / "b.bytes"});
    EXPECT_TRUE(ListFiles(folder / "sub", "*.png").value.empty());

    Result<std::vector<std::string>> missing = ListFiles(folder / "Photo", "*");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find(folder / "Photo"), std::string::npos);
}

TEST_F(Files, APlainFileNameIsOneNameWithoutSeparatorsOrDots) {
    // A single dot inside a name is fine, but two in a row are refused anywhere, even in "a..b".
    // The backslash is refused along with the slash, and the explicit length 3 keeps the zero byte
    // in the last name.
    const struct {
        std::string_view name;
        bool plain;
    } cases[] = {
        {"stjerne.svg", true},   {"firkant_09_16_2015_11_59_21", true}, {"", false}, {".", false},
        {"SVG/board.svg", false}, {"..", false},                         {"../x", false},
        {"a\\b", false},          {"..hidden", false},                   {"a..b", false},
        {std::string_view("a\0b", 3), false},
    };
    for (const auto& test : cases) EXPECT_EQ(IsPlainFileName(test.name), test.plain) << test.name;
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

class Pattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Pattern, MatchesWildcards) {
    EXPECT_EQ(MatchesPattern(GetParam().name, GetParam().pattern), GetParam().matches)
        << GetParam().name << " ~ " << GetParam().pattern;
}

// A star may stand for no characters, as for ".bytes", while a question mark needs exactly one, so
// "ac" fails "a?c". The long run of a's has no c to end on, so each way of sharing it among the
// stars fails, which is slow for a matcher that tries them all.
INSTANTIATE_TEST_SUITE_P(Table, Pattern,
                         ::testing::Values(PatternCase{"20150916_115921.bytes", "*.bytes", true},
                                           PatternCase{"a.bytesx", "*.bytes", false},
                                           PatternCase{"a.BYTES", "*.bytes", false},
                                           PatternCase{".bytes", "*.bytes", true},
                                           PatternCase{"abc", "a?c", true}, PatternCase{"ac", "a?c", false},
                                           PatternCase{"", "*", true}, PatternCase{"x", "", false},
                                           PatternCase{"", "", true}, PatternCase{"aXbYc", "a*b*c", true},
                                           PatternCase{"abcbd", "a*b*d", true},
                                           PatternCase{"aaaaaaaaaaaaaaaab", "*a*a*a*c", false},
                                           PatternCase{"photo.png", "photo.png", true}));

}  // namespace
}  // namespace kivo
