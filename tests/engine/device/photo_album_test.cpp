/*
 * Checks that photos are copied into an album folder without replacing earlier ones, that
 * leftovers are cleared, that bad requests leave no trace and where the pictures folder is looked
 * up. The fixture points PhotoAlbum at a temporary folder. That setting and the environment
 * variables are shared by the whole process, so each test has to put them back.
 */
#include "engine/device/photo_album.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

// A file that cannot be opened reads as empty text, not as an error.
std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces existing content. The temporary stream closes at the end of the statement, so the bytes
// are in the file on return.
void Write(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory iteration has no defined order, so the names are sorted to be comparable. Hidden
    // files are listed too.
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string because the pointer from getenv may not survive the setenv that
        // follows. An unset variable leaves old_ empty, and the destructor then unsets it again.
        if (const char* old = getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

class PhotoAlbumTest : public ::testing::Test {
protected:
    // The folder member is built before this body runs and removed after the destructor's body, so
    // the album never points at a deleted folder in between.
    PhotoAlbumTest() { PhotoAlbum::SetPicturesFolder(folder / "Pictures"); }
    ~PhotoAlbumTest() override { PhotoAlbum::SetPicturesFolder(""); }

    TemporaryFolder folder;
};

TEST_F(PhotoAlbumTest, SavesACopyInTheAlbumAndNeverReplacesAnEarlierPhoto) {
    const std::string capture = folder / "photo.png";
    const std::string album = folder / "Pictures/KIVO";
    for (const char* content : {"first", "second", "third"}) {
        Write(capture, content);
        Result<std::string> saved = PhotoAlbum::SaveImage(capture, "KIVO", "photo.png");
        ASSERT_TRUE(saved.Ok()) << saved.error;
        EXPECT_EQ(Read(saved.value), content);
    }
    // A space sorts before a dot, so the numbered copies come ahead of "photo.png". Numbering
    // starts at 2, for the second save.
    EXPECT_EQ(Names(album), (std::vector<std::string>{"photo (2).png", "photo (3).png", "photo.png"}));
    EXPECT_EQ(Read(album + "/photo.png"), "first");
    EXPECT_EQ(Read(album + "/photo (3).png"), "third");
    EXPECT_EQ(Read(capture), "third");
}

// Saves killed half-way leave hidden files in the album: the shared temporaries of ended
// processes and the ".photo-XXXXXX" of earlier saves go, the photos and anything else stay.
TEST_F(PhotoAlbumTest, LeftoversOfKilledSavesAreRemoved) {
    const std::string album = folder / "Pictures/KIVO";
    std::filesystem::create_directories(album);
    // The suffix "Xa81Qz" has the six characters of the pattern; "short" has five, so that file is
    // not taken for a leftover.
    for (const char* name : {".photo-Xa81Qz", ".kivo-2147483646-3.tmp", "photo.png", ".photo-short", "notes.txt"}) {
        Write(album + "/" + name, "x");
    }
    PhotoAlbum::RemoveLeftovers("KIVO");
    EXPECT_EQ(Names(album), (std::vector<std::string>{".photo-short", "notes.txt", "photo.png"}));
    PhotoAlbum::RemoveLeftovers("Absent");
    PhotoAlbum::RemoveLeftovers("../Pictures");
}

TEST_F(PhotoAlbumTest, BadRequestsSaveNothingAndSaySo) {
    Write(folder / "photo.png", "image");
    const std::pair<const char*, const char*> names[] = {
        {"", "photo.png"}, {".", "photo.png"}, {"..", "photo.png"}, {"a/b", "photo.png"},
        {"KIVO", ""},      {"KIVO", "."},      {"KIVO", ".."},      {"KIVO", "x/photo.png"}};
    for (auto [album, fileName] : names) {
        LogCapture log;
        EXPECT_FALSE(PhotoAlbum::SaveImage(folder / "photo.png", album, fileName).Ok()) << album << " " << fileName;
        EXPECT_TRUE(log.ContainsText("Failed to save the photo to the album: "));
    }
    LogCapture log;
    Result<std::string> missing = PhotoAlbum::SaveImage(folder / "gone.png", "KIVO", "photo.png");
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(log.ContainsText("gone.png does not exist"));
    // Not even the folder was created, so all nine requests were refused before anything was
    // written.
    EXPECT_FALSE(std::filesystem::exists(folder / "Pictures"));
}

TEST_F(PhotoAlbumTest, PicturesFolderComesFromTheEnvironmentThenUserDirsThenHome) {
    PhotoAlbum::SetPicturesFolder("");
    ScopedEnvironment home("HOME", folder.path());
    ScopedEnvironment config("XDG_CONFIG_HOME", folder / "config");
    ScopedEnvironment pictures("XDG_PICTURES_DIR", std::nullopt);
    EXPECT_EQ(PhotoAlbum::PicturesFolder(), folder / "Pictures");

    std::filesystem::create_directories(folder / "config");
    Write(folder / "config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(PhotoAlbum::PicturesFolder(), folder / "Bilder");
    Write(folder / "config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    EXPECT_EQ(PhotoAlbum::PicturesFolder(), "/srv/photos");

    // Remembers the variable as unset. Destruction in reverse order restores that first, then the
    // value from before the test.
    ScopedEnvironment direct("XDG_PICTURES_DIR", folder / "direct");
    EXPECT_EQ(PhotoAlbum::PicturesFolder(), folder / "direct");
    PhotoAlbum::SetPicturesFolder(folder / "chosen");
    EXPECT_EQ(PhotoAlbum::PicturesFolder(), folder / "chosen");
}

}  // namespace
}  // namespace kivo
